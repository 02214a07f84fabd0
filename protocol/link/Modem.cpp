/*
 * Places one outgoing data call through the telephony library and keeps its handles until hang-up.
 * Dial stores the number and runs Open, which initialises the library, opens the chosen device,
 * makes the call and waits in a nested event loop. LineCallback reports progress by changing flags
 * of the current object, which that loop polls. HangUp lets go of the call, the line and the
 * library session in that order; callbacks reach it too, so it may run while Open is still
 * waiting.
 */
#include "Modem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstring>
#include <unistd.h>

#include "core/MessageBox.h"
#include "core/Sync.h"
#include "core/WinApp.h"
#include "engine/ProtocolMessages.h"
#include "engine/SabrelText.h"
#include "link/LinkProfile.h"
#include "link/TapiBinding.h"
#include "text/LanguageKeys.h"

namespace {
// The CModem constructed last. A destructor clears it only if it still points to itself, so
// destroying an older object leaves a newer one in place.
CModem* g_current = nullptr;

constexpr DWORD kFirstDevCapsSize = 252;
constexpr DWORD kFirstDeviceIdSize = 24;

int StoredModem() {
    return LinkProfile::ReadModemDevice(AfxGetApp());
}

void StopBox(const char* key) {
    const CString text = SabrelText(key);
    MessageBox(AfxGetMainWnd(), text, text, MB_OK | MB_ICONSTOP);
}
}  // namespace

CModem* CModem::Current() { return g_current; }

CModem::CModem(CWnd* owner) : m_pOwner(owner) { g_current = this; }

CModem::~CModem() {
    // Dropped first, so that HangUp cannot call back into the link that is destroying this object.
    m_onLineDown = nullptr;
    if (HasCall()) HangUp(0);
    // Still set here only when HangUp failed and kept its handles.
    if (m_commHandle >= 0) ::close(m_commHandle);
    if (g_current == this) g_current = nullptr;
}

int CModem::Dial(const CString& number) {
    if (number.GetLength() > kNumberChars) return 0;
    m_number = number;
    return Open() == 0 ? 1 : 0;
}

int CModem::Open() {
    m_lineOpen = 0;
    if (StoredModem() == -1) return -5;
    LONG r = lineInitialize(&m_hLineApp, nullptr, LineCallback, nullptr, &m_numDevs);
    if (r != 0 && r != LINEERR_REINIT) {
        lineShutdown(m_hLineApp);
        m_hLineApp = 0;
        StopBox(langkey::ErrorNotIntializeModem);
        return -1;
    }
    // Whatever was acquired before the failure stays in the members; CModemLink::Dial releases it
    // with HangUp(0).
    if (!OpenLineAndCall()) return -2;
    if (m_hLine != kNoLine) {
        DWORD lineStates = 0, addressStates = 0;
        lineGetStatusMessages(m_hLine, &lineStates, &addressStates);
        // Adds the watched states to those already reported instead of replacing them.
        lineSetStatusMessages(m_hLine, lineStates | kWatchedLineStates, addressStates);
    }
    // Set last: until then HangUp skips the line-down handler, so a call that fails while dialing
    // ends without it.
    m_lineOpen = 1;
    return 0;
}

bool CModem::OpenLineAndCall() {
    int dataModems = 0;
    const std::vector<DWORD> versions =
        TapiCall::DataModemVersions(m_hLineApp, m_numDevs, kFirstDevCapsSize, &dataModems);
    if (dataModems == 0) return false;
    const int device = StoredModem();
    // The stored number indexes the version list; with three elements, 3 is already refused.
    if (device < 0 || DWORD(device) >= versions.size()) return false;
    HLINE line = 0;
    if (TapiCall::OpenDataLine(m_hLineApp, DWORD(device), versions[size_t(device)], &line) != 0) return false;
    m_hLine = line;

    if (TapiCall::MakeDataCall(m_hLine, m_number, &m_hCall) < 0) {
        // Zero keeps a later HangUp from dropping a call that was never made.
        m_hCall = 0;
        StopBox(langkey::ErrorNotMakeCall);
        return false;
    }
    if (!WaitForConnection()) return false;

    // Only a request the library answers in full is taken (no "too small" answer).
    std::vector<BYTE> id;
    const int handle = TapiCall::ReadCommHandle(m_hCall, kFirstDeviceIdSize, false, id);
    if (handle < 0) return false;
    m_deviceId = std::move(id);
    m_commHandle = handle;
    return true;
}

