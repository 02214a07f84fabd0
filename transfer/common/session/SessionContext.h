#pragma once
// What a session of one link kind gets from the session thread: the operator's choices,
// the way to run a dialog on the user-interface thread, and the stop request.
#include <atomic>
#include <functional>

#include "SessionState.h"

class CSessionContext {
public:
    using GuiCall = std::function<int(const std::function<int()>& dialog)>;

    CSessionContext(const SessionSettings& settings, const std::atomic<bool>& stop, GuiCall gui)
        : m_settings(settings), m_stop(stop), m_gui(std::move(gui)) {}

    const SessionSettings& Settings() const { return m_settings; }
    // The program is closing the session: end at the next safe point, never mid-write.
    bool StopRequested() const { return m_stop.load(); }
    // Runs a dialog (or anything that makes windows) on the user-interface thread while
    // this thread waits; returns what it returned, IDCANCEL once a stop was requested.
    int RunOnGuiThread(const std::function<int()>& dialog) const { return m_gui(dialog); }
    // A refusal the operator has to read (OK only) before the session goes on to its end.
    void ShowRefusal(const char* text) const;
    // The same for a refusal that says all there is to say about the session's end; it
    // is also logged, so the trace tells what the operator was told.
    void ShowRefusalAsEnd(const char* text) const;

private:
    SessionSettings m_settings;
    const std::atomic<bool>& m_stop;
    GuiCall m_gui;
};
