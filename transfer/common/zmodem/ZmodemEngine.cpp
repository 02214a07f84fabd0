#include "ZmodemEngine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/Sync.h"
#include "Zmodem.h"
#include "ZmodemCrc.h"

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

constexpr bool IsFlowControl(int b) { return b == XON || b == XOFF || b == (XON | 0x80) || b == (XOFF | 0x80); }
constexpr bool IsControl(int b) { return (b & 0x60) == 0; }
bool IsFrameEnd(int v) { return v >= GOTCRCE && v <= GOTCRCW; }

// How PutEscaped treats each byte value: as it is, always escaped, escaped after '@'
// (a CR), or escaped only when all control bytes are.
enum EscapeKind : BYTE { kPlain, kAlways, kAfterAt, kWhenAll };
constexpr std::array<BYTE, 256> kEscapeKinds = [] {
    std::array<BYTE, 256> t{};
    for (int b = 0; b < 256; ++b) {
        if (!IsControl(b)) t[b] = kPlain;
        else if (b == 0x10 || b == 0x11 || b == 0x13 || b == 0x90 || b == 0x91 || b == 0x93 || b == ZDLE) t[b] = kAlways;
        else if (b == 0x0D || b == 0x8D) t[b] = kAfterAt;
        else t[b] = kWhenAll;
    }
    return t;
}();

// b escaped, given the output byte before it (0 at a frame's start).
bool NeedsEscape(BYTE b, bool all, int before) {
    switch (kEscapeKinds[b]) {
    case kPlain: return false;
    case kAlways: return true;
    // A CR after '@' would read as the "@-CR" escape of some terminal servers.
    case kAfterAt: return all || (before & 0x7F) == '@';
    default: return all;
    }
}

// Runs of bytes that need no look are found eight at a time. Each mark function sets bit 7
// of every byte of the word that may need one; a mark may be false, never missing.
using Word = std::uint64_t;
constexpr Word Repeat(BYTE b) { return Word(b) * 0x0101010101010101ull; }
// Bit 7 of each zero byte of v, whose bytes are all below 0x80.
constexpr Word ZeroBytes(Word v) { return ~(v + Repeat(0x7F)) & Repeat(0x80); }
// Control bytes: all of them when all are escaped, on either side.
constexpr Word ControlBytes(Word w) { return ZeroBytes(w & Repeat(0x60)); }
// What the sender may escape: 0x10 to 0x13, ZDLE and CR, with or without bit 7.
constexpr Word SenderMarks(Word w) {
    const Word low = w & Repeat(0x7F);
    return ZeroBytes((w & Repeat(0x7C)) ^ Repeat(0x10)) | ZeroBytes(low ^ Repeat(ZDLE)) | ZeroBytes(low ^ Repeat(0x0D));
}
// What the receiver does not take as it stands: XON and XOFF with or without bit 7, and ZDLE.
constexpr Word ReceiverMarks(Word w) {
    return ZeroBytes((w & Repeat(0x7D)) ^ Repeat(XON)) | ZeroBytes((w & Repeat(0x7F)) ^ Repeat(ZDLE));
}

int FirstMarked(Word marks) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(marks) / 8;
    else return std::countl_zero(marks) / 8;
}

// Copies the leading bytes of from that marks leaves unmarked, at most count, and says how
// many. Whole words are copied as they are read; nothing is read or written past count.
template <Word (*Marks)(Word)>
int CopyUnmarked(BYTE* to, const BYTE* from, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Word w;
        std::memcpy(&w, from + i, 8);
        std::memcpy(to + i, &w, 8);
        if (const Word marks = Marks(w)) return i + FirstMarked(marks);
    }
    for (; i < count && !(Marks(from[i]) & 0x80); ++i) to[i] = from[i];
    return i;
}
}  // namespace

// ---- output buffer -------------------------------------------------------------

int CZmodemEngine::FlushOutput(int send) {
    int result = 0;
    if (send && !m_out.empty()) result = WriteLink(m_out.data(), int(m_out.size()));
    m_out.clear();
    m_frameStart = 0;
    return result;
}

int CZmodemEngine::EndFrame(bool mayGather) {
    if (mayGather && m_out.size() < std::size_t(std::max(GatherLimit(), 0))) return 1;
    return FlushOutput(1);
}

