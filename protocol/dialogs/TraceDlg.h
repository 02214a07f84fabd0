#pragma once
// The packet trace window: every request sent and every reply decoded, as lines of
// hexadecimal bytes. It exists, hidden, from the protocol object's creation and
// collects lines whether shown or not; its lines can be saved as a trace file.
#include <mutex>
#include <vector>

#include "core/CString.h"
#include "core/Wnd.h"

class CProtocolEngine;

class CTraceDlg : public CWnd {
public:
    // Control ids of the window.
    static constexpr int IDC_TRACE_LIST = 11017;
    static constexpr int IDC_TRACE_CLEAR = 11020;
    static constexpr int IDC_TRACE_CLOSE = 11015;
    // The trace file written by Close, and the one written when the window goes.
    static constexpr const char* kCloseFileName = "tracepacekt.dat";
    static constexpr const char* kDestroyFileName = "tracepacket.dat";

    explicit CTraceDlg(CProtocolEngine* engine);
    ~CTraceDlg() override;

    // Makes the window (hidden) on the calling thread, which then owns it.
    BOOL Create(CWnd* owner);
    // Writes the destroy-time trace file, then removes the window.
    BOOL DestroyWindow();

    void Show(bool show);
    bool IsShown() const { return m_shown; }

    // Queues a copy of line for the process-wide trace window; any thread, never waits.
    static void QueueLine(CString line);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnAddLine(WPARAM text, LPARAM);
    void OnClear();
    void OnClose();
    void OnSysCommand(UINT id, LPARAM lParam);

    std::vector<CString> GetLines() const { return m_lines; }
    // The list's vertical scroll position, kept as the list box keeps it.
    int GetScrollPosition() const { return m_scrollPos; }
    // Writes the lines, each ended by "\r\n", to a file in the current folder;
    // shows the cannot-open text when that fails.
    bool WriteTracePacketFile(const char* fileName) const;

private:
    CProtocolEngine* m_pEngine;
    std::vector<CString> m_lines;
    int m_scrollPos = 0;
    bool m_shown = false;
};
