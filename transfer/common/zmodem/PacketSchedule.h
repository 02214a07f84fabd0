#pragma once
// The pause after each data sub-packet, kept as a schedule on the clock: each pause ends a
// packet delay after the deadline of the one before, so a late wake-up (or a wait for an
// acknowledgement) shortens the next pauses instead of adding up, and the sub-packets go at
// the pacing table's rate on average and never faster: the k-th pause never ends before k
// packet delays have passed since the first began.
#include <cstdint>
#include <functional>

class CPacketSchedule {
public:
    // Waits until the next deadline, ms after the last one; returns early when stopped()
    // turns true. A schedule fallen behind makes up at most kCatchUpMs: after a longer
    // hold-up it starts again from there, so what it missed never goes in a long burst.
    void Pause(int ms, const std::function<bool()>& stopped);
    // The next pause counts from its own start, as the first one does.
    void Restart() { m_started = false; }

    // How often a pause looks at stopped().
    static constexpr int kStopCheckMs = 50;
    // How far behind now the schedule may run and still be made up by shorter pauses:
    // a few 1 ms pauses of the LAN table, a wake-up that a busy machine delays.
    static constexpr int kCatchUpMs = 10;

private:
    bool m_started = false;
    std::int64_t m_deadlineMs = 0;
};
