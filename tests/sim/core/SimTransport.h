#pragma once
// The wire under one session: a TCP connection, a pseudo-terminal, a modem bridge,
// an ISDN B channel. A transport feeds received bytes to SimSession::Receive and
// carries out what the session writes.
#include "core/WinTypes.h"

class SimTransport {
public:
    virtual ~SimTransport() = default;
    // Writes all bytes now, in order; bytes of separate calls may arrive separately.
    virtual void Write(const BYTE* bytes, int count) = 0;
    // Ends the connection as a failing line would; later writes are dropped.
    virtual void Drop() = 0;
};
