#include "IsdnBlockTransfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "IsdnSession.h"
#include "ControlFrame.h"
#include "core/Sync.h"

static_assert(CReceivedBytesReader::kLongestFrame == CIsdnBlockTransfer::kIncompleteBufferSize,
              "the files read as frames what the reassembly may take");

namespace {
constexpr BYTE kDataMpbClass = SERVICE_ADMINISTRATION;
constexpr BYTE kDataMpbCommand = 0x11;
// Messages handled on every read that finds nothing queued, and after every write.
constexpr int kMessagesPerPoll = 5;

const char kLabelDataMpb[] = "DATA_MPB      : ";
const char kLabelIncomplete[] = "INCOMPLETE    : ";

bool IsLetterOrDigit(BYTE b) { return b < 0x80 && std::isalnum(b) != 0; }

// How a byte list is marked where letters and digits meet other bytes.
struct MarkedStyle {
    const char* letter;
    const char* other;
    const char* letterThenOther;  // after a letter or digit followed by another byte
    const char* otherThenLetter;  // after another byte followed by a letter or digit
    const char* lastLetter;
    const char* lastOther;
};

std::string FormatMarked(RecordedSpan bytes, const MarkedStyle& style) {
    std::string text;
    // A secret byte is shown as another byte, never as the letter or digit it may be.
    auto letterAt = [&](size_t i) { return bytes[i] && IsLetterOrDigit(*bytes[i]); };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool letter = letterAt(i);
        const bool last = i + 1 == bytes.size();
        text += RecordedByteText(bytes[i], last ? (letter ? style.lastLetter : style.lastOther)
                                                : (letter ? style.letter : style.other));
        if (last) break;
        const bool nextLetter = letterAt(i + 1);
        if (letter && !nextLetter) text += style.letterThenOther;
        if (!letter && nextLetter) text += style.otherThenLetter;
    }
    return text;
}

// A DATA_MPB frame that is exactly one block: header, the length it announces, ETX. A
// block that only looks like one (a piece of a split frame that happens to end in ETX,
// or two frames in one block) goes through reassembly, which finds frames by length.
bool IsWholeDataMpb(const BYTE* block, int length) {
    if (length < CIsdnBlockTransfer::kFrameOverhead) return false;
    if (block[0] != ControlFrame::STX || block[1] != kDataMpbClass || block[2] != kDataMpbCommand) return false;
    if (block[length - 1] != ControlFrame::ETX) return false;
    return ControlFrame::AdminDataLength(block, length) + CIsdnBlockTransfer::kFrameOverhead == length;
}

// A byte the files may not show; one the session did not decide on is not shown either.
bool IsSecret(RecordedSpan shown, int i) { return std::size_t(i) >= shown.size() || !shown[std::size_t(i)]; }
}  // namespace

CIsdnBlockTransfer::CIsdnBlockTransfer(CIsdnSession& session) : m_session(session), m_ring(kRingEntries) {
    m_session.SetBlockReceiver(this);
}

CIsdnBlockTransfer::~CIsdnBlockTransfer() { m_session.SetBlockReceiver(nullptr); }

template <typename ByteAt, typename SecretAt>
void CIsdnBlockTransfer::Queue(int length, ByteAt byteAt, SecretAt secretAt) {
    RingEntry& entry = m_ring[std::size_t(m_rear)];
    entry.secret.reset();
    for (int i = 0; i < length; ++i) {
        entry.bytes[std::size_t(i)] = byteAt(i);
        entry.secret[std::size_t(i)] = secretAt(i);
    }
    entry.length = WORD(length);
    ++m_count;
    m_rear = (m_rear + 1) % kRingEntries;
    m_session.TracePrintf("\n Data have been buffered ...\n");
    TraceRingStatus();
    m_session.SignalEvent(ISDN_WAIT_DATA_MPB);
}

std::string CIsdnBlockTransfer::FormatSentBytes(RecordedSpan bytes) {
    static constexpr MarkedStyle kSent = {" %c", "%02x ", ">", "<", " %c", "%02x "};
    return FormatMarked(bytes, kSent);
}

std::string CIsdnBlockTransfer::FormatReadBytes(RecordedSpan bytes) {
    static constexpr MarkedStyle kRead = {"%c ", "%02x ", "> ", "< ", "%c\n", "%02x\n"};
    return FormatMarked(bytes, kRead);
}

