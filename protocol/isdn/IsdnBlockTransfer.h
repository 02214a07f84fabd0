#pragma once
// Link frames over the ISDN session in data mode: each block written goes out as one
// DATA_PC frame; each DATA_MPB frame received is queued whole in the receive ring,
// and frames that the network split over several blocks are put together again in
// the incomplete packet buffer first. The reader takes queued frames one at a time.
//
// Threads: blocks arrive on whichever thread handles CAPI messages, under
// Capi().Lock(), which is also the lock of the ring and of the reassembly buffer; the
// reader and the writer take that lock too, and it is re-entrant, so handling CAPI
// messages inside a read or a write never waits on another thread.
#include <array>
#include <bitset>
#include <string>

#include "IsdnBlockReceiver.h"
#include "ZeroedRing.h"
#include "core/WinTypes.h"
#include "link/FrameSecrets.h"

class CIsdnSession;

// Results of WriteISDNBlock and ReadISDNBlock.
inline constexpr int ISDN_BLOCK_OK = 0;
inline constexpr int ISDN_BLOCK_REFUSED = -1;       // too long, or no buffer to read into
inline constexpr int ISDN_BLOCK_NOT_CONFIRMED = -7;  // the driver did not take the block
inline constexpr int ISDN_BLOCK_LOST_WAITING = -10;  // the line went while the driver was awaited
inline constexpr int ISDN_BLOCK_LINE_LOST = -11;

class CIsdnBlockTransfer : private IIsdnBlockReceiver {
public:
    static constexpr int kRingEntries = 128;
    static constexpr int kRingEntrySize = 2049;
    static constexpr int kIncompleteBufferSize = 2048;
    // A DATA_PC or DATA_MPB frame around data: STX, class, command, two length bytes, ETX.
    static constexpr int kFrameOverhead = 6;
    // What fits one send buffer of the session.
    static constexpr int kMaxWriteData = 2043;
    // The smallest buffer ReadISDNBlock fills: the largest data and a 0 byte.
    static constexpr int kMinReadBuffer = 2044;

    // Takes the session's data blocks for as long as it lives.
    explicit CIsdnBlockTransfer(CIsdnSession& session);
    ~CIsdnBlockTransfer() override;
    CIsdnBlockTransfer(const CIsdnBlockTransfer&) = delete;
    CIsdnBlockTransfer& operator=(const CIsdnBlockTransfer&) = delete;

    // Sends data as one DATA_PC frame and waits for the driver to take it: ISDN_BLOCK_OK,
    // or one of the negative results above.
    int WriteISDNBlock(const BYTE* data, int length);
    // The data length of the oldest queued frame, copied into buffer with a 0 byte after
    // it; 0 when nothing is queued; ISDN_BLOCK_LINE_LOST when nothing is queued and the
    // line is gone.
    int ReadISDNBlock(BYTE* buffer, int size);

    int QueuedFrames() const;
    bool IsIncompleteMode() const override;
    int IncompleteBytes() const;

    // A frame as the protocol file shows it when sent: letters and digits as " %c",
    // other bytes as "%02x ", with ">" and "<" where the kind changes.
    static std::string FormatSentBytes(RecordedSpan bytes);
    // A frame as the protocol file shows it when read: "%c " and "%02x ", with "> " and
    // "< " where the kind changes, the last byte ending the line.
    static std::string FormatReadBytes(RecordedSpan bytes);

private:
    struct RingEntry {
        std::array<BYTE, kRingEntrySize> bytes;
        // Which bytes the files must not show, as the session read them on arrival.
        std::bitset<kRingEntrySize> secret;
        WORD length = 0;
    };

    // IIsdnBlockReceiver
    void OnDataBlock(const BYTE* block, int length, RecordedSpan shown) override;
    void ResetReceive() override;

    void Reassemble(const BYTE* block, int length, RecordedSpan shown);
    // Moves every whole frame from the incomplete packet buffer into the ring.
    void TakeWholeFrames();
    bool RingFull() const { return m_count >= kRingEntries; }
    // Puts length bytes at the ring's rear, with which of them the files must not show;
    // the caller has checked for room.
    template <typename ByteAt, typename SecretAt>
    void Queue(int length, ByteAt byteAt, SecretAt secretAt);
    void TraceOverflow();
    void TraceRingStatus();
    BYTE IncompleteAt(int offset) const;
    bool IncompleteSecretAt(int offset) const;
    void DropIncomplete(int count);

    CIsdnSession& m_session;

    ZeroedRing<RingEntry> m_ring;
    int m_count = 0;
    int m_head = 0;
    int m_rear = 0;

    std::array<BYTE, kIncompleteBufferSize> m_incomplete{};
    // Which of them the files must not show, as the session read them on arrival.
    std::bitset<kIncompleteBufferSize> m_incompleteSecret;
    int m_incompleteRead = 0;
    int m_incompleteWrite = 0;
    int m_incompleteFill = 0;
    bool m_incompleteMode = false;

    // The lost line is written to the protocol file once, not at every poll.
    bool m_lostLineTraced = false;
};
