#pragma once
// Window handles and messages on Qt's event loop.
//
// A CWnd becomes a message target when its handle is created; the handle lives on
// the thread that created it, and every message to it is handled there. Posting is
// safe from any thread and keeps posting order. Sending from another thread blocks
// the sender until the owner has handled the message; a thread that waits through
// this layer (SendMessage, CEvent::Lock, CWorkerThread::Join, WaitPumpingSent)
// handles messages sent to it meanwhile, so two threads waiting on each other
// never dead-lock.
#include <functional>
#include <memory>

#include "CString.h"
#include "WinTypes.h"

class QWidget;
class QObject;

class CObject {
public:
    virtual ~CObject() = default;
};

class CCmdTarget : public CObject {};

namespace platform::detail {
class MessageSink;
}

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Gives this object a handle owned by the calling thread (a message-only window
    // when no widget is attached). Windows of the UI layer call it themselves.
    bool CreateHandle();
    // Removes the handle: later posts fail, queued ones are dropped (their carried
    // objects freed), timers stop.
    void DestroyHandle();

    // Handles one message; the default answers 0. Subclasses dispatch their messages here.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // WM_TIMER with wParam = id on this window's thread every elapse ms until killed.
    // SetTimer's period is real time: for what only refreshes a display. A timer that
    // ends, retries or decides something takes its period from the programs' clock
    // (platform::GetClock()) with SetClockTimer. KillTimer stops either.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
    UINT_PTR SetClockTimer(UINT_PTR id, UINT elapseMs);
    BOOL KillTimer(UINT_PTR id);

    // The widget that shows this window, or null for a message-only window.
    QWidget* GetWidget() const { return m_widget; }

    // Acting on the widget; a message-only window answers FALSE or empty text.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    // Returns whether the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    // A top-level window's caption, a control's text.
    void SetWindowText(const char* text);
    CString GetWindowText() const;
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    int GetWindowTextLength() const { return GetWindowText().GetLength(); }
    void SetFocus();

    static CWnd* FromHandle(HWND hWnd);

protected:
    QWidget* m_widget = nullptr;

private:
    friend class platform::detail::MessageSink;
    std::unique_ptr<platform::detail::MessageSink> m_sink;
};

BOOL IsWindow(HWND hWnd);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Sends with a bound on the wait; false when the window is gone or did not answer in time.
bool SendMessageTimeout(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result);

// Posts a message that carries a heap object in lParam. The handler takes the object
// over (it wraps lParam into a smart pointer at once); when the message is never
// handled because the window is gone, the object is freed here instead.
template <typename T>
BOOL PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, std::unique_ptr<T> object);

namespace platform {
// Posting with a type-erased owner; use PostOwnedMessage.
BOOL PostMessageWithOwner(HWND hWnd, UINT message, WPARAM wParam, void* object, void (*deleter)(void*));

// Messages posted to any window and not handled yet: how far the posting threads are
// ahead of the windows' threads.
int PostedMessagesWaiting();

// Runs queued sent messages addressed to the calling thread's windows. Waits of the
// layer call it; a loop of one's own can too.
void ProcessSentMessages();

// Blocks the calling thread until ready() is true or timeoutMs passed (-1: no limit),
// handling messages sent to this thread meanwhile. Returns ready().
bool WaitPumpingSent(const std::function<bool()>& ready, int timeoutMs);

// Wakes threads blocked in WaitPumpingSent so they check their condition again.
void WakeWaiters();

// For tests: called on a window's thread before it handles each posted message, so that
// a test's clock can make that thread late to it. Null (the default) calls nothing.
void SetBeforePostedMessage(void (*hook)());
}  // namespace platform

template <typename T>
BOOL PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, std::unique_ptr<T> object) {
    return platform::PostMessageWithOwner(hWnd, message, wParam, object.release(),
                                          [](void* p) { delete static_cast<T*>(p); });
}