int CIsdnBlockTransfer::WriteISDNBlock(const BYTE* data, int length) {
    if (length < 0 || length > kMaxWriteData || (!data && length > 0)) return ISDN_BLOCK_REFUSED;
    // Without a session there is no line: nothing would ever confirm the block.
    if (!m_session.IsOpen()) return ISDN_BLOCK_LINE_LOST;
    CCapiApplication& capi = m_session.Capi();
    // Held until the driver's confirmation has been awaited: the receive thread also
    // handles CAPI messages, and a confirmation it took between the put and the start
    // of the wait would be lost to the wait.
    CSingleLock lock(capi.Lock());
    m_session.TracePrintf("\n -----------------");
    m_session.TracePrintf("\n --- Send data ---");
    m_session.TracePrintf("\n -----------------\n");

    const CByteArray built = ControlFrame::BuildAdminDataPc(data, length);
    const int frameLength = built.GetSize();
    BYTE* frame = m_session.CurrentSendBuffer();
    std::memcpy(frame, built.GetData(), std::size_t(frameLength));
    m_session.SetLastFrameLength(frameLength);
    m_session.SendData_h(m_session.CurrentConnection(), frame, frameLength);

    const int wait = m_session.WaitIsdnState(ISDN_WAIT_DATA_PC);
    if (wait == ISDN_WAIT_LINE_LOST) return ISDN_BLOCK_LOST_WAITING;
    if (wait == ISDN_WAIT_RETRIES_EXHAUSTED) return ISDN_BLOCK_NOT_CONFIRMED;

    m_session.TracePrintf("     Data = %s\n", FormatSentBytes(CIsdnSession::SentFrame(frame, frameLength)).c_str());
    for (int i = 0; i < kMessagesPerPoll; ++i)
        if (!capi.Handle_CAPI_Msg()) break;
    m_session.AdvanceSendRing();

    if (m_session.IsLineLost()) {
        m_session.TracePrintf(" WriteISDNBlock returns ERROR_DIS_EXCHANGE\n");
        return ISDN_BLOCK_LINE_LOST;
    }
    m_session.TracePrintf(" WriteISDNBlock returns \"SUCCESS\"....\n");
    return ISDN_BLOCK_OK;
}

int CIsdnBlockTransfer::ReadISDNBlock(BYTE* buffer, int size) {
    if (!buffer || size < kMinReadBuffer) return ISDN_BLOCK_REFUSED;
    CCapiApplication& capi = m_session.Capi();
    CSingleLock lock(capi.Lock());
    if (m_count == 0) {
        for (int i = 0; i < kMessagesPerPoll; ++i)
            if (!capi.Handle_CAPI_Msg()) break;
        if (!m_session.IsLineLost()) {
            m_lostLineTraced = false;
            return 0;
        }
        // The reader polls every few milliseconds until the link is closed.
        if (!m_lostLineTraced) m_session.TracePrintf(" ReadISDNBlock returns ERROR_DIS_EXCHANGE\n");
        m_lostLineTraced = true;
        return ISDN_BLOCK_LINE_LOST;
    }

    m_session.TracePrintf("\n -----------------");
    m_session.TracePrintf("\n --- Read data ---");
    m_session.TracePrintf("\n -----------------\n");
    TraceRingStatus();
    const RingEntry& entry = m_ring[std::size_t(m_head)];
    RecordedBytes recorded = RecordedAsTheyAre(entry.bytes.data(), entry.length);
    for (std::size_t i = 0; i < recorded.size(); ++i)
        if (entry.secret[i]) recorded[i].reset();
    m_session.TracePrintf("\nFrom Buffer : %s", FormatReadBytes(recorded).c_str());
    // Every queued frame holds its header and ETX around the data.
    const int dataLength = entry.length - kFrameOverhead;
    std::memcpy(buffer, entry.bytes.data() + 5, std::size_t(dataLength));
    buffer[dataLength] = 0;
    --m_count;
    m_head = (m_head + 1) % kRingEntries;
    m_session.TracePrintf(" Data have been read ....\n");
    TraceRingStatus();
    m_session.TracePrintf(" ReadISDNBlock returns %d....\n", dataLength);
    return dataLength;
}

int CIsdnBlockTransfer::QueuedFrames() const {
    CSingleLock lock(m_session.Capi().Lock());
    return m_count;
}

bool CIsdnBlockTransfer::IsIncompleteMode() const {
    CSingleLock lock(m_session.Capi().Lock());
    return m_incompleteMode;
}

int CIsdnBlockTransfer::IncompleteBytes() const {
    CSingleLock lock(m_session.Capi().Lock());
    return m_incompleteFill;
}

void CIsdnBlockTransfer::ResetReceive() {
    CSingleLock lock(m_session.Capi().Lock());
    m_count = m_head = m_rear = 0;
    m_incompleteRead = m_incompleteWrite = m_incompleteFill = 0;
    m_incompleteMode = false;
    m_lostLineTraced = false;
}

void CIsdnBlockTransfer::OnDataBlock(const BYTE* block, int length, RecordedSpan shown) {
    CSingleLock lock(m_session.Capi().Lock());
    if (!block || length <= 0) return;
    const char* label = nullptr;
    if (m_incompleteMode) {
        m_session.TracePrintf("\nIncomplete packet mode ...");
        m_session.TracePrintf("\nReceived data is handled in Incomplete Packet Buffer ...\n");
        Reassemble(block, length, shown);
        label = kLabelIncomplete;
    } else if (IsWholeDataMpb(block, length)) {
        if (RingFull()) {
            TraceOverflow();
        } else {
            Queue(length, [block](int i) { return block[i]; }, [shown](int i) { return IsSecret(shown, i); });
            label = kLabelDataMpb;
        }
    } else {
        m_incompleteMode = true;
        Reassemble(block, length, shown);
        label = kLabelIncomplete;
    }

    // While a frame is still incomplete its pieces are not shown; the block that
    // completes it is.
    if (m_incompleteMode) {
        if (label) m_session.LogBlock(label, {});
        return;
    }
    m_session.TracePrintf("\nData block : %s", CIsdnSession::FormatBlockBytes(shown, m_session.IsDataMode()).c_str());
    if (label) m_session.LogBlock(label, shown);
}

