#include "SimPtyLine.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/Sync.h"
#include "core/Profile.h"

namespace {
// While no one has the slave side open the master reports a hang-up without end;
// the line then looks again this often.
constexpr int kClosedPollMs = 20;
// A PC that takes nothing of what the line sends for this long on the programs' clock has
// gone: a slow one is waited for, never cut short.
constexpr std::int64_t kWriteGuardMs = 120000;

void Drain(int fd) {
    std::uint64_t v;
    while (fd >= 0 && ::read(fd, &v, sizeof v) > 0) {
    }
}

// Empty when the runtime folder may not be used.
std::string FreshLinkPath() {
    static std::atomic<int> counter{0};
    const CString dir = platform::RuntimeDir();
    if (dir.IsEmpty()) return {};
    return std::string(dir.c_str()) + "/sim-line-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}
}  // namespace

SimPtyLine::SimPtyLine() = default;

SimPtyLine::~SimPtyLine() { StopLine(); }

bool SimPtyLine::StartLine(const std::string& linkPath) {
    if (m_thread.joinable()) return false;
    m_ownLink = linkPath.empty();
    m_linkPath = m_ownLink ? FreshLinkPath() : linkPath;
    if (m_linkPath.empty()) return false;
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_writerWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Without it (the user's inotify instances all taken) only the closes the line sees end sessions.
    m_slaveEvents = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (m_wakeFd < 0 || m_writerWakeFd < 0 || !NewPty()) return false;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void SimPtyLine::StopLine() {
    if (m_thread.joinable()) {
        m_stop = true;
        Wake();
        m_thread.join();
    }
    EndSession();
    std::lock_guard lock(m_mutex);
    {
        std::lock_guard master(m_masterMutex);
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
        if (m_writerWakeFd >= 0) ::close(m_writerWakeFd);
        m_writerWakeFd = -1;
    }
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_wakeFd = -1;
    if (m_slaveEvents >= 0) ::close(m_slaveEvents);
    m_slaveEvents = -1;
    m_slaveWatch = -1;
    if (!m_linkPath.empty()) ::unlink(m_linkPath.c_str());  // the link is ours either way
}

bool SimPtyLine::NewPty() {
    std::lock_guard lock(m_mutex);
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0) return false;
    char slave[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, slave, sizeof slave) != 0) {
        ::close(master);
        return false;
    }
    // Watched before the path leads to it: no opening of it goes untold.
    const int watch = m_slaveEvents < 0 ? -1 : ::inotify_add_watch(m_slaveEvents, slave, IN_OPEN | IN_CLOSE);
    // Point the path at the new line before the old one goes, so the path never dangles.
    const std::string temp = m_linkPath + ".new";
    ::unlink(temp.c_str());
    if (::symlink(slave, temp.c_str()) != 0 || ::rename(temp.c_str(), m_linkPath.c_str()) != 0) {
        if (watch >= 0) ::inotify_rm_watch(m_slaveEvents, watch);
        ::close(master);
        return false;
    }
    if (m_slaveWatch >= 0 && m_slaveWatch != watch) ::inotify_rm_watch(m_slaveEvents, m_slaveWatch);
    m_slaveWatch = watch;
    m_openings = 0;
    m_closedUnseen = false;
    std::lock_guard masterLock(m_masterMutex);
    if (m_master >= 0) ::close(m_master);
    m_master = master;
    return true;
}

bool SimPtyLine::ClosedAndOpenedAgain() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while (m_slaveWatch >= 0 && (n = ::read(m_slaveEvents, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->wd != m_slaveWatch) continue;  // a line replaced since
            if (e->mask & IN_OPEN) ++m_openings;
            if ((e->mask & IN_CLOSE) && m_openings > 0 && --m_openings == 0) m_closedUnseen = true;
        }
    }
    return m_closedUnseen && m_openings > 0;
}

