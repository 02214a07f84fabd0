/*
 * Runs an ISDN session from the CAPI checks to the release, with the shared phases that a derived
 * session calls from its RunProgram. Control passes from RunIsdnSession into RunProgram, whose
 * phases open the trace files, place the call, negotiate, start the service and send packets. Each
 * phase returns 0 to go on or a code that becomes the session's result. The phases share m_link,
 * which carries the connection, the service, the timing and the protocol file, so BeginSession has
 * to come before the call and ConnectLine before any exchange. The clean-up stands once, after
 * RunProgram, and phases simply return on failure.
 */
#include "IsdnSession.h"

#include <QDir>
#include <string>

#include "common/app/TransferRun.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "core/MessageBox.h"
#include "core/Paths.h"
#include "core/Sync.h"

namespace {
// The one bit of CIP value 2, unrestricted digital information.
constexpr DWORD kCipMask = 4;
constexpr const char* kLongDash = "\n------------------------------------------------\n";
constexpr const char* kLongerDash = "\n-------------------------------------------------\n";

// The local time in the standard 24-character text with its line end.
CString LocalTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // asctime_r needs room for 26 characters: the 24 of the text, the line end and the closing
    // zero.
    char text[32] = {};
    asctime_r(&local, text);
    return CString(text);
}
}  // namespace

// The name carries the time of day without a date: 09:05:07 gives "Remote090507", and the same
// second on another day gives the same name. The caller passes the time in, so both trace files
// can share one base.
CString IsdnTraceBaseName(int startFolderKnown, const CString& startFolder, const std::tm& localTime) {
    const CString name =
        startFolderKnown ? CString::Formatted("%s\\Trace\\Remote%02d%02d%02d", startFolder.c_str(), localTime.tm_hour,
                                              localTime.tm_min, localTime.tm_sec)
                         : CString::Formatted("c:\\Remote%02d%02d%02d", localTime.tm_hour, localTime.tm_min,
                                              localTime.tm_sec);
    return platform::MapPath(name);
}

// Splits the seconds into hours, minutes and rest: 3725 gives 1, 2 and 5. A negative span, as
// after a clock set back, counts as 0, and 0 gives an empty text without a line end.
CString IsdnTransferTimeText(long long seconds) {
    if (seconds < 0) seconds = 0;
    const int hours = int(seconds / 3600);
    const int minutes = int(seconds / 60 % 60);
    const int rest = int(seconds % 60);
    CString text;
    // With hours the minutes are written even when they are 0, so 3605 reads " 1 hour(s) 00
    // minute(s) 05 second(s)".
    if (hours > 0) text += CString::Formatted("%2d hour(s) %02d minute(s) ", hours, minutes);
    else if (minutes > 0) text += CString::Formatted("%02d minute(s) ", minutes);
    // From one minute on the seconds are written even when they are 0, because this part also
    // carries the line end: 120 gives "02 minute(s) 00 second(s)".
    if (seconds >= 60 || rest > 0) text += CString::Formatted("%02d second(s)\n", rest);
    return text;
}

// The texts, the states and the status names are kept as pointers and a reference, not copied. The
// Setup itself may be a temporary, but what it points to must outlive the session. m_packets is
// built on m_link, so m_link must stay declared before it.
CIsdnSession::CIsdnSession(CSessionContext& context, const Setup& setup)
    : m_context(context),
      m_link(setup.tool, TheRingBuffer()),
      m_packets(m_link, setup.systemName),
      m_systemName(setup.systemName),
      m_startText(setup.startText),
      m_states(setup.states),
      m_statusNames(setup.statusNames),
      m_statusCount(setup.statusCount) {
    m_link.SetService(setup.service);
}

CIsdnSession::~CIsdnSession() = default;

