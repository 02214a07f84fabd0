// The worker thread: what it knows of itself before its starter has finished starting it.
#include <gtest/gtest.h>

#include <atomic>

#include "core/Sync.h"
#include "threads/StarterHold.h"

TEST(WorkerThread, KnowsItselfBeforeItsStarterHasFinishedStartingIt) {
    CWorkerThread worker;
    std::atomic<bool> current{false};
    std::atomic<bool> running{false};
    starter_hold::HoldNextStart();
    ASSERT_TRUE(worker.Start([&] {
        current = worker.IsCurrent();
        running = worker.IsRunning();
        starter_hold::Release();
    }));
    ASSERT_TRUE(worker.Join(120000));
    EXPECT_TRUE(current.load()) << "the worker took itself for another thread";
    EXPECT_TRUE(running.load()) << "the worker took itself for ended";
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsCurrent());
}
