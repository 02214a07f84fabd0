#include "ModalHooks.h"

#include <QTimer>
#include <QWidget>

#include "UiWnd.h"

namespace platform::detail {
namespace {
ModalObserver* g_observer = nullptr;
}

void SetModalObserver(ModalObserver* observer) { g_observer = observer; }
ModalObserver* GetModalObserver() { return g_observer; }

void ModalStarting(CUiWnd& wnd, UINT templateId) {
    if (!g_observer) return;
    HWND h = wnd.GetSafeHwnd();
    QWidget* w = wnd.GetWidget();
    if (!w || g_observer->AnswersBeforeTheLoop()) {
        g_observer->OnModalStarted(wnd, templateId);
        return;
    }
    // Runs once the window's own loop is turning, so what the observer does happens
    // inside it, as a person's clicks would.
    QTimer::singleShot(0, w, [h, templateId] {
        auto* target = dynamic_cast<CUiWnd*>(CWnd::FromHandle(h));
        if (target && g_observer) g_observer->OnModalStarted(*target, templateId);
    });
}

void ModalEnded(CUiWnd& wnd, UINT templateId, int result) {
    if (g_observer) g_observer->OnModalEnded(wnd, templateId, result);
}

}  // namespace platform::detail
