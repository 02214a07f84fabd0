/*
 * Carries line events to the window's thread as heap copies. PostLineEvent hands a copy over with
 * the message, and WindowProc takes it back and runs the callback.
 */
#include "CallbackWindow.h"

#include <memory>

namespace {
constexpr UINT kLineEventMessage = WM_USER + 1;
}

CallbackWindow::CallbackWindow(LINECALLBACK callback) : m_callback(callback) { CreateHandle(); }

LRESULT CallbackWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kLineEventMessage) return CWnd::WindowProc(message, wParam, lParam);
    // Owns the event from here on, so it is freed even when there is no callback.
    std::unique_ptr<LineEvent> event(reinterpret_cast<LineEvent*>(lParam));
    // The callback may shut the application down, which destroys this window: touch
    // nothing of it afterwards.
    LINECALLBACK callback = m_callback;
    if (callback && event)
        callback(event->device, event->message, event->instance, event->param1, event->param2, event->param3);
    return 0;
}

void PostLineEvent(HWND window, const LineEvent& event) {
    PostOwnedMessage(window, kLineEventMessage, 0, std::make_unique<LineEvent>(event));
}
