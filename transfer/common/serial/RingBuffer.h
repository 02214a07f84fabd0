#pragma once
// A byte queue between one thread that puts received bytes and one that takes them:
// the serial watch thread or the LAN socket thread fills it during Mertok's data phase,
// the ZMODEM reader empties it; the ISDN sessions keep their data answers in it.
// Every operation holds the lock for its whole length, blocks included.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/WinTypes.h"

class CRingBuffer {
public:
    enum State { Empty = 0, Full = 1, HoldsData = 2, NoMemory = 3 };
    // Operation results.
    static constexpr int kDone = 0;
    static constexpr int kFull = -1;
    static constexpr int kEmpty = -2;
    static constexpr int kNoLock = -3;
    static constexpr int kNoMemory = -4;
    static constexpr int kDefaultSize = 20480;

    explicit CRingBuffer(int size = kDefaultSize);
    virtual ~CRingBuffer() = default;
    CRingBuffer(const CRingBuffer&) = delete;
    CRingBuffer& operator=(const CRingBuffer&) = delete;

    // Drops the contents and allocates size bytes: kDone, or kNoMemory (state NoMemory).
    int Resize(int size);
    // Drops the contents, keeping the size (kDefaultSize when it has none).
    int Clear();
    int GetByte(BYTE& out);
    int PutByte(BYTE byte);
    // Takes up to n bytes; the number taken.
    int GetBlock(BYTE* buffer, int n);
    // Stores up to n bytes, fewer when the ring fills; the number stored.
    int PutBlock(const BYTE* bytes, int n);
    // 1 when nothing can be taken (empty, or no memory), else 0.
    int IsEmpty();
    // Waits until bytes can be taken or timeoutMs passed on the program's clock; true when they can.
    bool WaitForData(int timeoutMs);

    int Size();
    int Count();
    State GetState();

private:
    int ResizeLocked(int size);
    void UpdateState();

    std::mutex m_lock;
    std::condition_variable m_filled;
    std::unique_ptr<BYTE[]> m_buffer;
    int m_size = 0;
    int m_head = 0;   // next byte to take
    int m_tail = 0;   // next free byte
    int m_count = 0;
    State m_state = Empty;
};

// The program's one ring, 32768 bytes at start; the sessions resize it for each transfer.
CRingBuffer& TheRingBuffer();
inline constexpr int kSessionRingSize = 32768;
inline constexpr int kIsdnRingSize = 16384;
