#pragma once
// The ZMODEM transport on the LAN: writes go through the session send buffer and the
// socket thread's send command, reads through its receive poll (in Mertok's data phase
// from the ring the socket thread fills). Whole headers and sub-packets move at once.
#include "ZmodemTransport.h"

class CTCPThread;

class CLanTransport : public CZmodemTransport {
public:
    explicit CLanTransport(CTCPThread& thread) : m_thread(thread) {}

    // False when the send buffer cannot take the bytes ("SendBuffer is full!") or the send failed.
    bool Write(const BYTE* data, int count) override;
    // One receive poll of the socket thread, whatever timeoutMs says: on the LAN a read
    // waits up to about a second for the first byte. -1 once the connection is gone.
    int Read(BYTE* buffer, int count, int timeoutMs) override;
    int Pending() override;
    void PurgeRx() override;
    void PurgeTx() override {}
    bool IsLost() override;
    void WaitSent(int timeoutMs) override;
    // The session send buffer bounds one write (8 KB in Pellan), and the sender waits for
    // each send to leave: every frame goes on its own.
    int GatherLimit() override { return 0; }

private:
    CTCPThread& m_thread;
};
