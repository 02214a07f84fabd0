#pragma once
// What a simulated serial line is connected to: gets the bytes the PC sends and writes
// back through the transport it was made with. A SimSession is the usual one.
#include <functional>
#include <memory>

#include "core/SimSession.h"
#include "core/SimTransport.h"

class SimLinePeer {
public:
    virtual ~SimLinePeer() = default;
    virtual void Receive(const BYTE* bytes, int count) = 0;
};

// Makes the peer of one connection (one call, one opening of the line).
using SimPeerFactory = std::function<std::unique_ptr<SimLinePeer>(SimTransport&)>;

// The simulated system's session as a peer.
class SimSessionPeer : public SimLinePeer {
public:
    SimSessionPeer(SimSystem& system, SimTransport& transport) : m_session(system, transport) {}
    void Receive(const BYTE* bytes, int count) override { m_session.Receive(bytes, count); }
    SimSession& Session() { return m_session; }
    // True when peer is a session past its console.
    static bool PastConsole(SimLinePeer* peer) {
        auto* s = dynamic_cast<SimSessionPeer*>(peer);
        return s && !s->m_session.AtConsole();
    }

private:
    SimSession m_session;
};

inline SimPeerFactory SimSessionPeers(SimSystem& system) {
    return [&system](SimTransport& transport) { return std::make_unique<SimSessionPeer>(system, transport); };
}
