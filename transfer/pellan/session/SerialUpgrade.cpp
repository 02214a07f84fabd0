/*
 * Runs the upgrade over a COM port or a modem line as a table of numbered steps, in which a step
 * returns 1 or 0 and the table names the step that follows. One port object, opened or adopted in
 * Connect, serves the log-on, the negotiation, the image and the requests after it. The sum taken
 * in Connect is what Verify later compares, and a failed comparison leads through a restart back
 * to sending. DataSentFlag becomes 1 when the flash step succeeds, and it carries the outcome
 * because Run returns 0.
 */
#include "SerialUpgrade.h"

#include <unistd.h>

#include "common/app/TransferProfile.h"
#include "common/files/SoftwareImage.h"
#include "common/session/ModelChecks.h"
#include "common/session/Negotiation.h"
#include "common/session/SerialDataPhase.h"
#include "common/session/SerialSteps.h"
#include "common/session/SessionMachine.h"
#include "common/session/SessionState.h"
#include "common/session/UpgradeSteps.h"
#include "common/wizard/WizardRules.h"
#include "core/Sync.h"

namespace {
constexpr int MISSES = 3;
// The number of the "Disconnecting." step, used by the line watch and by RestartOrGiveUp; it must
// follow any renumbering of the table.
constexpr int DISCONNECT = 9;
}  // namespace

CSerialUpgrade::CSerialUpgrade(CSessionContext& context) : m_context(context) {}

int CSerialUpgrade::Run() {
    using S = CSerialUpgrade;
    // The numbers start at 2 and skip 10, and Run starts the machine at 2 to match. A failed
    // Connect goes straight to 11, past the disconnect; later failures go through 9 so that the
    // port is closed.
    static constexpr SessionStep<S> steps[] = {
        // Connect logs its first line itself: it names the port.
        {2, nullptr, &S::Connect, {"Connecting to system...Success", 3}, {"Connecting to system...Fail", 11}},
        {3, ".Accessing system.", &S::LogOn, {"Accessing system...Success", 4}, {"Accessing system...Fail", 9}},
        {4, "Negotiating.", &S::NegotiateSerialUpgrade, {"Negotiating...Success", 5}, {"Negotiating...Fail", 9}},
        {5, "Sending data.", &S::SendImage, {"Sending data...Success", 6}, {"Sending data...Fail", 9}},
        {6, "Verifying.", &S::Verify, {"Verifying...Success", 8}, {"Verifying...Fail", 7, &S::RestartOrGiveUp}},
        {7, "Requesting restart.", &S::Restart,
         {"Requesting restart...Success", 5, &S::Restarted}, {"Requesting restart...Fail", 9}},
        {8, "Requesting flash.", &S::Flash,
         {"Requesting flash...Success", 9, &S::Flashed}, {"Requesting flash...Fail", 9}},
        {9, "Disconnecting.", &S::ClosePort, {"Disconnecting...Success", 11}, {"Disconnecting...Success", 11}},
        {11, nullptr, &S::Finish, {nullptr, SESSION_ENDS}, {nullptr, SESSION_ENDS}},
    };
    // Before every step but 2, 9 and 11: a dropped modem line goes to the disconnect.
    static constexpr LineWatch<S> watch{3, 8, &S::LineUp, DISCONNECT};

    DataSentFlag = 0;
    m_restarts = 0;
    RunSessionSteps<S>(*this, m_context, steps, 2, watch);
    return 0;
}

bool CSerialUpgrade::LineUp() { return ModemLineDropped() == 0; }

int CSerialUpgrade::Connect() {
    const SessionSettings& settings = m_context.Settings();
    // portIndex counts from 0, so index 2 is logged as COM3.
    LogStatus(CString::Formatted(".Connecting to system.(COM%d)", settings.portIndex + 1));
    // An image that is no image is refused before the port opens.
    if (const char* refusal = ImageCheckMessage(CheckSoftwareImage(settings.fileName))) {
        m_context.ShowRefusalAsEnd(refusal);
        return 0;
    }
    if (!ImageChecksum(settings.fileName, m_imageSum)) {
        LogStatus(" Checksum calculation ERROR");
        return 0;
    }
    LogStatus(CString::Formatted(".(Checksum : %02x %02x)", m_imageSum >> 8, m_imageSum & 0xFF));
    // A modem call is already up, so its descriptor is taken over instead of opening a port. The
    // dup gives m_port a descriptor of its own: closing the port leaves the one in the settings
    // open. A negative handle fails the step before dup is called.
    if (settings.connectionType == LINK_MODEM)
        return settings.modemHandle >= 0 && m_port.Adopt(::dup(settings.modemHandle));
    // The port goes in as decimal text, counted from 1: index 0 becomes "1".
    return m_port.Open(CString::Formatted("%d", settings.portIndex + 1), settings.baudIndex);
}

