/*
 * Takes log lines from any thread, keeps the newest in a ring and passes them to the monitor text,
 * the monitor window and the trace file. LogStatus does this work, and the other members read or
 * set its state under the same lock. With forwarding off a line reaches only the ring and the
 * trace, even when a monitor is attached.
 */
#include "SessionLog.h"

#include <memory>

#include "SessionMessages.h"
#include "TraceFile.h"
#include "core/Wnd.h"

namespace {
// Cuts at 255 bytes without splitting a character.
CString CutLine(const char* text) {
    std::string_view s(text ? text : "");
    if (s.size() <= size_t(CSessionLog::LINE_LIMIT)) return CString(s);
    // If the cut falls inside a UTF-8 character, n moves back to its first byte. With a two-byte
    // character at bytes 254 and 255, n goes from 255 to 254.
    size_t n = CSessionLog::LINE_LIMIT;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return CString(s.substr(0, n));
}
}  // namespace

void CSessionLog::LogStatus(const char* text) {
    const CString line = CutLine(text);
    {
        std::lock_guard lock(m_lock);
        // Moves on before storing, so the first line after a reset lands in slot 1, and slot 0
        // follows slot 19.
        m_index = (m_index + 1) % SLOTS;
        m_ring[size_t(m_index)] = line;
        if (m_forwarding) {
            AppendMonitorLine(m_monitorText, line);
            if (m_monitor)
                PostOwnedMessage(m_monitor, WM_LOG_LINE, WPARAM(m_index) & 0xFFFFFF, std::make_unique<CString>(line));
        }
    }
    WriteTrace(line);
}

void CSessionLog::ResetIndex() {
    std::lock_guard lock(m_lock);
    m_index = 0;
}

int CSessionLog::NewestIndex() const {
    std::lock_guard lock(m_lock);
    return m_index;
}

CString CSessionLog::Slot(int index) const {
    std::lock_guard lock(m_lock);
    if (index < 0 || index >= SLOTS) return CString();
    return m_ring[size_t(index)];
}

void CSessionLog::SetForwarding(bool forwarding) {
    std::lock_guard lock(m_lock);
    m_forwarding = forwarding;
}

CString CSessionLog::AttachMonitor(HWND monitor, bool fresh) {
    std::lock_guard lock(m_lock);
    if (fresh) m_monitorText = MonitorBanner();
    // Handle and text change hands under one lock, so a line is either in the returned text or
    // posted later, not both.
    m_monitor = monitor;
    return m_monitorText;
}

void CSessionLog::DetachMonitor() {
    std::lock_guard lock(m_lock);
    m_monitor = nullptr;
}

CString CSessionLog::MonitorText() const {
    std::lock_guard lock(m_lock);
    return m_monitorText;
}

void CSessionLog::AppendMonitorLine(CString& text, const CString& line) {
    text += line;
    // The lines "Start", ".", ".", "Done" give "Start", a break, "..Done" and a break.
    if (line.GetAt(0) != '.') text += "\r\n";
}

const char* CSessionLog::MonitorBanner() {
    return " \r\n"
           "               ===============================\r\n"
           "                     Monitor dialog \r\n"
           "               ===============================\r\n";
}

CSessionLog& SessionLog() {
    static CSessionLog log;
    return log;
}

void LogStatus(const char* text) { SessionLog().LogStatus(text); }
