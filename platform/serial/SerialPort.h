#pragma once
// A serial port on a tty device: real ports (/dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*)
// and pseudo-terminals alike.
//
// Every blocking call (Read, Write, the two waits) waits in poll() together with a
// wake-up descriptor, so another thread can end it at once with CancelWaits; nothing
// spins. Line control that a device lacks (modem lines on a pseudo-terminal) is
// skipped without failing; settings that Linux cannot make at all are refused.
#include <atomic>
#include <mutex>

#include "core/CString.h"
#include "core/WinTypes.h"

namespace platform {

// The values are the driver codes the settings tables store.
enum class SerialParity : BYTE { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };
enum class SerialStopBits : BYTE { One = 0, OnePointFive = 1, Two = 2 };

// The line settings of a port; read whole with GetState, changed, written back with SetState.
struct SerialState {
    DWORD baudRate = 9600;
    BYTE byteSize = 8;  // 5 to 8
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    bool parityCheck = false;  // received bytes with a parity error are dropped
    bool outXonXoff = false;   // output stops on XOFF
    bool inXonXoff = false;    // XOFF is sent when the input queue fills
    char xonChar = 0x11;
    char xoffChar = 0x13;
    bool rtsCtsFlow = false;  // output waits for CTS, RTS signals room to receive
    bool dtrDsrFlow = false;  // not available on Linux: SetState refuses it
    // The port hangs up when the carrier drops (a connected modem); off, carrier is ignored.
    bool hangUpOnCarrierLoss = false;
};

// Zero means "no limit" for each total. A read interval of kSerialNoWait with no read
// totals returns at once with what is queued; kSerialNoWait as both interval and
// multiplier with a read constant waits up to the constant for the first byte only.
inline constexpr DWORD kSerialNoWait = 0xFFFFFFFF;
struct SerialTimeouts {
    DWORD readIntervalMs = 0;
    DWORD readTotalMultiplierMs = 0;
    DWORD readTotalConstantMs = 0;
    DWORD writeTotalMultiplierMs = 0;
    DWORD writeTotalConstantMs = 0;
};

enum class SerialWait { BytesReady, Cancelled, HungUp, TimedOut, Failed };

class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens a device for this port alone: a path, or "COMn" (SerialDevicePath). The
    // line is put in raw mode; the line settings are otherwise the device's own.
    bool Open(const char* name);
    // Takes over an open descriptor of a serial device (a modem call's comm handle);
    // the port closes it. Line settings are left as they are.
    bool Adopt(int fd);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Handle() const { return m_fd; }
    // A second descriptor of the same open device, to hand to another owner; -1 on failure.
    int DuplicateHandle();

    bool GetState(SerialState& state);
    // Applies all of the state or none of it; a device that cannot take a value (a
    // rate it has no divisor for, mark parity on a UART without it) fails it.
    bool SetState(const SerialState& state);
    void SetTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }
    SerialTimeouts GetTimeouts() const { return m_timeouts; }

    // Drops what is queued: received bytes not yet read, bytes written not yet sent. On a
    // pseudo-terminal every byte written has reached the far end, which keeps it.
    bool Purge(bool receive, bool transmit);
    // Raises or drops DTR; a device without modem lines succeeds without doing anything.
    bool SetDtr(bool on);
    // False for a device without modem control lines (a pseudo-terminal).
    bool HasModemLines();

    // Received bytes queued for reading; -1 on failure.
    int BytesQueued();
    // Waits until every byte written has left the port (or the far end of a
    // pseudo-terminal has read it), at most timeoutMs; true when nothing is left.
    bool WaitUntilSent(int timeoutMs);
    // Reads up to count bytes as the read time-outs say; -1 when the read failed, 0
    // when nothing came (also after a hang-up, which IsHungUp then reports).
    int Read(BYTE* buffer, int count);
    // Writes as the write time-outs say; the count written (short after a time-out or
    // cancel), -1 when the device refused the write.
    int Write(const BYTE* bytes, int count);
    // Waits for received bytes; -1 waits without limit.
    SerialWait WaitForBytes(int timeoutMs = -1);
    // Waits for the device to hang up (carrier lost, the other end of a pseudo-terminal
    // closed) without reading anything, so another owner can read meanwhile.
    SerialWait WaitForHangUp(int timeoutMs = -1);
    bool IsHungUp() const { return m_hungUp.load(); }

    // Ends every blocked and later Read, Write and wait with Cancelled (or a short
    // count) until ResumeWaits. Safe from any thread.
    void CancelWaits();
    // Call only while no other thread is inside a call of this port.
    void ResumeWaits();

    // What the last failed call met, in words, and its system error number (0 when none).
    CString LastError() const;
    int LastErrno() const;

private:
    enum class PollResult { Ready, HungUp, Cancelled, TimedOut, Failed };
    PollResult PollFor(short events, int timeoutMs);
    bool Fail(const char* what, int err);
    bool FailText(const CString& text);
    void Release();
    void Attach(int fd, bool locked);

    int m_fd = -1;
    int m_wakeFd = -1;
    bool m_locked = false;  // we hold the device's lock and exclusive mode
    // A pseudo-terminal always carries 8 bits without parity; what was asked for is
    // kept here so the state reads back as set.
    bool m_pty = false;
    BYTE m_ptyByteSize = 8;
    SerialParity m_ptyParity = SerialParity::None;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_hungUp{false};
    SerialTimeouts m_timeouts;
    mutable std::mutex m_errorMutex;  // the reader and the writer thread may both fail
    CString m_lastError;
    int m_lastErrno = 0;
};

}  // namespace platform
