#include "PausedClock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace paused_clock {
struct Engine::Waiter {
    std::int64_t deadline = -1;
    std::vector<pollfd> fds;  // what the thread waits for: bytes there are work in hand
    int wakeFd = -1;          // a descriptor wait is woken through its thread's eventfd
    std::mutex* mutex = nullptr;  // a condition wait is notified under its mutex
    std::condition_variable* cv = nullptr;
    bool woken = false;  // woken by a jump and not yet running again
    bool due = false;    // woken for its deadline: it leaves, and is not woken for it again
    int pinned = 0;      // the runner is waking it: it must not go away meanwhile
};
}  // namespace paused_clock

namespace {

// One eventfd per thread that waits on the clock.
int ThreadWakeFd() {
    thread_local struct WakeFd {
        int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        ~WakeFd() {
            if (fd >= 0) ::close(fd);
        }
    } wake;
    return wake.fd;
}

void Drain(int fd) {
    std::uint64_t n;
    while (::read(fd, &n, sizeof n) > 0) {
    }
}

// The state and the time on a processor so far of every thread of this process and of the
// processes it started, but the clock's own.
struct TaskSample {
    long id;
    char state;
    unsigned long long ran;
    bool operator==(const TaskSample&) const = default;
};

bool ReadSmall(const std::string& path, char* buf, std::size_t size, std::size_t& got) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t n = ::read(fd, buf, size - 1);
    ::close(fd);
    if (n <= 0) return false;
    buf[n] = 0;
    got = std::size_t(n);
    return true;
}

std::vector<long> Numbers(const std::string& folder) {
    std::vector<long> ids;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] >= '0' && e->d_name[0] <= '9') ids.push_back(std::strtol(e->d_name, nullptr, 10));
        ::closedir(d);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Asleep: waiting for something, or stopped. Running, runnable and in the middle of a
// disk's or a device's work are all work in hand.
bool Asleep(char state) { return state == 'S' || state == 'T' || state == 'I'; }

// False when a thread is not asleep, or could not be read (it ended meanwhile).
bool SampleProcess(long pid, long skipTid, std::vector<TaskSample>& out, int depth) {
    const std::string base = "/proc/" + std::to_string(pid) + "/task/";
    for (long tid : Numbers(base)) {
        const std::string task = base + std::to_string(tid);
        char buf[1024];
        std::size_t n = 0;
        if (!ReadSmall(task + "/stat", buf, sizeof buf, n)) return false;
        const char* close = std::strrchr(buf, ')');
        if (!close || close[1] == 0 || close[2] == 0) return false;
        const char state = close[2];
        if (state == 'Z' || state == 'X') continue;
        if (tid != skipTid && !Asleep(state)) return false;
        std::vector<long> children;
        if (ReadSmall(task + "/children", buf, sizeof buf, n)) {
            for (char* p = buf; *p;) {
                char* end;
                const long child = std::strtol(p, &end, 10);
                if (end == p) break;
                children.push_back(child);
                p = end;
            }
        }
        if (tid != skipTid) {
            if (!ReadSmall(task + "/schedstat", buf, sizeof buf, n)) return false;
            out.push_back({tid, state, std::strtoull(buf, nullptr, 10)});
        }
        if (depth < 8)
            for (long child : children)
                if (!SampleProcess(child, skipTid, out, depth + 1)) return false;
    }
    return true;
}

bool Sample(long skipTid, std::vector<TaskSample>& out) {
    out.clear();
    return SampleProcess(long(::getpid()), skipTid, out, 0);
}

}  // namespace

