#pragma once
// How the shell ends the program when a data file it cannot work without is
// unusable. The program keeps the defaults; tests install a handler that only
// records the request.
#include <functional>

enum class QuitMode {
    Posted,     // the program ends when its message loop next runs
    Immediate,  // the program ends at once
};
using QuitHandler = std::function<void(QuitMode mode, int exitCode)>;

// The exit status of a program that could not start: whoever started it (a script, a
// test run) sees the failure even where no message was shown.
inline constexpr int kFailedStartExitCode = 1;

void PostQuitRequest(int exitCode = 0);
void QuitProgramNow(int exitCode);
// An empty handler restores the defaults.
void SetQuitHandler(QuitHandler handler);
