/*
 * Runs the upgrade over the LAN as a table of numbered steps, in which a step returns 1 or 0 and
 * the table names the step that follows. The socket thread is created first and used by the steps
 * after it through short-lived links, and the image's sum is taken before connecting and compared
 * after sending. A failed verification goes through a restart back to sending. Failures lead into
 * the closing steps at the point that fits what has been set up. DataSentFlag carries the outcome,
 * since Run itself returns 0.
 */
#include "TcpUpgrade.h"

#include "common/app/TransferProfile.h"
#include "common/files/SoftwareImage.h"
#include "common/lan/TcpLink.h"
#include "common/lan/TcpSteps.h"
#include "common/session/ModelChecks.h"
#include "common/session/Negotiation.h"
#include "common/session/SessionMachine.h"
#include "common/session/SessionState.h"
#include "common/session/UpgradeSteps.h"
#include "common/zmodem/LanTransport.h"
#include "common/zmodem/ZmodemDlg.h"
#include "core/Sync.h"

namespace {
constexpr int kBeforeDataMs = 1000;
constexpr int kBootRomMisses = 3;
// The number of the "Disconnecting." step in the table below. The line watch and RestartOrGiveUp
// jump to it, so it must change when the steps are renumbered.
constexpr int kDisconnect = 8;
}  // namespace

CTcpUpgrade::CTcpUpgrade(CSessionContext& context) : m_context(context) {}

CTcpUpgrade::~CTcpUpgrade() = default;

int CTcpUpgrade::Run() {
    using S = CTcpUpgrade;
    // A row holds the number, the log text, the method, and the outcomes for success and failure,
    // each with its text, next step and optional hook that may change that step. A failed start
    // goes to 10 and a failed connection to 9, as there is no connection to close. Steps 8 and 9
    // go on alike in both cases.
    static constexpr SessionStep<S> steps[] = {
        {1, "Creating Thread.", &S::CreateThread, {"Creating Thread...Success", 2}, {"Creating Thread...Fail", 10}},
        {2, "Connecting to system.", &S::Connect,
         {"Connecting to system...Success", 3}, {"Connecting to system...Fail", 9}},
        {3, "Negotiating.", &S::NegotiateTcpUpgrade, {"Negotiating...Success", 4}, {"Negotiating...Fail", 8}},
        {4, "Sending data.", &S::SendImage, {"Sending data...Success", 5}, {"Sending data...Fail", 8, &S::NothingSent}},
        {5, "Verifying.", &S::Verify, {"Verifying...Success", 7}, {"Verifying...Fail", 6, &S::RestartOrGiveUp}},
        {6, "Requesting restart.", &S::Restart,
         {"Requesting restart...Success", 4, &S::Restarted}, {"Requesting restart...Fail", 8}},
        {7, "Requesting flash.", &S::Flash,
         {"Requesting flash...Success", 8, &S::Flashed}, {"Requesting flash...Fail", 8}},
        {8, "Disconnecting.", &S::Disconnect, {"Disconnecting...Success", 9}, {"Disconnecting...Success", 9}},
        {9, "Erase upgrading process.", &S::EndThread,
         {"Erase upgrading process...Success", 10}, {"Erase upgrading process...Success", 10}},
        {10, nullptr, &S::Finish, {nullptr, SESSION_ENDS}, {nullptr, SESSION_ENDS}},
    };
    // Before steps 3 to 7: a closed socket ("Socket was closed") goes to the disconnect.
    static constexpr LineWatch<S> watch{3, 7, &S::SocketUp, kDisconnect};

    // The flag is shared with the rest of the program, so a success left by an earlier session
    // must be cleared before the first step.
    DataSentFlag = 0;
    m_restarts = 0;
    RunSessionSteps<S>(*this, m_context, steps, 1, watch);
    return 0;
}

bool CTcpUpgrade::SocketUp() { return TcpStillConnected(m_thread.get()) == 1; }

// The object exists even if starting it fails; step 10 then frees it.
int CTcpUpgrade::CreateThread() {
    m_thread = std::make_unique<CTCPThread>(ControlFrame::Tool::Pellan);
    return StartTcpThread(m_thread.get());
}

int CTcpUpgrade::Connect() {
    const SessionSettings& settings = m_context.Settings();
    // An image that is no image is refused before any connection is made.
    if (const char* refusal = ImageCheckMessage(CheckSoftwareImage(settings.fileName))) {
        m_context.ShowRefusalAsEnd(refusal);
        return 0;
    }
    // Kept in m_imageSum for Verify, which runs after the image has been sent.
    if (!ImageChecksum(settings.fileName, m_imageSum)) return 0;
    LogStatus(CString::Formatted(".(Checksum : %02x %02x)", m_imageSum >> 8, m_imageSum & 0xFF));
    return TcpConnect(m_thread.get(), settings.address);
}

