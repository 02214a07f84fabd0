// The pause after each data sub-packet as a schedule: the pacing table's rate on average
// whatever the wake-ups do, never above it, and a late wake-up absorbed by the next pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/zmodem/PacketSchedule.h"
#include "core/Sync.h"

namespace {

// A clock whose sleeps wake late by the given amounts, in turn.
class LateClock : public platform::Clock {
public:
    explicit LateClock(std::vector<std::int64_t> lateness) : m_lateness(std::move(lateness)) {}
    std::int64_t NowMs() override { return m_now; }
    void SleepMs(std::int64_t ms) override { m_now += std::max<std::int64_t>(ms, 0) + Late(); }
    void SleepUntilMs(std::int64_t deadlineMs) override { m_now = std::max(m_now, deadlineMs) + Late(); }
    void Advance(std::int64_t ms) { m_now += ms; }

private:
    std::int64_t Late() { return m_lateness.empty() ? 0 : m_lateness[m_next++ % m_lateness.size()]; }
    std::int64_t m_now = 1000;
    std::vector<std::int64_t> m_lateness;
    std::size_t m_next = 0;
};

TEST(ZmodemPacketSchedule, KeepsTheTablesRateAndNeverGoesAboveIt) {
    struct Case {
        const char* what;
        int delay;                          // the table's pause, ms
        int sendMs;                         // what writing one sub-packet takes
        std::vector<std::int64_t> lateness; // of the wake-ups, in turn
        int stallAt = -1;                   // a wait for an answer this long after that sub-packet
        int stallMs = 0;
        bool atTheBound = true;             // the whole run takes what the table says, give or take one pause
    };
    const Case cases[] = {
        {"every wake-up on time", 1, 0, {0}},
        {"every wake-up late by a third of the pause", 3, 0, {1}},
        {"a late wake-up now and then", 10, 0, {0, 0, 7, 0, 2}},
        {"writing takes time as well", 10, 4, {3}},
        {"an acknowledgement wait shorter than a pause", 10, 0, {0}, 50, 6},
        {"wake-ups later than a whole pause", 2, 0, {3}},
        {"now and then a wake-up late by many pauses", 1, 0, {0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an acknowledgement wait of a few pauses", 2, 0, {0}, 50, 7},
        {"a hold-up longer than what is made up", 5, 0, {0}, 50, 400, false},
    };
    constexpr int kSubPackets = 500;
    for (const Case& c : cases) {
        LateClock clock(c.lateness);
        platform::SetClock(&clock);
        CPacketSchedule schedule;
        std::vector<std::int64_t> sent;
        for (int k = 0; k < kSubPackets; ++k) {
            sent.push_back(clock.NowMs());
            clock.Advance(c.sendMs);
            schedule.Pause(c.delay, [] { return false; });
            if (k == c.stallAt) clock.Advance(c.stallMs);
        }
        platform::SetClock(nullptr);
        // Never above the bound: from the first sub-packet the k-th goes k pauses later or
        // more, and no stretch of the run goes faster than its pauses by more than one pause
        // and what the schedule may make up.
        for (std::size_t k = 1; k < sent.size(); ++k) {
            ASSERT_GE(sent[k] - sent[0], std::int64_t(k) * c.delay) << c.what << ": sub-packet " << k << " went early";
            for (std::size_t j = 1; j < k; ++j)
                ASSERT_GE(sent[k] - sent[j], std::int64_t(k - j - 1) * c.delay - CPacketSchedule::kCatchUpMs)
                    << c.what << ": sub-packets " << j << " to " << k << " went too fast";
        }
        const std::int64_t took = sent.back() - sent.front();
        const std::int64_t bound = std::int64_t(kSubPackets - 1) * c.delay;
        const std::int64_t longestLate = *std::max_element(c.lateness.begin(), c.lateness.end());
        if (c.atTheBound) {
            EXPECT_LE(took, bound + c.sendMs + longestLate) << c.what << ": late wake-ups added up";
        }
    }
}

TEST(ZmodemPacketSchedule, AStopEndsThePauseAtOnce) {
    LateClock clock({0});
    platform::SetClock(&clock);
    CPacketSchedule schedule;
    const std::int64_t before = clock.NowMs();
    schedule.Pause(1000, [] { return true; });
    EXPECT_EQ(clock.NowMs(), before);
    int checks = 0;
    schedule.Pause(1000, [&] { return ++checks > 2; });
    EXPECT_LT(clock.NowMs() - before, 1000) << "a stop during the pause was not seen";
    EXPECT_GE(clock.NowMs() - before, 2 * CPacketSchedule::kStopCheckMs);
    platform::SetClock(nullptr);
}

}  // namespace
