#pragma once
// The link under a ZMODEM transfer. The serial, modem and LAN links plug in here;
// the engine and the sessions never see which one it is.
#include "core/WinTypes.h"

class CZmodemTransport {
public:
    virtual ~CZmodemTransport() = default;

    // Writes all count bytes; false when they could not all be written.
    virtual bool Write(const BYTE* data, int count) = 0;
    // Delivers up to count bytes, waiting at most timeoutMs for the first one:
    // the bytes delivered, 0 when none came, -1 when the link is gone.
    // A link that only simulates a line waits on platform::GetClock().
    virtual int Read(BYTE* buffer, int count, int timeoutMs) = 0;
    // Bytes that a Read would deliver at once.
    virtual int Pending() = 0;
    virtual void PurgeRx() = 0;
    virtual void PurgeTx() = 0;
    // True when the link is known to be gone (socket closed, modem line dropped).
    virtual bool IsLost() { return false; }
    // Waits until what was written has left (the LAN link paces its sender this way).
    virtual void WaitSent(int timeoutMs) { (void)timeoutMs; }
    // How many bytes of sub-packets the engine's output buffer may gather for one write;
    // 0 for a link that must see every frame on its own.
    virtual int GatherLimit() { return kGatherLimit; }

    static constexpr int kGatherLimit = 16 * 1024;
};