void SimPtyLine::TakeWhatArrived() {
    // At most what the kernel holds on the way from the PC: bytes written meanwhile came later.
    constexpr size_t kHeldAtMost = 65536 + 4096;
    std::lock_guard lock(m_mutex);
    BYTE buffer[4096];
    for (size_t taken = 0; taken < kHeldAtMost && m_master >= 0;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) break;
        taken += size_t(n);
        OnReceive(buffer, int(n));
    }
}

void SimPtyLine::HangUpLine() {
    std::lock_guard lock(m_mutex);
    // A writer waiting for the PC to read holds the master: it is let go first.
    EndSession();
    NewPty();
    Wake();
}

void SimPtyLine::EndSession() {
    ++m_sessionsEnded;
    if (m_writerWakeFd < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_writerWakeFd, &one, sizeof one);
}

void SimPtyLine::Wake() {
    if (m_wakeFd < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

void SimPtyLine::WriteLine(const char* text) { WriteLine(reinterpret_cast<const BYTE*>(text), int(std::strlen(text))); }

void SimPtyLine::WriteLine(const BYTE* bytes, int count) {
    // Not the line's lock: the line's thread may hold that while it waits for the writer.
    std::lock_guard lock(m_masterMutex);
    Drain(m_writerWakeFd);  // an earlier session's end, told to an earlier writer
    const unsigned session = m_sessionsEnded;
    platform::Clock& clock = platform::GetClock();
    const std::int64_t giveUpAt = clock.NowMs() + kWriteGuardMs;
    int sent = 0;
    while (sent < count && m_master >= 0 && m_sessionsEnded == session) {
        pollfd p[2] = {{m_master, POLLOUT, 0}, {m_writerWakeFd, POLLIN, 0}};
        // The PC has closed the line: the kernel would keep the bytes for its next opening.
        if (::poll(p, 1, 0) > 0 && (p[0].revents & POLLHUP)) return;
        ssize_t n = ::write(m_master, bytes + sent, size_t(count - sent));
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        const std::int64_t left = giveUpAt - clock.NowMs();
        if (left <= 0) return;
        // Looked at again every 10 ms: a pseudo-terminal does not always report the room
        // its reader made.
        clock.Poll(p, 2, int(std::min<std::int64_t>(left, 10)));
        if (p[1].revents) Drain(m_writerWakeFd);
    }
}

void SimPtyLine::Run() {
    bool pcOpen = false;
    bool closedWait = false;
    const auto pcClosed = [&] {
        if (pcOpen) {
            EndSession();
            OnPcClosed();
        }
        pcOpen = false;
        m_closedUnseen = false;
    };
    while (!m_stop) {
        int master;
        {
            std::lock_guard lock(m_mutex);
            master = m_master;
        }
        pollfd fds[2] = {{closedWait ? -1 : master, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        int r = platform::GetClock().Poll(fds, 2, closedWait ? kClosedPollMs : -1);
        closedWait = false;
        if (r < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            std::uint64_t v;
            [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &v, sizeof v);
        }
        if (fds[0].revents) {
            std::lock_guard lock(m_mutex);
            if (master != m_master) continue;  // replaced meanwhile
            BeforeRead(fds[0].revents);
            if (ClosedAndOpenedAgain()) pcClosed();
            // A hang-up reported with nothing to read ended the PC's session before anything
            // read now: bytes there are of its next opening, which comes after that close.
            const bool hungUp = (fds[0].revents & POLLHUP) && !(fds[0].revents & POLLIN);
            if (hungUp) pcClosed();
            BYTE buffer[4096];
            ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                pcOpen = true;
                OnReceive(buffer, int(n));
            } else if (n < 0 && errno == EAGAIN) {
                // a hang-up report that came with nothing to read
            } else {
                pcClosed();
                closedWait = true;
            }
            if (hungUp && !pcOpen) closedWait = true;
        } else if (r == 0) {
            closedWait = false;
        }
        OnIdle();
    }
}
