#pragma once
// The session's send and receive buffers. The session thread fills the send buffer and a
// link's writer empties it; a link's receiver fills the receive buffer while the session's
// frame reader takes from its front, so every operation holds the buffer's lock.
#include <mutex>
#include <vector>

#include "ControlFrame.h"
#include "core/Collections.h"
#include "core/WinTypes.h"

class CSessionBuffer {
public:
    // Empties the buffer and sets how many bytes it may hold.
    void Reset(int capacity);
    void Clear();
    int Capacity() const;
    int Count() const;

    // Adds the bytes at the end when count + length stays below the capacity: 1 done,
    // 0 refused (nothing added).
    int Append(const BYTE* bytes, int length);
    // Takes as many received bytes as the free room holds; returns how many were taken.
    int Fill(const BYTE* bytes, int length);
    // Copies up to length bytes from the front and removes them; returns the number.
    int Take(BYTE* destination, int length);
    // A copy of the bytes held, for a writer that removes them with Consume once sent.
    CByteArray Contents() const;
    void Consume(int length);
    // Cuts the first whole frame from the front (ControlFrame::CutControlFrame).
    int CutFrame(BYTE* destination, int limit, ControlFrame::Tool tool);

private:
    mutable std::mutex m_lock;
    std::vector<BYTE> m_bytes;
    int m_count = 0;
};

// One of each per program.
CSessionBuffer& SessionSendBuffer();
CSessionBuffer& SessionReceiveBuffer();

// Sets the tool's capacities (Mertok send 20480 and receive 32768 bytes, Pellan 8192 and
// 1024) and clears both buffers, as the session thread does when a session starts.
void ResetSessionBuffers(ControlFrame::Tool tool);

// Adds a frame to the send buffer; 1 done, 0 (logged "SendBuffer is full!") refused.
int AppendSendBuffer(const BYTE* bytes, int length);
