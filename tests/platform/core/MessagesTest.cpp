// Window messages across threads: order, ownership, timers, sends between waiting threads.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

#include "EventLoopWait.h"
#include "PausedClock.h"
#include "core/Sync.h"
#include "core/Wnd.h"

namespace {
constexpr UINT WM_TEST = WM_USER + 10;

// Pumps the UI thread's event loop until done(); the limit only guards against a hang.
bool PumpUntil(const std::function<bool()>& done, int limitMs = 120000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class RecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        std::lock_guard lock(mutex);
        received.push_back({message, wParam, lParam});
        threads.push_back(std::this_thread::get_id());
        return LRESULT(wParam + 1);
    }
    struct Msg {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    size_t Count() {
        std::lock_guard lock(mutex);
        return received.size();
    }
    std::mutex mutex;
    std::vector<Msg> received;
    std::vector<std::thread::id> threads;
};

struct Counted {
    explicit Counted(std::atomic<int>& alive) : alive(alive) { ++alive; }
    ~Counted() { --alive; }
    std::atomic<int>& alive;
};
}  // namespace

TEST(WindowMessages, PostsFromSeveralThreadsArriveInEachSendersOrder) {
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateHandle());
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) PostMessage(wnd.GetSafeHwnd(), WM_TEST, WPARAM(t), LPARAM(i));
        });
    for (auto& s : senders) s.join();
    ASSERT_TRUE(PumpUntil([&] { return wnd.Count() == kThreads * kEach; }));

    std::vector<LPARAM> next(kThreads, 0);
    for (auto& m : wnd.received) {
        ASSERT_EQ(m.lParam, next[m.wParam]) << "a message from sender " << m.wParam << " overtook an earlier one";
        ++next[m.wParam];
    }
    for (auto id : wnd.threads) EXPECT_EQ(id, std::this_thread::get_id()) << "handled off the window's thread";
}

TEST(WindowMessages, CarriedObjectIsFreedWhenTheWindowIsGone) {
    std::atomic<int> alive{0};
    {
        auto wnd = std::make_unique<RecordingWnd>();
        wnd->CreateHandle();
        HWND h = wnd->GetSafeHwnd();
        // Queued, never handled: the window goes before the loop runs.
        EXPECT_TRUE(PostOwnedMessage(h, WM_TEST, 0, std::make_unique<Counted>(alive)));
        EXPECT_EQ(alive, 1);
        wnd.reset();
        EXPECT_EQ(alive, 0) << "a queued object outlived its window";
        // Posted after the window is gone: refused and freed at once.
        EXPECT_FALSE(PostOwnedMessage(h, WM_TEST, 0, std::make_unique<Counted>(alive)));
        EXPECT_EQ(alive, 0);
        EXPECT_FALSE(IsWindow(h));
    }
    QCoreApplication::processEvents();
}

TEST(WindowMessages, HandledObjectBelongsToTheHandler) {
    std::atomic<int> alive{0};
    struct Taker : CWnd {
        std::unique_ptr<Counted> taken;
        LRESULT WindowProc(UINT message, WPARAM, LPARAM lParam) override {
            if (message == WM_TEST) taken.reset(reinterpret_cast<Counted*>(lParam));
            return 0;
        }
    } wnd;
    wnd.CreateHandle();
    PostOwnedMessage(wnd.GetSafeHwnd(), WM_TEST, 0, std::make_unique<Counted>(alive));
    ASSERT_TRUE(PumpUntil([&] { return wnd.taken != nullptr; }));
    EXPECT_EQ(alive, 1);
    wnd.taken.reset();
    EXPECT_EQ(alive, 0);
}

// A display's timer on real time, a deciding one on the programs' clock (the real one here).
TEST(WindowMessages, TimerFiresOnTheWindowsThreadUntilKilled) {
    for (const bool onClock : {false, true}) {
        SCOPED_TRACE(onClock ? "SetClockTimer" : "SetTimer");
        RecordingWnd wnd;
        wnd.CreateHandle();
        if (onClock)
            wnd.SetClockTimer(10, 5);
        else
            wnd.SetTimer(10, 5);
        ASSERT_TRUE(PumpUntil([&] { return wnd.Count() >= 2; }));
        EXPECT_TRUE(wnd.KillTimer(10));
        EXPECT_FALSE(wnd.KillTimer(10)) << "killed twice";
        for (auto& m : wnd.received) {
            EXPECT_EQ(m.message, WM_TIMER);
            EXPECT_EQ(m.wParam, 10u);
        }
        for (auto id : wnd.threads) EXPECT_EQ(id, std::this_thread::get_id());
        size_t after = wnd.Count();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(wnd.Count(), after) << "a killed timer kept firing";
    }
}

// ---- timers on the programs' clock, under the tests' paused clock ----

namespace {
// Notes the programs' time of each tick.
class TickLog : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
        if (message == WM_TIMER) at.push_back(platform::GetClock().NowMs());
        return 0;
    }
    std::vector<std::int64_t> at;
};