// Looks at the file once more, since time has passed since Connect, and then at the model. The
// version arrives during the negotiation, so the model cannot be judged earlier.
int CTcpUpgrade::CheckImageAndModel(const CString& version) {
    const ImageCheck image = CheckSoftwareImage(m_context.Settings().fileName);
    if (image == ImageCheck::Empty || image == ImageCheck::NoMagic) {
        m_context.ShowRefusalAsEnd(ImageCheckMessage(image));
        return 0;
    }
    const char* refusal = ModelChecks::ModelRefusal(ModelChecks::Tool::Pellan, ModelChecks::Link::Lan,
                                                    TransferProfile::Get(TransferProfile::SystemType), version);
    if (!refusal) return 1;
    m_context.ShowRefusal(refusal);
    return 0;
}

int CTcpUpgrade::NegotiateTcpUpgrade() {
    CTcpSessionLink link(m_thread.get());
    Negotiation negotiation{": Fail to receive NEGO_START.", "..Upgrade Service is being requested",
                            " : Upgrade Service was confirmed", m_context.Settings().adminPassword,
                            SERVICE_SW_UPGRADE,
                            [this](const CString& version) { return CheckImageAndModel(version) == 1; }};
    negotiation.upgrade = true;
    negotiation.bootRomRounds = kBootRomMisses;
    return Negotiate(link, negotiation);
}

int CTcpUpgrade::SendImage() {
    LogStatus("SocketThread_SendData is executed.");
    ::Sleep(kBeforeDataMs);
    CLanTransport link(*m_thread);
    ZmodemResult result;
    const int code = RunZmodemSend(m_context, &link, m_context.Settings().fileName, TRANSPORT_LAN, result);
    // The ZMODEM run reports success as 0, the step table expects 1; this turns the one into the
    // other.
    if (code == 0) return 1;
    LogStatus(CString::Formatted("Error Code is %d", code));
    return 0;
}

// Hook of the failed send: whatever the flag held, a broken transfer does not count as done.
int CTcpUpgrade::NothingSent(int next) {
    DataSentFlag = 0;
    return next;
}

// With 0 to 6 restarts behind it, the next one is granted. After the seventh, another failed
// verification goes to the disconnect, so the image is sent eight times at most.
int CTcpUpgrade::RestartOrGiveUp(int next) {
    if (m_restarts >= kMostRestarts) return kDisconnect;
    LogStatus("Retrying to send data.");
    return next;
}

// Counts a restart once the system has confirmed it. A refused restart needs no count, because it
// ends in the disconnect.
int CTcpUpgrade::Restarted(int next) {
    ++m_restarts;
    return next;
}

// The upgrade counts as done only once the system has taken the image into its flash.
int CTcpUpgrade::Flashed(int next) {
    DataSentFlag = 1;
    return next;
}

// The three entries belong, by position, to verification, restart and flash.
const UpgradeStepTexts& CTcpUpgrade::StepTexts() {
    static const UpgradeStepTexts texts{
        {{}, ".Requesting verification of ROM", {}, " : Verify...success", " : Fail to verify", nullptr,
         ".Verification-Request Fail"},
        {{}, ".Requesting to upgrade again", {}, " : Restart...success", "", " : Fail to restart",
         ".Restart-Request Fail"},
        {{}, ".Requesting to flash up", {}, " : Flash up...success", "", " : Fail to flash up",
         ".Flashup-Request Fail"},
    };
    return texts;
}

int CTcpUpgrade::Verify() {
    CTcpSessionLink link(m_thread.get());
    return VerifyImage(link, StepTexts(), m_imageSum);
}

int CTcpUpgrade::Restart() {
    CTcpSessionLink link(m_thread.get());
    return RequestRestart(link, StepTexts());
}

int CTcpUpgrade::Flash() {
    CTcpSessionLink link(m_thread.get());
    return RequestFlash(link, StepTexts());
}

int CTcpUpgrade::Disconnect() {
    TcpClose(m_thread.get());
    return 1;
}

// Ends the thread but keeps its object; Finish destroys that in the step after, which a failed
// CreateThread reaches directly.
int CTcpUpgrade::EndThread() {
    EndTcpThread(m_thread.get());
    return 1;
}

int CTcpUpgrade::Finish() {
    m_thread.reset();
    return 1;
}

int RunTcpUpgrade(CSessionContext& context) {
    CTcpUpgrade session(context);
    return session.Run();
}
