#pragma once
// Where the tools' LAN link connects during a test: VARO_TRANSFER_PORT for the test's
// length, and a loopback port that refuses every connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class TransferPortForTest {
public:
    explicit TransferPortForTest(int port) { setenv("VARO_TRANSFER_PORT", std::to_string(port).c_str(), 1); }
    ~TransferPortForTest() { unsetenv("VARO_TRANSFER_PORT"); }
    TransferPortForTest(const TransferPortForTest&) = delete;
    TransferPortForTest& operator=(const TransferPortForTest&) = delete;
};

// Bound but never listening: nothing else takes the port while the test runs.
class RefusingPort {
public:
    RefusingPort() {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            m_port = ntohs(addr.sin_port);
    }
    ~RefusingPort() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};
