/*
 * Places a modem call through the telephony library and keeps the handles that belong to it. Dial
 * stores the number and runs Open, which initialises the library, opens the line, makes the call
 * and waits for it before taking the serial handle. During that wait LineCallback reports through
 * ModemLineUp and ModemCallPending, which are shared by the whole program, so they describe one
 * call at a time. HangUp clears both flags and then gives the handles back, and it has to run
 * before a new call overwrites them.
 */
#include "Modem.h"

#include <QCoreApplication>
#include <cstring>
#include <unistd.h>

#include "ModemSetupDlg.h"
#include "common/app/TransferProfile.h"
#include "common/app/TransferTool.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"
#include "link/TapiBinding.h"
#include "link/TapiCall.h"

inline namespace transfer_tools {

namespace {
constexpr DWORD kFirstDevCapsSize = 268;
constexpr DWORD kFirstDeviceIdSize = 120;

bool IsPellan() { return CurrentTool().id == ControlFrame::Tool::Pellan; }

// Handles what the thread's queue holds (the library's callbacks among it) without waiting.
void DispatchWaiting() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    platform::ProcessSentMessages();
}
}  // namespace

std::vector<BYTE> ModemDevCaps(HLINEAPP app, DWORD device, DWORD low, DWORD high, DWORD* version) {
    return TapiCall::DevCaps(app, device, low, high, kFirstDevCapsSize, version);
}

CString ModemLineName(const std::vector<BYTE>& block) {
    if (block.size() < sizeof(LINEDEVCAPS)) return CString();
    const auto* caps = reinterpret_cast<const LINEDEVCAPS*>(block.data());
    const DWORD offset = caps->dwLineNameOffset, size = caps->dwLineNameSize;
    const DWORD used = caps->dwUsedSize < block.size() ? caps->dwUsedSize : DWORD(block.size());
    // The size is compared with what remains after the offset, because offset + size could wrap
    // around in a DWORD. With 300 bytes used and an offset of 290, a size of 20 is refused since
    // only 10 bytes remain.
    if (size == 0 || offset < sizeof(LINEDEVCAPS) || offset > used || size > used - offset) return CString();
    const char* text = reinterpret_cast<const char*>(block.data() + offset);
    // The name may fill its field without a terminating NUL, so the length search stops at size.
    return CString(text, int(strnlen(text, size)));
}

CModem::CModem() {
    ModemLineUp = 0;
    ModemCallPending = 1;
}

CModem::~CModem() {
    // No shut-down here: the progress step hangs the call up before it lets go of it.
    m_deviceId.clear();
    if (m_hCall) lineDeallocateCall(m_hCall);
    if (m_commHandle >= 0) ::close(m_commHandle);
}

int CModem::ShowSettings(CWnd* parent) {
    CModemSetupDlg dialog(parent);
    return int(dialog.DoModal());
}

int CModem::ConfiguredModem() const { return TransferProfile::Get(TransferProfile::Modem); }

int CModem::Dial(const char* number) {
    const CString text(number ? number : "");
    // The terminating NUL needs a place too: 83 characters are accepted and 84 are refused,
    // leaving the previous number stored.
    if (text.GetLength() >= kNumberField) return 0;
    m_number = text;
    return Open() == 0 ? 1 : 0;
}

int CModem::Open() {
    if (ConfiguredModem() == -1) return -5;
    // A call still held from an earlier dial is let go first.
    if (HoldsCall()) HangUp();
    if (Initialize() != 0) return -1;
    // A failure in here keeps whatever handles were already obtained. HoldsCall then reports them,
    // and HangUp or the next Open releases them.
    if (OpenLineAndCall() != 0) return -2;
    DWORD lineStates = 0, addressStates = 0;
    // The current masks are read first so that the watched states are added to those already set
    // instead of replacing them.
    lineGetStatusMessages(m_hLine, &lineStates, &addressStates);
    lineSetStatusMessages(m_hLine, lineStates | TapiCall::kWatchedLineStates, addressStates);
    return 0;
}

int CModem::Initialize() {
    const LONG r = lineInitialize(&m_hLineApp, nullptr, LineCallback, nullptr, &m_numDevs);
    // LINEERR_REINIT is taken as success; any other error clears the application handle and the
    // device count.
    if (r == 0 || r == LINEERR_REINIT) return 0;
    lineShutdown(m_hLineApp);
    m_hLineApp = 0;
    m_numDevs = 0;
    return -1;
}

int CModem::OpenLineAndCall() {
    if (m_numDevs == 0) return -1;
    int dataModems = 0;
    const std::vector<DWORD> versions =
        TapiCall::DataModemVersions(m_hLineApp, m_numDevs, kFirstDevCapsSize, &dataModems);
    if (dataModems == 0) return -1;
    const int device = ConfiguredModem();
    // The stored choice is a device number used as an index into versions. It may no longer fit
    // the devices present, so the range is checked before the entry is read, and a version of 0
    // refuses the device.
    if (device < 0 || DWORD(device) >= versions.size() || versions[size_t(device)] == 0) return -1;

    HLINE line = 0;
    if (TapiCall::OpenDataLine(m_hLineApp, DWORD(device), versions[size_t(device)], &line) != 0) return -1;
    m_hLine = line;
    HCALL call = 0;
    // Only a negative result fails here. Whether the call really connects is learned in
    // WaitForCall.
    if (TapiCall::MakeDataCall(m_hLine, m_number, &call) < 0) return -1;
    m_hCall = call;

    // An earlier hang-up or timed-out wait leaves this flag at 0, and WaitForCall would then give
    // up in its first round.
    ModemCallPending = 1;
    // The flag is tested again after a successful wait because a busy report clears it without
    // touching ModemLineUp.
    if (!WaitForCall() || !ModemCallPending) return -1;

    std::vector<BYTE> id;
    const int handle = TapiCall::ReadCommHandle(m_hCall, kFirstDeviceIdSize, true, id);
    if (handle < 0) return -1;
    m_deviceId = std::move(id);
    m_commHandle = handle;
    return 0;
}