namespace paused_clock {

Engine& Engine::Get() {
    // Never destroyed: a thread may still be in one of its waits when the program ends.
    static Engine* engine = new Engine;
    return *engine;
}

void Engine::Start() {
    std::lock_guard lock(m_lock);
    if (m_running) return;
    m_running = true;
    m_runner = std::thread([this] { Run(); });
}

void Engine::Stop() {
    std::thread runner;
    std::vector<Waiter*> all;
    {
        std::unique_lock lock(m_lock);
        if (!m_running) return;
        m_running = false;
        runner = std::move(m_runner);
        for (Waiter* w : m_waiters) {
            w->woken = true;
            ++w->pinned;
            all.push_back(w);
        }
        ++m_generation;
        Wake(lock, std::move(all));
    }
    m_changed.notify_all();
    runner.join();
}

void Engine::SleepMs(std::int64_t ms) {
    if (ms > 0) SleepUntilMs(NowMs() + ms);
}

void Engine::SleepUntilMs(std::int64_t deadlineMs) {
    if (deadlineMs <= NowMs()) return;
    WaitFds(nullptr, 0, deadlineMs);
}

int Engine::Poll(pollfd* fds, nfds_t count, int timeoutMs) {
    if (timeoutMs == 0) return ::poll(fds, count, 0);
    return WaitFds(fds, count, timeoutMs < 0 ? -1 : NowMs() + timeoutMs);
}

int Engine::WaitFds(pollfd* fds, nfds_t count, std::int64_t deadlineMs) {
    Waiter w;
    w.deadline = deadlineMs;
    w.fds.assign(fds, fds + count);
    w.wakeFd = ThreadWakeFd();
    Drain(w.wakeFd);
    if (!Register(w)) {
        // Stopped: the wait passes in real time, and the clock moves by its limit.
        const int r = ::poll(fds, count, deadlineMs < 0 ? -1 : int(std::max<std::int64_t>(deadlineMs - NowMs(), 0)));
        if (r == 0 && deadlineMs > NowMs()) m_now = deadlineMs;
        return r;
    }
    std::vector<pollfd> all(fds, fds + count);
    all.push_back({w.wakeFd, POLLIN, 0});
    int result = 0;
    bool stopped = false;
    for (;;) {
        for (auto& p : all) p.revents = 0;
        // A deadline passed before the wait was known to the runner is not waited for.
        const int r = ::poll(all.data(), all.size(), deadlineMs >= 0 && NowMs() >= deadlineMs ? 0 : -1);
        if (all.back().revents) Drain(w.wakeFd);
        {
            std::lock_guard lock(m_lock);
            w.woken = false;
            stopped = !m_running;
        }
        if (r < 0) {
            if (errno == EINTR) continue;
            result = -1;
            break;
        }
        int ready = 0;
        for (nfds_t i = 0; i < count; ++i) ready += all[i].revents ? 1 : 0;
        if (ready > 0) {
            result = ready;
            break;
        }
        if (deadlineMs >= 0 && NowMs() >= deadlineMs) break;
        if (stopped) break;
    }
    Unregister(w);
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = all[i].revents;
    // A wait without a limit that the clock's stop ended goes on in real time.
    if (stopped && result == 0 && deadlineMs < 0) return ::poll(fds, count, -1);
    return result;
}

bool Engine::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeoutMs,
                     const std::function<bool()>& ready) {
    if (ready()) return true;
    if (timeoutMs == 0) return false;
    Waiter w;
    w.deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    w.mutex = lock.mutex();
    w.cv = &cv;
    if (!Register(w)) {
        const bool ok = Clock::WaitFor(lock, cv, timeoutMs, ready);
        if (!ok && w.deadline > NowMs()) m_now = w.deadline;
        return ok;
    }
    bool ok = false;
    bool stopped = false;
    for (;;) {
        if (ready()) {
            ok = true;
            break;
        }
        if ((w.deadline >= 0 && NowMs() >= w.deadline) || stopped) break;
        cv.wait_for(lock, std::chrono::milliseconds(50));
        std::lock_guard clockLock(m_lock);
        w.woken = false;
        stopped = !m_running;
    }
    // The runner takes the caller's mutex to wake a waiter: it is let go before leaving.
    lock.unlock();
    Unregister(w);
    lock.lock();
    if (!ok && stopped && w.deadline < 0) return Clock::WaitFor(lock, cv, -1, ready);
    return ok || ready();
}

