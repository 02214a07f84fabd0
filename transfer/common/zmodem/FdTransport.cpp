#include "FdTransport.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "core/Sync.h"

CFdTransport::CFdTransport(int fd, bool owned) : m_fd(fd), m_owned(owned), m_isTty(fd >= 0 && isatty(fd)) {
    if (m_fd < 0) {
        m_lost = true;
        return;
    }
    struct stat info {};
    m_isSocket = ::fstat(m_fd, &info) == 0 && S_ISSOCK(info.st_mode);
    // Writes wait in poll() with a bound instead of blocking in write().
    int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0) ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK);
}

CFdTransport::~CFdTransport() {
    if (m_owned && m_fd >= 0) ::close(m_fd);
}

bool CFdTransport::Write(const BYTE* data, int count) {
    if (m_fd < 0 || m_lost) return false;
    int done = 0;
    while (done < count) {
        // A socket whose peer has gone must fail the write, not raise SIGPIPE and end the program.
        ssize_t n = m_isSocket ? ::send(m_fd, data + done, size_t(count - done), MSG_NOSIGNAL)
                               : ::write(m_fd, data + done, size_t(count - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (errno == EPIPE || errno == EIO || errno == ECONNRESET || errno == EBADF) m_lost = true;
            return false;
        }
        // Non-blocking descriptor with a full queue: wait for room, not forever.
        pollfd p{m_fd, POLLOUT, 0};
        int r = platform::GetClock().Poll(&p, 1, kWriteStallMs);
        if (r == 0) return false;
        if (r < 0 && errno != EINTR) return false;
        if (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) {
            m_lost = true;
            return false;
        }
    }
    return true;
}

int CFdTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    if (m_fd < 0 || m_lost) return -1;
    if (count <= 0) return 0;
    // Bytes that are there are taken at once; poll() only waits for the next ones.
    for (bool waited = false;;) {
        ssize_t n;
        do {
            n = ::read(m_fd, buffer, size_t(count));
        } while (n < 0 && errno == EINTR);
        if (n > 0) return int(n);
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            // End of file on a socket, EIO on a terminal whose other side closed.
            m_lost = true;
            return -1;
        }
        if (waited || timeoutMs <= 0) return 0;
        pollfd p{m_fd, POLLIN, 0};
        int r;
        do {
            r = platform::GetClock().Poll(&p, 1, timeoutMs);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) return 0;
        if (!(p.revents & POLLIN)) {
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) m_lost = true;
            return m_lost ? -1 : 0;
        }
        waited = true;
    }
}

int CFdTransport::Pending() {
    if (m_fd < 0 || m_lost) return 0;
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) < 0) return 0;
    return n;
}

void CFdTransport::PurgeRx() {
    if (m_fd < 0 || m_lost) return;
    if (m_isTty) ::tcflush(m_fd, TCIFLUSH);
    // A socket has no queue to flush: read away what is there now.
    BYTE scrap[4096];
    while (Pending() > 0) {
        ssize_t n = ::read(m_fd, scrap, sizeof scrap);
        if (n <= 0) break;
    }
}

void CFdTransport::PurgeTx() {
    if (m_fd >= 0 && m_isTty) ::tcflush(m_fd, TCOFLUSH);
}
