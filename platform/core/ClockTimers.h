#pragma once
// Window timers whose periods pass on the programs' clock (platform::GetClock()): the
// timers that end, retry or decide something. One thread waits through the clock for the
// nearest tick and posts it to the window's thread, where it arrives as WM_TIMER. A
// timer's next tick is not waited for until its last one has been handled, so a paused
// clock sees the window's thread at work on it before it can move past it.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "WinTypes.h"

namespace platform {
class Clock;
}

namespace platform::detail {

class ClockTimers {
public:
    // Posts one tick, tagged with serial, to the window's thread; false when the window is gone.
    using Post = std::function<bool(std::uint64_t serial)>;

    static ClockTimers& Get();

    // Starts the timer, or starts it again: its first tick one period from now.
    void Set(HWND window, UINT_PTR id, UINT periodMs, Post post);
    // True when the timer was running.
    bool Kill(HWND window, UINT_PTR id);
    void KillAll(HWND window);
    // On the window's thread as a posted tick arrives: true when it belongs to the timer
    // as it runs now (not killed or started again since it was posted).
    bool TakeTick(HWND window, UINT_PTR id, std::uint64_t serial);

private:
    struct Timer {
        std::int64_t periodMs = 0;
        std::int64_t dueMs = 0;  // on m_clock
        std::uint64_t serial = 0;
        bool posted = false;  // a tick on its way to the window
        Post post;
    };
    using Key = std::pair<HWND, UINT_PTR>;

    ClockTimers() = default;
    void Run();
    // Under m_mutex: the deadlines are on clock; a timer set on another clock starts its
    // period again (a test installing or removing its clock).
    void FollowClock(Clock& clock);
    void ChangedLocked();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Key, Timer> m_timers;
    std::uint64_t m_generation = 0;
    std::uint64_t m_nextSerial = 1;
    Clock* m_clock = nullptr;
    bool m_running = false;
};

}  // namespace platform::detail
