#pragma once
// A peer served on a plain serial line (a pseudo-terminal): the COM port of the
// simulated system. Each opening of the line by the PC gets a new peer, as each TCP
// connection gets a new session.
#include <memory>

#include "modem/SimLinePeer.h"
#include "modem/SimPtyLine.h"

class SimPtyServer : public SimPtyLine {
public:
    explicit SimPtyServer(SimPeerFactory peers);
    ~SimPtyServer() override;

    bool Start(const std::string& linkPath = "") { return StartLine(linkPath); }
    void Stop() { StopLine(); }
    // Ends the connection as a failing line does: the PC's handles see a hang-up. What the
    // PC sent before reaches the system first.
    void DropLine();
    bool HasPeer();
    template <typename Fn>
    void WithPeer(Fn fn) {
        std::lock_guard lock(Lock());
        fn(m_peer.get());
    }

protected:
    void OnReceive(const BYTE* bytes, int count) override;
    void OnPcClosed() override;
    void OnIdle() override;

private:
    void EndLine();

    struct Transport : SimTransport {
        explicit Transport(SimPtyServer& server) : server(server) {}
        void Write(const BYTE* bytes, int count) override { server.WriteLine(bytes, count); }
        void Drop() override {
            server.m_dropRequested = true;
            server.Wake();
        }
        SimPtyServer& server;
    };

    SimPeerFactory m_peers;
    Transport m_transport{*this};
    std::unique_ptr<SimLinePeer> m_peer;
    std::atomic<bool> m_dropRequested{false};
};
