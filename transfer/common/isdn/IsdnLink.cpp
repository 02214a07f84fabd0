/*
 * Drives an ISDN session by turning received blocks into event flags and waiting on those flags.
 * SendFrame keeps a copy of the frame, clears the flags of the states that will wait for its
 * answer, and sends it. IsdnWaitReply then pumps the CAPI queue until a flag, the retry limit or a
 * line drop ends the wait. The pump calls back into this object, where the block is copied,
 * classified and, if it carries data, queued in the ring before its flag is set.
 */
#include "IsdnLink.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "common/serial/RingBuffer.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"

using ControlFrame::ToolBlock;

namespace {
// The flag each recognised block sets.
struct BlockEffect {
    ToolBlock kind;
    IsdnEvent flag;
};
// A kind without a row here sets no flag, so such a block leaves a running wait as it was. A new
// answer needs a row, or its wait can only run out.
constexpr BlockEffect kBlockEffects[] = {
    {ToolBlock::NegoStart, IsdnEvent::NegoStart},       {ToolBlock::ServiceAck, IsdnEvent::ServiceAck},
    {ToolBlock::ServiceNack, IsdnEvent::ServiceNack},   {ToolBlock::VersionInf, IsdnEvent::VersionInf},
    {ToolBlock::StartAck, IsdnEvent::StartAck},         {ToolBlock::PasswordAck, IsdnEvent::PasswordAck},
    {ToolBlock::PasswordNack, IsdnEvent::PasswordNack}, {ToolBlock::DatabaseRes, IsdnEvent::DatabaseRes},
    {ToolBlock::ChecksumAck, IsdnEvent::ChecksumAck},   {ToolBlock::ChecksumNack, IsdnEvent::ChecksumNack},
    {ToolBlock::RestartAck, IsdnEvent::RestartAck},     {ToolBlock::DataPacket, IsdnEvent::DataPacket},
    {ToolBlock::DataAck, IsdnEvent::DataAck},           {ToolBlock::DataNack, IsdnEvent::DataNack},
    {ToolBlock::FlashUpAck, IsdnEvent::FlashUpAck},     {ToolBlock::PacketFail, IsdnEvent::PacketFail},
};

// What the ACK/NACK states write when they end.
struct AnswerText {
    IsdnEvent ack;
    const char* ackText;
    const char* nackText;
};
// Looked up by the ACK event of the state. A state that has a NACK event but no row here ends with
// ISDN_REPLY_OK instead of ACK or NACK.
constexpr AnswerText kAnswerTexts[] = {
    {IsdnEvent::ServiceAck, "Received SERVICE_ACK\n", "Received SERVICE_NACK\n"},
    {IsdnEvent::ChecksumAck, "Received CHECKSUM_ACK\n", "Received CHECKSUM_NACK\n"},
    {IsdnEvent::DataAck, "Received DATA_ACK\n", "Received DATA_NACK\n"},
    {IsdnEvent::PasswordAck, "Received PASSWORD_ACK\n", "Received PASSWORD_NACK\n"},
};
}  // namespace

CIsdnLink::CIsdnLink(ControlFrame::Tool tool, CRingBuffer& ring) : m_ring(ring) {
    m_expected.tool = tool;
    m_capi.SetEvents(this);
    m_capi.SetTraceCallback(
        [this](const char* text, int kind, const BYTE* message) { m_protocolFile.Write(text, kind, message); });
    m_capi.SetTraceSwitches(TraceSwitchesForLevel(m_timing.traceLevel));
}

// The callbacks go first because members are destroyed in reverse order: the protocol file is gone
// before m_capi, and a late trace or event would reach a dead object.
CIsdnLink::~CIsdnLink() {
    m_capi.SetEvents(nullptr);
    m_capi.SetTraceCallback(nullptr);
}

void CIsdnLink::StartSession(const IsdnTimingTable& timing) {
    m_timing = timing;
    m_capi.SetTraceSwitches(TraceSwitchesForLevel(timing.traceLevel));
    m_flags.fill(0);
    m_armed.clear();
    m_lastFrame.clear();
    m_blockLength = 0;
    m_versionText.fill(0);
    m_progressDots = 0;
    // The tool belongs to the link and not to the session, so it is carried over the reset of the
    // expected values.
    const ControlFrame::Tool tool = m_expected.tool;
    m_expected = {};
    m_expected.tool = tool;
}

