#pragma once
// The window messages Sabrel posts to its host's main window. A CReplyArray that
// travels in lParam belongs to the window that receives the message.
#include "core/WinTypes.h"

inline constexpr UINT WM_PROTOCOL_REPLY = WM_USER + 1;
inline constexpr UINT WM_PROTOCOL_WRITE_ACK = WM_USER + 2;
inline constexpr UINT WM_PROTOCOL_LOGON_EVENT = WM_USER + 3;
inline constexpr UINT WM_PROTOCOL_LINE_LOST = WM_USER + 600;
// To the packet trace window: one line of text.
inline constexpr UINT WM_TRACE_ADD_LINE = WM_USER + 100;

// wParam of WM_PROTOCOL_REPLY when the console has answered; lParam is then 0. An
// initialisation reply whose result is 48 carries the same wParam, with its array.
inline constexpr WPARAM kConsoleAnswer = 48;
inline bool IsConsoleAnswer(WPARAM wParam, LPARAM lParam) { return wParam == kConsoleAnswer && lParam == 0; }
// wParam of WM_PROTOCOL_WRITE_ACK when the system's result is not 0.
inline constexpr WPARAM kWriteRefused = 18;

// ReplyStatus: the byte after the echoed item in the replies of the common shape.
inline constexpr BYTE kStatusData = 0x00;
inline constexpr BYTE kStatusFirstPart = 0x01;
inline constexpr BYTE kStatusLastPart = 0x0F;
inline constexpr BYTE kStatusWriteAnswer = 0x10;
inline bool IsRefusalStatus(BYTE status) { return status >= 2 && status <= 5; }

// RequestOperation.
inline constexpr BYTE kOperationRead = 0x00;
inline constexpr BYTE kOperationWrite = 0x10;
inline constexpr BYTE kOperationSplitPart = 0x11;
inline constexpr BYTE kOperationSplitLast = 0x1F;
