#pragma once
// The system's ZMODEM side of the transfer service's data phase, written from the MPB's
// point of view and sharing nothing with the tools' engine, so that a fault on either
// side shows up. A download sends the confirmed database block; an upload receives the
// block and stores it in the database once its ZEOF came at the block's end; an upgrade
// receives the software image. The phase ends after the closing ZFIN and "OO" (or a
// ZABORT or cancel), and the bytes behind it go back to the control frames.
#include <cstdint>
#include <functional>
#include <vector>

#include "SimTransferFaults.h"
#include "SimTransferStore.h"

namespace SimZmodem {

// Frame types and the bytes the two sides use.
enum FrameType : BYTE {
    ZRQINIT = 0,
    ZRINIT = 1,
    ZSINIT = 2,
    ZACK = 3,
    ZFILE = 4,
    ZSKIP = 5,
    ZABORT = 7,
    ZFIN = 8,
    ZRPOS = 9,
    ZDATA = 10,
    ZEOF = 11,
};
inline constexpr BYTE ZPAD = '*';
inline constexpr BYTE ZDLE = 0x18;
inline constexpr BYTE ZCRCE = 'h';
inline constexpr BYTE ZCRCG = 'i';
inline constexpr BYTE ZCRCQ = 'j';
inline constexpr BYTE ZCRCW = 'k';
inline constexpr int kSubPacketMax = 1024;

WORD Crc16(const BYTE* bytes, size_t count, WORD crc = 0);
DWORD Crc32(const BYTE* bytes, size_t count, DWORD crc = 0xFFFFFFFF);  // the register, not complemented

struct Header {
    BYTE type = 0;
    BYTE bytes[4] = {};
    DWORD Position() const { return DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24; }
    static Header At(BYTE type, DWORD position) {
        return {type, {BYTE(position), BYTE(position >> 8), BYTE(position >> 16), BYTE(position >> 24)}};
    }
};

// Frames as the system writes them.
std::vector<BYTE> HexHeader(const Header& header);
std::vector<BYTE> BinaryHeader(const Header& header);
// A data sub-packet; alter, when set, may change each data byte on the wire (the CRC
// stays that of the true bytes).
std::vector<BYTE> SubPacket(const BYTE* data, size_t count, BYTE frameEnd,
                            const std::function<BYTE(BYTE)>& alter = {});

// What Reader cuts from the stream.
struct Token {
    enum Kind { None, HeaderToken, SubPacketToken, BadSubPacket, Cancelled } kind = None;
    Header header;
    std::vector<BYTE> data;
    BYTE frameEnd = 0;
    static Token Of(Kind kind) {
        Token token;
        token.kind = kind;
        return token;
    }
};

// Cuts headers (hex and CRC-32 binary) and sub-packets out of received bytes, which may
// come in pieces of any size. Bytes between headers that make none are skipped.
class Reader {
public:
    void Add(const BYTE* bytes, int count);
    // The next token; None when more bytes are needed. After a binary header that
    // carries data (ZSINIT, ZFILE, ZDATA) and after a ZCRCG or ZCRCQ sub-packet, a
    // sub-packet is read next.
    Token Next();
    // The receiver did not take the frame just read: its sub-packets, if any come, are
    // skipped by the search for the next header instead of being read as sub-packets.
    void SeekHeader() { m_subPacketNext = false; }
    // alter: a data byte's value as it is taken (the fault that corrupts the line).
    void SetAlter(std::function<BYTE(BYTE)> alter) { m_alter = std::move(alter); }
    // Bytes not yet taken, removed from the reader.
    std::vector<BYTE> TakeRest();

private:
    enum class Got { Byte, FrameEnd, Cancel, Bad, More };
    Got Escaped(size_t& at, BYTE& value);
    Token ReadHeader();
    Token ReadSubPacket();

    std::vector<BYTE> m_in;
    size_t m_at = 0;
    bool m_subPacketNext = false;
    std::function<BYTE(BYTE)> m_alter;
};

}  // namespace SimZmodem

// The data phase itself, one per started block or image.
class SimZmodemDataPhase : public SimTransferDataPhase {
public:
    // Sub-packets sent before waiting for a ZACK. After the first ZRPOS it waits after
    // every one: the receiver reads a sub-packet whole before it judges it, so nothing of
    // a broken one is then on its way when it asks again, and no stray bytes of a long
    // window make it ask twice.
    static constexpr int kWindow = 16;
    static constexpr DWORD kImageLimit = 64u << 20;

    SimZmodemDataPhase(const SimTransferBlock& block, SimTransferStore& store);
    // For SimTransferStore::SetDataPhase.
    static SimTransferDataPhaseFactory Factory();

    void Start(SimSession& session) override;
    int Receive(SimSession& session, const BYTE* bytes, int count) override;
    bool Finished() const override { return m_state == State::Done; }
    // True when the block or image went through whole.
    bool Succeeded() const { return m_succeeded; }

private:
    enum class State {
        // receiving
        WaitRqinit, WaitSinit, WaitFile, WaitData, InData, WaitEof, WaitFin, WaitOver,
        // sending
        WaitRinit, WaitSinitAck, WaitRpos, Sending, EofSent, FinSent,
        Dropped, Done,
    };

    bool Sends() const { return m_block.service == 0x13; }
    void OnHeader(SimSession& session, const SimZmodem::Header& header);
    void OnSubPacket(SimSession& session, const SimZmodem::Token& token);
    void OnSendHeader(SimSession& session, const SimZmodem::Header& header);
    void SendWindow(SimSession& session, bool withHeader);
    // Receiving: ZRPOS at the position held; what follows is searched for a header.
    void AskAgain(SimSession& session);
    void Write(SimSession& session, const std::vector<BYTE>& bytes);
    // Counts data bytes moved; drops the line when the fault says so.
    bool CountData(SimSession& session, size_t count);
    void DropLine(SimSession& session);
    BYTE Alter(BYTE b);
    void Abort(SimSession& session);

    SimTransferBlock m_block;
    SimTransferStore& m_store;
    SimTransferFaults m_faults;
    SimZmodem::Reader m_reader;
    State m_state;
    bool m_succeeded = false;
    std::vector<BYTE> m_data;  // sending: the block; receiving: what came in order
    DWORD m_position = 0;      // receiving: the next byte expected; sending: where the window starts
    DWORD m_windowEnd = 0;
    long long m_moved = 0;     // data bytes moved, repeats included
    long long m_altered = 0;   // data bytes counted for the corruption fault
    int m_overSeen = 0;
    int m_window = kWindow;
    BYTE m_lastHeader = 0xFF;  // receiving: the header the next sub-packets belong to
    bool m_accepting = false;  // receiving: that header was taken, so are its sub-packets
    std::vector<BYTE> m_lateZack;  // receiving: the ZACK kept back (SimTransferFaults::lateZack)
    bool m_zackWasLate = false;
};
