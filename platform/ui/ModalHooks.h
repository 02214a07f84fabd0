#pragma once
// Where tests meet modal windows: every DoModal tells the observer, from inside its own
// loop, that it runs, and tells it the result when it ends. Layer-internal; tests use
// platform::ScriptedDialogs.
#include "UiTypes.h"

class CUiWnd;

namespace platform::detail {

class ModalObserver {
public:
    virtual ~ModalObserver() = default;
    virtual void OnModalStarted(CUiWnd& wnd, UINT templateId) = 0;
    virtual void OnModalEnded(CUiWnd& wnd, UINT templateId, int result) = 0;
    // True: OnModalStarted runs as soon as the window is made, before its loop; a window
    // it ends runs no loop at all.
    virtual bool AnswersBeforeTheLoop() const { return false; }
};

void SetModalObserver(ModalObserver* observer);
ModalObserver* GetModalObserver();

// Called by a modal window just before its loop starts, and once it has ended.
void ModalStarting(CUiWnd& wnd, UINT templateId);
void ModalEnded(CUiWnd& wnd, UINT templateId, int result);

}  // namespace platform::detail
