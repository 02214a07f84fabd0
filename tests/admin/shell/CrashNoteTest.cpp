// What is left of a crashed Caldra: a note on standard error, then the process ends.
#include <csignal>
#include <exception>
#include <sys/wait.h>

#include "admin/CaldraAppFixture.h"

namespace {

bool EndedAbnormally(int status) { return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0); }

using CaldraCrashNoteDeathTest = CaldraAppFixture;

TEST_F(CaldraCrashNoteDeathTest, AFatalSignalOrAnUncaughtExceptionLeavesTheNote) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::raise(SIGSEGV), EndedAbnormally, "This program is abnormally terminated");
    EXPECT_EXIT(std::raise(SIGFPE), EndedAbnormally, "This program is abnormally terminated");
    // Where an exception nobody catches ends.
    EXPECT_EXIT(std::terminate(), EndedAbnormally, "This program is abnormally terminated");
}

}  // namespace
