/*
 * Keeps the timers in one table under m_mutex, served by a single thread in Run. Setting, killing
 * or taking a tick raises m_generation, which wakes that thread to look for the nearest deadline
 * again. A tick makes a round trip: Run posts it and marks the timer posted, the window's thread
 * claims it with TakeTick, and only then is the timer's next deadline waited for.
 */
#include "ClockTimers.h"

#include <algorithm>
#include <climits>
#include <thread>

#include "Sync.h"

namespace platform::detail {

ClockTimers& ClockTimers::Get() {
    // Never destroyed: its thread may still wait when the program ends.
    static ClockTimers* timers = new ClockTimers;
    return *timers;
}

void ClockTimers::Set(HWND window, UINT_PTR id, UINT periodMs, Post post) {
    std::lock_guard lock(m_mutex);
    Clock& clock = GetClock();
    FollowClock(clock);
    Timer& timer = m_timers[{window, id}];
    // At least 1 ms, so that each tick moves the deadline forward.
    timer.periodMs = std::max<std::int64_t>(periodMs, 1);
    timer.dueMs = clock.NowMs() + timer.periodMs;
    // A tick posted before a restart carries the old serial: if it was 5 and the timer now has 6,
    // TakeTick refuses it.
    timer.serial = m_nextSerial++;
    timer.posted = false;
    timer.post = std::move(post);
    // The first timer starts the thread, which never ends; it waits for m_mutex until this call
    // has finished.
    if (!m_running) {
        m_running = true;
        std::thread([this] { Run(); }).detach();
    }
    ChangedLocked();
}

bool ClockTimers::Kill(HWND window, UINT_PTR id) {
    std::lock_guard lock(m_mutex);
    // Woken, the thread waits no longer for the killed timer's tick, and a paused clock
    // does not jump to it.
    if (m_timers.erase({window, id}) == 0) return false;
    ChangedLocked();
    return true;
}

void ClockTimers::KillAll(HWND window) {
    std::lock_guard lock(m_mutex);
    if (std::erase_if(m_timers, [&](const auto& entry) { return entry.first.first == window; }) > 0)
        ChangedLocked();
}

bool ClockTimers::TakeTick(HWND window, UINT_PTR id, std::uint64_t serial) {
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find({window, id});
    if (it == m_timers.end() || it->second.serial != serial) return false;
    it->second.posted = false;
    // Run left this timer out of its choice of deadline while the tick was posted, so it must
    // choose again.
    ChangedLocked();
    return true;
}

void ClockTimers::ChangedLocked() {
    // Call with m_mutex held. Run compares the count with the one it saw, so a spurious wakeup is
    // told from a change.
    ++m_generation;
    m_changed.notify_all();
}

void ClockTimers::FollowClock(Clock& clock) {
    if (&clock == m_clock) return;
    m_clock = &clock;
    const std::int64_t now = clock.NowMs();
    // Deadlines of one clock mean nothing on another, so each timer gets a full new period.
    for (auto& [key, timer] : m_timers) timer.dueMs = now + timer.periodMs;
}

void ClockTimers::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        const std::uint64_t seen = m_generation;
        auto changed = [&] { return m_generation != seen; };
        if (m_timers.empty()) {
            m_changed.wait(lock, changed);
            continue;
        }
        Clock& clock = GetClock();
        FollowClock(clock);
        const std::int64_t now = clock.NowMs();
        std::int64_t next = -1;
        for (auto it = m_timers.begin(); it != m_timers.end();) {
            Timer& timer = it->second;
            if (!timer.posted && timer.dueMs <= now) {
                // Called with m_mutex held, so post must not call back into this class.
                if (!timer.post(timer.serial)) {
                    it = m_timers.erase(it);
                    continue;
                }
                timer.posted = true;
                // Late by more than a period (a real clock's busy thread): one tick, not a burst.
                timer.dueMs += timer.periodMs;
                // Due at 100 with period 50: handled at 120 the next is 150, but at 400 that has
                // passed and the next is 450.
                if (timer.dueMs <= now) timer.dueMs = now + timer.periodMs;
            }
            if (!timer.posted && (next < 0 || timer.dueMs < next)) next = timer.dueMs;
            ++it;
        }
        // Every timer has a tick on its way, so only a change can give a deadline to wait for.
        if (next < 0) {
            m_changed.wait(lock, changed);
            continue;
        }
        // A wait cut to INT_MAX merely ends early; the next pass works out the rest.
        const int left = int(std::min<std::int64_t>(next - now, INT_MAX));
        clock.WaitFor(lock, m_changed, left, [&] { return changed() || &GetClock() != &clock; });
    }
}

}  // namespace platform::detail