int CSerialUpgrade::LogOn() { return ConsoleLogon(m_port); }

int CSerialUpgrade::NegotiateSerialUpgrade() {
    CSerialSessionLink link(m_port);
    Negotiation negotiation{": Fail to receive NEGO_START", "..Upgrade Service is being requested",
                            " : Upgrade Service was confirmed", m_context.Settings().adminPassword,
                            SERVICE_SW_UPGRADE, [this](const CString& version) {
                                // Runs inside Negotiate when the version is known. A null refusal
                                // means the model fits; otherwise the text is shown and false
                                // stops the negotiation before any data is sent.
                                const char* refusal =
                                    ModelChecks::ModelRefusal(ModelChecks::Tool::Pellan, ModelChecks::Link::Serial,
                                                              TransferProfile::Get(TransferProfile::SystemType),
                                                              version);
                                if (refusal) m_context.ShowRefusal(refusal);
                                return refusal == nullptr;
                            }};
    negotiation.upgrade = true;
    negotiation.bootRomRounds = MOST_BOOT_ROM_ROUNDS;
    negotiation.bootRomMissCostsServiceTry = true;
    return Negotiate(link, negotiation);
}

int CSerialUpgrade::SendImage() {
    const SessionSettings& settings = m_context.Settings();
    ::Sleep(1000);
    SerialDataRequest request;
    request.send = true;
    request.fileName = settings.fileName;
    // A COM port and a modem line share this step; the connection type selects the transport.
    request.transport = SerialTransportOf(settings.connectionType);
    // The upgrade counts as done only once the image is flashed.
    DataSentFlag = 0;
    // The data phase reports success as 0, the step table expects 1.
    return RunSerialDataPhase(m_context, m_port, request) == 0 ? 1 : 0;
}

// Tests before Restarted counts: 0 to 6 confirmed restarts allow another, 7 lead to the
// disconnect. The image is thus sent eight times at most.
int CSerialUpgrade::RestartOrGiveUp(int next) {
    if (m_restarts >= MOST_RESTARTS) return DISCONNECT;
    LogStatus("Retrying to send data.");
    return next;
}

int CSerialUpgrade::Restarted(int next) {
    ++m_restarts;
    return next;
}

// Hook of the successful flash step, the one place in this session that sets the flag to 1.
int CSerialUpgrade::Flashed(int next) {
    DataSentFlag = 1;
    return next;
}

// Returns 1 whatever happens, as the table goes on to step 11 in either case.
int CSerialUpgrade::ClosePort() {
    m_port.Close();
    return 1;
}

const UpgradeStepTexts& CSerialUpgrade::StepTexts() {
    // The restart is tried once and logs nothing on its way; the flash goes on without a
    // look at the modem line.
    static const UpgradeStepTexts texts{
        {{}, ".Request to verify ROM", {}, " : Verification success", " : Verification fail", nullptr, nullptr,
         MISSES, 6},
        {{}, nullptr, {}, "Restart...success", nullptr, nullptr, nullptr, 1, 6},
        {{}, ".Request to flash up", {}, " : System started to flash up", nullptr, nullptr, nullptr, MISSES, 4,
         false},
    };
    return texts;
}

// Needs the sum from Connect; called before that, it would compare against 0.
int CSerialUpgrade::Verify() {
    CSerialSessionLink link(m_port);
    return VerifyImage(link, StepTexts(), m_imageSum);
}

int CSerialUpgrade::Restart() {
    CSerialSessionLink link(m_port);
    return RequestRestart(link, StepTexts());
}

int CSerialUpgrade::Flash() {
    CSerialSessionLink link(m_port);
    return RequestFlash(link, StepTexts());
}

// Serves both serial connection types. The session object is new for each call, and its port goes
// with it on return.
int RunSerialUpgrade(CSessionContext& context) {
    CSerialUpgrade session(context);
    return session.Run();
}
