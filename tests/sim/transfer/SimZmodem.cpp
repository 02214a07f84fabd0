/*
 * Moves the transfer service's data by ZMODEM, sending the database for a download and receiving a
 * database or software image otherwise. The first half builds headers and sub-packets and reads
 * them back: the reader collects raw bytes and gives tokens once they are complete. The data phase
 * feeds arriving bytes to that reader and hands each token to the receiving or the sending side,
 * which answers according to its state. Both sides keep their place in m_position, which a repeat
 * request or an acknowledgement refers to. Faults are copied at construction and applied where
 * data is counted, altered or closed.
 */
#include "SimZmodem.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/SimSession.h"

namespace SimZmodem {

namespace {

constexpr BYTE XON = 0x11;
constexpr BYTE XOFF = 0x13;
// What the CRC-32 register holds after a block followed by its own inverted CRC, low byte first.
// Comparing with it checks a block without cutting the CRC off.
constexpr DWORD kCrc32Residue = 0xDEBB20E3;
// Raw bytes one sub-packet may take before it counts as broken (every byte escaped,
// flow-control bytes between them).
constexpr size_t kSubPacketRawMax = 4 * kSubPacketMax;

// Entry i is the register after byte i has been shifted through, high bit first: entry 1 becomes
// 0x8000 after seven shifts and 0x1021 after the eighth. The table is built on first use, and the
// language lets one thread alone do it.
const std::array<WORD, 256>& Crc16Table() {
    static const std::array<WORD, 256> table = [] {
        std::array<WORD, 256> t{};
        for (int i = 0; i < 256; ++i) {
            WORD crc = WORD(i << 8);
            for (int bit = 0; bit < 8; ++bit) crc = WORD(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
            t[size_t(i)] = crc;
        }
        return t;
    }();
    return table;
}

// The same for the reflected CRC-32, low bit first: entry 0x80 is 1 after seven shifts and
// 0xEDB88320 after the eighth.
const std::array<DWORD, 256>& Crc32Table() {
    static const std::array<DWORD, 256> table = [] {
        std::array<DWORD, 256> t{};
        for (DWORD i = 0; i < 256; ++i) {
            DWORD crc = i;
            for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            t[i] = crc;
        }
        return t;
    }();
    return table;
}

// Takes the codes with and without the top bit: 0x11, 0x13, 0x91 and 0x93.
bool IsFlowControl(BYTE b) { return b == XON || b == XOFF || b == (XON | 0x80) || b == (XOFF | 0x80); }

// Escapes the bytes a line might act on or swallow, with or without the top bit: 0x11 goes out as
// ZDLE 0x51, 0x8D as ZDLE 0xCD. Escaped turns them back with the same XOR.
void PutEscaped(std::vector<BYTE>& out, BYTE b) {
    const BYTE low = b & 0x7F;
    if (b == ZDLE || low == 0x10 || low == XON || low == XOFF || low == 0x0D) {
        out.push_back(ZDLE);
        out.push_back(BYTE(b ^ 0x40));
    } else {
        out.push_back(b);
    }
}

void PutHex(std::vector<BYTE>& out, BYTE b) {
    static const char digits[] = "0123456789abcdef";
    out.push_back(BYTE(digits[b >> 4]));
    out.push_back(BYTE(digits[b & 15]));
}

// Ignores the top bit, and gives -1 for anything but digits and lower-case a to f, the form PutHex
// writes.
int HexValue(BYTE c) {
    c &= 0x7F;
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// Passing an earlier result as `crc` carries on from there. Run over a block and its CRC, high
// byte first, it ends at 0, which ReadHeader relies on.
WORD Crc16(const BYTE* bytes, size_t count, WORD crc) {
    const auto& table = Crc16Table();
    for (size_t i = 0; i < count; ++i) crc = WORD(table[((crc >> 8) ^ bytes[i]) & 0xFF] ^ (crc << 8));
    return crc;
}

// Returns the bare register, without the final inversion, so that SubPacket and ReadSubPacket can
// carry on over the frame end. Whoever sends the CRC inverts it first.
DWORD Crc32(const BYTE* bytes, size_t count, DWORD crc) {
    const auto& table = Crc32Table();
    for (size_t i = 0; i < count; ++i) crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The type and four bytes become ten hex digits, followed by four for the CRC, high byte first: 01
// 00 00 00 23 starts as 0100000023. Hex digits need no escaping, so the header is written as it
// stands.
std::vector<BYTE> HexHeader(const Header& header) {
    std::vector<BYTE> out;
    if (header.type == ZRQINIT) out = {'r', 'z', '\r'};
    out.insert(out.end(), {ZPAD, ZPAD, ZDLE, 'B'});
    const BYTE plain[5] = {header.type, header.bytes[0], header.bytes[1], header.bytes[2], header.bytes[3]};
    const WORD crc = Crc16(plain, 5);
    for (BYTE b : plain) PutHex(out, b);
    PutHex(out, BYTE(crc >> 8));
    PutHex(out, BYTE(crc));
    out.push_back(0x0D);
    out.push_back(0x8A);
    // An XON frees a sender that a stray XOFF has stopped; ZMODEM leaves it out after ZFIN and
    // ZACK.
    if (header.type != ZFIN && header.type != ZACK) out.push_back(XON);
    return out;
}

// The CRC is taken over the plain bytes and escaped afterwards, as they are. It goes out low byte
// first: 0x12345678 as 78 56 34 12.
std::vector<BYTE> BinaryHeader(const Header& header) {
    std::vector<BYTE> out = {ZPAD, ZDLE, 'C'};
    const BYTE plain[5] = {header.type, header.bytes[0], header.bytes[1], header.bytes[2], header.bytes[3]};
    const DWORD crc = ~Crc32(plain, 5);
    for (BYTE b : plain) PutEscaped(out, b);
    for (int i = 0; i < 4; ++i) PutEscaped(out, BYTE(crc >> (8 * i)));
    return out;
}

// Builds one escaped data block with its end mark and CRC. `alter` may be empty, which sends the
// data as it is.
std::vector<BYTE> SubPacket(const BYTE* data, size_t count, BYTE frameEnd, const std::function<BYTE(BYTE)>& alter) {
    std::vector<BYTE> out;
    out.reserve(count + count / 8 + 16);
    // The CRC covers the data before `alter` touches it, so an altered byte makes the receiver's
    // check fail, as corruption on the line would.
    DWORD crc = Crc32(data, count);
    for (size_t i = 0; i < count; ++i) PutEscaped(out, alter ? alter(data[i]) : data[i]);
    out.push_back(ZDLE);
    // The end mark follows ZDLE unescaped, which is how the reader tells it from data; it counts
    // in the CRC as well.
    out.push_back(frameEnd);
    crc = ~Crc32(&frameEnd, 1, crc);
    for (int i = 0; i < 4; ++i) PutEscaped(out, BYTE(crc >> (8 * i)));
    if (frameEnd == ZCRCW) out.push_back(XON);
    return out;
}

// Drops the bytes already read before it appends, so the buffer holds just the unread part. Null
// or a count of 0 adds nothing.
void Reader::Add(const BYTE* bytes, int count) {
    if (m_at > 0) {
        m_in.erase(m_in.begin(), m_in.begin() + std::ptrdiff_t(m_at));
        m_at = 0;
    }
    if (bytes && count > 0) m_in.insert(m_in.end(), bytes, bytes + count);
}

std::vector<BYTE> Reader::TakeRest() {
    std::vector<BYTE> rest(m_in.begin() + std::ptrdiff_t(m_at), m_in.end());
    m_in.clear();
    m_at = 0;
    return rest;
}

// An empty token means that more bytes are needed. An unfinished header or sub-packet stays in the
// buffer and is read again from its start on the next call.
Token Reader::Next() { return m_subPacketNext ? ReadSubPacket() : ReadHeader(); }

// Decodes one byte from `at` on. It moves the caller's position and never m_at, so the caller
// decides whether what was read is used up.
Reader::Got Reader::Escaped(size_t& at, BYTE& value) {
    for (;;) {
        if (at >= m_in.size()) return Got::More;
        const BYTE b = m_in[at++];
        if (IsFlowControl(b)) continue;
        if (b != ZDLE) {
            value = b;
            return Got::Byte;
        }
        for (int cans = 1;;) {
            if (at >= m_in.size()) return Got::More;
            const BYTE c = m_in[at++];
            if (c == ZDLE) {
                // Five ZDLE with no other byte but flow control between them are the cancel
                // sequence, since ZDLE is the same code as CAN. Fewer than five still act as one
                // escape for the byte behind them.
                if (++cans >= 5) return Got::Cancel;
                continue;
            }
            if (IsFlowControl(c)) continue;
            if (c >= ZCRCE && c <= ZCRCW) {
                value = c;
                return Got::FrameEnd;
            }
            if (c == 'l' || c == 'm') {
                // ZMODEM has letters of its own for 0x7F and 0xFF, which the XOR below would not
                // produce.
                value = c == 'l' ? 0x7F : 0xFF;
                return Got::Byte;
            }
            // Accepts 0x40 to 0x5F and 0xC0 to 0xDF, which give the control codes 0x00 to 0x1F and
            // 0x80 to 0x9F. Anything else after ZDLE is damage.
            if ((c & 0x60) == 0x40) {
                value = BYTE(c ^ 0x40);
                return Got::Byte;
            }
            return Got::Bad;
        }
    }
}

// Searches for a pad, then tries the bytes behind it as a hex or a 32-bit binary header. Whatever
// is no header is skipped silently, so text or the remains of a broken frame do not disturb the
// search.
Token Reader::ReadHeader() {
    const size_t size = m_in.size();
    int cans = 0;
    for (;;) {
        size_t at = m_at;
        while (at < size && (m_in[at] & 0x7F) != ZPAD) {
            cans = m_in[at] == ZDLE ? cans + 1 : 0;
            ++at;
            if (cans >= 5) {
                m_at = at;
                return Token::Of(Token::Cancelled);
            }
        }
        m_at = at;  // what came before the pad made no header
        if (at >= size) return {};
        size_t p = at + 1;
        while (p < size && (m_in[p] & 0x7F) == ZPAD) ++p;
        // The ZDLE and the form letter must both be there; until then m_at stays on the pad.
        if (p + 1 >= size) return {};
        if (m_in[p] != ZDLE) {
            m_at = p;
            continue;
        }
        const BYTE form = m_in[p + 1] & 0x7F;
        p += 2;
        Token token = Token::Of(Token::HeaderToken);
        BYTE plain[9];
        bool good = true;
        if (form == 'B') {
            // Five bytes and a two-byte CRC take 14 hex digits.
            if (p + 14 > size) return {};
            for (int i = 0; i < 7 && good; ++i) {
                const int high = HexValue(m_in[p + 2 * size_t(i)]);
                const int low = HexValue(m_in[p + 2 * size_t(i) + 1]);
                good = high >= 0 && low >= 0;
                plain[i] = BYTE(high << 4 | low);
            }
            p += 14;
            good = good && Crc16(plain, 7) == 0;
            // The CR, LF and XON behind it, when they came with it.
            for (int i = 0; good && i < 3 && p < size; ++i) {
                const BYTE c = m_in[p] & 0x7F;
                if (c != 0x0D && c != 0x0A && c != XON) break;
                ++p;
            }
        } else if (form == 'C') {
            // Nine decoded bytes: the type, four of content and four of CRC. Escapes make the raw
            // length vary, so this form is read byte by byte.
            for (int i = 0; i < 9 && good; ++i) {
                const Got got = Escaped(p, plain[i]);
                if (got == Got::More) return {};
                good = got == Got::Byte;
            }
            good = good && Crc32(plain, 9) == kCrc32Residue;
        } else {
            good = false;
        }
        if (!good) {
            // Goes on just one byte behind the pad, so that a good header inside or right behind
            // the damaged one is still found.
            m_at = at + 1;
            continue;
        }
        m_at = p;
        token.header.type = plain[0];
        std::copy(plain + 1, plain + 5, token.header.bytes);
        // Sub-packets are read with a 32-bit CRC, which only the binary form announces; behind a
        // hex header the search for headers goes on.
        m_subPacketNext = form == 'C' && (plain[0] == ZSINIT || plain[0] == ZFILE || plain[0] == ZDATA);
        return token;
    }
}

// Works on a local position and commits it through `end`. When bytes are missing it returns
// without that, and the next call decodes the whole sub-packet again.
Token Reader::ReadSubPacket() {
    size_t at = m_at;
    Token token = Token::Of(Token::BadSubPacket);
    // Each finished read ends here: the bytes count as used, and the reader goes back to looking
    // for headers.
    auto end = [&](Token::Kind kind) {
        m_at = at;
        m_subPacketNext = false;
        token.kind = kind;
        return token;
    };
    for (;;) {
        if (at - m_at > kSubPacketRawMax) return end(Token::BadSubPacket);
        BYTE value;
        const Got got = Escaped(at, value);
        if (got == Got::More) return {};
        if (got == Got::Cancel) return end(Token::Cancelled);
        if (got == Got::Bad) return end(Token::BadSubPacket);
        if (got == Got::FrameEnd) {
            token.frameEnd = value;
            break;
        }
        // Exactly kSubPacketMax data bytes are allowed; one more makes the sub-packet broken.
        if (token.data.size() >= size_t(kSubPacketMax)) return end(Token::BadSubPacket);
        token.data.push_back(value);
    }
    BYTE crc[4];
    for (BYTE& b : crc) {
        const Got got = Escaped(at, b);
        if (got == Got::More) return {};
        if (got == Got::Cancel) return end(Token::Cancelled);
        if (got != Got::Byte) return end(Token::BadSubPacket);
    }
    // The line's corruption strikes each byte once, when the whole sub-packet is in.
    if (m_alter)
        for (BYTE& b : token.data) b = m_alter(b);
    DWORD reg = Crc32(token.data.data(), token.data.size());
    reg = Crc32(&token.frameEnd, 1, reg);
    reg = Crc32(crc, 4, reg);
    if (reg != kCrc32Residue) return end(Token::BadSubPacket);
    const bool more = token.frameEnd == ZCRCG || token.frameEnd == ZCRCQ;
    end(Token::SubPacketToken);
    // Set after `end`, which clears it. ZCRCG and ZCRCQ leave the frame open, so another
    // sub-packet follows without a header.
    m_subPacketNext = more;
    return token;
}

}  // namespace SimZmodem

using namespace SimZmodem;

// The faults are a copy, so a later SetFaults does not reach this phase, while the shared hold
// flags still do. The reader keeps a lambda with `this`, so the object must stay where it was
// made.
SimZmodemDataPhase::SimZmodemDataPhase(const SimTransferBlock& block, SimTransferStore& store)
    : m_block(block), m_store(store), m_faults(store.Faults()), m_state(State::WaitRqinit) {
    if (Sends()) {
        m_state = State::WaitRinit;
        m_data = store.ReadDatabase(block.address, block.size);
    }
    // The line corrupts file data only: the frames around it always get through here.
    m_reader.SetAlter([this](BYTE b) { return m_lastHeader == ZDATA ? Alter(b) : b; });
}

SimTransferDataPhaseFactory SimZmodemDataPhase::Factory() {
    return [](const SimTransferBlock& block, SimTransferStore& store) {
        return std::make_unique<SimZmodemDataPhase>(block, store);
    };
}

// As sender the system opens the exchange; as receiver it stays quiet until the tool's ZRQINIT.
void SimZmodemDataPhase::Start(SimSession& session) {
    if (Sends()) Write(session, HexHeader({ZRQINIT}));
}

// Returns how many bytes of this call belong to the phase. Once it is Done it takes none, so they
// all go to the control frames.
int SimZmodemDataPhase::Receive(SimSession& session, const BYTE* bytes, int count) {
    if (m_state == State::Done) return 0;
    if (m_state == State::Dropped) return count;  // the line is gone
    m_reader.Add(bytes, count);
    while (m_state != State::Done && m_state != State::Dropped) {
        if (m_state == State::WaitOver) {
            // "OO" closes the exchange; line-end and flow bytes may come before it. Any
            // other byte means it was lost, and the control frames begin there.
            const std::vector<BYTE> rest = m_reader.TakeRest();
            size_t i = 0;
            for (; i < rest.size() && m_state == State::WaitOver; ++i) {
                const BYTE b = rest[i];
                if (b == 'O') {
                    if (++m_overSeen == 2) m_state = State::Done;
                } else if (!IsFlowControl(b) && (b & 0x7F) != 0x0D && (b & 0x7F) != 0x0A) {
                    m_state = State::Done;
                    break;
                }
            }
            // Put back so that the end of this method counts them as not taken.
            m_reader.Add(rest.data() + i, int(rest.size() - i));
            break;
        }
        const Token token = m_reader.Next();
        if (token.kind == Token::None) break;
        // A ZACK kept back goes out with the answer to what the tool sent after its wait.
        const bool lateZackDue = !m_lateZack.empty();
        if (lateZackDue) {
            session.BeginJoinedWrite();
            Write(session, m_lateZack);
            m_lateZack.clear();
        }
        if (token.kind == Token::Cancelled) {
            // m_succeeded stays as it was, so a cancelled transfer does not trigger
            // dropAfterPhase.
            m_state = State::Done;
        } else if (token.kind == Token::HeaderToken) {
            if (Sends())
                OnSendHeader(session, token.header);
            else
                OnHeader(session, token.header);
        } else if (!Sends()) {
            OnSubPacket(session, token);
        }
        // Closes the joined write after the handler has answered, so the late ZACK and that answer
        // leave together.
        if (lateZackDue) session.EndJoinedWrite();
    }
    if (m_state != State::Done) return count;
    if (m_succeeded && m_faults.dropAfterPhase) {
        DropLine(session);
        return count;
    }
    // Bytes behind the end go back to the control frames (as far as this call brought them).
    const std::vector<BYTE> rest = m_reader.TakeRest();
    // If 20 bytes came and 12 lie behind the end, 8 were taken. The rest may hold bytes of earlier
    // calls too, hence the limit to this call's count.
    return count - int(std::min(rest.size(), size_t(count)));
}

// The receiving side goes from ZRQINIT through ZSINIT, ZFILE and ZDATA to ZEOF and ZFIN. A
// repeated header gets its answer again where the state allows it, as the first answer may have
// been lost. m_accepting tells OnSubPacket whether the frame's sub-packets count.
void SimZmodemDataPhase::OnHeader(SimSession& session, const Header& header) {
    m_lastHeader = header.type;
    m_accepting = false;
    switch (header.type) {
        case ZRQINIT:
            if (m_state == State::WaitRqinit || m_state == State::WaitSinit) {
                Write(session, HexHeader({ZRINIT, {0, 0, 0, 0x23}}));
                m_state = State::WaitSinit;
            }
            break;
        case ZSINIT:
            // The attention text is of no use here; the header alone is acknowledged, as it
            // may come in hex with a 16-bit sub-packet that this side does not read.
            if (m_state == State::WaitSinit || m_state == State::WaitFile) {
                Write(session, HexHeader(Header::At(ZACK, 0)));
                m_state = State::WaitFile;
            }
            break;
        case ZFILE:
            // Taken again while data is awaited: the sender repeats ZFILE when the ZRPOS did not
            // reach it.
            m_accepting = m_state == State::WaitFile || m_state == State::WaitData;
            break;
        case ZDATA:
            if (m_state != State::WaitData && m_state != State::InData && m_state != State::WaitEof) break;
            // Data is taken only where the last good sub-packet ended; any other position would
            // leave a gap or store bytes twice.
            if (header.Position() == m_position) {
                m_accepting = true;
                m_state = State::InData;
            } else {
                // The sender may have lost the last ZRPOS (a receiver's purge takes it): ask again.
                AskAgain(session);
            }
            break;
        case ZEOF:
            if (m_state == State::WaitFin) {
                // A repeated ZEOF: the data is stored already, so just the answer is sent again.
                Write(session, HexHeader({ZRINIT, {0, 0, 0, 0x23}}));
            } else if (m_state == State::WaitEof || m_state == State::WaitData || m_state == State::InData) {
                // An end at another position means that sub-packets were lost, so the data is
                // asked for from the last good place.
                if (header.Position() != m_position) {
                    AskAgain(session);
                } else if (m_block.service != 0x11 && m_position != m_block.size) {
                    Abort(session);  // a block of another size is not the database
                } else {
                    // The database is written in one go, once the block is complete, so an upload
                    // that breaks off leaves the old contents. An image has already gone to the
                    // store piece by piece.
                    if (m_block.service != 0x11) m_store.WriteDatabase(m_block.address, m_data);
                    m_succeeded = true;
                    if (m_faults.dropAtClose) {
                        DropLine(session);
                        break;
                    }
                    Write(session, HexHeader({ZRINIT, {0, 0, 0, 0x23}}));
                    m_state = State::WaitFin;
                }
            }
            break;
        // Answered in whatever state it comes, so that the sender can always close the exchange.
        case ZFIN:
            Write(session, HexHeader({ZFIN}));
            m_state = State::WaitOver;
            break;
        case ZABORT:
            m_state = State::Done;
            break;
        default:
            break;
    }
    // A frame not taken carries nothing for us: the next header is never read as its sub-packet.
    if (!m_accepting) m_reader.SeekHeader();
}

// Takes the sub-packets of the current frame. Data moves m_position on only when it arrived whole
// and in its place, so ZACK and ZRPOS can both name that position.
void SimZmodemDataPhase::OnSubPacket(SimSession& session, const Token& token) {
    const bool whole = token.kind == Token::SubPacketToken;
    // While data is awaited a broken sub-packet is asked for again, never passed over in
    // silence: its sender would wait for an answer that never comes.
    const bool dataAwaited = m_state == State::WaitData || m_state == State::InData;
    if (m_accepting && m_lastHeader == ZFILE) {
        if (whole || dataAwaited) AskAgain(session);  // the file taken: its data from where we stand
        return;
    }
    if (!m_accepting || m_state != State::InData) {
        if (!whole && dataAwaited) AskAgain(session);
        return;
    }
    // Counted before the check for damage, since dropAfterData and the hold go by what passed on
    // the line, broken sub-packets included. Once the line has dropped, this sub-packet is not
    // stored.
    if (!CountData(session, token.data.size())) return;
    if (!whole) {
        AskAgain(session);
        return;
    }
    const size_t limit = m_block.service == 0x11 ? kImageLimit : m_block.size;
    // With a block of 4096 bytes and 3072 stored, a sub-packet of 1024 just fits; one byte more
    // aborts the transfer.
    if (m_position + token.data.size() > limit) {
        Abort(session);  // nothing is taken past the block
        return;
    }
    if (m_block.service == 0x11)
        m_store.ReceiveImage(token.data.data(), int(token.data.size()));
    else
        m_data.insert(m_data.end(), token.data.begin(), token.data.end());
    m_position += DWORD(token.data.size());
    // Keeps back the first ZCRCQ's answer alone; Receive sends it when the next token comes.
    // m_zackWasLate makes later ones go out at once.
    if (token.frameEnd == ZCRCQ && m_faults.lateZack && !m_zackWasLate) {
        m_zackWasLate = true;
        m_lateZack = HexHeader(Header::At(ZACK, m_position));
    } else if (token.frameEnd == ZCRCQ || token.frameEnd == ZCRCW) {
        Write(session, HexHeader(Header::At(ZACK, m_position)));
    }
    // Both marks close the frame. A ZEOF is due next, though OnHeader also takes a new ZDATA here.
    if (token.frameEnd == ZCRCE || token.frameEnd == ZCRCW) m_state = State::WaitEof;
}

// The sending side moves on only when the tool answers: ZRINIT brings ZSINIT, its ZACK brings
// ZFILE, ZRPOS starts the data, and after ZEOF a ZRINIT leads to ZFIN and "OO". A header that does
// not fit the state is ignored.
void SimZmodemDataPhase::OnSendHeader(SimSession& session, const Header& header) {
    switch (header.type) {
        case ZRINIT:
            // A second ZRINIT before the ZACK means that the ZSINIT was lost, so it is sent again.
            if (m_state == State::WaitRinit || m_state == State::WaitSinitAck) {
                std::vector<BYTE> out = BinaryHeader({ZSINIT});
                const BYTE attention = 0;
                const std::vector<BYTE> sub = SubPacket(&attention, 1, ZCRCW);
                out.insert(out.end(), sub.begin(), sub.end());
                Write(session, out);
                m_state = State::WaitSinitAck;
            } else if (m_faults.dropAtClose && m_state == State::EofSent) {
                DropLine(session);
            } else if (m_state == State::EofSent || m_state == State::FinSent) {
                Write(session, HexHeader({ZFIN}));
                m_state = State::FinSent;
            }
            break;
        case ZACK:
            if (m_state == State::WaitSinitAck) {
                char info[64];
                // A database of 4096 bytes gives "4096 0 0 0 1 4096 0". Two numbers of ten digits
                // make 31 characters at most, so the buffer holds them.
                const int n = std::snprintf(info, sizeof info, "%u 0 0 0 1 %u 0", unsigned(m_data.size()),
                                            unsigned(m_data.size()));
                std::vector<BYTE> text = {'m', 'p', 'b', '.', 'd', 'b', 0};
                text.insert(text.end(), info, info + n);
                // The name and the file information each end with a zero byte.
                text.push_back(0);
                std::vector<BYTE> out = BinaryHeader({ZFILE});
                const std::vector<BYTE> sub = SubPacket(text.data(), text.size(), ZCRCW);
                out.insert(out.end(), sub.begin(), sub.end());
                Write(session, out);
                m_state = State::WaitRpos;
            } else if (m_state == State::Sending && header.Position() == m_windowEnd) {
                if (m_windowEnd >= m_data.size()) {
                    Write(session, BinaryHeader(Header::At(ZEOF, DWORD(m_data.size()))));
                    m_state = State::EofSent;
                } else {
                    m_position = m_windowEnd;
                    SendWindow(session, false);
                }
            }
            break;
        case ZRPOS:
            if (m_state == State::WaitRpos || m_state == State::Sending || m_state == State::EofSent) {
                // The first ZRPOS merely opens the transfer. A later one reports a loss, and from
                // then on one sub-packet goes out per ZACK, so that little has to be repeated.
                if (m_state != State::WaitRpos) m_window = 1;  // the line is not clean
                // Limited to the data's length, as SendWindow subtracts the position from it. At
                // the very end it sends an empty closing sub-packet.
                m_position = std::min(header.Position(), DWORD(m_data.size()));
                m_state = State::Sending;
                SendWindow(session, true);
            }
            break;
        case ZFIN:
            if (m_state == State::FinSent) {
                Write(session, {'O', 'O'});
                m_succeeded = true;
                m_state = State::Done;
            }
            break;
        case ZABORT:
            m_state = State::Done;
            break;
        default:
            break;
    }
}

// Sends up to m_window sub-packets and then waits for the ZACK. Without a header they continue the
// open ZDATA frame, which the ZCRCQ before them did not close.
void SimZmodemDataPhase::SendWindow(SimSession& session, bool withHeader) {
    std::vector<BYTE> out;
    if (withHeader) out = BinaryHeader(Header::At(ZDATA, m_position));
    const size_t size = m_data.size();
    size_t at = m_position;
    const auto alter = [this](BYTE b) { return Alter(b); };
    for (int k = 0; k < m_window; ++k) {
        const size_t n = std::min(size_t(kSubPacketMax), size - at);
        const bool last = at + n >= size;
        // With a window of 4 and six sub-packets the first call ends them G, G, G, Q and the
        // second G, W: only the last of a window asks for an answer, and the last of the data
        // closes the frame.
        const BYTE end = last ? ZCRCW : k == m_window - 1 ? ZCRCQ : ZCRCG;
        const std::vector<BYTE> sub = SubPacket(m_data.data() + at, n, end, alter);
        out.insert(out.end(), sub.begin(), sub.end());
        at += n;
        if (m_faults.dropAfterData >= 0 && m_moved + (long long)n >= m_faults.dropAfterData) {
            Write(session, out);
            // The sub-packet that reaches the limit still goes out before the line drops. m_moved
            // has not been raised for it yet, because CountData does that.
            CountData(session, n);
            return;
        }
        const long long before = m_moved;
        m_moved += (long long)n;
        if (m_faults.HoldDue(before, m_moved)) {
            // The hold comes once the data has passed: the window so far goes out first.
            Write(session, out);
            out.clear();
            m_faults.HoldIfDue(before, m_moved);
        }
        if (last) break;
    }
    // The position the tool's ZACK has to name before OnSendHeader goes on.
    m_windowEnd = DWORD(at);
    if (!out.empty()) Write(session, out);
}

// Requests the data again from the last good byte. The WaitData state makes OnHeader insist on a
// ZDATA at that position.
void SimZmodemDataPhase::AskAgain(SimSession& session) {
    Write(session, HexHeader(Header::At(ZRPOS, m_position)));
    m_state = State::WaitData;
    m_accepting = false;
    // What still comes of the frame asked again is not data: the sender answers ZRPOS
    // with a new ZDATA header.
    m_reader.SeekHeader();
}

void SimZmodemDataPhase::Write(SimSession& session, const std::vector<BYTE>& bytes) {
    if (m_state != State::Dropped) session.Write(bytes);
}

// Returns false when the line dropped, and the caller must then stop. With dropAfterData at 3000
// and sub-packets of 1024 bytes that is the third one, at 3072.
bool SimZmodemDataPhase::CountData(SimSession& session, size_t count) {
    m_faults.HoldIfDue(m_moved, m_moved + (long long)count);
    m_moved += (long long)count;
    if (m_faults.dropAfterData < 0 || m_moved < m_faults.dropAfterData) return true;
    DropLine(session);
    return false;
}

void SimZmodemDataPhase::DropLine(SimSession& session) {
    m_state = State::Dropped;
    session.Drop();
}

BYTE SimZmodemDataPhase::Alter(BYTE b) {
    // The count runs on through repeats: with corruptEvery 1000 the 1000th and the 2000th byte
    // passed are struck, wherever they lie in the file. The XOR with a value other than 0 changes
    // the byte for certain.
    if (m_faults.corruptEvery <= 0 || ++m_altered % m_faults.corruptEvery != 0) return b;
    return BYTE(b ^ 0x5A);
}

// Ends the phase without waiting for an answer. m_succeeded is cleared, so dropAfterPhase does not
// apply.
void SimZmodemDataPhase::Abort(SimSession& session) {
    Write(session, HexHeader({ZABORT}));
    m_succeeded = false;
    m_state = State::Done;
}
