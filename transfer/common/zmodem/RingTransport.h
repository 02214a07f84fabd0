#pragma once
// Mertok's ZMODEM transport on a COM port: while DataPhaseFlag is 1 the watch thread owns
// the port's input and the reader takes from the ring; writes go to the port.
#include "SerialTransport.h"

class CRingBuffer;

class CRingTransport : public CSerialTransport {
public:
    CRingTransport(CSerialPort& port, CRingBuffer& ring) : CSerialTransport(port), m_ring(ring) {}

    int Read(BYTE* buffer, int count, int timeoutMs) override;
    // What a read would deliver at once: the ring's bytes in the data phase.
    int Pending() override;
    // In the data phase the ring is emptied; otherwise what is queued is read away.
    void PurgeRx() override;

    static constexpr int kDropLimit = 20480;

private:
    CRingBuffer& m_ring;
};