int CIsdnLink::OpenProtocolFile(const CString& path) {
    if (m_protocolFile.Open(path) != platform::FileOpening::Failed) return 1;
    TracePrintf("Can't open protocol-file !!\n");
    return 0;
}

bool CIsdnLink::OpenOutputFile(const CString& path) {
    platform::FileToWrite opened = OpenSessionFile(path, false);
    m_outputFile.reset(opened.TakeStream("w"));
    if (opened.outcome == platform::FileOpening::Refused)
        TracePrintf(" Output file not used, nothing is written to it : %s\n", opened.problem.c_str());
    // A refused file counts as success with no stream open; WriteOutput then does nothing.
    return m_outputFile || opened.outcome == platform::FileOpening::Refused;
}

void CIsdnLink::CloseFiles() {
    m_protocolFile.Close();
    m_outputFile.reset();
}

void CIsdnLink::TracePrintf(const char* format, ...) {
    // The trace goes only to the protocol file.
    if (!IsTracing()) return;
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    // The finished text goes as an argument and not as the format, so a percent sign in it is not
    // interpreted a second time.
    m_capi.TracePrintf("%s", text.c_str());
}

void CIsdnLink::WriteOutput(const char* text) {
    if (!m_outputFile) return;
    std::fputs(text, m_outputFile.get());
    std::fflush(m_outputFile.get());
}

DWORD CIsdnLink::SendFrame(const BYTE* frame, int length, WORD dataHandle, std::initializer_list<int> answerStates) {
    length = std::clamp(length, 0, kMaxBlock);
    // The copy is what IsdnWaitReply sends again on a retry, so the caller's buffer need not
    // outlive this call.
    m_lastFrame.assign(frame, frame + length);
    for (const int state : answerStates) {
        const IsdnWaitSpec* wait = FindIsdnWaitSpec(Tool(), state);
        if (!wait) continue;
        ClearStateFlags(*wait);
        // Marks the state so that its wait does not clear the flags again and lose an answer that
        // has already come. A state is listed once even if several frames are sent before its
        // wait.
        if (std::find(m_armed.begin(), m_armed.end(), state) == m_armed.end()) m_armed.push_back(state);
    }
    return SendBlock(m_lastFrame.data(), length, dataHandle);
}

// Both outcomes are cleared together; a NACK left from an earlier frame would otherwise end the
// next wait at once.
void CIsdnLink::ClearStateFlags(const IsdnWaitSpec& wait) {
    if (wait.event != IsdnEvent::None) ClearFlag(wait.event);
    if (wait.nack != IsdnEvent::None) ClearFlag(wait.nack);
}

void CIsdnLink::PumpCapi() {
    if (!m_capi.Handle_CAPI_Msg()) m_capi.WaitForMessage(kPollMs);
}

DWORD CIsdnLink::SendBlock(const BYTE* data, int length, WORD dataHandle) {
    return m_capi.SendData_h(Connection(), data, length, dataHandle);
}

void CIsdnLink::DisconnectAll() {
    const std::int64_t waitMs = std::int64_t(m_timing.waitSeconds[ISDN_PHASE_LINE_DISCONNECTION]) * 1000;
    m_capi.DisconnectAll(waitMs, m_timing.retryCount[ISDN_PHASE_LINE_DISCONNECTION]);
}

