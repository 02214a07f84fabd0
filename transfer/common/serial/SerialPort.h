#pragma once
// The COM port of a serial or modem session: opened by its number, or taken over from
// the modem call, set up for raw 8N1 without flow control. Reads never wait for more
// than is queued; writes send every byte within a deadline scaled to the baud rate.
#include "core/CString.h"
#include "core/WinTypes.h"
#include "serial/SerialPort.h"

class CSerialPort {
public:
    // COMConfiguration/BaudRate indexes this table.
    static constexpr DWORD kBaudTable[7] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
    static DWORD BaudOfIndex(int baudIndex);

    CSerialPort() = default;
    ~CSerialPort() { Close(); }
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens "COM<portText>" (through SerialPortDevice) at the baud rate of the index:
    // 1 ok, 0 failed (logged).
    int Open(const char* portText, int baudIndex);
    // Takes over the modem call's line (the port closes it); the modem's rate stays.
    int Adopt(int fd);
    // 1; drops DTR and purges both directions when open.
    int Close();

    // 1 when all length bytes were written within the deadline, else 0.
    int Write(const BYTE* bytes, int length);
    // At most n of the bytes queued at the call; 0 when none (or the line hung up).
    int Read(BYTE* buffer, int n);
    // Received bytes queued at the port.
    int Queued();
    // Waits up to timeoutMs for received bytes; true when some are queued.
    bool WaitForBytes(int timeoutMs);
    void PurgeReceive();
    void PurgeTransmit();

    bool IsOpen() const { return m_open != 0; }
    bool IsHungUp() const { return m_port.IsHungUp(); }
    DWORD BaudRate() const { return m_baud; }
    platform::SerialPort& Port() { return m_port; }

private:
    int SetUp(bool keepBaud, int baudIndex);

    platform::SerialPort m_port;
    int m_open = 0;
    DWORD m_baud = 9600;
};

// The device of a wizard port name ("COM1" to "COM4"): the path the profile keeps for it
// (COMConfiguration, "COM1 Device"), else the standard port of that number.
CString SerialPortDevice(const char* portName);
