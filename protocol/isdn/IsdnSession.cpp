/*
 * Runs one ISDN data call from registration to release: opening listens, connects and sends three
 * handshake frames, blocking after each until its answer, a lost line or the last time-out. The
 * wait polls the CAPI layer itself, which calls back into this class; received blocks are sorted
 * there into flags that end the wait, or go on to the block receiver. The flags are atomic, so a
 * wait reads them without the lock, while the log file and the received-byte reader are used under
 * the CAPI layer's lock. Both files are opened before listening starts and closed after the call
 * is cleared, so they cover the whole call.
 */
#include "IsdnSession.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstring>
#include <ctime>

#include "ControlFrame.h"
#include "core/Paths.h"
#include "core/Sync.h"
#include "link/FrameSecrets.h"

namespace {
struct WaitStateSpec {
    const char* name;
    int timeoutSeconds;  // 0: the wait returns at once
    int tries;           // time-outs or PACKET_FAILs allowed
    bool resend;         // the handshake frame goes again after each
};

// Indexed directly by IsdnWaitState, so the rows must stay in the order of that enum.
constexpr WaitStateSpec kWaitStates[] = {
    {"LISTEN_CONF", 10, 3, false},
    {"CONNECTION", 10, 6, false},
    {"NEGO_START", 1, 1, false},
    {"CAPI_CONF_SERVICE_REQ", 0, 0, false},
    {"CAPI_CONF_VERSION_REQ", 0, 0, false},
    {"CAPI_CONF_START_REQ", 0, 0, false},
    {"SERVICE_ACK or SERVICE_NACK", 10, 3, true},
    {"VERSION_INF", 10, 3, true},
    {"START_ACK", 10, 3, true},
    {"DATA_PC", 1, 2, false},
    {"DATA_MPB", 1, 1, false},
    {"SERVICE_END", 0, 0, false},
};

// How long one poll waits for the driver when nothing is queued.
constexpr DWORD kPollMs = 5;
constexpr long long kCloseWaitMs = 5000;

// The session's CAPI call: CIP mask 4 (CIP value 2), 64 kbit/s with HDLC framing,
// transparent layers 2 and 3.
constexpr WORD kB1Protocol = 0, kB2Protocol = 1, kB3Protocol = 0;

const char kStartRule[] = "\n----------------------------------------------------------\n";
const char kEndRule[] = "\n-----------------------------------------------------\n";

// The test for less than 0x80 keeps bytes that a locale counts as letters out of the text, so only
// ASCII is shown as characters.
bool IsLetterOrDigit(BYTE b) { return std::isalnum(b) != 0 && b < 0x80; }

long long NowMs() { return platform::GetClock().NowMs(); }

}  // namespace

CIsdnSession::CIsdnSession() : m_sendRing(kSendRingSize) {
    m_capi.SetEvents(this);
    m_capi.SetTraceCallback(
        [this](const char* text, int kind, const BYTE* message) { m_protocolFile.Write(text, kind, message); });
}

CIsdnSession::~CIsdnSession() {
    // Closing comes before the callbacks are taken away, because the end block reaches the
    // protocol file through the trace callback.
    CloseIsdnSession();
    m_capi.SetEvents(nullptr);
    // The protocol file is declared after m_capi and so is destroyed before it; without this the
    // layer could still call into a file object that is gone.
    m_capi.SetTraceCallback(nullptr);
}

int CIsdnSession::OpenIsdnSession(const char* number) {
    CloseIsdnSession();
    const int result = OpenSteps(number);
    // Does nothing for a failure before m_open is set, so those early exits in OpenSteps have to
    // undo their own steps.
    if (result != ISDN_OPEN_OK) CloseIsdnSession();
    return result;
}

