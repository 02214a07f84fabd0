// The tests' clock moves only when every side waits, and then to the nearest deadline.
#include <fcntl.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>

#include "EventLoopWait.h"
#include "PausedClock.h"
#include "core/Sync.h"
#include "core/Wnd.h"

namespace {

struct Fds {
    int a = -1, b = -1;
    ~Fds() {
        if (a >= 0) ::close(a);
        if (b >= 0) ::close(b);
    }
    // A pipe: a reads what b writes.
    bool Open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        a = fds[0];
        b = fds[1];
        return true;
    }
};

TEST(PausedClock, ALongSleepEndsAtItsDeadlineAndOnlyThere) {
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    platform::GetClock().SleepMs(60000);
    EXPECT_EQ(clock.NowMs(), start + 60000);
    ::Sleep(10);
    EXPECT_EQ(clock.NowMs(), start + 60010);
}

TEST(PausedClock, SleepersWakeInTheOrderOfTheirDeadlines) {
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    std::mutex lock;
    std::vector<int> order;
    std::vector<std::thread> threads;
    for (int ms : {300, 100, 200, 100}) {
        threads.emplace_back([&, ms] {
            ::Sleep(DWORD(ms));
            EXPECT_EQ(clock.NowMs(), start + ms);
            std::lock_guard g(lock);
            order.push_back(ms);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(order, (std::vector<int>{100, 100, 200, 300}));
}

// Works for a while without waiting on anything.
void WorkAWhile() {
    volatile unsigned long long sum = 0;
    for (unsigned long long i = 0; i < 20000000ULL; ++i) sum = sum + i;
}

// A thread at work keeps time still, however long it works.
TEST(PausedClock, TimeStandsStillWhileAnotherThreadRuns) {
    PausedClock clock;
    std::atomic<bool> workDone{false};
    std::atomic<bool> sleeperStarted{false};
    std::thread worker([&] {
        while (!sleeperStarted) std::this_thread::yield();
        WorkAWhile();
        workDone = true;
    });
    bool sawWorkDone = false;
    std::thread sleeper([&] {
        sleeperStarted = true;
        ::Sleep(5);
        sawWorkDone = workDone.load();
    });
    sleeper.join();
    worker.join();
    EXPECT_TRUE(sawWorkDone) << "the sleeper's 5 ms passed while the other thread was still at work";
}

// A thread started after the clock last looked at the threads is one of them too.
TEST(PausedClock, TimeStandsStillWhileAThreadStartedLaterRuns) {
    PausedClock clock;
    std::atomic<bool> workDone{false};
    bool sawWorkDone = false;
    std::thread sleeper([&] {
        ::Sleep(5);
        sawWorkDone = workDone.load();
    });
    // The clock looks at this thread meanwhile, and finds it at work.
    WorkAWhile();
    std::thread worker([&] {
        WorkAWhile();
        workDone = true;
    });
    worker.join();
    sleeper.join();
    EXPECT_TRUE(sawWorkDone) << "the sleeper's 5 ms passed while a thread started later was at work";
}

// Two threads that hand work to each other through a pipe, outside the clock, are each
// asleep half the time: a look that finds one asleep and then the other has not seen them
// both asleep at once.
TEST(PausedClock, TimeStandsStillWhileTwoThreadsHandWorkToEachOther) {
    PausedClock clock;
    Fds there, back;
    ASSERT_TRUE(there.Open());
    ASSERT_TRUE(back.Open());
    constexpr int kRounds = 20000;
    std::atomic<bool> handingOver{false};
    std::atomic<bool> workDone{false};
    std::thread first([&] {
        handingOver = true;
        char c = 'w';
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_EQ(::write(there.b, &c, 1), 1);
            ASSERT_EQ(::read(back.a, &c, 1), 1);
        }
        workDone = true;
    });
    std::thread second([&] {
        char c;
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_EQ(::read(there.a, &c, 1), 1);
            ASSERT_EQ(::write(back.b, &c, 1), 1);
        }
    });
    bool sawWorkDone = false;
    std::thread sleeper([&] {
        while (!handingOver) std::this_thread::yield();
        ::Sleep(5);
        sawWorkDone = workDone.load();
    });
    sleeper.join();
    first.join();
    second.join();
    EXPECT_TRUE(sawWorkDone) << "the sleeper's 5 ms passed while two threads handed work to each other";
}

// Bytes written to a socket or a pseudo-terminal and not yet taken by the thread that waits
// for them keep time still: the wait ends with the bytes, never with its time-out.
void AnswersComeBeforeTimeOuts(int writer, int reader, const char* what) {
    PausedClock clock;
    constexpr int kRounds = 200;
    std::thread answering([&] {
        char c;
        for (int i = 0; i < kRounds; ++i) {
            pollfd p{writer, POLLIN, 0};
            ASSERT_EQ(platform::GetClock().Poll(&p, 1, -1), 1);
            ASSERT_EQ(::read(writer, &c, 1), 1);
            ASSERT_EQ(::write(writer, &c, 1), 1);
            // Waits of its own right after the answer went out.
            ::Sleep(1000);
        }
    });
    int timeOuts = 0;
    for (int i = 0; i < kRounds; ++i) {
        char c = char('a' + i % 26);
        ASSERT_EQ(::write(reader, &c, 1), 1);
        pollfd p{reader, POLLIN, 0};
        if (platform::GetClock().Poll(&p, 1, 50) != 1) {
            ++timeOuts;
            // Take the late answer so the rounds stay in step.
            ASSERT_EQ(platform::GetClock().Poll(&p, 1, -1), 1);
        }
        ASSERT_EQ(::read(reader, &c, 1), 1);
        ::Sleep(2000);
    }
    answering.join();
    EXPECT_EQ(timeOuts, 0) << what;
}

TEST(PausedClock, AnswersOnASocketComeBeforeTimeOuts) {
    Fds s;
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    s.a = pair[0];
    s.b = pair[1];
    AnswersComeBeforeTimeOuts(s.a, s.b, "socket");
}

TEST(PausedClock, AnswersOnAPseudoTerminalComeBeforeTimeOuts) {
    Fds s;
    ASSERT_EQ(::openpty(&s.a, &s.b, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(s.b, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(s.b, TCSANOW, &raw), 0);
    AnswersComeBeforeTimeOuts(s.a, s.b, "pseudo-terminal");
}

TEST(PausedClock, AConditionWaitEndsWhenTheConditionHoldsOrAtItsLimit) {
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    std::mutex m;
    std::condition_variable cv;
    bool flag = false;
    std::thread setter([&] {
        ::Sleep(700);
        std::lock_guard g(m);
        flag = true;
        cv.notify_all();
    });
    {
        std::unique_lock lock(m);
        EXPECT_FALSE(clock.WaitFor(lock, cv, 300, [&] { return flag; }));
        EXPECT_EQ(clock.NowMs(), start + 300);
        EXPECT_TRUE(clock.WaitFor(lock, cv, 10000, [&] { return flag; }));
        EXPECT_EQ(clock.NowMs(), start + 700);
    }
    setter.join();
}

// A waiter the jump woke may be slow to leave its wait (a busy machine, a condition that
// takes long to see): it is not woken again meanwhile, and the jump is counted once.
TEST(PausedClock, AJumpWakesEachWaiterDueOnceAndIsCountedOnce) {
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    const std::uint64_t jumps = clock.Jumps();
    std::atomic<bool> sleeping{false};
    std::thread sleeper([&] {
        sleeping = true;
        ::Sleep(60000);
    });
    while (!sleeping) std::this_thread::yield();
    std::mutex m;
    std::condition_variable cv;
    {
        std::unique_lock lock(m);
        EXPECT_FALSE(clock.WaitFor(lock, cv, 300, [&] {
            if (clock.NowMs() >= start + 300) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
            return false;
        }));
    }
    sleeper.join();
    EXPECT_EQ(clock.NowMs(), start + 60000);
    EXPECT_EQ(clock.Jumps() - jumps, 2u) << "time jumped to 300 ms and to 60 s, and to nothing else";
}

// A waiter the jump woke for its deadline may go to sleep again before it leaves, in its
// condition (here a sleep on the clock, its mutex let go meanwhile): woken a second time, it
// would count as woken and not yet back while it sleeps, and time would stand still.
TEST(PausedClock, AWaiterDueIsWokenOnceAlsoWhenItSleepsBeforeLeaving) {
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    std::atomic<bool> done{false};
    std::int64_t endedAt = 0;
    std::thread waiter([&] {
        std::mutex m;
        std::condition_variable cv;
        std::unique_lock lock(m);
        EXPECT_FALSE(clock.WaitFor(lock, cv, 300, [&] {
            if (clock.NowMs() >= start + 300) {
                lock.unlock();
                ::Sleep(1000);
                lock.lock();
            }
            return false;
        }));
        endedAt = clock.NowMs();
        done = true;
    });
    // The limit only guards against a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(done) << "time stood still while the waiter due slept in its condition";
    // Stopped, the clock ends the waits under way, and the waiter with them.
    if (!done) paused_clock::Engine::Get().Stop();
    waiter.join();
    // Its condition slept once after the deadline and once more as the wait returned.
    EXPECT_EQ(endedAt, start + 2300);
}

// A thread that reads the time is at work: a jump the clock decided on looks taken before
// the read must not pass the deadline the thread then sets from the time it read.
TEST(PausedClock, AJumpDecidedBeforeAThreadReadTheTimeDoesNotPassTheDeadlineItSets) {
    Fds wake;
    ASSERT_TRUE(wake.Open());
    std::atomic<int> decisions{0};
    std::atomic<bool> hasRead{false};
    auto& engine = paused_clock::Engine::Get();
    // The late thread is woken, and reads the time, between the clock's looks and its decision.
    engine.SetBeforeDecision([&](bool quiet) {
        if (decisions > 0 || !quiet) {
            if (decisions > 0) ++decisions;
            return;
        }
        ++decisions;
        const char c = 'w';
        ASSERT_EQ(::write(wake.b, &c, 1), 1);
        while (!hasRead) std::this_thread::yield();
    });
    {
        PausedClock clock;
        std::int64_t readAt = 0, endedAt = 0;
        std::thread late([&] {
            char c;
            ASSERT_EQ(::read(wake.a, &c, 1), 1);
            readAt = clock.NowMs();
            const std::uint64_t jumps = clock.Jumps();
            hasRead = true;
            // At work until the clock has decided.
            while (decisions < 2 && clock.Jumps() == jumps) std::this_thread::yield();
            clock.Clock().SleepUntilMs(readAt + 100);
            endedAt = clock.NowMs();
        });
        std::thread sleeper([] { ::Sleep(1000); });
        sleeper.join();
        late.join();
        EXPECT_EQ(endedAt, readAt + 100) << "time jumped past the deadline the thread set from the time it read";
    }
    engine.SetBeforeDecision(nullptr);
}

// Time moved otherwise than by a jump (by a wait of a thread that kept the clock of an
// earlier test, in real time) leaves waiters due: the clock wakes them, and counts no jump.
TEST(PausedClock, WaitersLeftBehindByTimeMovedOtherwiseAreWokenWithoutAJump) {
    platform::Clock* kept = nullptr;
    {
        PausedClock earlier;
        kept = &platform::GetClock();
    }
    std::atomic<bool> registered{false}, go{false}, keptDone{false}, inRealTime{false};
    auto& engine = paused_clock::Engine::Get();
    engine.SetBeforeDecision([&](bool) { registered = true; });
    const std::int64_t start = kept->NowMs();
    std::thread keeper([&] {
        std::mutex m;
        std::condition_variable cv;
        std::unique_lock lock(m);
        int calls = 0;
        // Its limit passes in real time: the clock is stopped when it begins.
        EXPECT_FALSE(kept->WaitFor(lock, cv, 100, [&] {
            if (++calls == 2) {
                inRealTime = true;
                while (!go) std::this_thread::yield();
            }
            return false;
        }));
        keptDone = true;
    });
    while (!inRealTime) std::this_thread::yield();
    {
        PausedClock clock;
        const std::uint64_t jumps = clock.Jumps();
        std::int64_t endedAt = 0;
        std::thread sleeper([&] {
            ::Sleep(50);
            endedAt = clock.NowMs();
        });
        // At work, so that the sleeper's deadline stays ahead until the kept wait has moved time past it.
        while (!registered) std::this_thread::yield();
        go = true;
        while (!keptDone) std::this_thread::yield();
        keeper.join();
        sleeper.join();
        EXPECT_EQ(endedAt, start + 100);
        EXPECT_EQ(clock.Jumps() - jumps, 0u) << "a waiter woken for a deadline time had already passed was counted as a jump";
    }
    engine.SetBeforeDecision(nullptr);
}

TEST(PausedClock, AnEventWaitTakesItsLimitFromTheClock) {
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    CEvent event;
    EXPECT_FALSE(event.Lock(10000));
    EXPECT_EQ(clock.NowMs(), start + 10000);
    std::thread setter([&] {
        ::Sleep(250);
        event.SetEvent();
    });
    EXPECT_TRUE(event.Lock(10000));
    EXPECT_EQ(clock.NowMs(), start + 10250);
    setter.join();
}

// A process the test started is one of the sides: while it works, time stands still.
TEST(PausedClock, TimeStandsStillWhileAChildProcessWorks) {
    PausedClock clock;
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WorkAWhile();
        const char done = 'd';
        [[maybe_unused]] ssize_t n = ::write(pipeFds[1], &done, 1);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    pollfd p{pipeFds[0], POLLIN, 0};
    EXPECT_EQ(platform::GetClock().Poll(&p, 1, 20), 1) << "20 ms passed while the child was still at work";
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A thread still in a wait when the test's clock ends is not left waiting on a clock that
// is gone: a wait with a limit ends, one without goes on for its bytes in real time.
TEST(PausedClock, WaitsUnderWayWhenTheClockEndsEndOrGoOn) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    std::atomic<int> stage{0};
    int polled = -2;
    std::thread sleeper, reader;
    {
        PausedClock clock;
        platform::Clock& kept = platform::GetClock();
        std::atomic<bool> poster{false};
        sleeper = std::thread([&] {
            poster = true;
            // Ends by a jump, by the clock's end, or (begun after it) in real time.
            kept.SleepMs(50);
            ++stage;
        });
        reader = std::thread([&] {
            pollfd p{pipeFds[0], POLLIN, 0};
            polled = kept.Poll(&p, 1, -1);
        });
        while (!poster) std::this_thread::yield();
    }
    sleeper.join();
    EXPECT_EQ(stage.load(), 1);
    const char byte = 'x';
    ASSERT_EQ(::write(pipeFds[1], &byte, 1), 1);
    reader.join();
    EXPECT_EQ(polled, 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// Run only by the tests below, as their children: a program whose threads all sleep while
// its window's display is refreshed by timers of real time (a progress window's, and the
// test's own look at what it awaits).
class PausedClockChild : public ::testing::Test {
protected:
    PausedClock clock;
    QTimer refresh;
    void SetUp() override {
        QObject::connect(&refresh, &QTimer::timeout, [] {});
        refresh.start(500);
    }
};

[[gnu::noinline]] void WaitForASignalNobodyGives() {
    std::mutex m;
    std::condition_variable cv;
    std::unique_lock lock(m);
    platform::GetClock().WaitFor(lock, cv, -1, [] { return false; });
}

[[gnu::noinline]] void ReadWhatNobodyWrites(int fd) {
    char c;
    [[maybe_unused]] ssize_t n = ::read(fd, &c, 1);
}

TEST_F(PausedClockChild, DISABLED_WaitsForASignalNobodyGives) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t started = ::fork();
    ASSERT_GE(started, 0);
    if (started == 0) {
        ReadWhatNobodyWrites(pipeFds[0]);
        ::_exit(0);
    }
    std::printf("started process %d\n", int(started));
    std::fflush(stdout);
    std::thread waiter(WaitForASignalNobodyGives);
    WaitInEventLoop([] { return false; }, 300000);
    ADD_FAILURE() << "no hang was found";
    ::kill(started, SIGKILL);
    std::_Exit(1);
}

// Two threads hand work to each other outside the clock for longer than a hang takes to be
// found: each is asleep half the time, but one of them is always at work.
TEST_F(PausedClockChild, DISABLED_HandsWorkOnForLongerThanAHangTakes) {
    Fds there, back;
    ASSERT_TRUE(there.Open());
    ASSERT_TRUE(back.Open());
    const auto until = std::chrono::steady_clock::now() + paused_clock::Engine::kHangAfter + std::chrono::seconds(5);
    std::atomic<bool> done{false};
    std::thread first([&] {
        char c = 'w';
        while (std::chrono::steady_clock::now() < until) {
            ASSERT_EQ(::write(there.b, &c, 1), 1);
            ASSERT_EQ(::read(back.a, &c, 1), 1);
        }
        c = 'e';
        ASSERT_EQ(::write(there.b, &c, 1), 1);
        done = true;
    });
    std::thread second([&] {
        for (char c = 0;;) {
            ASSERT_EQ(::read(there.a, &c, 1), 1);
            if (c == 'e') break;
            ASSERT_EQ(::write(back.b, &c, 1), 1);
        }
    });
    EXPECT_TRUE(WaitInEventLoop([&] { return done.load(); }, 300000));
    first.join();
    second.join();
}

struct ChildRun {
    int exitCode;
    std::string output;
};

ChildRun RunChild(const char* test) {
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=PausedClockChild.") + test, "--gtest_also_run_disabled_tests"});
    // The limit only guards against a hang of the check itself.
    EXPECT_TRUE(child.waitForFinished(300000)) << test << " kept running";
    return {child.exitCode(), QString::fromUtf8(child.readAll()).toStdString()};
}

bool Gone(long pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* stat = std::fopen(path, "r");
    if (!stat) return true;
    char state = 0;
    const int read = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
    std::fclose(stat);
    return read == 1 && (state == 'Z' || state == 'X');
}

// A test whose threads all wait for what never comes, with nothing on the clock to end the
// wait, fails as hung, with the stacks that show where each thread waits, of the processes
// it started too; those processes end with it.
TEST(PausedClockHang, AProgramThatCanNoLongerDoAnythingFailsAsHungWithEveryThreadsStack) {
    const ChildRun run = RunChild("DISABLED_WaitsForASignalNobodyGives");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("hang: for "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] PausedClockChild.DISABLED_WaitsForASignalNobodyGives (hung)"),
              std::string::npos) << run.output;
    EXPECT_NE(run.output.find("WaitForASignalNobodyGives ()"), std::string::npos)
        << "no stack names the waiting function\n" << run.output;
    EXPECT_NE(run.output.find("ReadWhatNobodyWrites ("), std::string::npos)
        << "no stack of the process it started\n" << run.output;
    EXPECT_EQ(run.output.find("no hang was found"), std::string::npos) << run.output;
    long started = 0;
    const auto at = run.output.find("started process ");
    ASSERT_NE(at, std::string::npos) << run.output;
    started = std::stol(run.output.substr(at + 16));
    EXPECT_TRUE(Gone(started)) << "the process it started was left running";
}

// Threads at work, even when each of them sleeps now and then, are no hang.
TEST(PausedClockHang, ThreadsHandingWorkOnOutsideTheClockAreNoHang) {
    const ChildRun run = RunChild("DISABLED_HandsWorkOnForLongerThanAHangTakes");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("hang"), std::string::npos) << run.output;
}

}  // namespace