// The returns up to the registration skip the end steps, since no call and no registration exists
// yet. CheckBeforeCapi can therefore refuse without anything to undo.
int CIsdnSession::RunIsdnSession() {
    LogStatus(m_startText);
    CCapiApplication& capi = m_link.Capi();
    capi.ClearSessionSlot(0);
    capi.ClearSessionSlot(1);
    if (const int refused = CheckBeforeCapi()) return refused;

    LogStatus("  Checking CAPI ...");
    if (!capi.IsCapiInstalled()) return ISDN_RESULT_CAPI_NOT_INSTALLED;
    CapiVersion version;
    capi.GetCapiVersion(version);
    if (version.capiMajor < 2) return ISDN_RESULT_CAPI_VERSION;
    LogStatus("   -- CAPI is installed ...");
    if (!capi.RegisterCAPI()) return ISDN_RESULT_CAPI_REGISTRATION;

    capi.ClearConnectionTable();
    // From here to the release there must be no early return: a result from RunProgram is kept
    // while the calls are cleared and the files closed, and is given back last. Leaving in between
    // would keep the application registered with CAPI.
    const int result = RunProgram();

    const IsdnTimingTable& timing = m_link.Timing();
    // Clearing the calls needs CAPI messages, so it comes before ReleaseCAPI. The table holds
    // seconds and the call takes milliseconds: 5 becomes 5000, widened to 64 bits before the
    // multiplication.
    capi.DisconnectAll(std::int64_t(timing.waitSeconds[ISDN_PHASE_LINE_DISCONNECTION]) * 1000,
                       timing.retryCount[ISDN_PHASE_LINE_DISCONNECTION]);
    m_link.CloseFiles();
    CloseSessionFiles();
    capi.ReleaseCAPI();
    // A session that ends with a result has failed, whatever data went before: the end box
    // must not say otherwise.
    if (result != ISDN_RESULT_OK) DataSentFlag = 0;
    return result;
}

void CIsdnSession::WriteStatusLine(int status) {
    // A status outside the name table is written with an empty name instead of reading past the
    // table.
    const char* name = status >= 0 && status < m_statusCount ? m_statusNames[status] : "";
    m_link.TracePrintf("\n\n---------- Program Status : %s ----------\n\n", name);
}

// Has to run before TakeStartTime: it clears m_startTaken, so a session that ends before its data
// phase gets no end block from WriteEndBlock.
int CIsdnSession::BeginSession(const CString& workingName) {
    LogStatus("\r\n  Now, beginning .. ");
    // The service set by the constructor is saved and set again around StartSession, so the later
    // SERVICE_REQ and START_REQ carry it whatever the restart does to the link.
    const BYTE service = m_link.Service();
    m_link.StartSession(GetIsdnTimingTable());
    m_link.SetService(service);
    m_startTaken = false;
    SessionLog().ResetIndex();
    LogStatus("   -- Initialization start .. ");
    m_workingName = workingName;
    return IsdnTraceFiles();
}

int CIsdnSession::IsdnTraceFiles() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Absolute paths throughout: the program's current folder stays as it is.
    if (StartFolderKnown()) {
        // mkpath also succeeds when the folder is already there. A failure is only traced; whether
        // the session can go on is decided by opening the files below.
        const bool made = QDir().mkpath(platform::MapPath(StartFolder() + "\\Trace").toQString());
        m_link.TracePrintf(made ? " Directory created !!\n" : " Directory not created !!\n");
    }
    const CString base = IsdnTraceBaseName(StartFolderKnown(), StartFolder(), local);
    if (!m_link.OpenProtocolFile(base + ".prt")) return ISDN_RESULT_PROTOCOL_FILE;
    // When this second file fails, the protocol file is already open and takes the two texts. It
    // is not closed here, as RunIsdnSession closes the link's files after every program run.
    if (!m_link.OpenOutputFile(base + ".001")) {
        m_link.TracePrintf("\n Output file open error : a \n");
        m_link.TracePrintf(" Program terminated by file open error !!\n");
        return ISDN_RESULT_OUTPUT_FILE;
    }
    return ISDN_RESULT_OK;
}