// Each attempt has its own time limit, and the retry count limits the attempts, the first
// included. With 10 seconds and a count of 3, the frame is sent again after the first and second
// expiry, and the third returns ISDN_REPLY_RETRY_OVER. A state without a wait entry returns
// ISDN_REPLY_OK at once.
int CIsdnLink::IsdnWaitReply(int state) {
    const IsdnWaitSpec* wait = FindIsdnWaitSpec(Tool(), state);
    if (!wait) return ISDN_REPLY_OK;
    const auto armed = std::find(m_armed.begin(), m_armed.end(), state);
    // An armed state was cleared by SendFrame before sending, so its flags may already hold the
    // answer and stay. The mark is used up here: a second wait for the same state without a new
    // send starts from cleared flags.
    if (armed != m_armed.end())
        m_armed.erase(armed);
    else
        ClearStateFlags(*wait);
    ClearFlag(IsdnEvent::PacketFail);
    ClearFlag(IsdnEvent::LineDisconnected);

    // The phase value ISDN_PHASES stands for no entry of the timing table, so these waits use a
    // fixed second and a single attempt and never index the table with it.
    const bool greeting = wait->phase == ISDN_PHASES;
    const std::int64_t waitMs =
        greeting ? 1000 : std::int64_t(std::max(1, m_timing.waitSeconds[std::size_t(wait->phase)])) * 1000;
    int retries = greeting ? 1 : m_timing.retryCount[std::size_t(wait->phase)];
    if (wait->oneRetryLess) --retries;

    platform::Clock& clock = platform::GetClock();
    std::int64_t start = clock.NowMs();
    bool awaitingShown = false;
    int expiries = 0;
    // A state without an event ends after one pump, but a PACKET_FAIL or a line drop
    // reported in that pump still counts.
    const bool onePump = wait->event == IsdnEvent::None;
    // Tells whether the awaited event, its NACK or a line drop has come. States that ignore line
    // drops end only by their own events or by running out of attempts.
    auto ended = [&] {
        if (onePump) return false;
        if (Flag(wait->event) || (wait->nack != IsdnEvent::None && Flag(wait->nack))) return true;
        return !wait->ignoresLineDrop && Flag(IsdnEvent::LineDisconnected);
    };
    for (;;) {
        if (UserAbortRequested.load()) {
            DisconnectAll();
            // The operator's abort ends the wait even when the driver never reports the drop.
            if (!wait->ignoresLineDrop) SetFlag(IsdnEvent::LineDisconnected);
        }
        PumpCapi();
        // An answer that came with the last pump counts even when the time ran out with it.
        if (ended()) break;
        const std::int64_t elapsed = clock.NowMs() - start;
        if (elapsed > 1000 && !awaitingShown) {
            SetStatusName("AWAITING_REPLY");
            awaitingShown = true;
        }
        // A PACKET_FAIL starts the next attempt at once instead of letting the rest of the waiting
        // time pass.
        const bool packetFail = Flag(IsdnEvent::PacketFail);
        if (elapsed < waitMs && !packetFail) {
            if (onePump) break;
            continue;
        }

        SetStatusName(packetFail ? "PACKET_FAIL" : "RETRYING");
        if (!greeting) {
            LogStatus("   -- No good ! Try again ..");
            AddRetryCount(1);
            m_progressDots = 0;
            awaitingShown = false;
        }
        ++expiries;
        // The lower bound of 1 covers a configured count of 0 and a count of 1 with oneRetryLess:
        // the wait still gets one full attempt.
        if (expiries >= std::max(retries, 1)) {
            TracePrintf("\nERROR : Retry count overflow\n");
            return ISDN_REPLY_RETRY_OVER;
        }
        if (wait->resend) {
            TracePrintf("\n");
            TracePrintf("ERROR : Waiting time has expired\n");
            TracePrintf("ERROR : Resend Packet\n");
            // The data handle changes with each resend: the first goes out with 2, the second with
            // 3.
            SendBlock(m_lastFrame.data(), int(m_lastFrame.size()), WORD(expiries + 1));
        }
        // Cleared so that one PACKET_FAIL does not use up the following attempts too; the clock
        // restarts so that the new attempt gets its full time.
        ClearFlag(IsdnEvent::PacketFail);
        start = clock.NowMs();
        if (onePump) break;
    }
    // Tested before the answer, so a drop wins over an ACK that came in the same wait.
    if (!wait->ignoresLineDrop && Flag(IsdnEvent::LineDisconnected)) {
        TracePrintf("\nERROR : Abnormal line disconnection\n");
        return ISDN_REPLY_LINE_DROPPED;
    }
    if (wait->nack == IsdnEvent::None) return ISDN_REPLY_OK;
    for (const AnswerText& answer : kAnswerTexts) {
        if (answer.ack != wait->event) continue;
        // The ACK flag alone decides: if both flags are set, the result is ACK.
        const bool ack = Flag(wait->event);
        TracePrintf("%s", ack ? answer.ackText : answer.nackText);
        return ack ? ISDN_REPLY_ACK : ISDN_REPLY_NACK;
    }
    return ISDN_REPLY_OK;
}