int CIsdnSession::OpenSteps(const char* number) {
    m_capi.SetSessionSlot(0, -1);
    m_capi.SetSessionSlot(1, -1);
    if (m_capi.RegisterCAPI() == 0) return ISDN_OPEN_NO_CAPI;

    m_capi.ClearConnectionTable();
    if (!OpenProtocolFile()) {
        TracePrintf("Can't open protocol-file !!\n");
        m_capi.ReleaseCAPI();
        return ISDN_OPEN_NO_PROTOCOL_FILE;
    }
    // From here on a failure closes the session: files, call and registration.
    m_open = true;

    // This also resets the events and the CIP mask, so it has to come before the listen request
    // and the connect that uses the mask.
    if (!OpenLogFile()) {
        TracePrintf("Error : LOG file open error\n");
        return ISDN_OPEN_NO_LOG_FILE;
    }
    m_calledNumber = number ? number : "";

    m_capi.ListenAll(0);
    if (WaitIsdnState(ISDN_WAIT_LISTEN_CONF) != ISDN_WAIT_OK) return ISDN_OPEN_NO_LISTEN;

    int sessionSlot = 0;
    // Connect_h returns 0 on success; the second session slot is tried only when the first attempt
    // is refused.
    if (Connect_h(0, nullptr, m_cipMask, kB1Protocol, kB2Protocol, kB3Protocol, nullptr) != 0) {
        sessionSlot = 1;
        if (Connect_h(1, nullptr, m_cipMask, kB1Protocol, kB2Protocol, kB3Protocol, nullptr) != 0) {
            TracePrintf(" Cannot find a free channel\n");
            TracePrintf(" Connection Setup Phase failed\n");
            TracePrintf(" Program aborted\n");
            return ISDN_OPEN_NO_CHANNEL;
        }
    }
    m_currentConnection = m_capi.SessionSlot(sessionSlot);

    // Six tries of 10 seconds give the call up to 60 seconds to come up.
    int wait = WaitIsdnState(ISDN_WAIT_CONNECTION);
    if (wait == ISDN_WAIT_LINE_LOST) return ISDN_OPEN_CALL_LOST;
    if (wait == ISDN_WAIT_RETRIES_EXHAUSTED) return ISDN_OPEN_NO_CALL;

    // A system that does not greet first is still asked for the service.
    if (WaitIsdnState(ISDN_WAIT_NEGO_START) == ISDN_WAIT_LINE_LOST) return ISDN_OPEN_LINE_LOST;

    // The steps go strictly in this order, each one only after the answer to the one before. Only
    // the first wait can end in a SERVICE_NACK, which ends the opening at once instead of using up
    // a try.
    const struct {
        CByteArray frame;
        int state;
    } steps[] = {
        {ControlFrame::BuildServiceReq(SERVICE_ADMINISTRATION), ISDN_WAIT_SERVICE_ACK},
        {ControlFrame::BuildVersionReq(), ISDN_WAIT_VERSION_INF},
        {ControlFrame::BuildStartReq(SERVICE_ADMINISTRATION), ISDN_WAIT_START_ACK},
    };
    for (const auto& step : steps) {
        SendHandshakeFrame(step.frame);
        wait = WaitIsdnState(step.state);
        if (wait == ISDN_WAIT_LINE_LOST) return ISDN_OPEN_LINE_LOST;
        if (wait == ISDN_WAIT_RETRIES_EXHAUSTED) return ISDN_OPEN_NO_ANSWER;
        if (wait == ISDN_WAIT_GOT_SERVICE_NACK) return ISDN_OPEN_SERVICE_REFUSED;
        // The ring moves on only once the answer is here: until then a resend takes its bytes from
        // the current buffer.
        AdvanceSendRing();
    }

    // From here on blocks are classified as data-mode blocks and the files show their bytes in hex
    // only.
    m_dataMode = true;
    WriteStartBlock();
    return ISDN_OPEN_OK;
}

// Copies the frame into the current ring buffer and notes its length, which is what WaitIsdnState
// needs to send it again. A frame longer than the buffer is cut to 2049 bytes.
DWORD CIsdnSession::SendHandshakeFrame(const CByteArray& frame) {
    const int length = std::min(frame.GetSize(), kSendBufferSize);
    {
        CSingleLock lock(m_capi.Lock());
        std::memcpy(CurrentSendBuffer(), frame.GetData(), std::size_t(length));
        m_lastFrameLength = length;
    }
    return SendData_h(m_currentConnection, CurrentSendBuffer(), length);
}

