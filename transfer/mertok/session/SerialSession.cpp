#include "SerialSession.h"

#include <unistd.h>

#include <atomic>

#include "common/app/TransferProfile.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialIo.h"
#include "common/session/ModelChecks.h"
#include "common/session/SerialDataPhase.h"
#include "common/session/SerialSteps.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "core/MessageBox.h"
#include "common/wizard/WizardRules.h"
#include "core/Sync.h"

namespace {
using ControlFrame::Answer;
using ControlFrame::Message;

constexpr int MISSES = 3;
constexpr int WATCH_LOOK_MS = 500;
// How long the service end may take to leave the port before it is closed.
constexpr int SEND_DRAIN_MS = 2000;
constexpr int SERVICE_END_PAUSE_MS = 500;
}  // namespace

CSerialDbSession::CSerialDbSession(CSessionContext& context)
    : m_context(context),
      m_db(context.Settings().fileName),
      m_direction(context.Settings().direction),
      m_service(context.Settings().direction == 1 ? SERVICE_DB_DOWNLOAD : SERVICE_DB_UPLOAD),
      m_blocks(m_db, m_service) {}

int CSerialDbSession::SendFrame(const CByteArray& frame) { return SendSerialFrame(m_port, frame); }

Answer CSerialDbSession::Receive(Message expected) { return ReceiveSerialAnswer(m_port, expected); }

void CSerialDbSession::ShowRefusal(const char* text) {
    m_context.RunOnGuiThread([text] { return AfxMessageBox(text, MB_OK); });
}

int CSerialDbSession::NegotiateSerial() {
    int state = 0;
    int misses = 0;
    // A receive step without a valid answer goes back to its send, three times at most.
    auto miss = [&](int sendState) { state = ++misses >= MISSES ? 8 : sendState; };
    for (;;) {
        if (state != 8 && state != 9 && ModemLineDropped()) state = 8;
        switch (state) {
        case 0:
            if (Receive(Message::NegoStart) == Answer::Recognised) LogStatus("Nego_start was received");
            else LogStatus(": Fail to receive NEGO_START");
            state = 1;
            break;
        case 1:
            if (!SendFrame(ControlFrame::BuildPasswordReq(m_context.Settings().adminPassword))) {
                state = 8;
                break;
            }
            LogStatus("..Password is being confirmed");
            state = 2;
            break;
        case 2:
            switch (Receive(Message::PasswordAck)) {
            case Answer::Ack:
                LogStatus(" : Password was confirmed");
                misses = 0;
                state = 3;
                break;
            case Answer::Nack:
                LogStatus(" : Password-confirming fail!");
                state = 8;
                break;
            default: miss(1); break;
            }
            break;
        case 3:
            if (!SendFrame(ControlFrame::BuildServiceReq(m_service))) {
                state = 8;
                break;
            }
            LogStatus("..Up/down Service is being requested");
            state = 4;
            break;
        case 4:
            switch (Receive(Message::ServiceAck)) {
            case Answer::Ack:
                LogStatus(" : Up/down Service was confirmed");
                misses = 0;
                state = 5;
                break;
            case Answer::Nack:
                LogStatus(" : Service-confirming fail!");
                state = 8;
                break;
            default: miss(3); break;
            }
            break;
        case 5:
            if (!SendFrame(ControlFrame::BuildVersionReq())) {
                state = 8;
                break;
            }
            LogStatus("..Version is being requested");
            state = 6;
            break;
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
            const Result checked = CheckVersion();
            state = checked == Result::Done ? 7 : checked == Result::Refused ? 9 : 8;
            break;
        }
        case 7:
            m_blocks.Begin(m_range);
            return 1;
        default: return 0;
        }
    }
}

CSerialDbSession::Result CSerialDbSession::CheckVersion() {
    const int systemType = TransferProfile::Get(TransferProfile::SystemType);
    if (const char* refusal = ModelChecks::ModelRefusal(ModelChecks::Tool::Mertok, ModelChecks::Link::Serial,
                                                        systemType, m_systemVersion)) {
        ShowRefusal(refusal);
        return Result::Refused;
    }
    ModelChecks::StoreVersionType(m_systemVersion);
    if (Download()) {
        // The header is made afresh in the working file, from the system the data come
        // from; the operator's file is only replaced once the whole database is in.
        if (m_db.BeginDownload() &&
            m_db.MakeHeader(DbFileHeader::CREATOR_SERIAL, m_systemVersion, m_db.GetDbBase(), m_db.GetDbSize())) {
            LogStatus("Success to make DB header file");
            return Result::Done;
        }
        LogStatus("Fail to make DB header file");
        return Result::Failed;
    }
    if (!m_db.CheckMagic()) {
        LogStatus("Selected DB file doesn't have valid header !!");
        return Result::Failed;
    }
    LogStatus("Selected DB file has valid header...");
    // A file shorter than its database would send a short block: refused before any data go out.
    if (!m_db.CheckUploadLength()) {
        LogStatus("Selected DB file is shorter than its database !!");
        return Result::Failed;
    }
    CString fileVersion;
    if (!m_db.ReadVersionText(fileVersion)) return Result::Done;
    if (const char* refusal = ModelChecks::UploadRefusal(systemType, fileVersion, m_systemVersion)) {
        ShowRefusal(refusal);
        return Result::Refused;
    }
    return Result::Done;
}

