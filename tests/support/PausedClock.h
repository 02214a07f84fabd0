#pragma once
// The programs' clock in a test. It never runs on its own: time stands still while any
// thread of this process or of a process it started runs, has been woken and not yet run,
// or waits through the clock on a descriptor that has something to read. When every one of
// them sleeps it jumps to the nearest deadline of a wait made on it, and wakes that wait.
// The same events then come in the same order however busy the machine is, and a wait of
// the program ends only when the other side really has not answered. Installed for its
// lifetime.
//
// Seeded (VARO_PAUSED_CLOCK_SEED=N in the environment), it makes orders that are rare on a
// quiet machine common, and each only as a slow machine could: a thread woken from a wait
// or handed a posted message is at times late to it by up to 20 ms, the clock held still
// meanwhile as for a thread at work, and a wait wakes early at random, to find its
// condition or bytes not there yet and its deadline not passed.
//
// When nothing can happen any more it says so: every thread asleep (at most now and then
// woken by a timer of real time, which only refreshes a display), nothing waiting with a
// deadline on it, no wait given bytes or a wake-up, for kHangAfter of real time. It then
// writes every thread's stack, of this process and of those it started, reports the hang
// (see SetHangReporter), ends the processes it started and ends the run.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/Sync.h"

namespace paused_clock {
// The clock itself: one for the process, never freed, so that a thread still inside one of
// its waits when a test ends is never left with a clock that is gone. Outside a test's
// PausedClock it is no longer the program's clock; a thread that kept it meanwhile waits
// in real time, and its time moves by each wait's limit.
class Engine : public platform::Clock {
public:
    static Engine& Get();

    // A thread that reads the time is at work: a jump decided on looks taken before the
    // read would pass the deadline it is about to set from the time it read.
    std::int64_t NowMs() override;
    void SleepMs(std::int64_t ms) override;
    void SleepUntilMs(std::int64_t deadlineMs) override;
    int Poll(pollfd* fds, nfds_t count, int timeoutMs) override;
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeoutMs,
                 const std::function<bool()>& ready) override;

    void Start();
    // Every wait under way ends: one with a limit as if it had passed, one without goes on
    // in real time.
    void Stop();
    std::uint64_t Jumps() const { return m_jumps.load(); }
    // Seeded: at times holds the calling thread, and the clock with it, for a while.
    void Dawdle();

    // For the clock's own tests, set while no PausedClock is alive: called on the clock's thread each
    // time it has looked at the threads with a deadline ahead, before it decides on a jump
    // (quiet: every thread slept).
    void SetBeforeDecision(std::function<void(bool quiet)> hook) { m_beforeDecision = std::move(hook); }

    static constexpr std::chrono::seconds kHangAfter{10};
    // Told of a hang, with every thread's stack, before the run ends; the test program's
    // main sets it to fail the test under way.
    static void SetHangReporter(std::function<void(const std::string&)> report);

private:
    struct Waiter;
    Engine();
    std::uint64_t Random(std::uint64_t below);
    // How long a wait sleeps before it looks again at what it waits for.
    std::chrono::milliseconds Slice();
    int WaitFds(pollfd* fds, nfds_t count, std::int64_t deadlineMs);
    // False when the clock is stopped: the wait is then not registered.
    bool Register(Waiter& w);
    void Unregister(Waiter& w);
    // The waiter runs again: back from a wake, it is a change the runner hears of. True
    // when the clock has stopped.
    bool Back(Waiter& w);
    void Run();
    // Under m_lock: a waiter woken and not yet back, or a descriptor a waiter waits on
    // that has something for it.
    bool WorkInHandLocked();
    // Under m_lock: the nearest deadline of a waiter not yet woken for it; -1 when none.
    std::int64_t NextDeadlineLocked() const;
    void Wake(std::unique_lock<std::mutex>& lock, std::vector<Waiter*> due);
    void JumpTo(std::unique_lock<std::mutex>& lock, std::int64_t to);
    // Something the clock hears of that shows the programs going on.
    void EventLocked() { ++m_events; }
    [[noreturn]] void EndHung(const std::vector<long>& processes);

    std::atomic<std::int64_t> m_now{1000000};
    std::atomic<std::uint64_t> m_jumps{0};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<Waiter*> m_waiters;
    std::uint64_t m_generation = 0;
    bool m_running = false;
    std::thread m_runner;
    int m_held = 0;  // threads Dawdle holds: work in hand
    // A wait with a deadline begun, a jump, bytes or a wake-up for a waiter, a thread held.
    std::uint64_t m_events = 0;
    bool m_seeded = false;
    bool m_seedShown = false;
    std::uint64_t m_seed = 0;
    std::mutex m_randomLock;
    std::mt19937_64 m_random;
    std::function<void(bool)> m_beforeDecision;
};
}  // namespace paused_clock

// The paused clock as the program's clock for this object's lifetime.
class PausedClock {
public:
    PausedClock();
    ~PausedClock();
    PausedClock(const PausedClock&) = delete;
    PausedClock& operator=(const PausedClock&) = delete;

    std::int64_t NowMs() { return m_engine.NowMs(); }
    void SleepMs(std::int64_t ms) { m_engine.SleepMs(ms); }
    bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeoutMs,
                 const std::function<bool()>& ready) {
        return m_engine.WaitFor(lock, cv, timeoutMs, ready);
    }
    // How many times time has jumped.
    std::uint64_t Jumps() const { return m_engine.Jumps(); }
    platform::Clock& Clock() { return m_engine; }

private:
    paused_clock::Engine& m_engine;
};