int CZmodemEngine::WritePending() { return m_out.empty() ? 1 : FlushOutput(1); }

void CZmodemEngine::PutByte(int b) { m_out.push_back(BYTE(b)); }

void CZmodemEngine::PutEscaped(int b) {
    const BYTE v = BYTE(b);
    if (NeedsEscape(v, m_zs.escapeAllControls != 0, LastOfFrame())) {
        PutByte(ZDLE);
        PutByte(v ^ 0x40);
    } else {
        PutByte(v);
    }
}

void CZmodemEngine::PutEscapedBlock(const BYTE* data, int count) {
    if (count <= 0) return;
    const std::size_t start = m_out.size();
    m_out.resize(start + 2 * std::size_t(count));
    BYTE* const frame = m_out.data() + m_frameStart;
    BYTE* out = m_out.data() + start;
    const bool all = m_zs.escapeAllControls != 0;
    for (int i = 0; i < count;) {
        // Each byte takes at least one byte of the room, so a run always fits.
        const int run = all ? CopyUnmarked<ControlBytes>(out, data + i, count - i)
                            : CopyUnmarked<SenderMarks>(out, data + i, count - i);
        out += run;
        i += run;
        if (i == count) break;
        const BYTE b = data[i++];
        if (NeedsEscape(b, all, out > frame ? out[-1] : 0)) {
            *out++ = ZDLE;
            *out++ = BYTE(b ^ 0x40);
        } else {
            *out++ = b;
        }
    }
    m_out.resize(std::size_t(out - m_out.data()));
}

void CZmodemEngine::PutHexByte(int b) {
    PutByte(kHexDigits[(b >> 4) & 0x0F]);
    PutByte(kHexDigits[b & 0x0F]);
}

void CZmodemEngine::PutString(const char* s) {
    while (*s) PutByte(BYTE(*s++));
}

// ---- headers and sub-packets out -----------------------------------------------

void CZmodemEngine::PositionToHeader(std::int32_t position, BYTE* header) {
    auto p = std::uint32_t(position);
    for (int i = 0; i < 4; ++i) header[i] = BYTE(p >> (8 * i));
}

std::int32_t CZmodemEngine::HeaderToPosition(const BYTE* header) {
    std::uint32_t p = 0;
    for (int i = 3; i >= 0; --i) p = (p << 8) | header[i];
    return std::int32_t(p);
}

int CZmodemEngine::SendHexHeader(int length, int type, const BYTE* bytes) {
    length = std::clamp(length, 0, 16);
    BeginFrame();
    if (type == ZRQINIT) PutString("rz\r");
    PutByte(ZPAD);
    PutByte(ZPAD);
    PutByte(ZDLE);
    if (m_zs.variableHeaders) {
        PutByte(ZVHEX);
        PutHexByte(length);
    } else {
        PutByte(ZHEX);
    }
    WORD crc = UpdateCrc16(0, BYTE(type));
    PutHexByte(type);
    for (int i = 0; i < length; ++i) {
        PutHexByte(bytes[i]);
        crc = UpdateCrc16(crc, bytes[i]);
    }
    PutHexByte(crc >> 8);
    PutHexByte(crc & 0xFF);
    PutByte(0x0D);
    PutByte(0x8A);
    if (type != ZFIN && type != ZACK) PutByte(XON);
    m_zs.headerCrc = 0;
    return EndFrame(false);
}

int CZmodemEngine::SendBinaryHeader(int length, int type, const BYTE* bytes) {
    length = std::clamp(length, 0, 16);
    BeginFrame();
    if (type == ZDATA)
        for (int i = 0; i < m_zs.nulCount; ++i) PutByte(0);
    PutByte(ZPAD);
    PutByte(ZDLE);
    m_zs.headerCrc = m_zs.agreedCrc;
    const bool variable = m_zs.variableHeaders != 0;
    if (m_zs.agreedCrc == 1 || m_zs.agreedCrc == 2) {
        if (m_zs.agreedCrc == 1)
            PutByte(variable ? ZVBIN32 : ZBIN32);
        else
            PutByte(variable ? ZVBINR32 : ZBINR32);
        if (variable) PutEscaped(length);
        DWORD crc = UpdateCrc32(0xFFFFFFFF, BYTE(type));
        PutEscaped(type);
        for (int i = 0; i < length; ++i) {
            PutEscaped(bytes[i]);
            crc = UpdateCrc32(crc, bytes[i]);
        }
        crc = ~crc;
        for (int i = 0; i < 4; ++i) PutEscaped(int((crc >> (8 * i)) & 0xFF));
    } else {
        PutByte(variable ? ZVBIN : ZBIN);
        if (variable) PutEscaped(length);
        WORD crc = UpdateCrc16(0, BYTE(type));
        PutEscaped(type);
        for (int i = 0; i < length; ++i) {
            PutEscaped(bytes[i]);
            crc = UpdateCrc16(crc, bytes[i]);
        }
        PutEscaped(crc >> 8);
        PutEscaped(crc & 0xFF);
    }
    return EndFrame(false);
}