int CSerialDbSession::ConfirmDbBlocksSerial(int& more) {
    static constexpr DbBlockTexts texts{nullptr, nullptr, " DB Address = 0x%X, DB Size = 0x%X"};
    CSerialSessionLink link(m_port);
    return m_blocks.Confirm(link, texts, more);
}

int CSerialDbSession::RunDataPhase() {
    DataPhaseFlag = 1;
    CEvent started(true, false);
    CWorkerThread watch;
    std::atomic<unsigned> watchId{0};
    const bool modem = m_context.Settings().connectionType == LINK_MODEM;
    watch.Start([&] {
        watchId = unsigned(::gettid());
        SerialWatchThread(m_port, TheRingBuffer(), &started, [modem] { return !modem || ModemLineUp != 0; });
    });
    started.Lock();
    WriteTrace(CString::Formatted("Created Serial Watch Thread ID : %x", watchId.load()));

    ::Sleep(1000);
    SerialDataRequest request;
    request.send = !Download();
    request.fileName = m_db.GetWorkingFileName();
    request.offset = m_blocks.BlockOffset();
    request.size = m_blocks.BlockSize();
    request.transport = SerialTransportOf(m_context.Settings().connectionType);
    const int result = RunSerialDataPhase(m_context, m_port, request);

    int next;
    if (result == 0) {
        LogStatus("Sending data...Success");
        DataSentFlag = 1;
        next = 5;
    } else {
        LogStatus("Sending data...Fail");
        DataSentFlag = 0;
        if (Download()) m_blocks.ResetRangeFlag1();
        next = 10;
    }
    WriteTrace("Closing Serial Watch Thread");
    DataPhaseFlag = 0;
    while (!watch.Join(WATCH_LOOK_MS)) {
    }
    ::Sleep(2000);
    return next;
}

int CSerialDbSession::Run() {
    const SessionSettings& settings = m_context.Settings();
    m_range = TransferProfile::Get(TransferProfile::DbRange);
    DataSentFlag = 0;
    TheRingBuffer().Resize(kSessionRingSize);
    int state = 2;
    for (;;) {
        if (state != 2 && state != 11 && state != 13 && (ModemLineDropped() || m_context.StopRequested())) state = 11;
        switch (state) {
        case 2: {
            LogStatus("Connecting to Serial port.");
            DataPhaseFlag = 0;
            int opened;
            if (settings.connectionType == LINK_MODEM) {
                // The modem keeps its own handle of the call's line; the port closes this one.
                opened = settings.modemHandle >= 0 && m_port.Adopt(::dup(settings.modemHandle));
            } else {
                opened = m_port.Open(CString::Formatted("%d", settings.portIndex + 1), settings.baudIndex);
            }
            LogStatus(opened ? "Connecting to Serial port...Success" : "Connecting to Serial port...Fail");
            state = opened ? 3 : 13;
            break;
        }
        case 3:
            LogStatus("Accessing system.");
            if (ConsoleLogon(m_port)) {
                LogStatus("Accessing system...Success");
                state = 4;
            } else {
                LogStatus("Accessing system...Fail");
                state = 11;
            }
            break;
        case 4:
            LogStatus("Negotiating.");
            if (NegotiateSerial()) {
                LogStatus("Negotiating...Success");
                state = 5;
            } else {
                LogStatus("Negotiating...Fail");
                state = 11;
            }
            break;
        case 5: {
            LogStatus("DB confirming.");
            int more = 0;
            if (ConfirmDbBlocksSerial(more)) {
                LogStatus("DB confirming...Success");
                if (more) {
                    DataSentFlag = 0;
                    state = 6;
                } else {
                    // The whole range is in: only now does the file take the operator's name.
                    if (Download() && DataSentFlag == 1 && !m_db.CommitDownload()) {
                        LogStatus("Fail to save DB file");
                        DataSentFlag = 0;
                    }
                    state = 10;
                }
            } else {
                DataSentFlag = 0;
                LogStatus("DB confirming...Fail");
                state = 11;
            }
            break;
        }
        case 6:
            LogStatus("Sending data.");
            state = RunDataPhase();
            break;
        case 10: {
            LogStatus("Finishing service.");
            const BYTE reset = m_direction == 0 && settings.resetAfterUpload == 1 && DataSentFlag == 1 ? 1 : 0;
            // Closing the port drops what the far end has not taken yet: the service end, and
            // with it the reset after an upload, is given time to get there first.
            if (SendFrame(ControlFrame::BuildServiceEndInf(m_service, reset))) {
                m_port.Port().WaitUntilSent(SEND_DRAIN_MS);
                ::Sleep(SERVICE_END_PAUSE_MS);
            }
            state = 11;
            break;
        }
        case 11:
            LogStatus("Disconnecting Serial Port.");
            m_port.Close();
            LogStatus("Disconnecting Serial Port...Success");
            state = 13;
            break;
        default:
            // A download that did not complete leaves the operator's file as it was.
            m_db.AbandonDownload();
            return 1;
        }
    }
}

int RunSerialSession(CSessionContext& context) {
    CSerialDbSession session(context);
    return session.Run();
}