bool Engine::Register(Waiter& w) {
    {
        std::lock_guard lock(m_lock);
        if (!m_running) return false;
        m_waiters.push_back(&w);
        ++m_generation;
    }
    m_changed.notify_all();
    return true;
}

void Engine::Unregister(Waiter& w) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return w.pinned == 0; });
    m_waiters.remove(&w);
    ++m_generation;
}

bool Engine::WorkInHandLocked() {
    bool inHand = false;
    for (Waiter* w : m_waiters) {
        if (w->woken) {
            inHand = true;
            continue;
        }
        if (w->fds.empty()) continue;
        // A poll of one's own also hands a pseudo-terminal's buffered input to its reader.
        std::vector<pollfd> fds = w->fds;
        if (::poll(fds.data(), fds.size(), 0) == 0) continue;
        // The kernel does not wake every waiter whose descriptor became ready (a
        // pseudo-terminal's writer when its reader made room): it is woken here.
        w->woken = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(w->wakeFd, &one, sizeof one);
        inHand = true;
    }
    return inHand;
}

// Wakes the pinned waiters due, without the clock's lock: a condition wait's mutex is the
// caller's, which it holds while it registers.
void Engine::Wake(std::unique_lock<std::mutex>& lock, std::vector<Waiter*> due) {
    lock.unlock();
    for (Waiter* w : due) {
        if (w->cv) {
            std::lock_guard userLock(*w->mutex);
            w->cv->notify_all();
        } else {
            const std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(w->wakeFd, &one, sizeof one);
        }
    }
    lock.lock();
    for (Waiter* w : due) --w->pinned;
    m_changed.notify_all();
}

void Engine::JumpTo(std::unique_lock<std::mutex>& lock, std::int64_t to) {
    if (to > m_now.load()) {
        m_now = to;
        ++m_jumps;
    }
    std::vector<Waiter*> due;
    for (Waiter* w : m_waiters)
        if (w->deadline >= 0 && w->deadline <= m_now.load() && !w->due) {
            w->due = true;
            // One woken otherwise sees its deadline passed when it is back.
            if (w->woken) continue;
            w->woken = true;
            ++w->pinned;
            due.push_back(w);
        }
    ++m_generation;
    Wake(lock, std::move(due));
}

void Engine::Run() {
    const long self = long(::gettid());
    std::vector<TaskSample> before, after;
    int pauseUs = 20;
    std::unique_lock lock(m_lock);
    while (m_running) {
        std::int64_t next = -1;
        for (Waiter* w : m_waiters)
            if (w->deadline >= 0 && !w->woken && !w->due && (next < 0 || w->deadline < next)) next = w->deadline;
        if (next < 0) {
            m_changed.wait(lock);
            continue;
        }
        if (next <= m_now.load()) {
            JumpTo(lock, next);
            continue;
        }
        const std::uint64_t generation = m_generation;
        lock.unlock();
        // Asleep in two samples with no time on a processor between them: every thread
        // slept at once in the moment between the samples.
        bool quiet = Sample(self, before);
        if (quiet) {
            lock.lock();
            quiet = generation == m_generation && !WorkInHandLocked();
            lock.unlock();
        }
        quiet = quiet && Sample(self, after) && after == before;
        lock.lock();
        if (quiet && generation == m_generation && m_running) {
            JumpTo(lock, next);
            pauseUs = 20;
            continue;
        }
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::microseconds(pauseUs));
        pauseUs = std::min(pauseUs * 2, 200);
        lock.lock();
    }
}

}  // namespace paused_clock

PausedClock::PausedClock() : m_engine(paused_clock::Engine::Get()) {
    m_engine.Start();
    platform::SetClock(&m_engine);
}

PausedClock::~PausedClock() {
    platform::SetClock(nullptr);
    m_engine.Stop();
}
