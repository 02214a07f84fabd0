/*
 * Listens on the Unix socket of a window title and takes the copy-data requests sent there, so
 * that a test can play the receiving window. Run starts a thread that serves connections one after
 * another: read the request, wait out the delay, answer, then record the bytes under m_mutex for
 * Copies and AwaitCopies. Without that thread, TakeUnanswered accepts a connection itself and
 * never answers it. The serving thread waits through the program's clock, while the waits made for
 * the test run in real time.
 */
#include "SocketWindow.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/CopyDataRequest.h"
#include "core/Sync.h"
#include "core/WindowDirectory.h"

namespace {
// Real time, so a jump of a paused clock can't end these waits early.
constexpr auto kHangGuard = std::chrono::minutes(2);

// The length must stay below the size of sun_path, to leave room for the terminating zero: with
// 108 bytes, 107 characters fit and 108 are refused.
bool FillAddress(const CString& path, sockaddr_un& addr) {
    if (path.IsEmpty() || std::size_t(path.GetLength()) >= sizeof addr.sun_path) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), std::size_t(path.GetLength()) + 1);
    return true;
}
}  // namespace

SocketWindow::SocketWindow(const char* title) : m_path(platform::WindowSocketPath(title)) {
    static std::atomic<unsigned> s_made{0};
    const CString staging = CString::Formatted("%s.socket-window-%d-%u", m_path.c_str(), int(getpid()), ++s_made);
    sockaddr_un addr{};
    if (!FillAddress(m_path, addr) || !FillAddress(staging, addr)) return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // Bound and listening under a staging name first, then renamed: whoever finds the file at
    // m_path can connect at once, and a file already there is replaced, where bind would fail on
    // it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::rename(staging.c_str(), m_path.c_str()) != 0) {
        ::unlink(staging.c_str());
        ::close(fd);
        return;
    }
    m_fd = fd;
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SocketWindow::~SocketWindow() {
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_stopFd, &one, sizeof one);
        // Joined before any descriptor is closed, since the thread polls both; an answer delay
        // under way is waited out.
        m_thread.join();
    }
    for (int fd : m_unanswered) ::close(fd);
    if (m_stopFd >= 0) ::close(m_stopFd);
    if (m_fd < 0) return;
    // Its file goes only while it is still its own: a window after it took the title.
    struct stat byPath {}, own {};
    if (::lstat(m_path.c_str(), &byPath) == 0 && ::fstat(m_fd, &own) == 0 && byPath.st_ino == own.st_ino)
        ::unlink(m_path.c_str());
    ::close(m_fd);
}

void SocketWindow::Run(int answerDelayMs) {
    if (m_fd >= 0 && !m_thread.joinable()) m_thread = std::thread([this, answerDelayMs] { Serve(answerDelayMs); });
}

bool SocketWindow::AwaitWaitingConnection() {
    pollfd p{m_fd, POLLIN, 0};
    const int guardMs = int(std::chrono::milliseconds(kHangGuard).count());
    int n;
    while ((n = ::poll(&p, 1, guardMs)) < 0 && errno == EINTR) {
    }
    return n > 0;
}

std::string SocketWindow::TakeUnanswered() {
    // Refused while the serving thread runs, as both would accept from the same socket.
    if (m_thread.joinable() || !AwaitWaitingConnection()) return std::string();
    const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return std::string();
    m_unanswered.push_back(c);
    return ReadRequest(c, true);
}

std::vector<std::string> SocketWindow::Copies() {
    std::lock_guard lock(m_mutex);
    return m_copies;
}

bool SocketWindow::AwaitCopies(std::size_t count) {
    std::unique_lock lock(m_mutex);
    return m_took.wait_for(lock, kHangGuard, [&] { return m_copies.size() >= count; });
}

std::string SocketWindow::ReadRequest(int fd, bool awaited) {
    platform::CopyDataRequest request;
    while (request.GetStatus() == platform::CopyDataRequest::Status::NeedMore) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        const int n = awaited ? ::poll(p, 2, int(std::chrono::milliseconds(kHangGuard).count()))
                              : platform::GetClock().Poll(p, 2, -1);
        // An awaited read is bounded by kHangGuard; the serving thread's has no limit and ends
        // early only by m_stopFd, an error or the sender closing.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || p[1].revents) return std::string();
        char chunk[512];
        const ssize_t r = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) return std::string();
        if (r > 0) request.Feed(chunk, std::size_t(r));
    }
    if (request.GetStatus() != platform::CopyDataRequest::Status::Whole) return std::string();
    const COPYDATASTRUCT data = request.Data();
    // Built with the length, so zero bytes inside the data are kept.
    return std::string(static_cast<const char*>(data.lpData), data.cbData);
}

void SocketWindow::Serve(int answerDelayMs) {
    for (;;) {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        const int n = platform::GetClock().Poll(p, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || p[1].revents) return;
        const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) continue;
        std::string copy = ReadRequest(c, false);
        if (answerDelayMs > 0) platform::GetClock().SleepMs(answerDelayMs);
        const char answer[4] = {1, 0, 0, 0};
        // MSG_NOSIGNAL turns a sender that has gone into an error instead of a SIGPIPE that would
        // end the process.
        [[maybe_unused]] ssize_t sent = ::send(c, answer, sizeof answer, MSG_NOSIGNAL);
        ::close(c);
        {
            std::lock_guard lock(m_mutex);
            // Recorded after the answer was sent, so a copy seen through AwaitCopies has its
            // answer behind it.
            m_copies.push_back(std::move(copy));
        }
        m_took.notify_all();
    }
}