int CZmodemEngine::WriteSubPacket(const BYTE* data, int count, int frameEnd) {
    BeginFrame();
    if (m_zs.headerCrc == 1 || m_zs.headerCrc == 2) {
        PutEscapedBlock(data, count);
        DWORD crc = UpdateCrc32Block(0xFFFFFFFF, data, std::size_t(std::max(count, 0)));
        PutByte(ZDLE);
        PutByte(frameEnd);
        crc = ~UpdateCrc32(crc, BYTE(frameEnd));
        for (int i = 0; i < 4; ++i) PutEscaped(int((crc >> (8 * i)) & 0xFF));
    } else {
        WORD crc = 0;
        for (int i = 0; i < count; ++i) {
            PutEscaped(data[i]);
            crc = UpdateCrc16(crc, data[i]);
        }
        PutByte(ZDLE);
        PutByte(frameEnd);
        crc = UpdateCrc16(crc, BYTE(frameEnd));
        PutEscaped(crc >> 8);
        PutEscaped(crc & 0xFF);
    }
    if (frameEnd == ZCRCW) PutByte(XON);
    // Only a sub-packet that waits for no answer may wait for company.
    return EndFrame(frameEnd == ZCRCG);
}

int CZmodemEngine::SendZrqinit() {
    const BYTE zero[4] = {};
    return SendHexHeader(4, ZRQINIT, zero);
}

int CZmodemEngine::SendZrinit() {
    BYTE header[4] = {};
    header[ZF0] = CANFDX | CANOVIO | CANFC32;
    return SendHexHeader(4, ZRINIT, header);
}

int CZmodemEngine::SendZsinit() {
    BYTE header[4] = {};
    if (m_zs.escapeAllControls) header[ZF0] = TESCCTL;
    SendBinaryHeader(4, ZSINIT, header);
    const BYTE emptyAttention = 0;
    return WriteSubPacket(&emptyAttention, 1, ZCRCW);
}

CString CZmodemEngine::BaseFileName(const char* path) {
    // '/' besides the Windows separators: paths on this platform use it.
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == ':' || *p == '\\' || *p == '/') base = p + 1;
    return CString(base);
}

int CZmodemEngine::SendFileInfo(const char* path) {
    CString info = BaseFileName(path);
    std::vector<BYTE> packet(info.str().begin(), info.str().end());
    packet.push_back(0);
    CString text;
    text.Format("%ld %lo 0 0 %d %ld 0", long(m_zs.length), (unsigned long)std::uint32_t(m_zs.modificationTime),
                m_zs.filesRemaining, long(m_zs.bytesRemaining));
    packet.insert(packet.end(), text.str().begin(), text.str().end());
    packet.push_back(0);
    const BYTE zero[4] = {};
    SendBinaryHeader(4, ZFILE, zero);
    WriteSubPacket(packet.data(), int(packet.size()), ZCRCW);
    return 1;
}

int CZmodemEngine::SendZrpos(std::int32_t position) {
    BYTE header[4];
    PositionToHeader(position, header);
    return SendHexHeader(4, ZRPOS, header);
}

int CZmodemEngine::SendZack(std::int32_t position) {
    BYTE header[4];
    PositionToHeader(position, header);
    return SendHexHeader(4, ZACK, header);
}

int CZmodemEngine::SendZabort() {
    const BYTE zero[4] = {};
    return SendHexHeader(4, ZABORT, zero);
}

int CZmodemEngine::SendZfin() {
    const BYTE zero[4] = {};
    return SendHexHeader(4, ZFIN, zero);
}

