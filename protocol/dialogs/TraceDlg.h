#pragma once
// The packet trace window: every request sent and every reply decoded, as lines of
// hexadecimal bytes. It exists, hidden, from the protocol object's creation and
// collects lines whether shown or not; its lines can be saved as a trace file.
#include <functional>
#include <vector>

#include "core/CString.h"
#include "ui/Dialog.h"

class CTraceDlg : public CDialog {
public:
    static constexpr int IDC_TRACE_LIST = 11017;
    static constexpr int IDC_TRACE_CLEAR = 11020;
    static constexpr int IDC_TRACE_CLOSE = 11015;
    // The trace file written by Close, and the one written when the window goes
    // (names as the system has always written them).
    static constexpr const char* kCloseFileName = "tracepacekt.dat";
    static constexpr const char* kDestroyFileName = "tracepacket.dat";

    // onHidden runs whenever the operator hides the window (its Close button, the
    // window menu, Enter or Escape).
    explicit CTraceDlg(std::function<void()> onHidden);
    ~CTraceDlg() override;

    // Makes the window, hidden, owned by owner; the calling thread owns it.
    BOOL Create(CWnd* owner);
    // Writes the destroy-time trace file, then removes the window.
    BOOL DestroyWindow() override;
    void Show(bool show);
    bool IsShown() const;

    // Queues a copy of line for the process-wide trace window; any thread, never waits.
    static void QueueLine(CString line);

    BOOL OnInitDialog() override;
    LRESULT OnAddLine(WPARAM text, LPARAM);
    void OnClear();
    // The Close button: hides the window and writes the close-time trace file.
    void OnClose() override;
    // The window menu's close hides the window and writes nothing.
    void OnSysCommand(UINT id, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    std::vector<CString> GetLines() const;
    // The line the list was last scrolled to: the line count after an add, 0 after Clear.
    int GetScrollPosition() const { return m_scrollPos; }
    // Writes the lines, each ended by "\r\n", to a file in the current folder;
    // shows the cannot-open text when that fails.
    bool WriteTracePacketFile(const char* fileName) const;

private:
    void Hide();
    void ScrollToEnd();
    void ScheduleScroll();

    std::function<void()> m_onHidden;
    // The list's lines, kept here as well: the owner's end takes the list with it
    // before this object writes its destroy-time file.
    std::vector<CString> m_lines;
    int m_scrollPos = 0;
    bool m_scrollScheduled = false;
};
