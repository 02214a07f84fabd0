#pragma once
// Where the tools' LAN link connects during a test: VARO_TRANSFER_PORT for the test's
// length, and a loopback port that refuses every connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

class TransferPortForTest {
public:
    explicit TransferPortForTest(int port) { setenv("VARO_TRANSFER_PORT", std::to_string(port).c_str(), 1); }
    ~TransferPortForTest() { unsetenv("VARO_TRANSFER_PORT"); }
    TransferPortForTest(const TransferPortForTest&) = delete;
    TransferPortForTest& operator=(const TransferPortForTest&) = delete;
};

// A loopback port held while the object lives (port 0: any free one). A listening one
// keeps connections waiting in its queue; one that does not listen refuses them.
class HeldLoopbackPort {
public:
    HeldLoopbackPort(std::uint16_t port, bool listening) : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        socklen_t length = sizeof addr;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            (!listening || ::listen(m_fd, 1) == 0) && ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~HeldLoopbackPort() {
        if (m_fd >= 0) ::close(m_fd);
    }
    HeldLoopbackPort(const HeldLoopbackPort&) = delete;
    HeldLoopbackPort& operator=(const HeldLoopbackPort&) = delete;
    // Empty when the port could not be held (another program's, say).
    std::optional<std::uint16_t> Port() const { return m_port; }

private:
    int m_fd;
    std::optional<std::uint16_t> m_port;
};

// Bound but never listening: nothing else takes the port while the test runs.
class RefusingPort {
public:
    int Port() const { return m_held.Port().value_or(0); }

private:
    HeldLoopbackPort m_held{0, false};
};