int CIsdnSession::CloseIsdnSession() {
    if (!m_open) return 0;
    ClearCall();
    // Set only after a complete handshake, so an opening that failed leaves no end block without a
    // start block. It must be written before the protocol file closes below.
    if (m_startWritten) WriteEndBlock();
    {
        // Blocks are logged under this same lock, so the log file can't vanish while another
        // thread is writing a line to it.
        CSingleLock lock(m_capi.Lock());
        m_protocolFile.Close();
        m_logFile.reset();
    }
    m_capi.ReleaseCAPI();
    m_open = false;
    m_startWritten = false;
    m_dataMode = false;
    m_currentConnection = -1;
    return 0;
}

void CIsdnSession::ClearCall() { m_capi.DisconnectAll(kCloseWaitMs, 0); }

void CIsdnSession::WriteStartBlock() {
    CSingleLock lock(m_capi.Lock());
    // The duration is taken from the platform clock and the printed times from the system time, so
    // the two are kept apart.
    m_startMs = NowMs();
    m_startWritten = true;
    TracePrintf("%s", kStartRule);
    TracePrintf("\n Remote CALDRA Start time is %s", LocalTimeText(std::time(nullptr)).c_str());
    TracePrintf("%s", kStartRule);
}

void CIsdnSession::WriteEndBlock() {
    CSingleLock lock(m_capi.Lock());
    // Whole seconds, rounded down: 125999 ms counts as 125 seconds and is shown as 2 minutes 5
    // seconds.
    const long long seconds = (NowMs() - m_startMs) / 1000;
    TracePrintf("%s", kEndRule);
    TracePrintf("\n Current time is %s", LocalTimeText(std::time(nullptr)).c_str());
    TracePrintf("%s\n", kEndRule);
    TracePrintf("%s", kEndRule);
    TracePrintf("\n Total time during CALDRA is ");
    // Empty for a session under one second; the line still ends, because the rule that follows
    // begins with a line end.
    TracePrintf("%s", FormatSessionDuration(seconds).c_str());
    TracePrintf("%s\n", kEndRule);
}

// Leading units that are zero are left out. 3725 seconds give h = 1, m = 62 % 60 = 2 and s = 5, so
// " 1 hour(s) 02 minute(s) 05 second(s)".
std::string CIsdnSession::FormatSessionDuration(long long seconds) {
    if (seconds < 1) return {};
    char text[96];
    const int h = int(seconds / 3600), m = int(seconds / 60 % 60), s = int(seconds % 60);
    if (h > 0)
        std::snprintf(text, sizeof text, "%2d hour(s) %02d minute(s) %02d second(s)\n", h, m, s);
    else if (m > 0)
        std::snprintf(text, sizeof text, "%02d minute(s) %02d second(s)\n", m, s);
    else
        std::snprintf(text, sizeof text, "%02d second(s)\n", s);
    return text;
}

std::string CIsdnSession::LocalTimeText(long long unixSeconds) {
    const std::time_t t = std::time_t(unixSeconds);
    // localtime_r fills this local struct; plain localtime would share one static buffer among the
    // threads.
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y\n", &local);
    return text;
}

bool CIsdnSession::OpenProtocolFile() {
    CSingleLock lock(m_capi.Lock());
    return m_protocolFile.Open(platform::MapPath(kProtocolFileName), CCapiProtocolFile::kOwnerOnly) !=
           platform::FileOpening::Failed;
}

bool CIsdnSession::OpenLogFile() {
    CSingleLock lock(m_capi.Lock());
    platform::FileToWrite opened = OpenSessionFile(platform::MapPath(kLogFileName), CCapiProtocolFile::kOwnerOnly);
    m_logFile.reset(opened.TakeStream("w"));
    ResetState();
    // The refusal is reported through the trace, so the protocol file has to be open already for
    // it to be recorded there.
    if (opened.outcome == platform::FileOpening::Refused)
        TracePrintf("LOG file not used, nothing is written to it : %s\n", opened.problem.c_str());
    return m_logFile || opened.outcome == platform::FileOpening::Refused;
}