// A nested wait on the user-interface thread: the library's callbacks arrive among the
// thread's messages. Each round handles what is queued and then waits one step on the
// program's clock, so the limit is checked whether or not messages come.
bool CModem::WaitForCall() {
    platform::Clock& clock = platform::GetClock();
    if (IsPellan()) {
        for (int k = 0; !ModemLineUp;) {
            if (!ModemCallPending) return false;
            clock.SleepMs(kWaitStepMs);
            // The test comes after the sleep and before the count goes up, so k passes 300 only in
            // the 302nd round, about 30.2 seconds of sleeping. A dot is logged every tenth round,
            // about once a second.
            if (k > kPellanWaitRounds) {
                ModemCallPending = 0;
                return false;
            }
            ++k;
            if (k % 10 == 0) LogStatus(".");
            DispatchWaiting();
        }
        return true;
    }
    const std::int64_t start = clock.NowMs() / 1000;
    std::int64_t lastDot = 0;
    while (!ModemLineUp) {
        if (!ModemCallPending) return false;
        const std::int64_t passed = clock.NowMs() / 1000 - start;
        // Both times are cut to whole seconds, so the wait ends when the difference reaches 61.
        // That is between just over 60 and 61 real seconds, depending on where in its second the
        // start fell.
        if (passed > kMertokWaitSeconds) {
            ModemCallPending = 0;
            return false;
        }
        // More than one whole second must have passed since the last dot, so dots come about every
        // two seconds.
        if (passed - lastDot > 1) {
            LogStatus(".");
            lastDot = passed;
        }
        DispatchWaiting();
        // The flag is looked at again so that a connection reported during the dispatch is not
        // delayed by another step.
        if (!ModemLineUp) clock.SleepMs(kWaitStepMs);
    }
    return true;
}

void CModem::Release() {
    m_deviceId.clear();
    if (m_hCall) lineDeallocateCall(m_hCall);
    m_hCall = 0;
    if (m_commHandle >= 0) ::close(m_commHandle);
    m_commHandle = -1;
    m_hLine = kNoLine;
    m_hLineApp = 0;
}

// A failed step never marks the line up again: the call is gone for the session either way.
int CModem::HangUp() {
    // The flags go down before any library call, so a wait still running sees the end of the call
    // whatever the steps below return.
    ModemLineUp = 0;
    ModemCallPending = 0;
    int result = 0;
    if (IsPellan()) {
        if (m_hCall && lineDrop(m_hCall, nullptr, 0) < 0) result = -1;
        if (m_hLine != kNoLine) {
            if (lineClose(m_hLine) != 0) result = -2;
            // The line counts as closed even when lineClose failed, so a later hang-up does not
            // close it a second time. Its -2 replaces a -1 from the drop.
            m_hLine = kNoLine;
        }
    }
    if (m_hLineApp) {
        // The library keeps the application; a later hang-up may try again.
        if (lineShutdown(m_hLineApp) != 0) return -3;
        m_hLineApp = 0;
    }
    // Once the library let the application go, nothing of the call is left to release there.
    Release();
    // A failed drop or line close is still reported here, although the handles have been released
    // by now.
    return result;
}

// Runs while WaitForCall dispatches messages. Busy, disconnected and a closed line clear
// ModemCallPending and so end a wait early; idle, a watched device state and a failed reply only
// take ModemLineUp down. Pellan logs fewer of the progress states.
void LineCallback(DWORD, DWORD message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR param2, DWORD_PTR) {
    const bool pellan = IsPellan();
    switch (message) {
    case LINE_CALLSTATE:
        switch (DWORD(param1)) {
        case LINECALLSTATE_IDLE: ModemLineUp = 0; break;
        case LINECALLSTATE_OFFERING:
            if (!pellan) LogStatus("The call state : offerring");
            break;
        case LINECALLSTATE_ACCEPTED:
            if (!pellan) LogStatus("The call state : accepted");
            break;
        case LINECALLSTATE_DIALTONE:
            if (!pellan) LogStatus("The call state : dialtone");
            break;
        case LINECALLSTATE_DIALING:
            if (!pellan) LogStatus("The call state : dialing");
            break;
        case LINECALLSTATE_RINGBACK:
            if (!pellan) LogStatus("The call state : ringback");
            break;
        case LINECALLSTATE_BUSY:
            LogStatus("The line is busy");
            ModemCallPending = 0;
            break;
        case LINECALLSTATE_CONNECTED:
            LogStatus("The call is connected");
            ModemLineUp = 1;
            break;
        case LINECALLSTATE_PROCEEDING:
            if (!pellan) LogStatus("The call state : proceeding");
            break;
        case LINECALLSTATE_DISCONNECTED:
            LogStatus("The call is disonnected");
            ModemLineUp = 0;
            ModemCallPending = 0;
            break;
        default: break;
        }
        break;
    case LINE_CLOSE:
        LogStatus("The line is closed");
        ModemLineUp = 0;
        ModemCallPending = 0;
        break;
    case LINE_LINEDEVSTATE:
        if (param1 & TapiCall::kWatchedLineStates) ModemLineUp = 0;
        break;
    case LINE_REPLY:
        if (TapiCall::IsFailureReply(param2)) ModemLineUp = 0;
        break;
    default: break;
    }
}

}  // namespace transfer_tools
