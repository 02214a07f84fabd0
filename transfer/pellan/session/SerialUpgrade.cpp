#include "SerialUpgrade.h"

#include <unistd.h>

#include "common/app/TransferProfile.h"
#include "common/files/SoftwareImage.h"
#include "common/session/ModelChecks.h"
#include "common/session/SerialDataPhase.h"
#include "common/session/SerialSteps.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/UpgradeSteps.h"
#include "core/MessageBox.h"
#include "common/wizard/WizardRules.h"
#include "core/Sync.h"

namespace {
using ControlFrame::Answer;
using ControlFrame::Message;

constexpr int MISSES = 3;
}  // namespace

CSerialUpgrade::CSerialUpgrade(CSessionContext& context) : m_context(context) {}

int CSerialUpgrade::SendFrame(const CByteArray& frame) { return SendSerialFrame(m_port, frame); }

int CSerialUpgrade::NegotiateSerialUpgrade() {
    int state = 0;
    int misses = 0;
    int bootRomRounds = 0;
    auto miss = [&](int sendState) { state = ++misses >= MISSES ? 12 : sendState; };
    auto send = [&](const CByteArray& frame, const char* text, int next) {
        if (!SendFrame(frame)) {
            state = 12;
            return;
        }
        LogStatus(text);
        state = next;
    };
    for (;;) {
        if (state != 12 && state != 13 && ModemLineDropped()) state = 12;
        switch (state) {
        case 0:
            if (ReceiveSerialAnswer(m_port, Message::NegoStart) == Answer::Recognised)
                LogStatus("Nego_start was received");
            else
                LogStatus(": Fail to receive NEGO_START");
            state = 1;
            break;
        case 1:
            send(ControlFrame::BuildPasswordReq(m_context.Settings().adminPassword), "..Password is being confirmed",
                 2);
            break;
        case 2:
            switch (ReceiveSerialAnswer(m_port, Message::PasswordAck)) {
            case Answer::Ack:
                LogStatus(" : Password was confirmed");
                misses = 0;
                state = 3;
                break;
            case Answer::Nack:
                LogStatus(" : Password-confirming fail!");
                state = 12;
                break;
            default: miss(1); break;
            }
            break;
        case 3:
            send(ControlFrame::BuildServiceReq(SERVICE_SW_UPGRADE), "..Upgrade Service is being requested", 4);
            break;
        case 4:
            switch (ReceiveSerialAnswer(m_port, Message::ServiceAck)) {
            case Answer::Ack:
                LogStatus(" : Upgrade Service was confirmed");
                misses = 0;
                state = 5;
                break;
            case Answer::Nack:
                LogStatus(" : Service-confirming fail!");
                state = 12;
                break;
            default: miss(3); break;
            }
            break;
        case 5: send(ControlFrame::BuildVersionReq(), "..Version is being requested", 6); break;
        case 6: {
            CByteArray frame;
            if (ReceiveSerialAnswer(m_port, Message::VersionInf, 0, &frame) != Answer::Recognised) {
                miss(5);
                break;
            }
            misses = 0;
            m_systemVersion = ControlFrame::VersionText(frame.GetData(), int(frame.GetSize()));
            LogStatus(CString::Formatted(" : Got version [%s]", m_systemVersion.c_str()));
            SetSystemVersionText(m_systemVersion);
            if (const char* refusal =
                    ModelChecks::ModelRefusal(ModelChecks::Tool::Pellan, ModelChecks::Link::Serial,
                                              TransferProfile::Get(TransferProfile::SystemType), m_systemVersion)) {
                m_context.RunOnGuiThread([refusal] { return AfxMessageBox(refusal, MB_OK); });
                return 0;
            }
            state = 7;
            break;
        }
        case 7: send(ControlFrame::BuildStartReq(SERVICE_SW_UPGRADE), ".Start was requested", 8); break;
        case 8:
            if (ReceiveSerialAnswer(m_port, Message::StartAck) == Answer::Recognised) {
                LogStatus(" : Ready to start");
                misses = 0;
                state = 9;
            } else {
                miss(7);
            }
            break;
        case 9:
            send(ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_BOOT_ROM, 0), ".Checking Boot ROM Checksum", 10);
            break;
        case 10:
            switch (ReceiveSerialAnswer(m_port, Message::ChecksumAck)) {
            case Answer::Ack:
                LogStatus(" : Boot ROM confirmed");
                state = 11;
                break;
            case Answer::Nack:
                LogStatus(" : Boot ROM-confirming fail");
                state = 12;
                break;
            default:
                // An unanswered boot ROM check asks for the service again, but not for ever.
                if (++bootRomRounds >= MOST_BOOT_ROM_ROUNDS) state = 12;
                else miss(3);
                break;
            }
            break;
        case 11: return 1;
        default: return 0;
        }
    }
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