// Called with the CAPI lock held, which the received-byte reader and the block receiver need. Both
// are reset so that half a frame left from an earlier call is not continued with the first bytes
// of the new one.
void CIsdnSession::ResetState() {
    m_sendIndex = 0;
    m_blockCounter = 0;
    for (auto& e : m_events) e = false;
    m_serviceNack = false;
    m_packetFail = false;
    m_lineLost = false;
    m_dataMode = false;
    m_verbose = true;
    m_cipMask = 4;
    m_received.Reset();
    if (m_blockReceiver) m_blockReceiver->ResetReceive();
}

DWORD CIsdnSession::Connect_h(int sessionSlot, const char* callingNumber, DWORD cipMask, WORD b1, WORD b2,
                              WORD b3, const BYTE* b3Configuration) {
    return m_capi.Connect_h(sessionSlot, m_calledNumber.c_str(), callingNumber, cipMask, b1, b2, b3,
                            b3Configuration);
}

// The lock makes the state check, the count and the send one step, so two threads can't use the
// same handle. The first block gets handle 1, and the WORD counter wraps from 65535 to 0.
DWORD CIsdnSession::SendData_h(int connection, const BYTE* data, int length) {
    CSingleLock lock(m_capi.Lock());
    // Only a block the layer takes uses up a handle.
    if (connection == -1 || m_capi.GetConnectionState(connection) != CONNECTION_B3_CONNECTED)
        return m_capi.SendData_h(connection, data, length, 0);
    ++m_blockCounter;
    return m_capi.SendData_h(connection, data, length, m_blockCounter);
}

// A refusal ends the SERVICE_ACK wait as well as an acknowledgement does. The state is used as an
// index unchecked, so callers must have checked its range.
bool CIsdnSession::EventCame(int state) const {
    if (state == ISDN_WAIT_SERVICE_ACK) return m_events[std::size_t(state)] || m_serviceNack;
    return m_events[std::size_t(state)];
}

void CIsdnSession::ClearEvent(int state) {
    m_events[std::size_t(state)] = false;
    if (state == ISDN_WAIT_SERVICE_ACK) m_serviceNack = false;
}

void CIsdnSession::SignalEvent(int state) {
    if (state >= 0 && state <= ISDN_WAIT_SERVICE_END) m_events[std::size_t(state)] = true;
}

