#pragma once
// Delivers line callbacks on the thread that initialised the line application: the
// call workers post events here, and the window runs the callback when its thread
// handles them.
#include <atomic>

#include "core/Wnd.h"
#include "tapi/Tapi.h"

struct LineEvent {
    DWORD device = 0;
    DWORD message = 0;
    DWORD_PTR instance = 0;
    DWORD_PTR param1 = 0;
    DWORD_PTR param2 = 0;
    DWORD_PTR param3 = 0;
};

class CallbackWindow : public CWnd {
public:
    explicit CallbackWindow(LINECALLBACK callback);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LINECALLBACK m_callback;
};

// Posts one event to a callback window from any thread; dropped when the window is gone.
void PostLineEvent(HWND window, const LineEvent& event);
