/*
 * Runs one session at a time on a worker thread and lets it open dialogs on the user-interface
 * thread. Start makes the thread, which waits until SignalStart or Stop sets the event, then runs
 * the session and posts its end. Dialog calls travel the other way, as a message sent to the
 * hidden GuiTarget window.
 */
#include "SessionThread.h"

#include "SessionMessages.h"
#include "common/control/SessionBuffer.h"

// A message-only window of the user-interface thread that runs what the session thread
// sends it.
class CSessionThread::GuiTarget : public CWnd {
public:
    explicit GuiTarget(const std::atomic<bool>& stop) : m_stop(stop) { CreateHandle(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_RUN_ON_GUI) return CWnd::WindowProc(message, wParam, lParam);
        // Looked at again because a stop may come after CallOnGui made its own check.
        if (m_stop) return IDCANCEL;
        const auto* call = reinterpret_cast<const std::function<int()>*>(lParam);
        return call && *call ? (*call)() : IDCANCEL;
    }

private:
    const std::atomic<bool>& m_stop;
};

CSessionThread::CSessionThread() : m_gui(std::make_unique<GuiTarget>(m_stop)) {}

CSessionThread::~CSessionThread() { Stop(); }

bool CSessionThread::Start(const TransferTool& tool, const SessionSettings& settings, HWND dialog) {
    if (m_thread.IsRunning()) return false;
    // Clears away a thread that has already ended before a new one is made.
    m_thread.Join();
    // An earlier Stop sets both the flag and the event; left as they were, the new thread would
    // not wait and would skip its session.
    m_stop = false;
    m_startEvent.ResetEvent();
    return m_thread.Start([this, tool, settings, dialog] { Run(tool, settings, dialog); });
}

void CSessionThread::SignalStart() { m_startEvent.SetEvent(); }

bool CSessionThread::Stop(int timeoutMs) {
    // Set before the event, so a thread woken by it sees the stop and runs no session.
    m_stop = true;
    // A thread still waiting to start gives up at once.
    m_startEvent.SetEvent();
    return m_thread.Join(timeoutMs);
}

int CSessionThread::CallOnGui(const std::function<int()>& dialog) {
    if (m_stop) return IDCANCEL;
    // SendMessage returns only after the window has answered, so the address of the caller's
    // function stays valid throughout.
    return int(::SendMessage(m_gui->GetSafeHwnd(), WM_RUN_ON_GUI, 0, reinterpret_cast<LPARAM>(&dialog)));
}

void CSessionThread::Run(const TransferTool& tool, SessionSettings settings, HWND dialog) {
    ResetSessionBuffers(tool.id);
    m_startEvent.Lock();
    if (!m_stop) {
        const int type = settings.connectionType;
        // Any other link kind runs nothing and leaves the result as it was.
        if (SessionFunction session = type >= 0 && type < 4 ? tool.sessions[type] : nullptr) {
            CSessionContext context(settings, m_stop, [this](const std::function<int()>& d) { return CallOnGui(d); });
            // Stored before the end message is posted, so the dialog finds the new result when it
            // handles that message.
            SessionResult = session(context);
        }
    }
    ::PostMessage(dialog, WM_SESSION_DONE, 0, 0);
}
