#pragma once
// The session thread of one transfer. It is made when "&Start" is pressed, waits for the
// start event (so the dialog has started its timer and disabled its buttons first), runs
// the session of the chosen link, stores its result in SessionResult and posts
// WM_SESSION_DONE to the dialog. Stopping is cooperative: the session is asked to stop
// and the thread is waited for, never killed.
#include <atomic>
#include <functional>
#include <memory>

#include "SessionContext.h"
#include "common/app/TransferTool.h"
#include "core/Sync.h"
#include "core/Wnd.h"

class CSessionThread {
public:
    // Made on the user-interface thread: it also receives the session's dialog calls.
    CSessionThread();
    ~CSessionThread();
    CSessionThread(const CSessionThread&) = delete;
    CSessionThread& operator=(const CSessionThread&) = delete;

    // Starts the thread for the tool's session of settings.connectionType; it reports to
    // dialog. False when a thread of this object still runs or none could be made.
    bool Start(const TransferTool& tool, const SessionSettings& settings, HWND dialog);
    // The start event.
    void SignalStart();
    // Asks the session to end and waits for the thread (timeoutMs -1: no limit).
    bool Stop(int timeoutMs = -1);
    bool IsRunning() const { return m_thread.IsRunning(); }

private:
    class GuiTarget;
    void Run(const TransferTool& tool, SessionSettings settings, HWND dialog);
    int CallOnGui(const std::function<int()>& dialog);

    CEvent m_startEvent{false, false};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<GuiTarget> m_gui;
    CWorkerThread m_thread;
};