void CIsdnLink::OnDataBlockReceived(const BYTE* data, std::size_t available) {
    // An empty block may come without any data pointer.
    m_blockLength = data ? int(std::min<std::size_t>(available, kMaxBlock)) : 0;
    if (m_blockLength > 0) std::memcpy(m_block.data(), data, std::size_t(m_blockLength));
    m_block[std::size_t(m_blockLength)] = 0;
    if (DetailedTrace() && IsTracing())
        TracePrintf("\nData block : %s\n", EachByteText(m_block.data(), m_blockLength, "%02x").c_str());
    DecodeIsdnBlock();
    if (HasOutput()) WriteOutput((EachByteText(m_block.data(), std::min(m_blockLength, 15), "%02x ") + "\n").c_str());
}

void CIsdnLink::DecodeIsdnBlock() {
    const BYTE* block = m_block.data();
    const int length = m_blockLength;
    const ToolBlock kind = ControlFrame::ClassifyToolBlock(block, length, m_expected);
    // A mismatched block sets no flag and is not stored, so the wait goes on for the right answer
    // until its time runs out.
    if (kind == ToolBlock::Mismatch) return;
    if (kind == ToolBlock::Garbage && IsTracing())
        TracePrintf("\nGarbage data block : %s\n", EachByteText(block, length, "%02x").c_str());
    WriteOutput(ControlFrame::ToolBlockText(kind));
    if (kind == ToolBlock::VersionInf) {
        const CString text = ControlFrame::VersionText(block, length);
        // Cut to 255 characters so that the terminator still fits.
        const std::size_t n = std::min<std::size_t>(std::strlen(text.c_str()), kVersionTextSize - 1);
        std::memcpy(m_versionText.data(), text.c_str(), n);
        m_versionText[n] = 0;
    }
    // Only these two kinds carry data for the caller; the other answers are told by their flags
    // alone.
    if (kind == ToolBlock::DatabaseRes || kind == ToolBlock::DataPacket) StoreRingRecord();
    for (const BlockEffect& effect : kBlockEffects)
        if (effect.kind == kind) SetFlag(effect.flag);
}

void CIsdnLink::StoreRingRecord() {
    // A record cut short by a full ring would misalign every record after it.
    if (m_ring.Size() - m_ring.Count() < m_blockLength + 2) {
        TracePrintf("\nERROR : no room in the temporary buffer for a block of %d bytes\n", m_blockLength);
        return;
    }
    // Low byte first, the opposite of the packet's own numbers: a block of 1036 bytes (0x040C) is
    // preceded by 0C 04.
    const BYTE size[2] = {BYTE(m_blockLength & 0xFF), BYTE(m_blockLength >> 8)};
    m_ring.PutBlock(size, 2);
    m_ring.PutBlock(m_block.data(), m_blockLength);
}

void CIsdnLink::OnListenConf() { SetFlag(IsdnEvent::ListenConf); }

void CIsdnLink::OnDataB3Conf(WORD, WORD info) {
    m_lastDataConfInfo = info;
    SetFlag(IsdnEvent::CapiConf);
}

void CIsdnLink::OnConnectionUp() { SetFlag(IsdnEvent::ConnectionUp); }

void CIsdnLink::OnLineLost() {
    // The two flags change together, so a lost line is not still shown as connected.
    ClearFlag(IsdnEvent::ConnectionUp);
    SetFlag(IsdnEvent::LineDisconnected);
}

// The length stated by the message is not used; the copy is bounded by what is really available.
void CIsdnLink::OnDataBlock(const BYTE* data, std::size_t available, WORD) { OnDataBlockReceived(data, available); }
