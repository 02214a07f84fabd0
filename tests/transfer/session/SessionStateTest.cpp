// The shared session values: a reader sees whole texts while writers change them, and
// the progress bar's percentage cannot wrap.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/session/SessionState.h"

namespace {

TEST(SessionState, TheProgressDialogResetsTheShownValuesButKeepsTheTotals) {
    SetTotalBytes(5000);
    SetProgressTotal(6000);
    SetRetryCount(3);
    SetCurrentBytes(10);
    SetStatusName("DATA");
    // The values that are reset hold something else beforehand, so a reset that does nothing would
    // be noticed.
    ResetSessionProgress();
    const SessionProgress p = GetSessionProgress();
    EXPECT_EQ(p.statusName, "BEGINNING");
    EXPECT_EQ(p.versionText, "Unknown");
    EXPECT_EQ(p.retryCount, 0);
    EXPECT_EQ(p.currentBytes, 0);
    EXPECT_EQ(p.totalBytes, 5000);
    EXPECT_EQ(p.progressTotal, 6000);
}

TEST(SessionState, ATimerReadingWhileTheSessionWritesSeesOnlyWholeValues) {
    std::atomic<bool> stop{false};
    // The texts differ in both letter and length, so a mixture of them, or one with the other's
    // length, equals neither.
    const CString a(std::string(200, 'a'));
    const CString b(std::string(100, 'b'));
    SetStatusName(a);
    SetRetryCount(0);
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            SetStatusName(i % 2 ? a : b);
            SetSystemVersionText(i % 2 ? b : a);
            AddRetryCount(1);
        }
    });
    int lastRetries = 0;
    int torn = 0, backwards = 0;
    for (int i = 0; i < 20000; ++i) {
        const SessionProgress p = GetSessionProgress();
        if (!(p.statusName == a || p.statusName == b)) ++torn;
        // The writer only ever adds to the count, so a lower number than in the reading before can
        // come just from a faulty read.
        if (p.retryCount < lastRetries) ++backwards;
        lastRetries = p.retryCount;
    }
    // The writer loops until it sees the flag, so the join would never return without this line.
    stop = true;
    writer.join();
    EXPECT_EQ(torn, 0) << "the status text was read half written";
    EXPECT_EQ(backwards, 0) << "the retry count went backwards";
}

TEST(SessionState, TheBarPercentageStaysWithinItsRangeForLargeImages) {
    EXPECT_EQ(ProgressPercent(0, 0), 0);
    EXPECT_EQ(ProgressPercent(500, 0), 0);
    EXPECT_EQ(ProgressPercent(50, 200), 25);
    EXPECT_EQ(ProgressPercent(200, 200), 100);
    // 60,000,000 x 100 is 6,000,000,000, more than 32 bits can hold, so the product must not be
    // formed in a 32-bit type.
    EXPECT_EQ(ProgressPercent(60'000'000, 80'000'000), 75) << "current x 100 wrapped";
    // 300 of 200 would be 150 and is held at 100. A total of 0, above, gives 0 instead of a
    // division by zero.
    EXPECT_EQ(ProgressPercent(300, 200), 100);
}

}  // namespace
