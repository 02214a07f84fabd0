/*
 * Reads and writes the COM port, with the bytes given to Hold delivered ahead of the port's own.
 * m_heldAt marks how far they have been delivered, and PurgeRx drops the rest along with the
 * port's input.
 */
#include "SerialTransport.h"

#include <algorithm>
#include <cstring>

#include "common/serial/SerialPort.h"

void CSerialTransport::Hold(std::vector<BYTE> bytes) {
    m_held = std::move(bytes);
    m_heldAt = 0;
}

int CSerialTransport::TakeHeld(BYTE* buffer, int count) {
    const int taken = std::min(HeldCount(), std::max(count, 0));
    if (taken <= 0) return 0;
    std::memcpy(buffer, m_held.data() + m_heldAt, size_t(taken));
    m_heldAt += size_t(taken);
    return taken;
}

void CSerialTransport::DropHeld() {
    m_held.clear();
    m_heldAt = 0;
}

bool CSerialTransport::Write(const BYTE* data, int count) { return m_port.Write(data, count) == 1; }

int CSerialTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    // Held bytes are returned alone, so a read may bring fewer than count even when the port has
    // more.
    if (const int held = TakeHeld(buffer, count)) return held;
    int got = m_port.Read(buffer, count);
    if (got > 0) return got;
    if (IsLost()) return -1;
    // The line can hang up during the wait, so loss is checked again before a quiet wait is
    // reported as 0.
    if (timeoutMs <= 0 || !m_port.WaitForBytes(timeoutMs)) return IsLost() ? -1 : 0;
    got = m_port.Read(buffer, count);
    return got > 0 ? got : (IsLost() ? -1 : 0);
}

int CSerialTransport::Pending() { return HeldCount() + m_port.Queued(); }

void CSerialTransport::PurgeRx() {
    DropHeld();
    m_port.PurgeReceive();
}

void CSerialTransport::PurgeTx() { m_port.PurgeTransmit(); }

bool CSerialTransport::IsLost() { return !m_port.IsOpen() || m_port.IsHungUp(); }