int CSerialUpgrade::Run() {
    const SessionSettings& settings = m_context.Settings();
    DataSentFlag = 0;
    int restarts = 0;
    int state = 2;
    for (;;) {
        if (state != 2 && state != 9 && state != 11 && (ModemLineDropped() || m_context.StopRequested())) state = 9;
        switch (state) {
        case 2: {
            LogStatus(CString::Formatted(".Connecting to system.(COM%d)", settings.portIndex + 1));
            // An image that is no image is refused before the port opens.
            const ImageCheck check = CheckSoftwareImage(settings.fileName);
            if (const char* refusal = ImageCheckMessage(check)) {
                m_context.RunOnGuiThread([refusal] { return AfxMessageBox(refusal, MB_OK); });
                LogStatus("Connecting to system...Fail");
                state = 11;
                break;
            }
            if (!ImageChecksum(settings.fileName, m_imageSum)) {
                LogStatus(" Checksum calculation ERROR");
                LogStatus("Connecting to system...Fail");
                state = 11;
                break;
            }
            LogStatus(CString::Formatted(".(Checksum : %02x %02x)", m_imageSum >> 8, m_imageSum & 0xFF));
            int opened;
            if (settings.connectionType == LINK_MODEM)
                opened = settings.modemHandle >= 0 && m_port.Adopt(::dup(settings.modemHandle));
            else
                opened = m_port.Open(CString::Formatted("%d", settings.portIndex + 1), settings.baudIndex);
            LogStatus(opened ? "Connecting to system...Success" : "Connecting to system...Fail");
            state = opened ? 3 : 11;
            break;
        }
        case 3:
            LogStatus(".Accessing system.");
            if (ConsoleLogon(m_port)) {
                LogStatus("Accessing system...Success");
                state = 4;
            } else {
                LogStatus("Accessing system...Fail");
                state = 9;
            }
            break;
        case 4:
            LogStatus("Negotiating.");
            if (NegotiateSerialUpgrade()) {
                LogStatus("Negotiating...Success");
                state = 5;
            } else {
                LogStatus("Negotiating...Fail");
                state = 9;
            }
            break;
        case 5: {
            LogStatus("Sending data.");
            ::Sleep(1000);
            SerialDataRequest request;
            request.send = true;
            request.fileName = settings.fileName;
            request.transport = SerialTransportOf(settings.connectionType);
            // The upgrade counts as done only once the image is flashed.
            DataSentFlag = 0;
            if (RunSerialDataPhase(m_context, m_port, request) == 0) {
                LogStatus("Sending data...Success");
                state = 6;
            } else {
                LogStatus("Sending data...Fail");
                state = 9;
            }
            break;
        }
        case 6:
            LogStatus("Verifying.");
            if (Verify()) {
                LogStatus("Verifying...Success");
                state = 8;
            } else {
                LogStatus("Verifying...Fail");
                if (restarts >= MOST_RESTARTS) {
                    state = 9;
                } else {
                    LogStatus("Retrying to send data.");
                    state = 7;
                }
            }
            break;
        case 7:
            LogStatus("Requesting restart.");
            if (Restart()) {
                LogStatus("Requesting restart...Success");
                ++restarts;
                state = 5;
            } else {
                LogStatus("Requesting restart...Fail");
                state = 9;
            }
            break;
        case 8:
            LogStatus("Requesting flash.");
            if (Flash()) {
                LogStatus("Requesting flash...Success");
                DataSentFlag = 1;
            } else {
                LogStatus("Requesting flash...Fail");
            }
            state = 9;
            break;
        case 9:
            LogStatus("Disconnecting.");
            m_port.Close();
            LogStatus("Disconnecting...Success");
            state = 11;
            break;
        default: return 0;
        }
    }
}

int RunSerialUpgrade(CSessionContext& context) {
    CSerialUpgrade session(context);
    return session.Run();
}
