#pragma once
// The window shown while Caldra waits for the system: the wait window of requests
// (modeless before reads, modal during a write) and the connecting window of the
// log-on. The operator cannot close it; it ends when the program ends it.
#include "ui/Dialog.h"

class CCommunicatingDlg : public CDialog {
public:
    explicit CCommunicatingDlg(CWnd* parent = nullptr);

    // The line under the animation.
    CString m_text = "Now send command to VARO System";
    // Replaces the template's caption when not empty.
    CString m_caption;

    // Shows a new text in a window that is already open.
    void SetText(const char* text);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSysCommand(UINT nID, LPARAM lParam) override;
};