// The nested loop handles every message of this thread, the library's callbacks among
// them. It gives up at its deadline, and when the application is asked to quit (which
// ends every event loop of the thread, this one too).
bool CModem::WaitForConnection() {
    m_dialing = 1;
    const std::int64_t deadline = platform::GetClock().NowMs() + kDialWaitMs;
    while (!m_connected) {
        // A HangUp that a callback starts inside the loop clears m_dialing and so ends the wait
        // before the deadline.
        if (!m_dialing) return false;
        if (platform::GetClock().NowMs() >= deadline) {
            m_dialing = 0;
            return false;
        }
        QEventLoop loop;
        bool ticked = false;
        // Wakes the loop after about 50 ms, so that the flags and the deadline are looked at even
        // when no message arrives.
        QTimer::singleShot(50, &loop, [&] {
            ticked = true;
            loop.quit();
        });
        loop.exec();
        platform::ProcessSentMessages();
        if (!ticked) {  // quit requested
            m_dialing = 0;
            return false;
        }
    }
    m_dialing = 0;
    return true;
}

int CModem::HangUp(int notify) {
    // m_lineOpen falls only after a full release, so a second HangUp after a failed one runs the
    // handler again; the handler must bear that.
    if (m_lineOpen && m_onLineDown) m_onLineDown();
    m_connected = 0;
    m_dialing = 0;
    int result = 0;
    // A failed drop or close is noted and the next step still runs. If both fail, the result is
    // -2, the later one.
    if (m_hCall && lineDrop(m_hCall, nullptr, 0) < 0) {
        m_connected = 1;
        result = -1;
    }
    if (m_hLine != kNoLine && lineClose(m_hLine) != 0) {
        m_connected = 1;
        result = -2;
    }
    if (m_hLineApp && lineShutdown(m_hLineApp) != 0) {
        m_connected = 1;
        return -3;
    }
    if (result != 0) return result;
    m_deviceId.clear();
    if (m_hCall) lineDeallocateCall(m_hCall);
    if (m_commHandle >= 0) ::close(m_commHandle);
    m_commHandle = -1;
    m_hCall = 0;
    m_hLine = kNoLine;
    m_hLineApp = 0;
    m_lineOpen = 0;
    // The members are reset before the box goes up, so a callback arriving while it shows finds no
    // handles to release.
    if (notify) {
        const CString text = SabrelText(langkey::ErrorModemConnectDisconnect);
        MessageBox(AfxGetMainWnd(), text, text, MB_OK | MB_ICONINFORMATION);
    }
    return 0;
}

// LineCallback sends 0, which ends the wait in WaitForConnection; for a lost call it uses HangUp
// directly.
void CModem::HandleEvent(int what) {
    switch (what) {
    case 0: m_connected = 1; break;
    case 1: m_connected = 0; break;
    case 2: Open(); break;
    case 3: HangUp(1); break;
    default: break;
    }
}

void CModem::PostLineLost() {
    CWnd* owner = m_pOwner ? m_pOwner : AfxGetMainWnd();
    if (owner) owner->PostMessage(WM_PROTOCOL_LINE_LOST, 0, 0);
}

int CModem::TakeCommHandle() {
    const int handle = m_commHandle;
    // Forgetting the handle keeps HangUp and the destructor from closing a descriptor that the
    // taker now owns.
    m_commHandle = -1;
    return handle;
}

void LineCallback(DWORD, DWORD message, DWORD_PTR, DWORD_PTR param1, DWORD_PTR param2, DWORD_PTR) {
    CModem* modem = CModem::Current();
    if (!modem) return;
    switch (message) {
    case LINE_CALLSTATE:
        if (param1 == LINECALLSTATE_CONNECTED)
            modem->HandleEvent(0);
        else if (param1 == LINECALLSTATE_DISCONNECTED || param1 == LINECALLSTATE_IDLE)
            modem->HangUp(1);
        break;
    case LINE_CLOSE: modem->HangUp(1); break;
    case LINE_LINEDEVSTATE:
        if (param1 & CModem::kWatchedLineStates) {
            modem->HangUp(1);
            // m_lineOpen survives HangUp only when a release failed, so the message is posted just
            // in that case.
            if (modem->IsLineOpen()) modem->PostLineLost();
        }
        break;
    case LINE_REPLY:
        // The reply carries the result of an asynchronous request, such as making the call.
        if (TapiCall::IsFailureReply(param2)) modem->HangUp(1);
        break;
    default: break;
    }
}
