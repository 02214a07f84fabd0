#pragma once
// The programs' clock in a test. It never runs on its own: time stands still while any
// thread of this process or of a process it started runs, has been woken and not yet run,
// or waits through the clock on a descriptor that has something to read. When every one of
// them sleeps it jumps to the nearest deadline of a wait made on it, and wakes that wait.
// The same events then come in the same order however busy the machine is, and a wait of
// the program ends only when the other side really has not answered. Installed for its
// lifetime.
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

#include "core/Sync.h"

class PausedClock : public platform::Clock {
public:
    PausedClock();
    ~PausedClock() override;
    PausedClock(const PausedClock&) = delete;
    PausedClock& operator=(const PausedClock&) = delete;

    std::int64_t NowMs() override { return m_now.load(); }
    void SleepMs(std::int64_t ms) override;
    void SleepUntilMs(std::int64_t deadlineMs) override;
    int Poll(pollfd* fds, nfds_t count, int timeoutMs) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeoutMs,
                 const std::function<bool()>& ready) override;

    // How many times time has jumped: a test can await its own wait's end by it.
    std::uint64_t Jumps() const { return m_jumps.load(); }

private:
    struct Waiter;
    int WaitFds(pollfd* fds, nfds_t count, std::int64_t deadlineMs);
    void Register(Waiter& w);
    void Unregister(Waiter& w);
    void Run();
    // Under m_lock: a waiter woken and not yet back, or a descriptor a waiter waits on
    // that has something for it.
    bool WorkInHandLocked();
    void JumpTo(std::unique_lock<std::mutex>& lock, std::int64_t to);

    std::atomic<std::int64_t> m_now{1000000};
    std::atomic<std::uint64_t> m_jumps{0};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<Waiter*> m_waiters;
    std::uint64_t m_generation = 0;
    bool m_stop = false;
    std::atomic<pid_t> m_runnerTid{0};
    std::thread m_runner;
};
