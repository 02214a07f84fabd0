#pragma once
// A ZMODEM transport that reads and writes a session's COM port directly (Pellan at all
// times; Mertok outside the data phase).
#include <vector>

#include "ZmodemTransport.h"

class CSerialPort;

class CSerialTransport : public CZmodemTransport {
public:
    explicit CSerialTransport(CSerialPort& port) : m_port(port) {}

    // Bytes already taken from the port that belong to this transfer (what the read of
    // the last control frame brought behind it): every read delivers them first.
    void Hold(std::vector<BYTE> bytes);

    bool Write(const BYTE* data, int count) override;
    int Read(BYTE* buffer, int count, int timeoutMs) override;
    int Pending() override;
    void PurgeRx() override;
    void PurgeTx() override;
    // A hung-up line (the far end of the device gone) is lost at once.
    bool IsLost() override;

protected:
    // Delivers held bytes: how many (0 when none are left).
    int TakeHeld(BYTE* buffer, int count);
    int HeldCount() const { return int(m_held.size() - m_heldAt); }
    void DropHeld();

    CSerialPort& m_port;

private:
    std::vector<BYTE> m_held;
    size_t m_heldAt = 0;
};
