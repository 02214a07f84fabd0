#pragma once
// A clock for the sessions' waits in tests; the program's clock is process-wide.
#include <atomic>
#include <chrono>
#include <thread>

#include "core/Sync.h"

// The program's pauses pass ten times faster than they say, so that whole sessions with
// their second-long waits run quickly while the simulated system still has real time to answer.
class FastClock : public platform::Clock {
public:
    std::int64_t NowMs() override { return m_now.load(); }
    void SleepMs(std::int64_t ms) override {
        if (ms <= 0) return;
        m_now += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms / 10 > 0 ? ms / 10 : 1));
    }

private:
    std::atomic<std::int64_t> m_now{1000000};
};
