/*
 * Serves TCP connections to the simulated system from one thread, which polls the listening
 * socket, an eventfd and the live connections and hands received bytes to the session concerned.
 * Other threads reach the sessions under the same recursive mutex, which Run releases while it
 * waits. Dropping a connection only marks it and wakes the thread; Run erases it at the start of
 * its next round. Stop joins the thread before it frees the connections and closes the
 * descriptors.
 */
#include "SimTcpServer.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Sync.h"
#include "core/SimLinkFrameStream.h"

namespace {
// A write waits this long on the clock for a peer that reads nothing: the server's lock is
// held meanwhile, so a peer that stopped reading without closing must not hold it for
// ever. Minutes: on a crowded machine a live peer may read nothing for many seconds.
constexpr int kPeerGoneMs = 2 * 60 * 1000;
}  // namespace

struct SimTcpServer::Connection : SimTransport {
    Connection(SimSystem& system, int fd, SimTcpServer& server) : fd(fd), server(server), session(system, *this) {}
    ~Connection() override {
        if (fd >= 0) ::close(fd);
    }

    void Write(const BYTE* bytes, int count) override {
        int sent = 0;
        while (!dropped && sent < count) {
            pollfd p{fd, POLLOUT, 0};
            if (platform::GetClock().Poll(&p, 1, kPeerGoneMs) <= 0) {
                Drop();  // a peer that reads nothing for so long is gone
                return;
            }
            // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it
            // SIGPIPE would by default end the whole process. A partial send goes round the loop
            // again with the rest.
            ssize_t n = ::send(fd, bytes + sent, size_t(count - sent), MSG_NOSIGNAL);
            if (n > 0) sent += int(n);
            else if (n < 0 && errno != EINTR && errno != EAGAIN) Drop();
        }
    }

    void Drop() override {
        // The first caller alone acts. The object must outlive this call, since a session may drop
        // its line from inside its own Receive or Write, so the descriptor stays open until the
        // connection is erased.
        if (dropped.exchange(true)) return;
        if (server.m_resetOnDrop) {
            // Closed with no lingering when the server removes it: the peer sees a reset.
            linger hard{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        } else {
            ::shutdown(fd, SHUT_RDWR);
        }
        // Without this the connection would stay in the list until the current poll ends by
        // itself, up to 500 ms later.
        server.Wake();
    }

    int fd;
    SimTcpServer& server;
    std::atomic<bool> dropped{false};
    // Declared last so that the descriptor, the server and the flag are ready when the session's
    // constructor receives this transport.
    SimSession session;
};

SimTcpServer::SimTcpServer(SimSystem& system, SimSystem::StreamFactory service)
    : m_system(system), m_service(std::move(service)) {}

SimTcpServer::~SimTcpServer() { Stop(); }

bool SimTcpServer::Start(std::uint16_t port, bool anyInterface) {
    if (m_thread.joinable()) return false;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // SO_REUSEADDR lets a restarted server bind its port while old connections are still in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(anyInterface ? INADDR_ANY : INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // getsockname writes the bound address back into addr, which is how the port the kernel chose
    // for port 0 gets into m_port.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return false;
    }
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        ::close(fd);
        return false;
    }
    m_listenFd = fd;
    m_port = ntohs(addr.sin_port);
    // Cleared before the thread starts, as an earlier Stop leaves it set and Run would return at
    // once.
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Must not run on the server's own thread, which cannot join itself. A second call, or one without
// a successful Start, returns at the first check.
void SimTcpServer::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    Wake();
    m_thread.join();
    {
        std::lock_guard lock(m_mutex);
        m_connections.clear();
    }
    ::close(m_listenFd);
    ::close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
}

void SimTcpServer::Wake() {
    if (m_wakeFd < 0) return;
    // The eventfd adds these up, so several wakes before the thread reads it cost one round, and a
    // wake sent while the thread is busy ends its next poll at once.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof(one));
}

