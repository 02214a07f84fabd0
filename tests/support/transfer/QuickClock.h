#pragma once
// The program's clock run faster than the wall clock: every wait the sessions make is a
// scale-th of its written length in real time, while real time still passes for the
// simulated system answering over a real socket. Installed for a test's length.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/Sync.h"

class QuickClock : public platform::Clock {
public:
    explicit QuickClock(int scale = 25) : m_scale(scale) { platform::SetClock(this); }
    ~QuickClock() override { platform::SetClock(nullptr); }
    QuickClock(const QuickClock&) = delete;
    QuickClock& operator=(const QuickClock&) = delete;

    std::int64_t NowMs() override {
        std::lock_guard lock(m_lock);
        return NowLocked();
    }
    void SleepMs(std::int64_t ms) override {
        if (ms > 0) std::this_thread::sleep_for(std::chrono::microseconds(ms * 1000 / m_scale.load()));
    }
    // Faster still where the program's own pacing would make a test long; time goes on
    // from where it was.
    void SetScale(int scale) {
        std::lock_guard lock(m_lock);
        m_base = NowLocked();
        m_start = std::chrono::steady_clock::now();
        m_scale = scale;
    }

private:
    std::int64_t NowLocked() const {
        const auto real = std::chrono::steady_clock::now() - m_start;
        return m_base + std::chrono::duration_cast<std::chrono::microseconds>(real).count() * m_scale / 1000;
    }

    std::mutex m_lock;
    std::atomic<int> m_scale;
    std::int64_t m_base = 0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
