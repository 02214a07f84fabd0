#include "TcpUpgrade.h"

#include "common/app/TransferProfile.h"
#include "common/files/SoftwareImage.h"
#include "common/lan/TcpLink.h"
#include "common/lan/TcpSteps.h"
#include "common/session/ModelChecks.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/UpgradeSteps.h"
#include "common/zmodem/LanTransport.h"
#include "common/zmodem/ZmodemDlg.h"
#include "core/MessageBox.h"
#include "core/Sync.h"

namespace {
using ControlFrame::Answer;
using ControlFrame::Message;

constexpr int kBeforeDataMs = 1000;
constexpr int kBootRomMisses = 3;
}  // namespace

CTcpUpgrade::CTcpUpgrade(CSessionContext& context) : m_context(context) {}

CTcpUpgrade::~CTcpUpgrade() = default;

int CTcpUpgrade::CheckImageAndModel() {
    const char* refusal = nullptr;
    const ImageCheck image = CheckSoftwareImage(m_context.Settings().fileName);
    if (image == ImageCheck::Empty || image == ImageCheck::NoMagic) refusal = ImageCheckMessage(image);
    if (!refusal)
        refusal = ModelChecks::ModelRefusal(ModelChecks::Tool::Pellan, ModelChecks::Link::Lan,
                                            TransferProfile::Get(TransferProfile::SystemType), m_systemVersion);
    if (!refusal) return 1;
    m_context.RunOnGuiThread([refusal] { return AfxMessageBox(refusal, MB_OK); });
    return 0;
}

int CTcpUpgrade::NegotiateTcpUpgrade() {
    CTCPThread* thread = m_thread.get();
    CTcpSessionLink link(thread);
    if (!TcpStillConnected(thread)) return 0;
    if (ReceiveTcpAnswer(thread, Message::NegoStart) == Answer::Recognised) LogStatus("Nego_start was received");
    else LogStatus(": Fail to receive NEGO_START.");

    const LinkExchange password{ControlFrame::BuildPasswordReq(m_context.Settings().adminPassword),
                               "..Password is being confirmed", Message::PasswordAck, " : Password was confirmed",
                               " : Password-confirming fail!"};
    if (RunLinkExchange(link, password) != LinkExchangeResult::Answered) return 0;

    // A missing boot ROM answer starts over from the service request; its third miss fails.
    for (int bootRomMisses = 0;;) {
        const LinkExchange service{ControlFrame::BuildServiceReq(SERVICE_SW_UPGRADE),
                                  "..Upgrade Service is being requested", Message::ServiceAck,
                                  " : Upgrade Service was confirmed", " : Service-confirming fail!"};
        if (RunLinkExchange(link, service) != LinkExchangeResult::Answered) return 0;

        CByteArray frame;
        const LinkExchange version{ControlFrame::BuildVersionReq(), "..Version is being requested", Message::VersionInf,
                                  nullptr, ""};
        if (RunLinkExchange(link, version, &frame) != LinkExchangeResult::Answered) return 0;
        m_systemVersion = ControlFrame::VersionText(frame.GetData(), frame.GetSize());
        LogStatus(CString::Formatted(" : Got version [%s]", m_systemVersion.c_str()));
        SetSystemVersionText(m_systemVersion);
        if (!CheckImageAndModel()) return 0;

        const LinkExchange start{ControlFrame::BuildStartReq(SERVICE_SW_UPGRADE), ".Start was requested",
                                Message::StartAck, " : Ready to start", ""};
        if (RunLinkExchange(link, start) != LinkExchangeResult::Answered) return 0;

        if (!TcpStillConnected(thread) ||
            !SendTcpFrame(thread, ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_BOOT_ROM, 0)))
            return 0;
        LogStatus(".Checking Boot ROM Checksum");
        if (!TcpStillConnected(thread)) return 0;
        switch (ReceiveTcpAnswer(thread, Message::ChecksumAck)) {
        case Answer::Ack: LogStatus(" : Boot ROM confirmed"); return TcpStillConnected(thread);
        case Answer::Nack: LogStatus(" : Boot ROM-confirming fail"); return 0;
        default:
            if (++bootRomMisses >= kBootRomMisses) return 0;
            break;
        }
    }
}

