#pragma once
// The wizard's program steps: every dialog sets the step to show next before it closes,
// and the loop shows whatever the step then names.
#include <atomic>
#include <functional>

enum ProgramStepValue {
    STEP_SYSTEM_SELECT = 0,
    STEP_LINK_TYPE = 1,
    STEP_USER_INFO = 2,
    STEP_PROGRESS = 3,
    STEP_RESULT = 5,
    STEP_END = 6,
    STEP_QUIT = 7,
};

// Written by the loop and the wizard dialogs, all on the user-interface thread.
extern std::atomic<int> ProgramStep;

inline constexpr char INVALID_STEP_TEXT[] = "Invalid Program Step !\nProgram Halted ...";

// What each step shows. Every handler sets ProgramStep before it returns.
struct ProgramStepHandlers {
    std::function<void()> systemSelect;
    std::function<void()> linkType;
    std::function<void()> userInfo;
    std::function<void()> progress;
    std::function<void()> result;
};

// Runs the steps until the program ends (step 6 or 7). An unknown step is reported once
// with a stop box and ends the loop. The progress step starts with SessionResult -1.
void RunProgramSteps(const ProgramStepHandlers& handlers);
