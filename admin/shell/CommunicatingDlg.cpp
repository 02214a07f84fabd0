/*
 * Runs an endless animation above a status line that can change while the window is open, and
 * swallows key presses and the close command.
 */
#include "CommunicatingDlg.h"

#include "resources/ResourceIds.h"
#include "ui/AnimateCtrl.h"

CCommunicatingDlg::CCommunicatingDlg(CWnd* parent) : CDialog(IDD_COMMUNICATING, parent) {}

BOOL CCommunicatingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* animation = static_cast<CAnimateCtrl*>(GetDlgItem(IDC_WAIT_ANIMATION))) {
        animation->Open(IDR_WAIT_ANIMATION);
        // The two -1 arguments mean play to the last frame and repeat without end.
        animation->Play(0, UINT(-1), UINT(-1));
    }
    if (!m_caption.IsEmpty()) SetWindowText(m_caption);
    SetDlgItemText(IDC_WAIT_TEXT, m_text);
    return TRUE;
}

void CCommunicatingDlg::SetText(const char* text) {
    m_text = text;
    // Before the window exists the text is only stored; OnInitDialog shows it.
    if (GetSafeHwnd()) SetDlgItemText(IDC_WAIT_TEXT, m_text);
}

// Neither Enter nor Escape may end the wait.
BOOL CCommunicatingDlg::PreTranslateMessage(MSG* pMsg) { return pMsg->message == WM_KEYDOWN ? TRUE : FALSE; }

void CCommunicatingDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    // Windows uses the low four bits of nID itself, so they are masked off first.
    if ((nID & 0xFFF0) == SC_CLOSE) return;
    CDialog::OnSysCommand(nID, lParam);
}
