#pragma once
// Locks, events, worker threads and the clock that waits use.
#include <poll.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "WinTypes.h"

// Re-entrant: the thread that holds it may lock it again.
class CCriticalSection {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for a scope.
class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~CSingleLock() { m_cs.Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

private:
    CCriticalSection& m_cs;
};

// A manual- or auto-reset event. Waiting handles messages sent to the waiting thread.
class CEvent {
public:
    explicit CEvent(bool manualReset = true, bool initiallySet = false)
        : m_manual(manualReset), m_set(initiallySet) {}
    void SetEvent();
    void ResetEvent();
    // True when the event was set within timeoutMs (-1: no limit).
    bool Lock(int timeoutMs = -1);
    bool IsSet() const { return m_set.load(); }

private:
    bool m_manual;
    std::atomic<bool> m_set;
};

// A worker thread. Joining from a UI thread keeps answering messages the worker sends to it.
class CWorkerThread {
public:
    CWorkerThread() = default;
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    bool Start(std::function<void()> body);
    // True when the thread ended within timeoutMs (-1: no limit); then it is joined.
    bool Join(int timeoutMs = -1);
    // Both are right on the worker from its first instruction, also while Start has not
    // yet returned on the starting thread.
    bool IsRunning() const { return m_running.load(); }
    bool IsCurrent() const { return m_id.load() == std::this_thread::get_id(); }

private:
    std::thread m_thread;
    // Set by Start before the worker exists and by the worker itself, never through
    // m_thread, which the starter fills in only once the worker may already run.
    std::atomic<bool> m_running{false};
    std::atomic<std::thread::id> m_id{};
};

namespace platform {
// The time source of every wait the system makes. Tests install a fake one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() = 0;
    virtual void SleepMs(std::int64_t ms) = 0;
    // Sleeps until NowMs() reaches deadlineMs: a schedule of such waits does not drift by
    // the lateness of each wake-up, as a chain of SleepMs does.
    virtual void SleepUntilMs(std::int64_t deadlineMs) { SleepMs(deadlineMs - NowMs()); }
    // poll() whose limit (-1: none) passes on this clock; the real and the fake clock wait
    // in real time.
    virtual int Poll(pollfd* fds, nfds_t count, int timeoutMs);
    // Waits on cv, lock held, until ready() or timeoutMs (-1: no limit) passed on this
    // clock; ready() is seen again at least every 50 ms of real time, so a condition
    // changed without a notification is still seen. Returns ready().
    virtual bool WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeoutMs,
                         const std::function<bool()>& ready);
};

Clock& GetClock();
// Installs a clock for the whole process; null restores the real one.
void SetClock(Clock* clock);

// A clock that only moves when told to, or when something sleeps on it.
class FakeClock : public Clock {
public:
    std::int64_t NowMs() override { return m_now.load(); }
    void SleepMs(std::int64_t ms) override { m_now += ms; }
    void Advance(std::int64_t ms) { m_now += ms; }

private:
    std::atomic<std::int64_t> m_now{0};
};
}  // namespace platform

// Blocks the calling thread without handling any message, as the system's fixed waits do.
void Sleep(DWORD ms);
DWORD GetTickCount();
