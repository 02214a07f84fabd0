#pragma once
// A ZMODEM transport over a file descriptor: a serial device, a pseudo-terminal or a socket.
#include <atomic>

#include "ZmodemTransport.h"

class CFdTransport : public CZmodemTransport {
public:
    // The descriptor stays the caller's unless owned is true; it is made non-blocking.
    explicit CFdTransport(int fd, bool owned = false);
    ~CFdTransport() override;
    CFdTransport(const CFdTransport&) = delete;
    CFdTransport& operator=(const CFdTransport&) = delete;

    bool Write(const BYTE* data, int count) override;
    int Read(BYTE* buffer, int count, int timeoutMs) override;
    int Pending() override;
    void PurgeRx() override;
    void PurgeTx() override;
    bool IsLost() override { return m_lost.load(); }

    int Fd() const { return m_fd; }
    // A write gives up when the far end takes nothing for this long.
    static constexpr int kWriteStallMs = 10000;

private:
    int m_fd;
    bool m_owned;
    bool m_isTty;
    bool m_isSocket = false;
    std::atomic<bool> m_lost{false};
};