// Any reply other than OK, be it a time-out or a drop, becomes the one result ISDN_RESULT_LISTEN.
int CIsdnSession::RefuseIncomingCalls() {
    m_link.Capi().ListenAll(0);
    return m_link.IsdnWaitReply(0) == ISDN_REPLY_OK ? ISDN_RESULT_OK : ISDN_RESULT_LISTEN;
}

int CIsdnSession::ConnectLine() {
    SetStatusName("CONNECTING");
    const CString& number = m_context.Settings().address;
    LogStatus(CString::Formatted("\r\n  Now, connecting line ( %s ).. ", number.c_str()));
    CCapiApplication& capi = m_link.Capi();
    int index = 0;
    // Tries the slots in order and stops at the first one where Connect_h gives 0. When all
    // refuse, index ends equal to kSessionSlots, which is the sign for no free channel.
    for (; index < CCapiApplication::kSessionSlots; ++index)
        if (capi.Connect_h(index, number, nullptr, kCipMask, 0, 1, 0, nullptr) == 0) break;
    if (index == CCapiApplication::kSessionSlots) {
        m_link.TracePrintf(" Cannot find a free channel\n");
        m_link.TracePrintf(" Connection Setup Phase failed\n");
        m_link.TracePrintf(" Program aborted\n");
        return ISDN_RESULT_NO_CHANNEL;
    }
    // The link must know the chosen connection before the wait below and before any frame is sent.
    m_link.SetConnectionIndex(index);
    switch (m_link.IsdnWaitReply(1)) {
    case ISDN_REPLY_RETRY_OVER: return ISDN_RESULT_CALL_TIMEOUT;
    case ISDN_REPLY_LINE_DROPPED: return ISDN_RESULT_CALL_DROPPED;
    default: break;
    }
    LogStatus("   -- Connected .. ");
    return ISDN_RESULT_OK;
}

// RunPhases looks up the next phase by m_status, so the 2 must match the negotiating entry in each
// tool's table. On failure the status stays, because the result ends the loop anyway.
int CIsdnSession::Connecting() {
    const int result = ConnectLine();
    if (result == ISDN_RESULT_OK) m_status = 2;
    return result;
}