int CZmodemEngine::SendZdata(std::int32_t position) {
    BYTE header[4];
    PositionToHeader(position, header);
    return SendBinaryHeader(4, ZDATA, header);
}

int CZmodemEngine::SendCancelBytes() {
    WritePending();
    const BYTE cans[5] = {CAN, CAN, CAN, CAN, CAN};
    return WriteLink(cans, 5);
}

int CZmodemEngine::Cancel() {
    if (IsSending()) {
        for (int i = 0; i < 2; ++i) {
            LogLine("  Send ZCAN...");
            SendCancelBytes();
            CloseDataFile();
        }
    } else {
        LogLine("  Send ZABORT...");
        SendZabort();
    }
    BYTE cans[10];
    std::memset(cans, CAN, sizeof cans);
    WriteLink(cans, sizeof cans);
    CloseDataFile();
    return 0;
}

// ---- reading -------------------------------------------------------------------

// Holds a byte budget (and a deadline) for the reads of one header search or sub-packet.
class CZmodemEngine::ReadBudget {
public:
    ReadBudget(CZmodemEngine& e, std::int64_t reads, std::int64_t forMs) : m_e(e) {
        m_e.m_readsLeft = reads;
        m_e.m_readDeadlineMs = forMs < 0 ? -1 : platform::GetClock().NowMs() + forMs;
    }
    ~ReadBudget() {
        m_e.m_readsLeft = -1;
        m_e.m_readDeadlineMs = -1;
    }
    ReadBudget(const ReadBudget&) = delete;
    ReadBudget& operator=(const ReadBudget&) = delete;

private:
    CZmodemEngine& m_e;
};

int CZmodemEngine::ReadBlock(BYTE* buffer, int capacity) {
    if (capacity <= 0) return -1;
    const int b = readline();
    if (b < 0) return -1;
    buffer[0] = BYTE(b);
    return 1;
}

int CZmodemEngine::Refill() {
    // A read may wait for the far end, which must have what it is to answer.
    WritePending();
    m_rxHead = m_rxCount = 0;
    const int n = ReadBlock(m_rx, kRxCapacity);
    if (n <= 0) return -1;
    m_rxCount = std::min(n, kRxCapacity);
    m_rxHead = 1;
    return m_rx[0];
}

int CZmodemEngine::TakeBuffered(BYTE* out, int count) {
    const int n = std::clamp(Buffered(), 0, std::max(count, 0));
    std::memcpy(out, m_rx + m_rxHead, std::size_t(n));
    m_rxHead += n;
    return n;
}

int CZmodemEngine::ReadByte() {
    if (m_readsLeft >= 0) {
        if (m_readsLeft == 0) return ZM_TIMEOUT;
        // The clock is asked only when the line must be read: bytes already here are
        // within the bound of the search that takes them.
        if (m_readDeadlineMs >= 0 && Buffered() == 0 && platform::GetClock().NowMs() > m_readDeadlineMs)
            return ZM_TIMEOUT;
        --m_readsLeft;
    }
    return NextByte();
}

int CZmodemEngine::TakePlainRun(BYTE* to, int room, DWORD& crc) {
    // What ReadEscaped gives as it stands: every byte but ZDLE and flow control, and
    // control bytes only when they are not all escaped.
    static constexpr auto kTakenAsIs = [] {
        std::array<std::array<bool, 256>, 2> t{};
        for (int all = 0; all < 2; ++all)
            for (int b = 0; b < 256; ++b)
                t[std::size_t(all)][std::size_t(b)] = !IsControl(b) || (b != ZDLE && !IsFlowControl(b) && !all);
        return t;
    }();
    const bool all = m_zs.escapeAllControls != 0;
    const auto& asIs = kTakenAsIs[all ? 1 : 0];
    int limit = Buffered();
    if (m_readsLeft >= 0 && m_readsLeft < limit) limit = int(m_readsLeft);
    const BYTE* from = m_rx + m_rxHead;
    int in = 0, out = 0;
    while (out < room && in < limit) {
        const int n = std::min(limit - in, room - out);
        const int run = all ? CopyUnmarked<ControlBytes>(to + out, from + in, n)
                            : CopyUnmarked<ReceiverMarks>(to + out, from + in, n);
        in += run;
        out += run;
        if (run == n) continue;
        const BYTE b = from[in];
        if (asIs[b]) {
            to[out++] = b;  // marked, but taken as it stands (0x98)
            ++in;
        } else if (b == ZDLE && in + 1 < limit && (from[in + 1] & 0x60) == 0x40) {
            // The common escape, ZDLE and the byte with bit 6 set; the rest go the long way.
            to[out++] = BYTE(from[in + 1] ^ 0x40);
            in += 2;
        } else {
            break;
        }
    }
    if (out == 0) return 0;
    crc = UpdateCrc32Block(crc, to, std::size_t(out));
    m_rxHead += in;
    if (m_readsLeft >= 0) m_readsLeft -= in;
    return out;
}

