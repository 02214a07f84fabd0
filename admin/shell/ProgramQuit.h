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

void PostQuitRequest(int exitCode = 0);
void QuitProgramNow(int exitCode);
// An empty handler restores the defaults.
void SetQuitHandler(QuitHandler handler);
