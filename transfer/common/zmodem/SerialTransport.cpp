#include "SerialTransport.h"

#include "common/serial/SerialPort.h"

bool CSerialTransport::Write(const BYTE* data, int count) { return m_port.Write(data, count) == 1; }

int CSerialTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    int got = m_port.Read(buffer, count);
    if (got > 0) return got;
    if (IsLost()) return -1;
    if (timeoutMs <= 0 || !m_port.WaitForBytes(timeoutMs)) return IsLost() ? -1 : 0;
    got = m_port.Read(buffer, count);
    return got > 0 ? got : (IsLost() ? -1 : 0);
}

int CSerialTransport::Pending() { return m_port.Queued(); }

void CSerialTransport::PurgeRx() { m_port.PurgeReceive(); }

void CSerialTransport::PurgeTx() { m_port.PurgeTransmit(); }

bool CSerialTransport::IsLost() { return !m_port.IsOpen() || m_port.IsHungUp(); }
