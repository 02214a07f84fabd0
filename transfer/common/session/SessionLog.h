#pragma once
// The session log: a ring of the last 20 lines that any thread may add to, the text the
// monitor window shows, and the trace file behind both.
//
// The ring, its index, the monitor text and the monitor's handle share one lock. While
// the progress dialog exists every line also goes into the monitor text; when the
// monitor window exists the line is posted to it as well, carrying a copy of the line,
// so a monitor that is slow to read never shows a slot that was overwritten meanwhile.
#include <array>
#include <mutex>

#include "core/CString.h"
#include "core/WinTypes.h"

class CSessionLog {
public:
    static constexpr int SLOTS = 20;
    static constexpr int LINE_LIMIT = 255;

    // Adds a line (cut to 255 characters) to the ring, forwards it to the monitor and
    // writes it to the trace file.
    void LogStatus(const char* text);
    // The ISDN sessions start their log at slot 1 again.
    void ResetIndex();
    int NewestIndex() const;
    CString Slot(int index) const;

    // Whether the progress dialog's window exists: only then do lines reach the monitor.
    void SetForwarding(bool forwarding);
    // The monitor window's handle, or null. Attaching returns the text gathered so far
    // (reset to the banner first when fresh is set); each later line is posted to it.
    CString AttachMonitor(HWND monitor, bool fresh);
    void DetachMonitor();
    CString MonitorText() const;

    // How a line joins the monitor text: a line that begins with '.' continues the
    // text as it is, any other is followed by a line break.
    static void AppendMonitorLine(CString& text, const CString& line);
    static const char* MonitorBanner();

private:
    mutable std::mutex m_lock;
    std::array<CString, SLOTS> m_ring;
    int m_index = 0;
    bool m_forwarding = false;
    HWND m_monitor = nullptr;
    CString m_monitorText;
};

CSessionLog& SessionLog();
// Adds a line to the program's session log (any thread).
void LogStatus(const char* text);