// Password, service and version are asked in this order, and the first failure ends the phase with
// its result. Only a missing NEGO_START is passed over.
int CIsdnSession::NegotiateService(const std::function<int(const CString& version)>& checkVersion) {
    SetStatusName("NEGOTIATING");
    switch (m_link.IsdnWaitReply(2)) {
    case ISDN_REPLY_RETRY_OVER:
        // The system is asked for the password anyway.
        m_link.TracePrintf("ERROR : Did not receive NEGO_START\n");
        break;
    case ISDN_REPLY_LINE_DROPPED:
        m_link.TracePrintf("ERROR : Disconnection while waiting for NEGO_START\n");
        m_link.TracePrintf("ERROR : No Negotiation Start\n");
        return ISDN_RESULT_DROPPED_NEGOTIATING;
    default: break;
    }
    const IsdnNegotiationStates& s = m_states;
    const int dropped = ISDN_RESULT_DROPPED_NEGOTIATING;

    LogStatus("\r\n  Now, verifying password .. ");
    SetStatusName("PASSWORD_VERIFY");
    const IsdnExchange password{s.passwordConf,
                                s.password,
                                {"ERROR : CAPI Timeout while sending PASSWORD_REQ\n", ISDN_RESULT_NO_CONFIRMATION},
                                {"ERROR : Disconnection while sending PASSWORD_REQ\n", dropped},
                                {"ERROR : No response for PASSWORD_REQ\n", ISDN_RESULT_NO_NEGOTIATION_ANSWER},
                                {"ERROR : Disconnection while waiting for PASSWORD_REQ response\n", dropped},
                                {"Received PASSWORD_NACK\n", ISDN_RESULT_PASSWORD_NACK}};
    if (const int r = RunExchange(ControlFrame::BuildPasswordReq(m_context.Settings().adminPassword), password)) {
        m_link.TracePrintf("ERROR : Failed serviced negotiation because of password mismatch\n");
        return r;
    }

    LogStatus("\r\n   -- Password matched .. ");
    LogStatus("\r\n  Now, negotiating service .. ");
    SetStatusName("SERVICE_REQ");
    const IsdnExchange service{s.serviceConf,
                               s.service,
                               {"ERROR : CAPI Timeout while sending SERVICE_REQ\n", ISDN_RESULT_NO_CONFIRMATION},
                               {"ERROR : Disconnection while sending SERVICE_REQ\n", dropped},
                               {"ERROR : No response for SERVICE_REQ\n", ISDN_RESULT_NO_NEGOTIATION_ANSWER},
                               {"ERROR : Disconnection while waiting for SERVICE_REQ response\n", dropped},
                               {"Received SERVICE_NACK\n", ISDN_RESULT_SERVICE_NACK}};
    if (const int r = RunExchange(ControlFrame::BuildServiceReq(m_link.Service()), service)) {
        m_link.TracePrintf("ERROR : Failed service negotiation\n");
        return r;
    }

    LogStatus("\r\n service req ack is received..");
    LogStatus("\r\n  Now, negotiating version...");
    SetStatusName("VERSION_REQ");
    // The last entry has no text and code 0, so a NACK reply in this state would count as an
    // answer. The "%s" in the text for a missing answer is filled in by RunExchange.
    const IsdnExchange version{s.versionConf,
                               s.version,
                               {"ERROR : CAPI Timeout while sending VERSION_REQ\n", ISDN_RESULT_NO_CONFIRMATION},
                               {"ERROR : Disconnection while sending VERSION_REQ\n", dropped},
                               {"ERROR : No VERSION_INF from %s\n", ISDN_RESULT_NO_ANSWER},
                               {"ERROR : Disconnection while waiting for VERSION_INF\n", dropped},
                               {nullptr, ISDN_RESULT_OK}};
    int r = RunExchange(ControlFrame::BuildVersionReq(), version);
    if (r == ISDN_RESULT_OK) {
        // The version text is read only after its exchange succeeded. A nonzero value from
        // checkVersion becomes the phase's result just like a failed exchange.
        m_systemVersion = m_link.VersionText();
        SetSystemVersionText(m_systemVersion);
        r = checkVersion(m_systemVersion);
    }
    if (r) m_link.TracePrintf("ERROR : Failed version request\n");
    return r;
}

// Sends the same service that NegotiateService had accepted, so it belongs after it.
int CIsdnSession::StartService(const char* statusName) {
    SetStatusName(statusName);
    const IsdnExchange start{m_states.startConf,
                             m_states.start,
                             {"ERROR : CAPI Timeout while sending START_REQ\n", ISDN_RESULT_NO_CONFIRMATION},
                             {"ERROR : Disconection while sending START_REQ\n", ISDN_RESULT_DROPPED_NEGOTIATING},
                             {"ERROR : No START_ACK from %s\n", ISDN_RESULT_NO_ANSWER},
                             {"ERROR : Disconnection while waiting for START_ACK\n", ISDN_RESULT_DROPPED_NEGOTIATING},
                             {nullptr, ISDN_RESULT_OK}};
    const int r = RunExchange(ControlFrame::BuildStartReq(m_link.Service()), start);
    if (r) m_link.TracePrintf("ERROR : Failed service start\n");
    return r;
}

