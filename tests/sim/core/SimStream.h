#pragma once
// What a session speaks after the console: link frames for the administration
// program, other protocols for other console words. The session hands it every
// byte that arrives once the console has let it in.
#include "core/WinTypes.h"

class SimSession;

class SimStream {
public:
    virtual ~SimStream() = default;
    // The session has just entered the stream: a protocol whose system speaks first
    // (the transfer service's NEGO_START) writes its greeting here.
    virtual void Start(SimSession&) {}
    virtual void Receive(SimSession& session, const BYTE* bytes, int count) = 0;
};
