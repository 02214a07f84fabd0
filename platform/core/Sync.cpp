/*
 * Implements events, worker threads and the process-wide clock. Event waits and joins go through
 * WaitPumpingSent with a condition to test; SetEvent and a finishing worker change their atomic
 * flag first and then call WakeWaiters, so a woken waiter finds the new state. Sleep and
 * GetTickCount ask whichever clock is installed.
 */
#include "Sync.h"

#include <cerrno>
#include <ctime>

#include "Wnd.h"

void CEvent::SetEvent() {
    m_set = true;
    platform::WakeWaiters();
}

void CEvent::ResetEvent() { m_set = false; }

bool CEvent::Lock(int timeoutMs) {
    auto take = [this] {
        if (!m_manual) {
            bool expected = true;
            // Testing and clearing are one atomic step, so one SetEvent lets a single waiter of an
            // auto-reset event through.
            return m_set.compare_exchange_strong(expected, false);
        }
        return m_set.load();
    };
    return platform::WaitPumpingSent(take, timeoutMs);
}

CWorkerThread::~CWorkerThread() { Join(); }

bool CWorkerThread::Start(std::function<void()> body) {
    if (m_thread.joinable()) return false;
    // Set before the thread exists; set afterwards, it could overwrite the false of a worker that
    // had already finished.
    m_running = true;
    try {
        m_thread = std::thread([this, body = std::move(body)] {
            m_id = std::this_thread::get_id();
            body();
            // A thread's id may be given to a new thread once this one is joined.
            m_id = std::thread::id();
            // Join waits for this flag, then join() waits out the few steps that remain.
            m_running = false;
            platform::WakeWaiters();
        });
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    return true;
}

bool CWorkerThread::Join(int timeoutMs) {
    if (!m_thread.joinable()) return true;
    // A thread that waited for its own end would never return.
    if (IsCurrent()) return false;
    if (!platform::WaitPumpingSent([this] { return !m_running.load(); }, timeoutMs)) return false;
    m_thread.join();
    return true;
}

namespace platform {
namespace {
class RealClock : public Clock {
public:
    std::int64_t NowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    // steady_clock is CLOCK_MONOTONIC; the standard's sleep_until would sleep relative.
    void SleepUntilMs(std::int64_t deadlineMs) override {
        // A deadline of 1500 ms becomes 1 s and 500000000 ns.
        const timespec at{time_t(deadlineMs / 1000), long(deadlineMs % 1000) * 1000000L};
        // The deadline is absolute, so a sleep cut short by a signal resumes with the same value.
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }
};
RealClock g_realClock;
std::atomic<Clock*> g_clock{&g_realClock};
}  // namespace

int Clock::Poll(pollfd* fds, nfds_t count, int timeoutMs) { return ::poll(fds, count, timeoutMs); }

bool Clock::WaitFor(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, int timeoutMs,
                    const std::function<bool()>& ready) {
    using Steady = std::chrono::steady_clock;
    constexpr auto kSlice = std::chrono::milliseconds(50);
    const auto deadline = Steady::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (!ready()) {
        if (timeoutMs < 0) {
            cv.wait_for(lock, kSlice);
            continue;
        }
        const auto now = Steady::now();
        if (now >= deadline) return ready();
        // With a limit of 120 ms and no wake-up, the waits are about 50, 50 and 20 ms.
        cv.wait_until(lock, std::min(deadline, now + kSlice));
    }
    return true;
}

Clock& GetClock() { return *g_clock.load(); }
// The pointer is not owned: a clock must stay alive until another is installed.
void SetClock(Clock* clock) { g_clock = clock ? clock : &g_realClock; }
}  // namespace platform

void Sleep(DWORD ms) { platform::GetClock().SleepMs(ms); }

// Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two readings still gives the
// right interval across one wrap.
DWORD GetTickCount() { return DWORD(platform::GetClock().NowMs()); }
