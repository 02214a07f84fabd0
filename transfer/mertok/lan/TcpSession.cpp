#include "TcpSession.h"

#include <cstdio>
#include <vector>

#include "common/app/TransferProfile.h"
#include "common/control/SessionBuffer.h"
#include "common/lan/TcpLink.h"
#include "common/lan/TcpSteps.h"
#include "common/serial/RingBuffer.h"
#include "common/session/ModelChecks.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "common/zmodem/LanTransport.h"
#include "common/zmodem/ZmodemDlg.h"
#include "core/MessageBox.h"
#include "core/Sync.h"

namespace {
using ControlFrame::Answer;
using ControlFrame::Message;

constexpr int kBeforeDataMs = 1000;
constexpr int kAfterDataMs = 2000;

// A download keeps the header of a file that already has one.
bool CopyHeader(const char* from, const char* to) {
    std::vector<BYTE> header(size_t(DbFileHeader::SIZE));
    FILE* in = std::fopen(from, "rb");
    if (!in) return false;
    const bool read = std::fread(header.data(), 1, header.size(), in) == header.size();
    std::fclose(in);
    if (!read) return false;
    FILE* out = std::fopen(to, "wb");
    if (!out) return false;
    const bool written = std::fwrite(header.data(), 1, header.size(), out) == header.size();
    return std::fclose(out) == 0 && written;
}
}  // namespace

CTcpDbSession::CTcpDbSession(CSessionContext& context)
    : m_context(context),
      m_db(context.Settings().fileName),
      m_direction(context.Settings().direction),
      m_service(context.Settings().direction == 1 ? SERVICE_DB_DOWNLOAD : SERVICE_DB_UPLOAD),
      m_blocks(m_db, m_service) {}

CTcpDbSession::~CTcpDbSession() = default;

void CTcpDbSession::ShowRefusal(const char* text) {
    m_context.RunOnGuiThread([text] { return AfxMessageBox(text, MB_OK); });
}

int CTcpDbSession::NegotiateTcp() {
    CTCPThread* thread = m_thread.get();
    CTcpSessionLink link(thread);
    if (!TcpStillConnected(thread)) return 0;
    if (ReceiveTcpAnswer(thread, Message::NegoStart) == Answer::Recognised) LogStatus("Nego_start was received");
    else LogStatus(": Fail to receive NEGO_START.");

    const LinkExchange exchanges[] = {
        {ControlFrame::BuildPasswordReq(m_context.Settings().adminPassword), "..Password is being confirmed",
         Message::PasswordAck, " : Password was confirmed", " : Password-confirming fail!"},
        {ControlFrame::BuildServiceReq(m_service), "..Up/Download Service is being requested", Message::ServiceAck,
         " : Up/Download Service was confirmed", " : Service-confirming fail!"},
    };
    for (const LinkExchange& exchange : exchanges)
        if (RunLinkExchange(link, exchange) != LinkExchangeResult::Answered) return 0;

    CByteArray frame;
    const LinkExchange version{ControlFrame::BuildVersionReq(), "..Version is being requested", Message::VersionInf,
                              nullptr, ""};
    if (RunLinkExchange(link, version, &frame) != LinkExchangeResult::Answered) return 0;
    m_systemVersion = ControlFrame::VersionText(frame.GetData(), frame.GetSize());
    LogStatus(CString::Formatted(" : Got version [%s]", m_systemVersion.c_str()));
    SetSystemVersionText(m_systemVersion);
    if (CheckVersion() != Checked::Done) return 0;
    if (!TcpStillConnected(thread)) return 0;
    m_blocks.Begin(m_range);
    return 1;
}

CTcpDbSession::Checked CTcpDbSession::CheckVersion() {
    const int systemType = TransferProfile::Get(TransferProfile::SystemType);
    if (const char* refusal =
            ModelChecks::ModelRefusal(ModelChecks::Tool::Mertok, ModelChecks::Link::Lan, systemType, m_systemVersion)) {
        ShowRefusal(refusal);
        return Checked::Refused;
    }
    ModelChecks::StoreVersionType(m_systemVersion);
    if (Download()) return PrepareDownloadFile();

    if (!m_db.CheckMagic()) {
        LogStatus("Selected DB file doesn't have valid header !!");
        return Checked::Failed;
    }
    LogStatus("Selected DB file has valid header...");
    // A file shorter than its database would send a short block: refused before any data go out.
    if (!m_db.CheckUploadLength()) {
        LogStatus("Selected DB file is shorter than its database !!");
        return Checked::Failed;
    }
    CString fileVersion;
    if (!m_db.ReadVersionText(fileVersion)) return Checked::Done;
    if (const char* refusal = ModelChecks::UploadRefusal(systemType, fileVersion, m_systemVersion)) {
        ShowRefusal(refusal);
        return Checked::Refused;
    }
    return Checked::Done;
}

