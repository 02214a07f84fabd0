/*
 * Holds the send and receive bytes of a session in two shared buffers of fixed capacity. Bytes are
 * added at the end and removed from the front, and the rest moves down so that the oldest byte
 * stays at index 0. Each method takes the buffer's lock for its whole work, but a sequence of
 * calls is not one unit. ResetSessionBuffers sizes both buffers for the tool and must run before
 * they can take data.
 */
#include "SessionBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "ControlLog.h"

void CSessionBuffer::Reset(int capacity) {
    std::lock_guard lock(m_lock);
    // A negative capacity counts as 0, which leaves a buffer that accepts nothing.
    m_bytes.assign(size_t(std::max(capacity, 0)), 0);
    m_count = 0;
}

void CSessionBuffer::Clear() {
    std::lock_guard lock(m_lock);
    m_count = 0;
}

int CSessionBuffer::Capacity() const {
    std::lock_guard lock(m_lock);
    return int(m_bytes.size());
}

int CSessionBuffer::Count() const {
    std::lock_guard lock(m_lock);
    return m_count;
}

int CSessionBuffer::Append(const BYTE* bytes, int length) {
    std::lock_guard lock(m_lock);
    // All or nothing, and the total must stay below the capacity: a buffer of 8192 takes at most
    // 8191 bytes this way.
    if (length < 0 || (length > 0 && !bytes) || m_count + length >= int(m_bytes.size())) return 0;
    if (length > 0) std::memcpy(m_bytes.data() + m_count, bytes, size_t(length));
    m_count += length;
    return 1;
}

int CSessionBuffer::Fill(const BYTE* bytes, int length) {
    std::lock_guard lock(m_lock);
    if (!bytes || length <= 0) return 0;
    // Unlike Append, this takes the part that fits and may fill the last byte: with 1000 of 1024
    // used, 50 offered bytes give 24 taken, and the caller keeps the other 26.
    const int taken = std::min(length, int(m_bytes.size()) - m_count);
    if (taken <= 0) return 0;
    std::memcpy(m_bytes.data() + m_count, bytes, size_t(taken));
    m_count += taken;
    return taken;
}

int CSessionBuffer::Take(BYTE* destination, int length) {
    std::lock_guard lock(m_lock);
    if (!destination || length <= 0) return 0;
    const int taken = std::min(length, m_count);
    std::memcpy(destination, m_bytes.data(), size_t(taken));
    // Source and destination can overlap, which memmove allows and memcpy does not.
    std::memmove(m_bytes.data(), m_bytes.data() + taken, size_t(m_count - taken));
    m_count -= taken;
    return taken;
}

CByteArray CSessionBuffer::Contents() const {
    std::lock_guard lock(m_lock);
    return CByteArray(std::vector<BYTE>(m_bytes.begin(), m_bytes.begin() + m_count));
}

void CSessionBuffer::Consume(int length) {
    std::lock_guard lock(m_lock);
    // Clamping keeps the count from going negative when more is asked for than is held; a negative
    // length removes nothing.
    const int removed = std::clamp(length, 0, m_count);
    std::memmove(m_bytes.data(), m_bytes.data() + removed, size_t(m_count - removed));
    m_count -= removed;
}

int CSessionBuffer::CutFrame(BYTE* destination, int limit, ControlFrame::Tool tool) {
    std::lock_guard lock(m_lock);
    return ControlFrame::CutControlFrame(m_bytes.data(), m_count, destination, limit, tool);
}

namespace {
std::atomic<ControlFrame::Tool> g_tool{ControlFrame::Tool::Mertok};

struct ToolCapacities {
    int send;
    int receive;
};

ToolCapacities CapacitiesOf(ControlFrame::Tool tool) {
    return tool == ControlFrame::Tool::Pellan ? ToolCapacities{8192, 1024} : ToolCapacities{20480, 32768};
}
}  // namespace

CSessionBuffer& SessionSendBuffer() {
    // Built on the first call, which C++ guarantees to happen once even when threads race for it.
    static CSessionBuffer buffer;
    return buffer;
}

CSessionBuffer& SessionReceiveBuffer() {
    static CSessionBuffer buffer;
    return buffer;
}

void ResetSessionBuffers(ControlFrame::Tool tool) {
    g_tool = tool;
    const ToolCapacities capacities = CapacitiesOf(tool);
    SessionSendBuffer().Reset(capacities.send);
    SessionReceiveBuffer().Reset(capacities.receive);
}

int AppendSendBuffer(const BYTE* bytes, int length) {
    // On refusal none of the bytes were stored, so the caller still has the whole block.
    if (!SessionSendBuffer().Append(bytes, length)) {
        ControlLog("SendBuffer is full!");
        return 0;
    }
    // Count locks anew after Append, so the traced number can already include another thread's
    // change.
    if (g_tool == ControlFrame::Tool::Pellan) ControlTrace("g_nCountSendBuffer is %d", SessionSendBuffer().Count());
    return 1;
}
