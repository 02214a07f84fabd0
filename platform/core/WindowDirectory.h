#pragma once
// Top-level windows that other programs can find by title and send WM_COPYDATA to.
//
// The contract between processes: a top-level window titled T listens on the
// Unix-domain stream socket $XDG_RUNTIME_DIR/varo-windows/T (or
// /tmp/varo-windows-<uid>/T without XDG_RUNTIME_DIR; a '/' in T becomes '_').
// Only the user reaches them: the folder is used only when it is a real folder of the
// user's with no access for others (made so when missing), and each socket is user-only.
// One WM_COPYDATA travels as dwData (4 bytes), cbData (4 bytes), both little-endian,
// then cbData bytes. The receiver handles it as a sent message and answers with its
// 4-byte little-endian LRESULT.
#include <sys/types.h>

#include "CString.h"
#include "WinTypes.h"

class CWnd;

struct COPYDATASTRUCT {
    std::uintptr_t dwData = 0;
    DWORD cbData = 0;
    const void* lpData = nullptr;
};

namespace platform {
// The folder of the window sockets, made when missing; empty when it may not be used,
// and then problem (when given) says why.
CString WindowSocketFolder(CString* problem = nullptr);
// Empty when the folder may not be used.
CString WindowSocketPath(const char* title);
// The folder is judged against this owner instead of the user (uid_t(-1) restores it):
// tests cannot hand a folder to another user.
void SetWindowFolderOwnerForTesting(uid_t owner);

// Makes wnd reachable under title (a window has one title; a new one replaces it).
// Must be called on the window's thread, which needs an event loop. False, with the
// reason on standard error, when the window folder may not be used.
bool PublishWindowTitle(CWnd* wnd, const char* title);
void WithdrawWindowTitle(CWnd* wnd);

// True when a window with this title, in this process or another, accepts messages; one
// of another process that has stopped taking connections is found as well. Never waits.
bool FindWindowByTitle(const char* title);

// Sends one WM_COPYDATA to the window titled title; the connect, the send and the answer
// together never wait longer than timeoutMs on the platform clock. False when there is no
// such window, it takes no connection now, or it did not answer in time. A window of another
// process that left a copy unanswered is hung: sends to it fail at once, until that copy's
// connection has its answer or is closed, or another window takes the title.
bool SendCopyData(const char* title, DWORD dwData, const void* data, DWORD size, LRESULT* result = nullptr,
                  int timeoutMs = 3000);
}  // namespace platform
