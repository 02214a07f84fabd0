#include "RingTransport.h"

#include <algorithm>
#include <cstdint>

#include "common/control/ControlLog.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialPort.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"

namespace {
bool InDataPhase() { return DataPhaseFlag.load() == 1; }
// How often a wait for the ring looks whether the line was lost.
constexpr int kLostLookMs = 50;
}  // namespace

int CRingTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    if (const int held = TakeHeld(buffer, count)) return held;
    if (!InDataPhase()) return CSerialTransport::Read(buffer, count, timeoutMs);
    auto& clock = platform::GetClock();
    const std::int64_t deadline = clock.NowMs() + std::max(timeoutMs, 0);
    for (;;) {
        const int got = m_ring.GetBlock(buffer, count);
        if (got > 0) return got;
        if (IsLost()) return -1;
        const std::int64_t left = deadline - clock.NowMs();
        if (left <= 0) return 0;
        // The watch thread's bytes end the wait at once; a lost line is seen within a slice.
        m_ring.WaitForData(int(std::min<std::int64_t>(left, kLostLookMs)));
    }
}

int CRingTransport::Pending() { return InDataPhase() ? HeldCount() + m_ring.Count() : CSerialTransport::Pending(); }

void CRingTransport::PurgeRx() {
    DropHeld();
    if (InDataPhase()) {
        m_ring.Clear();
        return;
    }
    BYTE scrap[kDropLimit];
    const int dropped = m_port.Read(scrap, kDropLimit);
    m_port.PurgeReceive();
    if (dropped > 0) ControlTrace("%d bytes was read and removed in ClearRxBuffer", dropped);
}
