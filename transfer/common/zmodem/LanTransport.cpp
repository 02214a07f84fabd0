/*
 * Carries ZMODEM bytes over the TCP session through its shared buffers. Write puts the bytes in
 * the send buffer and then calls for the send, and WaitSent waits for the sent event. Pending and
 * PurgeRx cover the session's receive buffer and, in Mertok's data phase, the ring as well.
 */
#include "LanTransport.h"

#include <algorithm>
#include <cstdint>

#include "common/control/SessionBuffer.h"
#include "common/lan/TcpLink.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"

namespace {
// How often a wait for the send looks whether the connection is gone.
constexpr int kLostLookMs = 50;

bool RingInUse(const CTCPThread& thread) {
    return thread.Tool() == ControlFrame::Tool::Mertok && DataPhaseFlag.load() == 1;
}
}  // namespace

bool CLanTransport::Write(const BYTE* data, int count) {
    if (count <= 0) return true;
    if (!AppendSendBuffer(data, count)) return false;
    return TcpSend(&m_thread) == 1;
}

int CLanTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    (void)timeoutMs;
    const int got = TcpRead(&m_thread, buffer, count);
    if (got > 0) return got;
    // A poll that brought nothing is 0 while the connection stands, so the caller can try again.
    return IsLost() ? -1 : 0;
}

int CLanTransport::Pending() {
    const int held = SessionReceiveBuffer().Count();
    return RingInUse(m_thread) ? held + TheRingBuffer().Count() : held;
}

void CLanTransport::PurgeRx() {
    SessionReceiveBuffer().Clear();
    if (RingInUse(m_thread)) TheRingBuffer().Clear();
}

bool CLanTransport::IsLost() { return IsTcpConnected(&m_thread) == 0; }

void CLanTransport::WaitSent(int timeoutMs) {
    auto& clock = platform::GetClock();
    const std::int64_t until = clock.NowMs() + timeoutMs;
    // A send that never succeeded is not waited for once the connection is gone.
    while (!IsLost()) {
        const std::int64_t left = until - clock.NowMs();
        // With 120 ms left the waits are 50, 50 and 20; then comes one look without waiting, and
        // the method returns.
        if (TcpSentEvent().Lock(int(std::clamp<std::int64_t>(left, 0, kLostLookMs))) || left <= 0) return;
    }
}
