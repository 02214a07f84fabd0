#pragma once
// The ZMODEM framing layer: headers, sub-packets, escaping, CRCs and cancel sequences.
// The transfer object supplies the link through the three hooks below; everything here
// runs on the transfer's one worker thread.
#include <cstdint>
#include <vector>

#include "core/CString.h"
#include "core/WinTypes.h"
#include "ZmodemState.h"

class CZmodemEngine {
public:
    CZmodemEngine() { m_out.reserve(kOutputReserve); }
    virtual ~CZmodemEngine() = default;
    CZmodemEngine(const CZmodemEngine&) = delete;
    CZmodemEngine& operator=(const CZmodemEngine&) = delete;

    // The link: one block in one write (1 written, 0 not), one byte or -1 after the
    // time-out, and dropping pending input.
    virtual int WriteLink(const BYTE* data, int count) = 0;
    virtual int readline() = 0;
    virtual int ClearRxBuffer() = 0;
    // What arrived, up to capacity bytes, waiting for the first as readline does; -1
    // after the time-out. A link that reads whole blocks spares the readers a call per
    // byte; by default it is one byte from readline.
    virtual int ReadBlock(BYTE* buffer, int capacity);
    // How many bytes of sub-packets that wait for no answer (ZCRCG) the output buffer may
    // gather before it is written; 0 writes every frame as soon as it is built.
    virtual int GatherLimit() { return 0; }
    // Status line and trace file; the data file that the cancel closes.
    virtual void LogLine(const CString& text) { (void)text; }
    virtual void CloseDataFile() {}
    virtual bool IsSending() const { return false; }

    ZmodemState& State() { return m_zs; }
    const ZmodemState& State() const { return m_zs; }

    // Sending; each returns the result of its last write.
    int SendZrqinit();
    int SendZrinit();
    int SendZsinit();
    int SendFileInfo(const char* path);  // always 1
    int SendZrpos(std::int32_t position);
    int SendZack(std::int32_t position);
    int SendZabort();
    int SendCancelBytes();
    int SendZfin();
    int SendZdata(std::int32_t position);
    int SendHexHeader(int length, int type, const BYTE* bytes);
    int SendBinaryHeader(int length, int type, const BYTE* bytes);
    int WriteSubPacket(const BYTE* data, int count, int frameEnd);

    // Receiving. `ReceiveSubPacket` needs a buffer of length + 1 bytes.
    int ReceiveHeader(BYTE* header);
    int ReceiveSubPacket(BYTE* buffer, int length);
    int ReadEscaped();
    int ReadStripped();
    int ReadHexByte();
    // 0 hex, 1 CRC-32 binary: the kind of the last header received.
    int ReceivedHeaderCrc() const { return m_rxHeaderCrc; }

    // Ends the transfer towards the far end with CAN bytes (and a ZABORT when receiving).
    int Cancel();

    // Writes what the output buffer has gathered, in one write: before anything waits for
    // the far end, so that the far end has all that it is to answer. 1 when nothing was
    // held or the write succeeded.
    int WritePending();
    bool HasPending() const { return !m_out.empty(); }

    static CString BaseFileName(const char* path);
    static void PositionToHeader(std::int32_t position, BYTE* header);
    static std::int32_t HeaderToPosition(const BYTE* header);

    // A header search, or a sub-packet, gives up as after a time-out when the line
    // brings this many bytes beyond the longest honest frame (noise, or flow-control
    // bytes that are skipped); a header search also when it has lasted this long. Both
    // stay above what a ZCRCQ window still in flight delivers after a ZRPOS on a
    // 9600-baud line, so a recovery is never cut short.
    static constexpr int kGarbageLimit = 1 << 20;
    static constexpr std::int64_t kHeaderSearchLimitMs = 60000;
    // A hex header of sixteen bytes with its start, CRC and line end.
    static constexpr int kLongestHeader = 3 + 4 + 2 * (1 + 16 + 2) + 3;

protected:
    // The receive buffer the readers take bytes from, filled by ReadBlock.
    int NextByte() { return m_rxHead < m_rxCount ? m_rx[m_rxHead++] : Refill(); }
    int Buffered() const { return m_rxCount - m_rxHead; }
    int TakeBuffered(BYTE* out, int count);
    void DropBuffered() { m_rxHead = m_rxCount = 0; }
    static constexpr int kRxCapacity = 16384;

    // The output buffer. A builder begins its frame, appends and ends it: a frame that
    // may be gathered stays while the buffer is below the gather limit, anything else goes
    // out with what was gathered before it in one write. FlushOutput(1) writes all that is
    // held, FlushOutput(0) drops it.
    void BeginFrame() { m_frameStart = m_out.size(); }
    int EndFrame(bool mayGather);
    int FlushOutput(int send);
    void PutByte(int b);
    void PutEscaped(int b);
    // PutEscaped over a block, bytes that need no escape copied in runs.
    void PutEscapedBlock(const BYTE* data, int count);
    void PutHexByte(int b);
    void PutString(const char* s);

private:
    int ReceiveHexHeader(int count, BYTE* header);
    int ReceiveBinary32Header(int count, BYTE* header);
    int ReceiveSubPacket32(BYTE* buffer, int length);
    int ReadAfterZdle(int c);
    int Refill();
    // Data bytes decoded straight from the receive buffer into a sub-packet: how many.
    int TakePlainRun(BYTE* to, int room, DWORD& crc);
    // The output byte before the one about to be appended, within the frame being built;
    // 0 at the frame's start.
    int LastOfFrame() const { return m_out.size() > m_frameStart ? m_out.back() : 0; }
    // readline within the budget of the header search or sub-packet that runs.
    int ReadByte();
    class ReadBudget;

    // Worst case of a 1024-byte sub-packet with every byte escaped; larger ones grow it.
    static constexpr std::size_t kOutputReserve = 2 * 1024 + 16;

    ZmodemState m_zs;
    std::vector<BYTE> m_out;
    std::size_t m_frameStart = 0;  // where the frame being built began in m_out
    int m_rxHeaderCrc = 0;
    BYTE m_rx[kRxCapacity];
    int m_rxHead = 0;
    int m_rxCount = 0;
    std::int64_t m_readsLeft = -1;  // -1: no budget
    std::int64_t m_readDeadlineMs = -1;
};