// Another side of the program: sleeps on the clock until a moment, then says so.
class Sleeper {
public:
    explicit Sleeper(std::int64_t untilMs) : m_thread([this, untilMs] {
        platform::GetClock().SleepUntilMs(untilMs);
        done = true;
    }) {}
    ~Sleeper() { m_thread.join(); }
    std::atomic<bool> done{false};

private:
    std::thread m_thread;
};
}  // namespace

TEST(ClockTimers, TicksComeOnTheProgramsTimeEachHandledBeforeTimeMovesOn) {
    PausedClock clock;
    TickLog wnd;
    wnd.CreateHandle();
    const std::int64_t start = clock.NowMs();
    {
        // Wakes 1 ms after each tick: a clock that did not wait for the window's thread to
        // handle a tick would be there before the tick was handled.
        Sleeper first(start + 15001);
        Sleeper second(start + 30001);
        wnd.SetClockTimer(10, 15000);
        ASSERT_TRUE(WaitInEventLoop([&] { return wnd.at.size() >= 2; })) << "the timer did not tick twice";
        EXPECT_TRUE(wnd.KillTimer(10));
        EXPECT_EQ(wnd.at, (std::vector<std::int64_t>{start + 15000, start + 30000}));
    }
    // Killed, it ticks no more while time runs on.
    Sleeper later(start + 100000);
    ASSERT_TRUE(WaitInEventLoop([&] { return later.done.load(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd.at.size(), 2u) << "a killed timer kept ticking";
}

// The window's thread sleeps on the clock past a tick: the tick waits in its queue, and the
// next is not waited for until it is handled. A tick of a timer killed or started again
// meanwhile never comes.
TEST(ClockTimers, ATickDueWhileTheWindowSleepsComesAfterTheSleepUnlessTheTimerChanged) {
    const struct {
        const char* what;
        std::function<void(CWnd&)> duringSleep;
        std::vector<std::int64_t> ticks;  // ms after the start, up to 2800
    } cases[] = {
        {"left running", [](CWnd&) {}, {1500, 2000}},
        {"killed", [](CWnd& w) { w.KillTimer(7); }, {}},
        {"started again", [](CWnd& w) { w.SetClockTimer(7, 1000); }, {2500}},
    };
    PausedClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TickLog wnd;
        wnd.CreateHandle();
        const std::int64_t start = clock.NowMs();
        Sleeper end(start + 2800);
        wnd.SetClockTimer(7, 1000);
        ::Sleep(1500);
        c.duringSleep(wnd);
        ASSERT_TRUE(WaitInEventLoop([&] { return end.done.load(); }));
        std::vector<std::int64_t> ticks;
        for (std::int64_t at : wnd.at)
            if (at - start <= 2800) ticks.push_back(at - start);
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST(WindowMessages, SendFromWorkerToUiThreadThatJoinsItDoesNotDeadlock) {
    RecordingWnd wnd;
    wnd.CreateHandle();
    std::atomic<LRESULT> answer{0};
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([&] { answer = SendMessage(wnd.GetSafeHwnd(), WM_TEST, 41, 0); }));
    // The UI thread blocks on the worker without running its event loop; the send is
    // still answered, on the UI thread.
    EXPECT_TRUE(worker.Join(120000)) << "dead-lock: the worker never got its answer";
    EXPECT_EQ(answer, 42);
    ASSERT_EQ(wnd.Count(), 1u);
    EXPECT_EQ(wnd.threads[0], std::this_thread::get_id());
}

TEST(WindowMessages, SendToOwnThreadIsADirectCall) {
    RecordingWnd wnd;
    wnd.CreateHandle();
    EXPECT_EQ(wnd.SendMessage(WM_TEST, 6, 0), 7);
    EXPECT_EQ(wnd.Count(), 1u);
}

TEST(WindowMessages, SendWithTimeoutGivesUpOnABusyOwner) {
    RecordingWnd wnd;
    wnd.CreateHandle();
    LRESULT r = 0;
    bool ok = true;
    std::thread sender([&] { ok = SendMessageTimeout(wnd.GetSafeHwnd(), WM_TEST, 1, 0, 50, &r); });
    sender.join();  // the UI thread never looks at its queue meanwhile
    EXPECT_FALSE(ok);
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd.Count(), 0u) << "a withdrawn send was still delivered";
}

TEST(WindowMessages, EventWakesAWaitingThread) {
    CEvent ev;
    std::thread setter([&] { ev.SetEvent(); });
    EXPECT_TRUE(ev.Lock(120000));
    setter.join();
    CEvent never;
    EXPECT_FALSE(never.Lock(20));
}

TEST(WindowMessages, CriticalSectionIsReentrant) {
    CCriticalSection cs;
    CSingleLock outer(cs);
    CSingleLock inner(cs);  // the same thread locks again without blocking
    std::atomic<bool> otherGot{false};
    std::thread other([&] { otherGot = cs.TryLock(); if (otherGot) cs.Unlock(); });
    other.join();
    EXPECT_FALSE(otherGot);
}

TEST(WindowMessages, FakeClockMovesOnlyWhenSleptOn) {
    platform::FakeClock fake;
    platform::SetClock(&fake);
    DWORD before = GetTickCount();
    Sleep(15000);
    EXPECT_EQ(GetTickCount() - before, 15000u);
    platform::SetClock(nullptr);
}