// Two waits follow the one send: first for the confirmation, then for the answer. Each failure is
// looked up in the exchange, so callers differ only in the texts and codes they pass.
int CIsdnSession::RunExchange(const CByteArray& frame, const IsdnExchange& exchange) {
    auto fail = [this](const IsdnOutcome& outcome) {
        if (outcome.text) {
            std::string text = outcome.text;
            // Only the first "%s" is replaced, and the finished text is printed as an argument, so
            // a percent sign in the system's name is not taken as a format.
            if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, m_systemName);
            m_link.TracePrintf("%s", text.c_str());
        }
        return outcome.code;
    };
    m_link.SendFrame(frame.GetData(), frame.GetSize(), 1, {exchange.confState, exchange.answerState});
    // Only a time-out or a drop stops here; other replies count as confirmed. The wait for the
    // answer below is stricter and turns an unexpected reply into ISDN_RESULT_INVALID_STATUS.
    switch (m_link.IsdnWaitReply(exchange.confState)) {
    case ISDN_REPLY_RETRY_OVER: return fail(exchange.confTimeout);
    case ISDN_REPLY_LINE_DROPPED: return fail(exchange.confDrop);
    default: break;
    }
    if (exchange.answerState < 0) return ISDN_RESULT_OK;
    switch (m_link.IsdnWaitReply(exchange.answerState)) {
    case ISDN_REPLY_OK:
    case ISDN_REPLY_ACK: return ISDN_RESULT_OK;
    case ISDN_REPLY_NACK: return fail(exchange.nack);
    case ISDN_REPLY_RETRY_OVER: return fail(exchange.noAnswer);
    case ISDN_REPLY_LINE_DROPPED: return fail(exchange.answerDrop);
    default: return ISDN_RESULT_INVALID_STATUS;
    }
}

// Keeps the clock's milliseconds for the duration and writes the local time for the reader.
// LocalTimeText brings its own line end, so the format adds none.
void CIsdnSession::TakeStartTime(const char* heading) {
    m_startMs = platform::GetClock().NowMs();
    m_startTaken = true;
    m_link.TracePrintf("%s", kLongDash);
    m_link.TracePrintf("%s%s", heading, LocalTimeText().c_str());
    m_link.TracePrintf("%s", kLongDash);
}

void CIsdnSession::WriteEndBlock(const char* totalHeading) {
    if (!m_startTaken) return;
    // The division drops the started second: 59999 ms count as 59 seconds, and less than 1000 ms
    // leaves the total heading without a time.
    const long long seconds = (platform::GetClock().NowMs() - m_startMs) / 1000;
    m_link.TracePrintf("%s", kLongDash);
    m_link.TracePrintf("\n Current time is %s", LocalTimeText().c_str());
    m_link.TracePrintf("%s", kLongDash);
    m_link.TracePrintf("%s", kLongerDash);
    m_link.TracePrintf("%s%s", totalHeading, IsdnTransferTimeText(seconds).c_str());
    m_link.TracePrintf("%s\n", kLongerDash);
}

// m_packets must have been set up by StartTransfer, which fixes the packet count and starts at
// packet 0. AdvancePacket comes only after the acknowledgement, so a failed send leaves the number
// and the byte count at the last good packet.
int CIsdnSession::SendPackets(std::FILE* file, DWORD blockSize) {
    for (int n = 0; n < m_packets.PacketCount(); ++n) {
        m_packets.BuildDataPcPacket(file, blockSize);
        if (const int r = m_packets.SendDataPcPacket()) return r;
        m_packets.AdvancePacket();
        CountProgressStep();
    }
    return ISDN_PACKET_OK;
}

// From a counter of 0, a group of dots is logged on steps 7, 15, 23 and so on. The eighth group
// falls on step 63, where the counter then reaches 63 and the empty text follows at once.
void CIsdnSession::CountProgressStep() {
    int& counter = m_link.ProgressDots();
    if (counter % 8 == 6) LogStatus("........");
    ++counter;
    if (counter % 64 == 63) LogStatus("");
}

// The session runs on its own thread, so the box is handed to the GUI thread. The lambda holds
// only the pointer: the text must live until the box has been shown, as a string literal does.
void CIsdnSession::ShowRefusal(const char* text) {
    m_context.RunOnGuiThread([text] { return AfxMessageBox(text, MB_OK); });
}
