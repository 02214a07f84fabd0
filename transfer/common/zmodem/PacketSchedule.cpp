/*
 * Paces sub-packets by sleeping to a running deadline, in slices that let stopped() end the pause.
 */
#include "PacketSchedule.h"

#include <algorithm>

#include "core/Sync.h"

void CPacketSchedule::Pause(int ms, const std::function<bool()>& stopped) {
    auto& clock = platform::GetClock();
    const std::int64_t now = clock.NowMs();
    // With the deadline at 100 and ms 10, a call at 104 waits until 110; a call at 150 moves the
    // deadline to 140 and returns at once.
    m_deadlineMs = m_started ? std::max(m_deadlineMs + ms, now - kCatchUpMs) : now + ms;
    m_started = true;
    for (std::int64_t t = now; t < m_deadlineMs && !(stopped && stopped()); t = clock.NowMs())
        clock.SleepUntilMs(std::min(m_deadlineMs, t + kStopCheckMs));
}
