#pragma once
// A bare listening socket on a free loopback port: a peer that takes connections
// and never says a word.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// -1 when none could be made; addr then holds the port listened on. Any address of
// 127.0.0.0/8 may be named (host order).
inline int ListenOnLoopback(int backlog, sockaddr_in& addr, in_addr_t host = INADDR_LOOPBACK) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(host);
    socklen_t len = sizeof(addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}