// Returns once the event has come, the line is lost or the tries are used up. States outside the
// table's waiting range, SERVICE_END among them, return ISDN_WAIT_OK at once, which also keeps the
// index below valid.
int CIsdnSession::WaitIsdnState(int state) {
    if (state < 0 || state > ISDN_WAIT_DATA_MPB) return ISDN_WAIT_OK;
    const WaitStateSpec& wait = kWaitStates[state];
    if (wait.timeoutSeconds == 0) return ISDN_WAIT_OK;

    // An event left over from an earlier wait would otherwise end this one before its answer had
    // come.
    ClearEvent(state);
    m_lineLost = false;
    // A PACKET_FAIL counts only inside the wait that follows a frame.
    m_packetFail = false;
    // The frame just written is logged here, before its confirmation is awaited, with its secrets
    // masked by SentFrame.
    if (state == ISDN_WAIT_DATA_PC) {
        CSingleLock lock(m_capi.Lock());
        const std::string line =
            "DATA_PC       : " + RecordedBytesText(SentFrame(CurrentSendBuffer(), m_lastFrameLength), "%02x ") + "\n";
        if (m_logFile) {
            std::fputs(line.c_str(), m_logFile.get());
            std::fflush(m_logFile.get());
        }
    }

    int retry = 0;
    const std::time_t waitStarted = std::time(nullptr);
    long long start = NowMs();
    while (!EventCame(state) && !m_lineLost) {
        // Poll the driver; when nothing is queued, wait for it a little rather than spin.
        if (!m_capi.Handle_CAPI_Msg()) m_capi.WaitForMessage(kPollMs);
        // Checked again because the poll above runs the event handlers: an event it brought counts
        // even if the time has run out in the same pass.
        if (EventCame(state) || m_lineLost) break;
        // Read once, since another thread may set the flag meanwhile; the decision and the traced
        // reason then agree.
        const bool packetFail = m_packetFail;
        if (!packetFail && NowMs() - start < wait.timeoutSeconds * 1000LL) continue;

        TracePrintf(packetFail ? "\nPACKET_FAIL received !!\n" : "\nNo response ...\n");
        TracePrintf("\nCurrent Retry count : %d\n", retry);
        ++retry;
        // With 3 tries of 10 seconds a handshake frame goes out once, again after 10 and 20
        // seconds, and is given up at 30. The last time-out returns here before any resend.
        if (retry >= wait.tries) {
            TracePrintf("\nStart time : %s", LocalTimeText(waitStarted).c_str());
            TracePrintf("\nFinish time : %s\n", LocalTimeText(std::time(nullptr)).c_str());
            // Having no data is an ordinary outcome of this wait, so it has its own result and no
            // error line.
            if (state == ISDN_WAIT_DATA_MPB) return ISDN_WAIT_NO_DATA_MPB;
            TracePrintf("\nERROR : Retry count overflow\n");
            return ISDN_WAIT_RETRIES_EXHAUSTED;
        }
        if (wait.resend) {
            CSingleLock lock(m_capi.Lock());
            const BYTE* frame = CurrentSendBuffer();
            TracePrintf("\n");
            TracePrintf("ERROR : Waiting time has expired\n");
            TracePrintf("ERROR : Resend Packet\n");
            TracePrintf("Block length : %d\n", m_lastFrameLength);
            TracePrintf("Block resent : %s\n", RecordedBytesText(SentFrame(frame, m_lastFrameLength), "%02X ").c_str());
            // A resend goes through the same counting as a first send, so on a connected line it
            // gets a new handle.
            SendData_h(m_currentConnection, frame, m_lastFrameLength);
        }
        // One PACKET_FAIL uses up one try, and the next try gets its full time again.
        m_packetFail = false;
        start = NowMs();
    }
    // A lost line wins over an event that came in the same pass. Below, an acknowledgement wins
    // over a refusal if both came.
    if (m_lineLost) return ISDN_WAIT_LINE_LOST;
    if (state == ISDN_WAIT_SERVICE_ACK)
        return m_events[ISDN_WAIT_SERVICE_ACK] ? ISDN_WAIT_GOT_SERVICE_ACK : ISDN_WAIT_GOT_SERVICE_NACK;
    return ISDN_WAIT_OK;
}

void CIsdnSession::OnListenConf() { m_events[ISDN_WAIT_LISTEN_CONF] = true; }

void CIsdnSession::OnDataB3Conf(WORD, WORD) { m_events[ISDN_WAIT_DATA_PC] = true; }

void CIsdnSession::OnConnectionUp() { m_events[ISDN_WAIT_CONNECTION] = true; }

void CIsdnSession::OnLineLost() {
    m_events[ISDN_WAIT_CONNECTION] = false;
    m_lineLost = true;
}

void CIsdnSession::OnDataBlock(const BYTE* data, std::size_t available, WORD length) {
    OnIsdnBlock(data, available, length);
}

void CIsdnSession::SetBlockReceiver(IIsdnBlockReceiver* receiver) {
    // The lock keeps the receiver from being changed while a block is being handed to it.
    CSingleLock lock(m_capi.Lock());
    m_blockReceiver = receiver;
}