void CIsdnBlockTransfer::Reassemble(const BYTE* block, int length, RecordedSpan shown) {
    m_session.TracePrintf("\nMoving received block to Incomplete Packet Buffer ...");
    // What does not fit is dropped; the header search skips what remains of that frame.
    const int taken = std::min(length, kIncompleteBufferSize - m_incompleteFill);
    for (int i = 0; i < taken; ++i) {
        m_incomplete[std::size_t(m_incompleteWrite)] = block[i];
        m_incompleteSecret[std::size_t(m_incompleteWrite)] = IsSecret(shown, i);
        m_incompleteWrite = (m_incompleteWrite + 1) % kIncompleteBufferSize;
    }
    m_incompleteFill += taken;
    m_session.TracePrintf("\nReceived block was moved to Incomplete Packet Buffer ...");
    TakeWholeFrames();
    if (m_incompleteFill == 0) m_incompleteMode = false;
}

void CIsdnBlockTransfer::TakeWholeFrames() {
    // Every whole frame goes on: the reply that completes a split frame may be followed
    // by the next reply in the same block, and no further block may come to fetch it.
    for (;;) {
        m_session.TracePrintf("\nStart searching Frame header in packet buffer ...");
        bool header = false;
        while (m_incompleteFill > 5) {
            if (IncompleteAt(0) == ControlFrame::STX && IncompleteAt(1) == kDataMpbClass &&
                IncompleteAt(2) == kDataMpbCommand) {
                m_session.TracePrintf("\nFrame Header is found ...");
                header = true;
                break;
            }
            m_session.TracePrintf("\nSkipping one character ...");
            DropIncomplete(1);
        }
        if (!header) {
            m_session.TracePrintf("\nLength is now too short ...");
            return;
        }
        m_session.TracePrintf("\nFrame Header was found...");
        const int dataLength = int(IncompleteAt(3)) << 8 | IncompleteAt(4);
        const int frameLength = dataLength + kFrameOverhead;
        m_session.TracePrintf("\nSearching Frame tail in Incomplete Packet Buffer ...");
        m_session.TracePrintf("\nThe length of data field in the packet is %d ...", dataLength);
        m_session.TracePrintf("\nThe length of Incomplete Packet Buffer is %d ...", m_incompleteFill);
        if (frameLength > kIncompleteBufferSize) {
            // Such a frame could never be whole here: the header is not one.
            m_session.TracePrintf("\nTail does not exist : Length is longer than the buffer ...");
            m_session.TracePrintf("\nSkipping one character for the next processing ...");
            DropIncomplete(1);
            continue;
        }
        if (m_incompleteFill < frameLength) {
            m_session.TracePrintf("\nTail does not exist : Buffer length is not enough ...");
            return;
        }
        if (IncompleteAt(frameLength - 1) != ControlFrame::ETX) {
            m_session.TracePrintf("\nTail does not exist : Invalid End flag ...");
            m_session.TracePrintf("\nSkipping one character for the next processing ...");
            DropIncomplete(1);
            continue;
        }
        m_session.TracePrintf("\nTail was found ...");
        m_session.TracePrintf("\nFrame Tail was found...");
        m_session.TracePrintf("\nFrame is entirely valid ...");
        if (RingFull()) {
            // The frame waits in the buffer for room in the ring.
            TraceOverflow();
            return;
        }
        m_session.TracePrintf("\nMoving data from Incomplete Packet buffer to MPB buffer ...");
        Queue(frameLength, [this](int i) { return IncompleteAt(i); }, [this](int i) { return IncompleteSecretAt(i); });
        DropIncomplete(frameLength);
    }
}

void CIsdnBlockTransfer::TraceOverflow() {
    m_session.TracePrintf("!! ... Data buffer overflow .... !!\n");
    m_session.TracePrintf("!! ... Received Data ignored .... !!\n\n");
}

void CIsdnBlockTransfer::TraceRingStatus() {
    m_session.TracePrintf("\n DATA BUFFER... Size : %d, Head : %d, Rear : %d\n", m_count, m_head, m_rear);
}

BYTE CIsdnBlockTransfer::IncompleteAt(int offset) const {
    return m_incomplete[std::size_t((m_incompleteRead + offset) % kIncompleteBufferSize)];
}

bool CIsdnBlockTransfer::IncompleteSecretAt(int offset) const {
    return m_incompleteSecret[std::size_t((m_incompleteRead + offset) % kIncompleteBufferSize)];
}

void CIsdnBlockTransfer::DropIncomplete(int count) {
    m_incompleteRead = (m_incompleteRead + count) % kIncompleteBufferSize;
    m_incompleteFill -= count;
}
