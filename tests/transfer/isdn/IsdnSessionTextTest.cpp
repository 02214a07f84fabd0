// Where the ISDN sessions put their two trace files, and how their end block tells the
// length of a transfer.
#include <gtest/gtest.h>

#include "common/isdn/IsdnSession.h"
#include "core/Profile.h"

namespace {

std::tm At(int hour, int minute, int second) {
    std::tm t{};
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(IsdnTraceFiles, LieInTheStartFoldersTraceFolderOrInTheStateFolder) {
    EXPECT_EQ(IsdnTraceBaseName(1, "/home/op/varo", At(9, 5, 7)), "/home/op/varo/Trace/Remote090507");
    // Without a start folder, the files go where the system's "C:\" files go, never to the root.
    EXPECT_EQ(IsdnTraceBaseName(0, "", At(23, 59, 0)), platform::StateDir() + "/Remote235900");
}

TEST(IsdnTransferTime, ShowsHoursAndMinutesOnlyWhenThereAreAny) {
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {9, "09 second(s)\n"},
        {60, "01 minute(s) 00 second(s)\n"},
        {75, "01 minute(s) 15 second(s)\n"},
        {3600, " 1 hour(s) 00 minute(s) 00 second(s)\n"},
        {3725, " 1 hour(s) 02 minute(s) 05 second(s)\n"},
        {36000 + 59, "10 hour(s) 00 minute(s) 59 second(s)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsdnTransferTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
