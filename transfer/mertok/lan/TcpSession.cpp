/*
 * Moves a database over a TCP connection as a table of numbered steps, where each step method
 * returns 1 or 0 and so picks the next number. After the negotiation, confirming a block and
 * moving its data alternate until no block is left or one fails. m_blocks carries the position in
 * the range from step to step, and the table's paths all end in Finish, which closes that walk.
 */
#include "TcpSession.h"

#include "common/app/TransferProfile.h"
#include "common/control/SessionBuffer.h"
#include "common/lan/TcpLink.h"
#include "common/lan/TcpSteps.h"
#include "common/serial/RingBuffer.h"
#include "common/session/DbFileChecks.h"
#include "common/session/Negotiation.h"
#include "common/session/SessionMachine.h"
#include "common/session/SessionState.h"
#include "common/zmodem/LanTransport.h"
#include "common/zmodem/ZmodemDlg.h"
#include "core/Sync.h"

namespace {
constexpr int kBeforeDataMs = 1000;
constexpr int kAfterDataMs = 2000;
}  // namespace

// m_blocks is built from m_db and m_service, so both must stay declared before it in the class:
// members are initialised in declaration order, whatever this list says.
CTcpDbSession::CTcpDbSession(CSessionContext& context)
    : m_context(context),
      m_db(context.Settings().fileName),
      m_direction(context.Settings().direction),
      m_service(context.Settings().direction == 1 ? SERVICE_DB_DOWNLOAD : SERVICE_DB_UPLOAD),
      m_blocks(m_db, m_service) {}

CTcpDbSession::~CTcpDbSession() = default;

int CTcpDbSession::Run() {
    using S = CTcpDbSession;
    // Steps 4 and 5 form the block loop. Two blocks that both succeed run as 1, 2, 3, 4, 5, 4, 5,
    // 4, 9, 10, 11, 12: the third confirmation finds no more, and BlockOrServiceEnd answers 9
    // instead of 5. A failure skips closing steps that have nothing to close, so a failed
    // connection goes to 11 and a failed thread to 12.
    static constexpr SessionStep<S> steps[] = {
        {1, "Creating Thread.", &S::CreateThread, {"Creating Thread...Success", 2}, {"Creating Thread...Fail", 12}},
        {2, "Connecting to system.", &S::Connect,
         {"Connecting to system...Success", 3}, {"Connecting to system...Fail", 11}},
        {3, "Negotiating.", &S::NegotiateTcp, {"Negotiating...Success", 4}, {"Negotiating...Fail", 10}},
        {4, "DB information confirming.", &S::ConfirmBlock,
         {"DB information confirming...Success", 5, &S::BlockOrServiceEnd}, {nullptr, 10, &S::NothingSent}},
        {5, "Sending data.", &S::SendData,
         {"Sending data...Success", 4, &S::DataSent}, {"Sending data...Fail", 9, &S::DataNotSent}},
        {9, "Send service end.", &S::EndService, {nullptr, 10}, {nullptr, 10}},
        {10, "Disconnecting.", &S::Disconnect, {"Disconnecting...Success", 11}, {"Disconnecting...Success", 11}},
        {11, "Erase up/downloading process.", &S::EndThread,
         {"Erase up/downloading process...Success", 12}, {"Erase up/downloading process...Success", 12}},
        {12, nullptr, &S::Finish, {nullptr, SESSION_ENDS}, {nullptr, SESSION_ENDS}},
    };
    // Before steps 3 to 9: a closed socket ("Socket was closed") goes to the disconnect.
    static constexpr LineWatch<S> watch{3, 9, &S::SocketUp, 10};

    m_range = TransferProfile::Get(TransferProfile::DbRange);
    DataSentFlag = 0;
    TheRingBuffer().Resize(kSessionRingSize);
    RunSessionSteps<S>(*this, m_context, steps, 1, watch);
    return 1;
}

// The watch begins at step 3, so CreateThread has already filled m_thread when this is asked.
bool CTcpDbSession::SocketUp() { return TcpStillConnected(m_thread.get()) == 1; }

int CTcpDbSession::CreateThread() {
    m_thread = std::make_unique<CTCPThread>(ControlFrame::Tool::Mertok);
    return StartTcpThread(m_thread.get());
}

int CTcpDbSession::Connect() {
    DataPhaseFlag = 0;
    return TcpConnect(m_thread.get(), m_context.Settings().address);
}

