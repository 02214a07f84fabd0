/*
 * Loops around one shared step variable: it calls the handler of the current step, then reads the
 * step again. STEP_END leaves by the loop condition, STEP_QUIT by its own case.
 */
#include "ProgramSteps.h"

#include "common/session/SessionState.h"
#include "core/MessageBox.h"

std::atomic<int> ProgramStep{STEP_SYSTEM_SELECT};

void RunProgramSteps(const ProgramStepHandlers& handlers) {
    auto show = [](const std::function<void()>& handler) {
        if (handler) handler();
    };
    while (ProgramStep != STEP_END) {
        switch (ProgramStep.load()) {
        case STEP_SYSTEM_SELECT: show(handlers.systemSelect); break;
        case STEP_LINK_TYPE: show(handlers.linkType); break;
        case STEP_USER_INFO: show(handlers.userInfo); break;
        case STEP_PROGRESS:
            // Replaces the code of an earlier pass; the result step has no text for -1.
            SessionResult = -1;
            show(handlers.progress);
            break;
        case STEP_RESULT: show(handlers.result); break;
        case STEP_QUIT: return;
        default:
            AfxMessageBox(INVALID_STEP_TEXT, MB_OK | MB_ICONSTOP);
            return;
        }
    }
}
