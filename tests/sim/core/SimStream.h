#pragma once
// What a session speaks after the console: link frames for the administration
// program, other protocols for other console words. The session hands it every
// byte that arrives once the console has let it in.
#include "core/WinTypes.h"

class SimSession;

class SimStream {
public:
    virtual ~SimStream() = default;
    virtual void Receive(SimSession& session, const BYTE* bytes, int count) = 0;
};
