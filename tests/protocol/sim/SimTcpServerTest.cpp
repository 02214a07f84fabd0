// The simulated system's LAN port towards a peer that reads slowly: what the system writes
// waits for the peer, however long a crowded machine keeps it from reading; only a peer
// that reads nothing for minutes of the programs' time is taken for gone.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "PausedClock.h"
#include "core/SimSystem.h"
#include "tcp/SimTcpServer.h"

namespace {

// A loopback connection to port whose receive buffer is small, so that a long write fills
// it and the system's side has to wait for the reader.
int ConnectWithSmallBuffer(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The peer pauses on the programs' clock while the system writes more than the connection
// holds: the system's wait for room then meets the pause, and must outlast it.
TEST(SimTcpServer, APeerThatPausesBeforeReadingGetsEveryByte) {
    PausedClock clock;
    SimSystem system(*FindSimModel("VARO-S"));
    SimTcpServer server(system);
    ASSERT_TRUE(server.Start(0));
    const int fd = ConnectWithSmallBuffer(server.Port());
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(server.WaitForConnections(1, 120000));

    // More than the kernel buffers of both ends hold, in writes far smaller than they: the
    // write that finds no room waits for the peer.
    std::vector<BYTE> sent(16 << 20);
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = BYTE(i * 31 + (i >> 12));
    std::thread writer([&] {
        for (size_t at = 0; at < sent.size(); at += 65536) {
            const size_t end = std::min(at + 65536, sent.size());
            server.SendRaw(std::vector<BYTE>(sent.begin() + long(at), sent.begin() + long(end)));
        }
    });
    clock.SleepMs(10000);

    std::vector<BYTE> received;
    received.reserve(sent.size());
    std::vector<BYTE> piece(65536);
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0) break;  // a hang's guard: the bytes are there or the line is gone
        const ssize_t n = ::recv(fd, piece.data(), piece.size(), 0);
        if (n <= 0) break;
        received.insert(received.end(), piece.begin(), piece.begin() + n);
        if (received.size() >= sent.size()) break;
    }
    writer.join();
    EXPECT_EQ(received.size(), sent.size()) << "the system gave up on the peer during its pause";
    EXPECT_TRUE(received == sent) << "the bytes arrived changed";
    EXPECT_EQ(server.ConnectionCount(), 1) << "the system dropped the peer";
    ::close(fd);
}

}  // namespace