int CZmodemEngine::ReadStripped() {
    for (;;) {
        int b = ReadByte();
        if (b < 0) return b;
        b &= 0x7F;
        if (b == 0x0D || b == 0x0A || b == ZDLE) return b;
        if (b == XON || b == XOFF) continue;
        if (m_zs.escapeAllControls && IsControl(b)) continue;
        return b;
    }
}

int CZmodemEngine::ReadHexByte() {
    int hi = ReadStripped();
    if (hi < 0) return hi;
    int lo = ReadStripped();
    if (lo < 0) return lo;
    auto digit = [](int c) { return c > '9' ? c - 'a' + 10 : c - '0'; };
    int h = digit(hi), l = digit(lo);
    // A bad digit is not reported here; it shows up as a header CRC failure.
    if (h < 0 || h > 15 || l < 0 || l > 15) return 0;
    return (h << 4) | l;
}

// The byte after a ZDLE: five CANs in a row (the ZDLE and four more) cancel.
int CZmodemEngine::ReadAfterZdle(int c) {
    for (;;) {
        if (c < 0) return c;
        for (int i = 0; i < 3 && c == CAN; ++i) {
            c = ReadByte();
            if (c < 0) return c;
        }
        if (c == CAN) return GOTCAN;
        switch (c) {
        case ZCRCE:
        case ZCRCG:
        case ZCRCQ:
        case ZCRCW:
            return c | GOTOR;
        case ZRUB0:
            return 0x7F;
        case ZRUB1:
            return 0xFF;
        default:
            break;
        }
        if (IsFlowControl(c) || (m_zs.escapeAllControls && IsControl(c))) {
            c = ReadByte();
            continue;
        }
        if ((c & 0x60) == 0x40) return c ^ 0x40;
        return -1;
    }
}

int CZmodemEngine::ReadEscaped() {
    for (;;) {
        int b = ReadByte();
        if (b & 0x60) return b;  // a plain byte, or the time-out
        if (IsFlowControl(b)) continue;
        if (b == ZDLE) return ReadAfterZdle(ReadByte());
        if (m_zs.escapeAllControls) continue;
        return b;
    }
}

int CZmodemEngine::ReceiveHexHeader(int count, BYTE* header) {
    int type = ReadHexByte();
    if (type < 0) return type;
    WORD crc = UpdateCrc16(0, BYTE(type));
    for (int i = 0; i < count; ++i) {
        int b = ReadHexByte();
        if (b < 0) return b;
        if (i < 4) header[i] = BYTE(b);  // a longer header keeps only what fits
        crc = UpdateCrc16(crc, BYTE(b));
    }
    for (int i = 0; i < 2; ++i) {
        int b = ReadHexByte();
        if (b < 0) return b;
        crc = UpdateCrc16(crc, BYTE(b));
    }
    if (crc != 0) return ZM_BAD_CRC;
    int c = ReadByte();
    if (c < 0) return ZM_TIMEOUT;
    if (c == 0x0D || c == 0x8D) {
        if (ReadByte() < 0) return ZM_TIMEOUT;
    }
    return type;
}

int CZmodemEngine::ReceiveBinary32Header(int count, BYTE* header) {
    int type = ReadEscaped();
    if (type < 0) return ZM_TIMEOUT;
    if (type > 0xFF) return type;
    DWORD crc = UpdateCrc32(0xFFFFFFFF, BYTE(type));
    for (int i = 0; i < count; ++i) {
        int b = ReadEscaped();
        if (b < 0) return ZM_TIMEOUT;
        if (b > 0xFF) return b;
        if (i < 4) header[i] = BYTE(b);
        crc = UpdateCrc32(crc, BYTE(b));
    }
    for (int i = 0; i < 4; ++i) {
        int b = ReadEscaped();
        if (b < 0) return ZM_TIMEOUT;
        if (b > 0xFF) return b;
        crc = UpdateCrc32(crc, BYTE(b));
    }
    if (crc != kCrc32Residue) return ZM_BAD_CRC;
    return type;
}

