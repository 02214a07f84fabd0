#include "PausedClock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Wnd.h"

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

// A thread's state and its time on a processor so far.
struct TaskSample {
    long id;
    char state;
    unsigned long long ran;
    bool operator==(const TaskSample&) const = default;
};

// A file of /proc kept open and read again from its start at each look.
class ProcFile {
public:
    ProcFile() = default;
    explicit ProcFile(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ProcFile(ProcFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    ProcFile& operator=(ProcFile&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~ProcFile() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // False when there is nothing to read, also once the thread it was opened for has
    // ended: it never reads a later thread that got the same number.
    bool Read(char* buf, std::size_t size) const {
        const ssize_t n = m_fd < 0 ? -1 : ::pread(m_fd, buf, size - 1, 0);
        if (n <= 0) return false;
        buf[n] = 0;
        return true;
    }

private:
    int m_fd = -1;
};

// A thread's state from its stat file; 0 when it could not be read.
char StateOf(const ProcFile& stat) {
    char buf[1024];
    if (!stat.Read(buf, sizeof buf)) return 0;
    const char* close = std::strrchr(buf, ')');
    if (!close || close[1] == 0 || close[2] == 0) return 0;
    return close[2];
}

bool RanOf(const ProcFile& schedstat, unsigned long long& ran) {
    char buf[128];
    if (!schedstat.Read(buf, sizeof buf)) return false;
    ran = std::strtoull(buf, nullptr, 10);
    return true;
}

// Asleep: waiting for something, or stopped. Running, runnable and in the middle of a
// disk's or a device's work are all work in hand.
bool Asleep(char state) { return state == 'S' || state == 'T' || state == 'I'; }
bool Ended(char state) { return state == 'Z' || state == 'X'; }

// Every thread of this process and of the processes it started, but the clock's own. Their
// files stay open from one look to the next: a look reads them again, and opens only the
// files of threads it has not met before.
class Threads {
public:
    explicit Threads(long self) : m_self(self) {}
    // True when every thread is asleep; their states and times so far are then in out.
    // Stops at the first thread at work, or one that could not be read (it ended meanwhile).
    bool Look(std::vector<TaskSample>& out);
    // The threads of the last look read again: true when each is as it was. A thread or a
    // process born since was made by one that ran, whose time has changed.
    bool Unchanged(const std::vector<TaskSample>& before) const;
    // After a look that found every thread asleep: this process and those it started.
    std::vector<long> Processes() const;
    // The time on a processor so far of every thread looks have met, in ns.
    unsigned long long Ran() const;

private:
    struct Task {
        ProcFile stat, schedstat, children;
    };
    struct Process {
        std::string base;  // its task/ folder, and that folder open
        std::unique_ptr<DIR, int (*)(DIR*)> folder{nullptr, ::closedir};
        std::map<long, Task> tasks;
        std::vector<long> tids;
        std::uint64_t look = 0;  // the last look that met it
    };
    bool LookAt(long pid, std::vector<TaskSample>& out, int depth);
    bool StillBusy() const;

    const long m_self;
    std::map<long, Process> m_processes;
    std::vector<const Task*> m_looked;  // the threads of the last look, in its order
    std::uint64_t m_look = 0;
    // The thread at work at the last look is looked at first: a look it fails again costs
    // one read.
    long m_busyPid = 0;
    long m_busyTid = 0;
};

// The numbers in a folder of /proc read again from its start; false when it is gone.
bool Numbers(DIR* folder, std::vector<long>& ids) {
    ids.clear();
    ::rewinddir(folder);
    errno = 0;
    while (dirent* e = ::readdir(folder))
        if (e->d_name[0] >= '0' && e->d_name[0] <= '9') ids.push_back(std::strtol(e->d_name, nullptr, 10));
    std::sort(ids.begin(), ids.end());
    return errno == 0;
}

bool Threads::StillBusy() const {
    const auto process = m_processes.find(m_busyPid);
    if (process == m_processes.end()) return false;
    const auto task = process->second.tasks.find(m_busyTid);
    if (task == process->second.tasks.end()) return false;
    const char state = StateOf(task->second.stat);
    return state != 0 && !Ended(state) && !Asleep(state);
}

bool Threads::Look(std::vector<TaskSample>& out) {
    out.clear();
    m_looked.clear();
    ++m_look;
    if (m_busyTid != 0 && StillBusy()) return false;
    m_busyTid = 0;
    if (!LookAt(long(::getpid()), out, 0)) return false;
    // The processes this look did not meet have ended.
    std::erase_if(m_processes, [this](const auto& p) { return p.second.look != m_look; });
    return true;
}

bool Threads::LookAt(long pid, std::vector<TaskSample>& out, int depth) {
    Process& process = m_processes[pid];
    process.look = m_look;
    std::vector<long>& tids = process.tids;
    if (!process.folder || !Numbers(process.folder.get(), tids)) {
        // New, or the process it was opened for has ended and the number may be another's.
        process.tasks.clear();
        process.base = "/proc/" + std::to_string(pid) + "/task/";
        process.folder.reset(::opendir(process.base.c_str()));
        if (!process.folder || !Numbers(process.folder.get(), tids)) return true;  // it has ended
    }
    std::erase_if(process.tasks, [&](const auto& t) { return !std::binary_search(tids.begin(), tids.end(), t.first); });
    for (long tid : tids) {
        if (tid == m_self) continue;
        auto [known, added] = process.tasks.try_emplace(tid);
        Task& task = known->second;
        if (added) {
            const std::string folder = process.base + std::to_string(tid);
            task = {ProcFile(folder + "/stat"), ProcFile(folder + "/schedstat"), ProcFile(folder + "/children")};
        }
        TaskSample sample{tid, StateOf(task.stat), 0};
        // Ended since the listing, or ended before and its number is another thread's: its
        // files are opened anew next time.
        if (sample.state == 0 || (Asleep(sample.state) && !RanOf(task.schedstat, sample.ran))) {
            process.tasks.erase(known);
            return false;
        }
        if (Ended(sample.state)) continue;
        if (!Asleep(sample.state)) {
            m_busyPid = pid;
            m_busyTid = tid;
            return false;
        }
        std::vector<long> children;
        char buf[1024];
        if (task.children.Read(buf, sizeof buf)) {
            for (char* p = buf; *p;) {
                char* end;
                const long child = std::strtol(p, &end, 10);
                if (end == p) break;
                children.push_back(child);
                p = end;
            }
        }
        out.push_back(sample);
        m_looked.push_back(&task);
        if (depth < 8)
            for (long child : children)
                if (!LookAt(child, out, depth + 1)) return false;
    }
    return true;
}

std::vector<long> Threads::Processes() const {
    std::vector<long> pids;
    for (const auto& entry : m_processes) pids.push_back(entry.first);
    return pids;
}

unsigned long long Threads::Ran() const {
    unsigned long long total = 0;
    for (const auto& [pid, process] : m_processes)
        for (const auto& [tid, task] : process.tasks) {
            unsigned long long ran = 0;
            if (RanOf(task.schedstat, ran)) total += ran;
        }
    return total;
}

bool Threads::Unchanged(const std::vector<TaskSample>& before) const {
    for (std::size_t i = 0; i < before.size(); ++i) {
        TaskSample now{before[i].id, StateOf(m_looked[i]->stat), 0};
        if (now.state == 0 || !RanOf(m_looked[i]->schedstat, now.ran) || !(now == before[i])) return false;
    }
    return true;
}

using Steady = std::chrono::steady_clock;

// Whether nothing can happen any more, told by looks at the threads while nothing waits with
// a deadline on the clock and nothing the clock hears of happens, judged a second at a
// time. Programs going on have a thread that wants a processor at nearly every moment: a
// thread that computes, or one of two that hand work to each other, is found at work in
// nearly every look, and gets a fair share of a processor. Threads asleep but now and then
// woken by a timer of real time, which only refreshes a display, are found at work in few
// looks on a quiet machine, but in nearly all on a busy one, where they wait long for a
// processor; they get a few ms of one a second at any load. So a second is one at work when
// at least half the looks found a thread at work and the threads had a processor for a
// twentieth of it. A second with too few looks to tell (a machine too busy for the clock's
// own thread) counts as one at work.
class HangWatch {
public:
    static constexpr std::chrono::milliseconds kLookEvery{20};

    void Restart(Steady::time_point now, unsigned long long ranNs) {
        m_since = m_second = now;
        m_ranNs = ranNs;
        m_looks = m_atWork = 0;
    }
    // True once the quiet has lasted for `after`; ran gives the threads' time on a
    // processor so far.
    bool Quiet(bool atWork, Steady::time_point now, Steady::duration after, const std::function<unsigned long long()>& ran) {
        constexpr int kFewestLooks = 10;
        ++m_looks;
        m_atWork += atWork ? 1 : 0;
        const auto second = now - m_second;
        if (second < std::chrono::seconds(1)) return false;
        const unsigned long long ranNs = ran();
        const auto busyNs = ranNs > m_ranNs ? ranNs - m_ranNs : 0;
        const bool working = m_looks < kFewestLooks ||
                             (2 * m_atWork >= m_looks &&
                              20 * busyNs >= std::uint64_t(std::chrono::nanoseconds(second).count()));
        if (working) {
            Restart(now, ranNs);
            return false;
        }
        m_second = now;
        m_ranNs = ranNs;
        m_looks = m_atWork = 0;
        return now - m_since >= after;
    }

private:
    Steady::time_point m_since, m_second;
    unsigned long long m_ranNs = 0;
    int m_looks = 0, m_atWork = 0;
};

std::function<void(const std::string&)>& HangReporter() {
    static std::function<void(const std::string&)> report;
    return report;
}

// gdb writing the stacks of one process's threads. Its output goes to a file, not a pipe:
// while gdb holds this process still, nobody here would read a pipe that had filled up.
class StackDump {
public:
    explicit StackDump(long pid) : m_out(::memfd_create("stacks", MFD_CLOEXEC)) {
        if (m_out < 0) {
            m_failure = std::string("no stacks: ") + std::strerror(errno) + "\n";
            return;
        }
        const std::string target = std::to_string(pid);
        const char* argv[] = {"gdb", "-p", target.c_str(), "-batch", "-nx", "-ex", "set pagination off",
                              "-ex", "thread apply all bt", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, m_out, 1);
        posix_spawn_file_actions_adddup2(&actions, m_out, 2);
        const int failed = ::posix_spawnp(&m_gdb, "gdb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            m_gdb = -1;
            m_failure = std::string("no stacks: gdb could not be started: ") + std::strerror(failed) + "\n";
        }
    }
    StackDump(const StackDump&) = delete;
    StackDump& operator=(const StackDump&) = delete;
    ~StackDump() {
        if (m_gdb > 0) {
            ::kill(m_gdb, SIGKILL);
            ::waitpid(m_gdb, nullptr, 0);
        }
        if (m_out >= 0) ::close(m_out);
    }
    // True once gdb has ended.
    bool Done() {
        if (m_gdb > 0 && ::waitpid(m_gdb, nullptr, WNOHANG) != 0) m_gdb = -1;
        return m_gdb < 0;
    }
    // The threads' stacks; all gdb said when it wrote none.
    std::string Text() {
        if (!Done()) {
            ::kill(m_gdb, SIGKILL);
            ::waitpid(m_gdb, nullptr, 0);
            m_gdb = -1;
            m_failure += "(gdb did not end, and was ended)\n";
        }
        std::string all;
        char buf[4096];
        ssize_t n;
        for (off_t at = 0; m_out >= 0 && (n = ::pread(m_out, buf, sizeof buf, at)) > 0; at += n)
            all.append(buf, std::size_t(n));
        const auto first = all.find("\nThread ");
        if (first == std::string::npos) return all + m_failure;
        std::string stacks;
        for (std::size_t at = first + 1; at < all.size();) {
            std::size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            const std::string_view line(all.data() + at, end - at);
            if (line.empty() || line.starts_with("Thread ") || line.starts_with("#")) (stacks += line) += '\n';
            at = end + 1;
        }
        return stacks + m_failure;
    }

private:
    int m_out;
    pid_t m_gdb = -1;
    std::string m_failure;
};

std::string NameOf(long pid) {
    const ProcFile comm("/proc/" + std::to_string(pid) + "/comm");
    char buf[64];
    if (!comm.Read(buf, sizeof buf)) return "?";
    std::string name(buf);
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

long ParentOf(int pidfd, long pid) {
    const ProcFile stat("/proc/" + std::to_string(pid) + "/stat");
    char buf[1024];
    // Read after the pidfd was opened: a process still there is the one it names.
    if (pidfd < 0 || !stat.Read(buf, sizeof buf)) return -1;
    const char* close = std::strrchr(buf, ')');
    long parent = -1;
    if (!close || std::sscanf(close + 1, " %*c %ld", &parent) != 1) return -1;
    return parent;
}

// Ends the processes this one started, each only while it is still one of them.
void EndStarted(const std::vector<long>& processes) {
    const long self = long(::getpid());
    std::vector<int> ending;
    for (long pid : processes) {
        if (pid == self) continue;
        const int pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
        if (std::find(processes.begin(), processes.end(), ParentOf(pidfd, pid)) != processes.end())
            ending.push_back(pidfd);
        else if (pidfd >= 0)
            ::close(pidfd);
    }
    for (int pidfd : ending) {
        ::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0);
        ::close(pidfd);
    }
}

}  // namespace

namespace paused_clock {

void Engine::SetHangReporter(std::function<void(const std::string&)> report) { HangReporter() = std::move(report); }

void Engine::EndHung(const std::vector<long>& processes) {
    const long seconds = long(kHangAfter.count());
    std::string text = "hang: for " + std::to_string(seconds) +
                       " s every thread of this test program and of the programs it started slept (but "
                       "for timers of real time), nothing waited with a deadline on the paused clock, "
                       "and no wait was given bytes or a wake-up: nothing can happen any more. The "
                       "threads' stacks:\n";
    // gdb is this process's child, not its parent: where only a parent may trace, it is let.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    std::vector<std::unique_ptr<StackDump>> dumps;
    for (long pid : processes) dumps.push_back(std::make_unique<StackDump>(pid));
    // The limit only guards against a gdb that hangs.
    const auto until = Steady::now() + std::chrono::minutes(2);
    while (Steady::now() < until && !std::all_of(dumps.begin(), dumps.end(), [](auto& d) { return d->Done(); }))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (std::size_t i = 0; i < processes.size(); ++i)
        text += "\n---- process " + std::to_string(processes[i]) + " (" + NameOf(processes[i]) + ") ----\n" +
                dumps[i]->Text();
    EndStarted(processes);
    if (const auto& report = HangReporter())
        report(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(1);
}

Engine& Engine::Get() {
    // Never destroyed: a thread may still be in one of its waits when the program ends.
    static Engine* engine = new Engine;
    return *engine;
}

Engine::Engine() {
    const char* text = std::getenv("VARO_PAUSED_CLOCK_SEED");
    if (!text || !*text) return;
    char* end = nullptr;
    errno = 0;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    if (*end != 0 || errno != 0 || !std::isdigit(static_cast<unsigned char>(text[0]))) {
        std::fprintf(stderr, "paused clock: VARO_PAUSED_CLOCK_SEED=\"%s\" is no number; the clock runs unseeded\n", text);
        return;
    }
    m_seeded = true;
    m_seed = seed;
    m_random.seed(seed);
}

void Engine::Start() {
    std::lock_guard lock(m_lock);
    if (m_running) return;
    m_running = true;
    if (m_seeded) {
        // A run that failed is run again with the seed it had.
        if (!std::exchange(m_seedShown, true)) {
            std::printf("paused clock: seeded, VARO_PAUSED_CLOCK_SEED=%llu\n", static_cast<unsigned long long>(m_seed));
            std::fflush(stdout);
        }
        platform::SetBeforePostedMessage([] { Engine::Get().Dawdle(); });
    }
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
        if (m_seeded) platform::SetBeforePostedMessage(nullptr);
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

std::int64_t Engine::NowMs() {
    std::lock_guard lock(m_lock);
    ++m_generation;
    return m_now.load();
}

std::uint64_t Engine::Random(std::uint64_t below) {
    std::lock_guard lock(m_randomLock);
    return std::uniform_int_distribution<std::uint64_t>(0, below - 1)(m_random);
}

std::chrono::milliseconds Engine::Slice() {
    return std::chrono::milliseconds(m_seeded ? 1 + Random(50) : 50);
}

void Engine::Dawdle() {
    // One time in three, late by up to 20 ms.
    if (!m_seeded || Random(3) != 0) return;
    const std::chrono::microseconds late(Random(20001));
    {
        std::lock_guard lock(m_lock);
        ++m_held;
        ++m_generation;
        EventLocked();
    }
    std::this_thread::sleep_for(late);
    {
        std::lock_guard lock(m_lock);
        --m_held;
        ++m_generation;
        EventLocked();
    }
    m_changed.notify_all();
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
        const bool passed = deadlineMs >= 0 && NowMs() >= deadlineMs;
        const int r = ::poll(all.data(), all.size(), passed ? 0 : m_seeded ? int(Slice().count()) : -1);
        if (all.back().revents) Drain(w.wakeFd);
        if (r > 0) Dawdle();
        stopped = Back(w);
        if (r < 0) {
            if (errno == EINTR) continue;
            result = -1;
            break;
        }
        int ready = 0;
        for (nfds_t i = 0; i < count; ++i) ready += all[i].revents ? 1 : 0;
        if (ready > 0) {
            result = ready;
            std::lock_guard lock(m_lock);
            EventLocked();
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
        if (cv.wait_for(lock, Slice()) == std::cv_status::no_timeout && m_seeded) {
            lock.unlock();
            Dawdle();
            lock.lock();
        }
        stopped = Back(w);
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
        if (w.deadline >= 0) EventLocked();
    }
    m_changed.notify_all();
    return true;
}

void Engine::Unregister(Waiter& w) {
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return w.pinned == 0; });
        m_waiters.remove(&w);
        ++m_generation;
    }
    m_changed.notify_all();
}

bool Engine::Back(Waiter& w) {
    bool woken = false;
    bool stopped = false;
    {
        std::lock_guard lock(m_lock);
        woken = std::exchange(w.woken, false);
        if (woken) ++m_generation;
        stopped = !m_running;
    }
    if (woken) m_changed.notify_all();
    return stopped;
}

std::int64_t Engine::NextDeadlineLocked() const {
    std::int64_t next = -1;
    for (const Waiter* w : m_waiters)
        if (w->deadline >= 0 && !w->woken && !w->due && (next < 0 || w->deadline < next)) next = w->deadline;
    return next;
}

bool Engine::WorkInHandLocked() {
    bool inHand = m_held > 0;
    for (Waiter* w : m_waiters) {
        if (w->woken) {
            inHand = true;
            continue;
        }
        if (w->fds.empty()) continue;
        // A poll of one's own also hands a pseudo-terminal's buffered input to its reader.
        if (::poll(w->fds.data(), w->fds.size(), 0) == 0) continue;
        // The kernel does not wake every waiter whose descriptor became ready (a
        // pseudo-terminal's writer when its reader made room): it is woken here.
        w->woken = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(w->wakeFd, &one, sizeof one);
        EventLocked();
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
    EventLocked();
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
    constexpr std::chrono::microseconds kFirstPause{20}, kLongestPause{200};
    Threads threads(long(::gettid()));
    std::vector<TaskSample> before;
    auto pause = kFirstPause;
    HangWatch hang;
    bool watching = false;
    std::uint64_t seenEvents = 0;
    std::unique_lock lock(m_lock);
    while (m_running) {
        const std::int64_t next = NextDeadlineLocked();
        if (next < 0) {
            // Time cannot move: only a thread at work can change anything now.
            lock.unlock();
            const bool asleep = threads.Look(before);
            const auto now = Steady::now();
            lock.lock();
            if (!m_running) break;
            const bool atWork = !asleep || WorkInHandLocked();
            if (!watching || m_events != seenEvents) {
                hang.Restart(now, threads.Ran());
                watching = true;
            } else if (hang.Quiet(atWork, now, kHangAfter, [&] { return threads.Ran(); })) {
                const std::vector<long> processes = threads.Processes();
                lock.unlock();
                EndHung(processes);
            }
            seenEvents = m_events;
            m_changed.wait_for(lock, HangWatch::kLookEvery,
                               [&] { return !m_running || m_events != seenEvents || NextDeadlineLocked() >= 0; });
            continue;
        }
        watching = false;
        if (next <= m_now.load()) {
            JumpTo(lock, next);
            continue;
        }
        const std::uint64_t generation = m_generation;
        lock.unlock();
        // Asleep in two looks with no time on a processor between them: every thread
        // slept at once in the moment between the looks.
        bool quiet = threads.Look(before);
        if (quiet) {
            lock.lock();
            quiet = generation == m_generation && !WorkInHandLocked();
            lock.unlock();
        }
        quiet = quiet && threads.Unchanged(before);
        if (m_beforeDecision) m_beforeDecision(quiet);
        lock.lock();
        if (quiet && generation == m_generation && m_running) {
            JumpTo(lock, next);
            pause = kFirstPause;
            continue;
        }
        // A change the clock hears of (a wait begun or ended, a waiter back from a wake) is
        // looked at at once; threads at work or waiting outside the clock are looked at
        // again after a pause that grows while nothing changes.
        if (m_changed.wait_for(lock, pause, [&] { return m_generation != generation || !m_running; }))
            pause = kFirstPause;
        else
            pause = std::min(pause * 2, kLongestPause);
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
