#pragma once
// The program's clock run faster than the wall clock: every wait the sessions make is a
// scale-th of its written length in real time, while real time still passes for the
// simulated system answering over a real socket. Installed for a test's length.
#include <chrono>
#include <thread>

#include "core/Sync.h"

class QuickClock : public platform::Clock {
public:
    explicit QuickClock(int scale = 25) : m_scale(scale) { platform::SetClock(this); }
    ~QuickClock() override { platform::SetClock(nullptr); }
    QuickClock(const QuickClock&) = delete;
    QuickClock& operator=(const QuickClock&) = delete;

    std::int64_t NowMs() override {
        const auto real = std::chrono::steady_clock::now() - m_start;
        return std::chrono::duration_cast<std::chrono::microseconds>(real).count() * m_scale / 1000;
    }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::microseconds(ms * 1000 / m_scale));
    }

private:
    const int m_scale;
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
