#include "RingTransport.h"

#include <chrono>
#include <thread>

#include "common/control/ControlLog.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialPort.h"
#include "common/session/SessionState.h"
#include "core/Sync.h"

namespace {
bool InDataPhase() { return DataPhaseFlag.load() == 1; }
}  // namespace

int CRingTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    if (const int held = TakeHeld(buffer, count)) return held;
    if (!InDataPhase()) return CSerialTransport::Read(buffer, count, timeoutMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const int got = m_ring.GetBlock(buffer, count);
        if (got > 0) return got;
        if (IsLost()) return -1;
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        // The watch thread fills the ring every few milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
