#pragma once
// The simulated system's LAN port: a TCP listener (loopback) with one SimSession per
// connection, served by a thread of its own so that it answers whatever the test's
// threads are doing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/SimSession.h"

class SimTcpServer {
public:
    // Sessions start at the console, or, with a stream factory, directly in the stream
    // it makes (a port of one service only).
    explicit SimTcpServer(SimSystem& system, SimSystem::StreamFactory service = {});
    ~SimTcpServer();
    SimTcpServer(const SimTcpServer&) = delete;
    SimTcpServer& operator=(const SimTcpServer&) = delete;

    // Listens on 127.0.0.1 (any interface when asked); port 0 picks a free one.
    bool Start(std::uint16_t port, bool anyInterface = false);
    void Stop();
    std::uint16_t Port() const { return m_port; }

    int ConnectionCount() const;
    // True when every byte that arrived has been answered and every answer has reached
    // the peer's end of its connection (tests use it to see that nothing more is coming).
    bool Idle() const;
    bool WaitForConnections(int count, int timeoutMs) const;
    // Ends every connection now, as a dropped line would.
    void DropConnections();
    // From now on a connection that ends is reset (RST) rather than closed in order.
    void SetResetOnDrop(bool reset) { m_resetOnDrop = reset; }
    // Runs fn for each live session, serialised with the server's own handling.
    void ForEachSession(const std::function<void(SimSession&)>& fn);
    // Sends a payload in one frame on every session that speaks link frames.
    void SendPayload(const std::vector<BYTE>& payload);
    // Writes bytes as they are on every session.
    void SendRaw(const std::vector<BYTE>& bytes);

private:
    struct Connection;
    void Run();
    void Wake();

    SimSystem& m_system;
    SimSystem::StreamFactory m_service;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_resetOnDrop{false};
    std::thread m_thread;
    mutable std::recursive_mutex m_mutex;
    std::vector<std::unique_ptr<Connection>> m_connections;
};
