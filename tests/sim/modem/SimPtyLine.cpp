#include "SimPtyLine.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "core/Sync.h"
#include "core/Profile.h"

namespace {
// While no one has the slave side open the master reports a hang-up without end;
// the line then looks again this often.
constexpr int kClosedPollMs = 20;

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
    if (m_wakeFd < 0 || !NewPty()) return false;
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
    std::lock_guard lock(m_mutex);
    {
        std::lock_guard master(m_masterMutex);
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_wakeFd = -1;
    if (!m_linkPath.empty()) ::unlink(m_linkPath.c_str());  // the link is ours either way
}

bool SimPtyLine::NewPty() {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0) return false;
    char slave[128] = {};
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, slave, sizeof slave) != 0) {
        ::close(master);
        return false;
    }
    // Point the path at the new line before the old one goes, so the path never dangles.
    const std::string temp = m_linkPath + ".new";
    ::unlink(temp.c_str());
    if (::symlink(slave, temp.c_str()) != 0 || ::rename(temp.c_str(), m_linkPath.c_str()) != 0) {
        ::close(master);
        return false;
    }
    std::lock_guard lock(m_mutex);
    std::lock_guard masterLock(m_masterMutex);
    if (m_master >= 0) ::close(m_master);
    m_master = master;
    return true;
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
    NewPty();
    Wake();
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
    int sent = 0;
    for (int tries = 0; sent < count && m_master >= 0 && tries < 200; ++tries) {
        ssize_t n = ::write(m_master, bytes + sent, size_t(count - sent));
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // nobody has the line open
        pollfd p{m_master, POLLOUT, 0};
        platform::GetClock().Poll(&p, 1, 10);
    }
}

void SimPtyLine::Run() {
    bool pcOpen = false;
    bool closedWait = false;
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
            // A hang-up reported with nothing to read ended the PC's session before anything
            // read now: bytes there are of its next opening, which comes after that close.
            const bool hungUp = (fds[0].revents & POLLHUP) && !(fds[0].revents & POLLIN);
            if (hungUp) {
                if (pcOpen) OnPcClosed();
                pcOpen = false;
            }
            BYTE buffer[4096];
            ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0) {
                pcOpen = true;
                OnReceive(buffer, int(n));
            } else if (n < 0 && errno == EAGAIN) {
                // a hang-up report that came with nothing to read
            } else {
                if (pcOpen) OnPcClosed();
                pcOpen = false;
                closedWait = true;
            }
            if (hungUp && !pcOpen) closedWait = true;
        } else if (r == 0) {
            closedWait = false;
        }
        OnIdle();
    }
}
