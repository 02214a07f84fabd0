#pragma once
// A ZMODEM transport that reads and writes a session's COM port directly (Pellan at all
// times; Mertok outside the data phase).
#include "ZmodemTransport.h"

class CSerialPort;

class CSerialTransport : public CZmodemTransport {
public:
    explicit CSerialTransport(CSerialPort& port) : m_port(port) {}

    bool Write(const BYTE* data, int count) override;
    int Read(BYTE* buffer, int count, int timeoutMs) override;
    int Pending() override;
    void PurgeRx() override;
    void PurgeTx() override;
    // A hung-up line (the far end of the device gone) is lost at once.
    bool IsLost() override;

protected:
    CSerialPort& m_port;
};