void SimTcpServer::Run() {
    std::vector<pollfd> fds;
    std::vector<Connection*> polled;
    while (!m_stop) {
        fds.assign({{m_listenFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}});
        polled.clear();
        {
            std::lock_guard lock(m_mutex);
            // While the thread runs, connections are erased only here. The raw pointers in polled
            // therefore stay valid for the whole round, though the lock is released during the
            // poll.
            std::erase_if(m_connections, [](const auto& c) { return c->dropped.load(); });
            for (auto& c : m_connections) {
                fds.push_back({c->fd, POLLIN, 0});
                polled.push_back(c.get());
            }
        }
        if (platform::GetClock().Poll(fds.data(), fds.size(), 500) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            std::uint64_t v;
            [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &v, sizeof(v));
        }
        if (fds[0].revents & POLLIN) {
            int cfd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (cfd >= 0) {
                // TCP_NODELAY sends short answers at once instead of holding them until earlier
                // data is acknowledged.
                int one = 1;
                ::setsockopt(cfd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                std::lock_guard lock(m_mutex);
                m_connections.push_back(std::make_unique<Connection>(m_system, cfd, *this));
                // The service's stream is entered under the lock that added the connection, so no
                // received byte can reach the session at the console first.
                if (m_service) m_connections.back()->session.Enter(m_service(m_system));
            }
        }
        // The first two entries of fds are the listener and the eventfd, so polled[0] belongs to
        // fds[2]. A connection accepted in this round is in neither list and is served from the
        // next one.
        for (size_t i = 0; i < polled.size(); ++i) {
            if (!(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            std::lock_guard lock(m_mutex);
            Connection* c = polled[i];
            // Another thread may have dropped it between the poll and this lock.
            if (c->dropped) continue;
            BYTE buffer[4096];
            // One read of up to 4096 bytes per round; what is left makes the next poll return at
            // once, so a busy connection cannot starve the others. Zero bytes mean the peer closed
            // its side, which ends the connection.
            ssize_t n = ::recv(c->fd, buffer, sizeof(buffer), 0);
            if (n > 0) c->session.Receive(buffer, int(n));
            else if (n == 0 || (errno != EINTR && errno != EAGAIN)) c->Drop();
        }
    }
}

int SimTcpServer::ConnectionCount() const {
    std::lock_guard lock(m_mutex);
    int live = 0;
    for (auto& c : m_connections) live += c->dropped ? 0 : 1;
    return live;
}

bool SimTcpServer::Idle() const {
    // Sessions are served under this lock: holding it, none is half-way through an answer.
    std::lock_guard lock(m_mutex);
    for (auto& c : m_connections) {
        if (c->dropped) continue;
        // Unsent rather than unacknowledged: on loopback a segment sent is at the peer,
        // while its acknowledgement may be held back.
        int unread = 0, unsent = 0;
        if (::ioctl(c->fd, FIONREAD, &unread) != 0 || ::ioctl(c->fd, SIOCOUTQNSD, &unsent) != 0) return false;
        if (unread > 0 || unsent > 0) return false;
    }
    return true;
}

// Met by count or more live connections, looked at every 5 ms. The count is checked before the
// clock, so a timeout of 0 still succeeds when they are already there.
bool SimTcpServer::WaitForConnections(int count, int timeoutMs) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (ConnectionCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void SimTcpServer::DropConnections() {
    std::lock_guard lock(m_mutex);
    // Drop leaves the list itself alone, so the loop stays valid, and ConnectionCount leaves these
    // connections out from here on.
    for (auto& c : m_connections) c->Drop();
}

void SimTcpServer::ForEachSession(const std::function<void(SimSession&)>& fn) {
    // Held while fn runs, so a slow fn stalls the server. As the mutex is recursive, fn may call
    // back into methods that lock it.
    std::lock_guard lock(m_mutex);
    for (auto& c : m_connections)
        if (!c->dropped) fn(c->session);
}

void SimTcpServer::SendPayload(const std::vector<BYTE>& payload) {
    ForEachSession([&](SimSession& s) {
        s.WithStream([&](SimStream* stream) {
            // The cast gives null for a session with no stream or one of another kind, and that
            // session is passed over.
            if (auto* frames = dynamic_cast<SimLinkFrameStream*>(stream)) frames->SendPayload(s, payload);
        });
    });
}

void SimTcpServer::SendRaw(const std::vector<BYTE>& bytes) {
    ForEachSession([&](SimSession& s) { s.Write(bytes); });
}