int CTcpUpgrade::SendImage() {
    LogStatus("SocketThread_SendData is executed.");
    ::Sleep(kBeforeDataMs);
    CLanTransport link(*m_thread);
    ZmodemResult result;
    const int code = RunZmodemSend(m_context, &link, m_context.Settings().fileName, TRANSPORT_LAN, result);
    if (code == 0) return 1;
    LogStatus(CString::Formatted("Error Code is %d", code));
    return 0;
}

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

int CTcpUpgrade::Run() {
    const SessionSettings& settings = m_context.Settings();
    DataSentFlag = 0;
    int restarts = 0;
    int state = 1;
    for (;;) {
        if (state >= 3 && state <= 7 && (!IsTcpConnected(m_thread.get()) || m_context.StopRequested())) {
            if (!IsTcpConnected(m_thread.get())) LogStatus("Socket was closed");
            state = 8;
        }
        switch (state) {
        case 1:
            LogStatus("Creating Thread.");
            m_thread = std::make_unique<CTCPThread>(ControlFrame::Tool::Pellan);
            if (StartTcpThread(m_thread.get())) {
                LogStatus("Creating Thread...Success");
                state = 2;
            } else {
                LogStatus("Creating Thread...Fail");
                state = 10;
            }
            break;
        case 2: {
            LogStatus("Connecting to system.");
            // An image that is no image is refused before any connection is made.
            if (const char* refusal = ImageCheckMessage(CheckSoftwareImage(settings.fileName))) {
                m_context.RunOnGuiThread([refusal] { return AfxMessageBox(refusal, MB_OK); });
                LogStatus("Connecting to system...Fail");
                state = 9;
                break;
            }
            if (!ImageChecksum(settings.fileName, m_imageSum)) {
                LogStatus("Connecting to system...Fail");
                state = 9;
                break;
            }
            LogStatus(CString::Formatted(".(Checksum : %02x %02x)", m_imageSum >> 8, m_imageSum & 0xFF));
            if (TcpConnect(m_thread.get(), settings.address)) {
                LogStatus("Connecting to system...Success");
                state = 3;
            } else {
                LogStatus("Connecting to system...Fail");
                state = 9;
            }
            break;
        }
        case 3:
            LogStatus("Negotiating.");
            if (NegotiateTcpUpgrade()) {
                LogStatus("Negotiating...Success");
                state = 4;
            } else {
                LogStatus("Negotiating...Fail");
                state = 8;
            }
            break;
        case 4:
            LogStatus("Sending data.");
            if (SendImage()) {
                LogStatus("Sending data...Success");
                state = 5;
            } else {
                LogStatus("Sending data...Fail");
                DataSentFlag = 0;
                state = 8;
            }
            break;
        case 5:
            LogStatus("Verifying.");
            if (Verify()) {
                LogStatus("Verifying...Success");
                state = 7;
            } else {
                LogStatus("Verifying...Fail");
                if (restarts >= kMostRestarts) {
                    state = 8;
                } else {
                    LogStatus("Retrying to send data.");
                    state = 6;
                }
            }
            break;
        case 6:
            LogStatus("Requesting restart.");
            if (Restart()) {
                LogStatus("Requesting restart...Success");
                ++restarts;
                state = 4;
            } else {
                LogStatus("Requesting restart...Fail");
                state = 8;
            }
            break;
        case 7:
            LogStatus("Requesting flash.");
            // The upgrade counts as done only once the system has taken the image into its flash.
            if (Flash()) {
                LogStatus("Requesting flash...Success");
                DataSentFlag = 1;
            } else {
                LogStatus("Requesting flash...Fail");
            }
            state = 8;
            break;
        case 8:
            LogStatus("Disconnecting.");
            TcpClose(m_thread.get());
            LogStatus("Disconnecting...Success");
            state = 9;
            break;
        case 9:
            LogStatus("Erase upgrading process.");
            EndTcpThread(m_thread.get());
            LogStatus("Erase upgrading process...Success");
            state = 10;
            break;
        default:
            m_thread.reset();
            return 0;
        }
    }
}

int RunTcpUpgrade(CSessionContext& context) {
    CTcpUpgrade session(context);
    return session.Run();
}
