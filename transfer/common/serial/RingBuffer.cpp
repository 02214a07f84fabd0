/*
 * Implements a circular byte store guarded by one lock. Puts write at m_tail and takes read at
 * m_head, both wrapping at m_size, and UpdateState then derives the state from m_count and wakes
 * waiting readers. ResizeLocked expects the caller to hold the lock; only the constructor calls it
 * without, as no other thread can know the object yet.
 */
#include "RingBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/Sync.h"

CRingBuffer::CRingBuffer(int size) { ResizeLocked(size); }

int CRingBuffer::ResizeLocked(int size) {
    // The old store is freed before the new one is requested, so a failed allocation leaves no
    // buffer, size 0 and state NoMemory.
    m_buffer.reset();
    m_size = 0;
    m_head = m_tail = m_count = 0;
    if (size <= 0) {
        m_state = NoMemory;
        return kNoMemory;
    }
    m_buffer.reset(new (std::nothrow) BYTE[size_t(size)]);
    if (!m_buffer) {
        m_state = NoMemory;
        return kNoMemory;
    }
    m_size = size;
    m_state = Empty;
    return kDone;
}

int CRingBuffer::Resize(int size) {
    std::lock_guard lock(m_lock);
    return ResizeLocked(size);
}

int CRingBuffer::Clear() {
    std::lock_guard lock(m_lock);
    // A buffer that exists is emptied where it is: each packet received clears it.
    if (m_buffer && m_size > 0) {
        m_head = m_tail = m_count = 0;
        m_state = Empty;
        return kDone;
    }
    // After a failed allocation the size is 0, so Clear tries again with kDefaultSize.
    return ResizeLocked(m_size > 0 ? m_size : kDefaultSize);
}

void CRingBuffer::UpdateState() {
    // m_head equals m_tail both when the ring is empty and when it is full, so only m_count can
    // tell the two apart.
    m_state = m_count == 0 ? Empty : (m_count == m_size ? Full : HoldsData);
    if (m_count > 0) m_filled.notify_all();
}

int CRingBuffer::GetByte(BYTE& out) {
    std::lock_guard lock(m_lock);
    if (m_state == NoMemory) return kNoMemory;
    if (m_count == 0) return kEmpty;
    out = m_buffer[size_t(m_head)];
    m_head = (m_head + 1) % m_size;
    --m_count;
    UpdateState();
    return kDone;
}

int CRingBuffer::PutByte(BYTE byte) {
    std::lock_guard lock(m_lock);
    if (m_state == NoMemory) return kNoMemory;
    if (m_count == m_size) return kFull;
    m_buffer[size_t(m_tail)] = byte;
    m_tail = (m_tail + 1) % m_size;
    ++m_count;
    UpdateState();
    return kDone;
}

int CRingBuffer::GetBlock(BYTE* buffer, int n) {
    std::lock_guard lock(m_lock);
    if (m_state == NoMemory || !buffer || n <= 0) return 0;
    int taken = 0;
    // At most two copies: up to the end of the store, then from its start.
    while (taken < n && m_count > 0) {
        // With size 10, head 8 and 5 bytes held, taking 5 copies 2 bytes from the end, wraps the
        // head to 0 and copies the other 3.
        const int run = std::min({n - taken, m_count, m_size - m_head});
        std::memcpy(buffer + taken, m_buffer.get() + m_head, size_t(run));
        m_head = (m_head + run) % m_size;
        m_count -= run;
        taken += run;
    }
    UpdateState();
    return taken;
}

int CRingBuffer::PutBlock(const BYTE* bytes, int n) {
    std::lock_guard lock(m_lock);
    if (m_state == NoMemory || !bytes || n <= 0) return 0;
    int stored = 0;
    // Stops at a full ring without overwriting unread bytes, so the caller has to keep whatever
    // exceeds the returned count.
    while (stored < n && m_count < m_size) {
        const int run = std::min({n - stored, m_size - m_count, m_size - m_tail});
        std::memcpy(m_buffer.get() + m_tail, bytes + stored, size_t(run));
        m_tail = (m_tail + run) % m_size;
        m_count += run;
        stored += run;
    }
    UpdateState();
    return stored;
}

bool CRingBuffer::WaitForData(int timeoutMs) {
    std::unique_lock lock(m_lock);
    // A ring without memory never meets the condition, so the wait then lasts for the whole limit
    // and returns false.
    return platform::GetClock().WaitFor(lock, m_filled, timeoutMs,
                                        [this] { return m_state != NoMemory && m_count > 0; });
}

int CRingBuffer::IsEmpty() {
    std::lock_guard lock(m_lock);
    return (m_state == Empty || m_state == NoMemory) ? 1 : 0;
}

int CRingBuffer::Size() {
    std::lock_guard lock(m_lock);
    return m_size;
}

int CRingBuffer::Count() {
    std::lock_guard lock(m_lock);
    return m_count;
}

CRingBuffer::State CRingBuffer::GetState() {
    std::lock_guard lock(m_lock);
    return m_state;
}

CRingBuffer& TheRingBuffer() {
    // Built on the first call; the language makes that first construction happen once even when
    // two threads arrive together.
    static CRingBuffer ring(kSessionRingSize);
    return ring;
}
