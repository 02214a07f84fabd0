#pragma once
// Messages between the session thread, the progress dialog and the monitor window.
#include "core/WinTypes.h"

// Session thread to progress dialog when the session has ended; 0, 0.
inline constexpr UINT WM_SESSION_DONE = WM_USER + 5;
// Monitor window to progress dialog when it is closed; wParam 2.
inline constexpr UINT WM_MONITOR_CLOSED = WM_USER + 6;
// A new log line for the monitor window: wParam the ring index (low 24 bits), lParam an
// owned CString holding the line itself, so the ring may move on meanwhile.
inline constexpr UINT WM_LOG_LINE = WM_USER + 7;
// Session thread to a window of the user-interface thread: run a dialog there and answer
// its result (sent, lParam a GuiCall).
inline constexpr UINT WM_RUN_ON_GUI = WM_USER + 8;