void CIsdnSession::OnIsdnBlock(const BYTE* data, std::size_t available, int length) {
    CSingleLock lock(m_capi.Lock());
    // The length announced may exceed the bytes at hand: 100 announced with 60 available reads 60,
    // and a negative length reads none.
    const int readable = int(std::min<std::size_t>(available, std::size_t(std::max(length, 0))));
    // Every line below, and those of the queued frames, show the bytes as read here.
    const RecordedBytes shown = m_received.Read(data, readable);
    // Judged by the announced length, not by what is readable: 2047 is taken, 2048 is not. The
    // bytes have already gone through m_received, so its view of the stream has no gap.
    if (length >= kMaxBlock) {
        TracePrintf("\nBlock contains %6d bytes ...", length);
        TracePrintf("\n Data block is ignored ... \n");
        RecordedBytes cut(shown.begin(), shown.begin() + std::min(readable, kMaxBlock - 1));
        // The logged line ends in a 0 byte that was not received.
        cut.push_back(BYTE(0));
        LogBlock("IGNORED BLOCK : ", cut);
        return;
    }
    using ControlFrame::AdminBlock;
    const char* label = nullptr;
    switch (ControlFrame::ClassifyAdminBlock(data, readable, m_dataMode)) {
    case AdminBlock::NegoStart:
        label = "NEGO_START    : ";
        m_events[ISDN_WAIT_NEGO_START] = true;
        break;
    case AdminBlock::ServiceAck:
        label = "SERVICE_ACK   : ";
        m_events[ISDN_WAIT_SERVICE_ACK] = true;
        break;
    case AdminBlock::ServiceNack:
        label = "SERVICE_NACK  : ";
        // Kept apart from the event flags, because it ends the same wait as SERVICE_ACK but must
        // give a different result.
        m_serviceNack = true;
        break;
    case AdminBlock::VersionInf:
        label = "VERSION_INF   : ";
        m_events[ISDN_WAIT_VERSION_INF] = true;
        break;
    case AdminBlock::StartAck:
        label = "START_ACK     : ";
        m_events[ISDN_WAIT_START_ACK] = true;
        break;
    case AdminBlock::PacketFail:
        // Inside a split frame these bytes are the frame's own.
        if (m_blockReceiver && m_blockReceiver->IsIncompleteMode()) {
            m_blockReceiver->OnDataBlock(data, readable, shown);
            return;
        }
        label = "PACKET_FAIL   : ";
        m_packetFail = true;
        break;
    case AdminBlock::NotTaken:
        return;
    case AdminBlock::DataMpb:
    case AdminBlock::Other:
        if (m_blockReceiver) m_blockReceiver->OnDataBlock(data, readable, shown);
        return;
    }
    // Only the cases that set a label get here, the others having returned, so label is never null
    // below.
    TracePrintf("\nData block : %s", FormatBlockBytes(shown, m_dataMode).c_str());
    LogBlock(label, shown);
}

void CIsdnSession::LogBlock(const char* label, RecordedSpan bytes) {
    CSingleLock lock(m_capi.Lock());
    if (!m_logFile) return;
    std::fputs(label, m_logFile.get());
    std::fputs(FormatBlockBytes(bytes, m_dataMode).c_str(), m_logFile.get());
    std::fflush(m_logFile.get());
}

RecordedBytes CIsdnSession::SentFrame(const BYTE* bytes, int length) {
    return RecordedFrames(bytes, length, RecordKind::Request);
}

// Before data mode the bytes 02 41 42 03 become "02 < A B > 03"; in data mode they become "02 41
// 42 03". The last byte brings the line end, so an empty span gives empty text without one. A
// block that begins with a letter has no opening "<".
std::string CIsdnSession::FormatBlockBytes(RecordedSpan bytes, bool dataMode) {
    std::string text;
    // A secret byte is shown as another byte, never as the letter or digit it may be.
    auto letterAt = [&](size_t i) { return bytes[i] && IsLetterOrDigit(*bytes[i]); };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool last = i + 1 == bytes.size();
        if (dataMode) {
            text += RecordedByteText(bytes[i], last ? "%02x\n" : "%02x ");
            continue;
        }
        const bool letter = letterAt(i);
        if (last) {
            text += RecordedByteText(bytes[i], letter ? "%c >\n" : "%02x\n");
            break;
        }
        text += RecordedByteText(bytes[i], letter ? "%c " : "%02x ");
        const bool nextLetter = letterAt(i + 1);
        if (letter && !nextLetter) text += "> ";
        if (!letter && nextLetter) text += "< ";
    }
    return text;
}

// The finished text is passed as an argument to "%s", so a percent sign in it is not read as a
// format.
void CIsdnSession::Trace(const std::string& text) { m_capi.TracePrintf("%s", text.c_str()); }

void CIsdnSession::TracePrintf(const char* format, ...) {
    // The search for a frame traces every byte it skips; silenced, that costs nothing.
    if (!m_capi.HasTrace()) return;
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    Trace(text.c_str());
}
