/*
 * Wraps the platform serial port for the session code. Open and Adopt both close what was held,
 * obtain a handle and pass through SetUp, which fixes the line format and the timeouts. The other
 * methods check m_open first, so on a closed port they do nothing or report no data.
 */
#include "SerialPort.h"

#include <algorithm>

#include "common/app/TransferProfile.h"
#include "common/control/ControlLog.h"
#include "serial/SerialPortList.h"

namespace {
// A write may take ten bit times per byte at the line's rate, twice over, plus a second.
constexpr DWORD kWriteConstantMs = 1000;
// Ten bits per byte make 10000 / baud ms, doubled, and the added 1 makes up for integer division:
// 9600 gives 2 + 1 = 3 ms, 57600 gives 0 + 1 = 1 ms. A rate of 0 would divide by zero, so it gets
// 10 ms.
DWORD WriteMsPerByte(DWORD baud) { return baud ? std::max<DWORD>(1, 2 * 10000 / baud + 1) : 10; }
}  // namespace

DWORD CSerialPort::BaudOfIndex(int baudIndex) {
    // An index outside the table takes the nearest end: -1 gives 1200, 9 gives 57600.
    return kBaudTable[std::clamp(baudIndex, 0, int(std::size(kBaudTable)) - 1)];
}

CString SerialPortDevice(const char* portName) {
    const CString key = CString::Formatted("%s Device", portName ? portName : "");
    const CString stored = TransferProfile::Get(ProfileText{"COMConfiguration", key.c_str(), ""});
    if (!stored.IsEmpty()) return stored;
    return platform::SerialDevicePath(portName);
}

int CSerialPort::Open(const char* portText, int baudIndex) {
    Close();
    const CString name = CString::Formatted("COM%s", portText ? portText : "");
    ControlLog(".(%s, %d)", name.c_str(), baudIndex);
    if (!m_port.Open(SerialPortDevice(name.c_str()).c_str())) {
        ControlLog("Invalid handle (Error Code = %d)", m_port.LastErrno());
        ControlTrace("%s", m_port.LastError().c_str());
        return 0;
    }
    ControlTrace("COM handle [%x]", unsigned(m_port.Handle()));
    return SetUp(false, baudIndex);
}

int CSerialPort::Adopt(int fd) {
    Close();
    if (fd < 0 || !m_port.Adopt(fd)) {
        ControlLog("Invalid handle (Error Code = %d)", m_port.LastErrno());
        return 0;
    }
    ControlTrace("COM handle [%x]", unsigned(m_port.Handle()));
    return SetUp(true, 0);
}

int CSerialPort::SetUp(bool keepBaud, int baudIndex) {
    // Set before anything can fail, because Close returns early while m_open is 0 and would leave
    // the handle open on the error paths below.
    m_open = 1;
    m_port.Purge(true, true);
    platform::SerialState state;
    if (!m_port.GetState(state)) {
        ControlTrace("SetState Error!");
        Close();
        return 0;
    }
    ControlTrace("BaudRate = %d", int(state.baudRate));
    if (!keepBaud) state.baudRate = BaudOfIndex(baudIndex);
    state.byteSize = 8;
    state.parity = platform::SerialParity::None;
    state.stopBits = platform::SerialStopBits::One;
    // The data are binary: with XON/XOFF on, bytes 0x11 and 0x13 would be taken as flow control.
    state.outXonXoff = state.inXonXoff = false;
    if (!m_port.SetState(state)) {
        ControlTrace("SetState Error!");
        Close();
        return 0;
    }
    // For an adopted line this is the modem's own rate, and the write deadline below is scaled
    // from it.
    m_baud = state.baudRate;
    platform::SerialTimeouts timeouts;
    timeouts.readIntervalMs = platform::kSerialNoWait;  // a read returns at once with what is there
    timeouts.writeTotalMultiplierMs = WriteMsPerByte(m_baud);
    timeouts.writeTotalConstantMs = kWriteConstantMs;
    m_port.SetTimeouts(timeouts);
    return 1;
}

int CSerialPort::Close() {
    if (!m_open) return 1;
    // DTR and the purge need the handle, so they come before the port is closed.
    m_port.SetDtr(false);
    m_port.Purge(true, true);
    m_port.Close();
    m_open = 0;
    return 1;
}

int CSerialPort::Write(const BYTE* bytes, int length) {
    if (!m_open || length < 0 || (length > 0 && !bytes)) return 0;
    if (length == 0) return 1;
    // Short means the deadline passed or the line went: never success.
    return m_port.Write(bytes, length) == length ? 1 : 0;
}

int CSerialPort::Read(BYTE* buffer, int n) {
    if (!m_open || !buffer || n <= 0) return 0;
    const int got = m_port.Read(buffer, n);
    // A read error also comes back as 0; callers tell a dead line from a quiet one through
    // IsHungUp.
    return got > 0 ? got : 0;
}

int CSerialPort::Queued() {
    if (!m_open) return 0;
    return std::max(0, m_port.BytesQueued());
}

bool CSerialPort::WaitForBytes(int timeoutMs) {
    return m_open && m_port.WaitForBytes(timeoutMs) == platform::SerialWait::BytesReady;
}

void CSerialPort::PurgeReceive() {
    if (m_open) m_port.Purge(true, false);
}

void CSerialPort::PurgeTransmit() {
    if (m_open) m_port.Purge(false, true);
}