int CTcpDbSession::NegotiateTcp() {
    CTcpSessionLink link(m_thread.get());
    const Negotiation negotiation{": Fail to receive NEGO_START.", "..Up/Download Service is being requested",
                                  " : Up/Download Service was confirmed", m_context.Settings().adminPassword,
                                  m_service, [this](const CString& version) {
                                      return CheckDbFile(m_context, m_db, Download(), version,
                                                         {ModelChecks::Link::Lan, DbFileHeader::CREATOR_NETWORK,
                                                          true});
                                  }};
    if (!Negotiate(link, negotiation)) return 0;
    m_blocks.Begin(m_range);
    return 1;
}

int CTcpDbSession::ConfirmDbBlocksTcp(int& more) {
    static constexpr DbBlockTexts texts{"Max Block Number : %d", "Invalid DB Range chosen",
                                        "DB Address = 0x%X, DB Size = 0x%X"};
    // Each confirmation starts with both session buffers empty, so nothing left from the block
    // before can mix with it.
    SessionSendBuffer().Clear();
    SessionReceiveBuffer().Clear();
    CTcpSessionLink link(m_thread.get());
    return m_blocks.Confirm(link, texts, more);
}

int CTcpDbSession::ConfirmBlock() { return ConfirmDbBlocksTcp(m_more); }

int CTcpDbSession::BlockOrServiceEnd(int next) {
    return m_blocks.BlockToMove(m_context, m_more, Download()) ? next : 9;
}

// Blocks moved earlier do not count once a confirmation fails: the flag is cleared, and step 10
// follows without a service end.
int CTcpDbSession::NothingSent(int next) {
    DataSentFlag = 0;
    return next;
}

int CTcpDbSession::SendData() {
    // The flag stays 1 after the return, until DataSent or DataNotSent clears it.
    DataPhaseFlag = 1;
    ::Sleep(kBeforeDataMs);
    CLanTransport link(*m_thread);
    ZmodemResult result;
    const ZmodemRegion region{std::int32_t(m_blocks.BlockOffset()), std::int32_t(m_blocks.BlockSize())};
    // A download is received into the working file, an upload is read from the chosen file itself.
    const int code = Download() ? RunZmodemReceive(m_context, &link, m_db.GetWorkingFileName(), TRANSPORT_LAN, result,
                                                   region)
                                : RunZmodemSend(m_context, &link, m_db.GetFileName(), TRANSPORT_LAN, result, region);
    if (code != 0 && Download()) ReportDownloadWriteFailure(m_context, m_db, result.fileError);
    // The ZMODEM calls give 0 for success, while the step table expects 1.
    return code == 0 ? 1 : 0;
}

// With the 1000 ms before the data, each moved block costs at least 3 seconds of pauses, so ten
// blocks add 30 seconds.
int CTcpDbSession::DataSent(int next) {
    m_blocks.DataPhaseEnded(true);
    DataPhaseFlag = 0;
    ::Sleep(kAfterDataMs);
    return next;
}

int CTcpDbSession::DataNotSent(int next) {
    m_blocks.DataPhaseEnded(false);
    DataPhaseFlag = 0;
    ::Sleep(kAfterDataMs);
    return next;
}

int CTcpDbSession::EndService() {
    // A download always sends 0. An upload with the setting at 1 passes on DataSentFlag, so a flag
    // of 0 asks for no reset.
    const BYTE reset =
        !Download() && m_context.Settings().resetAfterUpload == 1 ? BYTE(DataSentFlag.load()) : 0;
    // The service end has no answer: the reset was asked for once its frame has gone out.
    if (SendTcpFrame(m_thread.get(), ControlFrame::BuildServiceEndInf(m_service, reset)) && reset == 1)
        ResetRequestSent = 1;
    return 1;
}

int CTcpDbSession::Disconnect() {
    TcpClose(m_thread.get());
    return 1;
}

int CTcpDbSession::EndThread() {
    EndTcpThread(m_thread.get());
    return 1;
}

int CTcpDbSession::Finish() {
    m_thread.reset();
    // A closed socket skips the step that saves the download: a range that came whole is
    // saved here, any other leaves the operator's file as it was and is no success.
    m_blocks.EndSession(m_context, true);
    // If the thread could not be started, step 1 leads straight here, past Connect and the data
    // hooks that otherwise clear this flag.
    DataPhaseFlag = 0;
    return 1;
}

int RunTcpSession(CSessionContext& context) {
    CTcpDbSession session(context);
    return session.Run();
}
