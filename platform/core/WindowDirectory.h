#pragma once
// Top-level windows that other programs can find by title and send WM_COPYDATA to.
//
// The contract between processes: a top-level window titled T listens on the
// Unix-domain stream socket $XDG_RUNTIME_DIR/varo-windows/T (or
// /tmp/varo-windows-<uid>/T without XDG_RUNTIME_DIR; a '/' in T becomes '_').
// One WM_COPYDATA travels as dwData (4 bytes), cbData (4 bytes), both little-endian,
// then cbData bytes. The receiver handles it as a sent message and answers with its
// 4-byte little-endian LRESULT.
#include "CString.h"
#include "WinTypes.h"

class CWnd;

struct COPYDATASTRUCT {
    std::uintptr_t dwData = 0;
    DWORD cbData = 0;
    const void* lpData = nullptr;
};

namespace platform {
CString WindowSocketPath(const char* title);

// Makes wnd reachable under title (a window has one title; a new one replaces it).
// Must be called on the window's thread, which needs an event loop.
bool PublishWindowTitle(CWnd* wnd, const char* title);
void WithdrawWindowTitle(CWnd* wnd);

// True when a window with this title, in this process or another, accepts messages.
bool FindWindowByTitle(const char* title);

// Sends one WM_COPYDATA to the window titled title; never waits longer than timeoutMs.
// False when there is no such window or it did not answer in time.
bool SendCopyData(const char* title, DWORD dwData, const void* data, DWORD size, LRESULT* result = nullptr,
                  int timeoutMs = 3000);
}  // namespace platform