CTcpDbSession::Checked CTcpDbSession::PrepareDownloadFile() {
    // The download goes into a working file beside the operator's, which takes its name
    // only once the whole database is in.
    const bool hasHeader = m_db.CheckMagic() == 1;
    bool made = m_db.BeginDownload() == 1;
    if (made) {
        made = hasHeader ? CopyHeader(m_db.GetFileName(), m_db.GetWorkingFileName())
                         : m_db.MakeHeader(DbFileHeader::CREATOR_NETWORK, m_systemVersion, m_db.GetDbBase(),
                                           m_db.GetDbSize()) == 1;
    }
    LogStatus(made ? "Success to make DB header file" : "Fail to make DB header file");
    return made ? Checked::Done : Checked::Failed;
}

int CTcpDbSession::ConfirmDbBlocksTcp(int& more) {
    static constexpr DbBlockTexts texts{"Max Block Number : %d", "Invalid DB Range chosen",
                                        "DB Address = 0x%X, DB Size = 0x%X"};
    SessionSendBuffer().Clear();
    SessionReceiveBuffer().Clear();
    CTcpSessionLink link(m_thread.get());
    return m_blocks.Confirm(link, texts, more);
}

int CTcpDbSession::RunDataPhase() {
    DataPhaseFlag = 1;
    ::Sleep(kBeforeDataMs);
    CLanTransport link(*m_thread);
    ZmodemResult result;
    const ZmodemRegion region{std::int32_t(m_blocks.BlockOffset()), std::int32_t(m_blocks.BlockSize())};
    const int code = Download() ? RunZmodemReceive(m_context, &link, m_db.GetWorkingFileName(), TRANSPORT_LAN, result,
                                                   region)
                                : RunZmodemSend(m_context, &link, m_db.GetFileName(), TRANSPORT_LAN, result, region);
    int next;
    if (code == 0) {
        LogStatus("Sending data...Success");
        DataSentFlag = 1;
        next = 4;
    } else {
        LogStatus("Sending data...Fail");
        DataSentFlag = 0;
        if (Download()) m_blocks.ResetRangeFlag1();
        next = 9;
    }
    DataPhaseFlag = 0;
    ::Sleep(kAfterDataMs);
    return next;
}

int CTcpDbSession::Run() {
    const SessionSettings& settings = m_context.Settings();
    m_range = TransferProfile::Get(TransferProfile::DbRange);
    DataSentFlag = 0;
    TheRingBuffer().Resize(kSessionRingSize);
    int state = 1;
    for (;;) {
        if (state >= 3 && state <= 9 && (!IsTcpConnected(m_thread.get()) || m_context.StopRequested())) {
            if (!IsTcpConnected(m_thread.get())) LogStatus("Socket was closed");
            state = 10;
        }
        switch (state) {
        case 1:
            LogStatus("Creating Thread.");
            m_thread = std::make_unique<CTCPThread>(ControlFrame::Tool::Mertok);
            if (StartTcpThread(m_thread.get())) {
                LogStatus("Creating Thread...Success");
                state = 2;
            } else {
                LogStatus("Creating Thread...Fail");
                state = 12;
            }
            break;
        case 2:
            LogStatus("Connecting to system.");
            DataPhaseFlag = 0;
            if (TcpConnect(m_thread.get(), settings.address)) {
                LogStatus("Connecting to system...Success");
                state = 3;
            } else {
                LogStatus("Connecting to system...Fail");
                state = 11;
            }
            break;
        case 3:
            LogStatus("Negotiating.");
            if (NegotiateTcp()) {
                LogStatus("Negotiating...Success");
                state = 4;
            } else {
                LogStatus("Negotiating...Fail");
                state = 10;
            }
            break;
        case 4: {
            LogStatus("DB information confirming.");
            int more = 0;
            if (!ConfirmDbBlocksTcp(more)) {
                DataSentFlag = 0;
                state = 10;
                break;
            }
            LogStatus("DB information confirming...Success");
            if (more) {
                DataSentFlag = 0;
                state = 5;
                break;
            }
            // The whole range is in: only now does the file take the operator's name.
            if (Download() && DataSentFlag == 1 && !m_db.CommitDownload()) {
                LogStatus("Fail to save DB file");
                DataSentFlag = 0;
            }
            state = 9;
            break;
        }
        case 5:
            LogStatus("Sending data.");
            state = RunDataPhase();
            break;
        case 9: {
            LogStatus("Send service end.");
            const BYTE reset = !Download() && settings.resetAfterUpload == 1 ? BYTE(DataSentFlag.load()) : 0;
            SendTcpFrame(m_thread.get(), ControlFrame::BuildServiceEndInf(m_service, reset));
            state = 10;
            break;
        }
        case 10:
            LogStatus("Disconnecting.");
            TcpClose(m_thread.get());
            LogStatus("Disconnecting...Success");
            state = 11;
            break;
        case 11:
            LogStatus("Erase up/downloading process.");
            EndTcpThread(m_thread.get());
            LogStatus("Erase up/downloading process...Success");
            state = 12;
            break;
        default:
            m_thread.reset();
            // A download that did not complete leaves the operator's file as it was.
            m_db.AbandonDownload();
            DataPhaseFlag = 0;
            return 1;
        }
    }
}

int RunTcpSession(CSessionContext& context) {
    CTcpDbSession session(context);
    return session.Run();
}