int CZmodemEngine::ReceiveHeader(BYTE* header) {
    std::memset(header, 0, 4);
    // Noise that never pauses long enough for a time-out (XONs and '*'s included) still
    // ends the search; five CANs in a row are the far end cancelling.
    ReadBudget budget(*this, kGarbageLimit + kLongestHeader, kHeaderSearchLimitMs);
    int cans = 0;
    int b = ReadByte();
    for (;;) {
        if (b < 0) return ZM_TIMEOUT;
        if (b == XON || b == (XON | 0x80)) {
            b = ReadByte();
            continue;
        }
        if (b != ZPAD && b != (ZPAD | 0x80)) {
            cans = (b == CAN) ? cans + 1 : 0;
            if (cans >= 5) return GOTCAN;
            b = ReadByte();
            continue;
        }
        cans = 0;
        int c;
        do {
            c = ReadStripped();
        } while (c == ZPAD);
        if (c < 0) return ZM_TIMEOUT;
        if (c == ZDLE) {
            int f = ReadStripped();
            switch (f) {
            case ZHEX:
                m_rxHeaderCrc = 0;
                return ReceiveHexHeader(4, header);
            case ZBIN32:
                if (!m_zs.variableHeaders) {
                    m_rxHeaderCrc = 1;
                    return ReceiveBinary32Header(4, header);
                }
                break;  // not taken with variable headers: search on
            case ZVHEX: {
                int n = ReadHexByte();
                if (n >= 0 && n <= 16) {
                    m_rxHeaderCrc = 0;
                    return ReceiveHexHeader(n, header);
                }
                break;
            }
            case ZBIN:
            case ZBINR32:
                return f;
            default:
                return ZM_TIMEOUT;
            }
        }
        b = ReadByte();
    }
}

int CZmodemEngine::ReceiveSubPacket(BYTE* buffer, int length) {
    if (m_rxHeaderCrc != 1) return 0;
    return ReceiveSubPacket32(buffer, length);
}

int CZmodemEngine::ReceiveSubPacket32(BYTE* buffer, int length) {
    m_zs.dataCount = 0;
    // Every byte escaped, the frame end and four escaped CRC bytes, and then the noise.
    ReadBudget budget(*this, 2 * (std::int64_t(length) + 1) + 2 + 8 + kGarbageLimit, -1);
    DWORD crc = 0xFFFFFFFF;
    int stored = 0;
    auto failure = [](int v) {
        if (v == GOTCAN) return ZM_CANCELLED;
        if (v < 0) return ZM_SUB_TIMEOUT;
        return ZM_BAD_ESCAPE;
    };
    for (;;) {
        // Bytes that need no decoding go across in runs; the rest one by one below.
        if (const int run = TakePlainRun(buffer + stored, length + 1 - stored, crc)) {
            stored += run;
            if (stored == length + 1) return 0;
            continue;
        }
        int c = ReadEscaped();
        if (c >= 0 && c <= 0xFF) {
            buffer[stored++] = BYTE(c);
            crc = UpdateCrc32(crc, BYTE(c));
            if (stored == length + 1) return 0;
            continue;
        }
        if (!IsFrameEnd(c)) return failure(c);
        int end = c;
        for (;;) {
            crc = UpdateCrc32(crc, BYTE(end & 0xFF));
            int i = 0;
            for (; i < 4; ++i) {
                c = ReadEscaped();
                if (c >= 0 && c <= 0xFF) {
                    crc = UpdateCrc32(crc, BYTE(c));
                    continue;
                }
                if (IsFrameEnd(c)) break;
                return failure(c);
            }
            if (i == 4) break;
            end = c;  // a frame end among the CRC bytes starts the end over
        }
        if (crc != kCrc32Residue) return ZM_BAD_CRC;
        m_zs.dataCount = stored;
        return end;
    }
}
