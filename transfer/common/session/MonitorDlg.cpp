/*
 * Shows the session log in a window while a transfer runs. Opening attaches the window to the log
 * and fills in the text returned; later lines arrive as WM_LOG_LINE messages and are appended.
 * Closing detaches it again.
 */
#include "MonitorDlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>

#include "SessionDialogIds.h"
#include "SessionLog.h"
#include "SessionMessages.h"
#include "SessionState.h"
#include "ui/Edit.h"

namespace {
// The edit shows plain line breaks; the monitor text keeps the log's "\r\n".
QString Shown(const CString& text) { return text.toQString().replace("\r\n", "\n"); }
}  // namespace

CMonitorDlg::CMonitorDlg() : CTransferDialog(IDD_MONITOR) {
    MapMessage(WM_LOG_LINE, [this](WPARAM, LPARAM lParam) -> LRESULT {
        // The message hands over ownership of the line, which is freed here even when the edit
        // control is missing.
        std::unique_ptr<CString> line(reinterpret_cast<CString*>(lParam));
        if (line) AppendShown(*line);
        return 0;
    });
}

CMonitorDlg::~CMonitorDlg() { SessionLog().DetachMonitor(); }

BOOL CMonitorDlg::CreateMonitor(CWnd* progressDialog) {
    m_progress = progressDialog;
    if (!Create(IDD_MONITOR, nullptr)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CMonitorDlg::OnInitDialog() {
    CTransferDialog::OnInitDialog();
    // A transfer that runs keeps what it has logged so far; an idle one starts afresh.
    ShowText(SessionLog().AttachMonitor(GetSafeHwnd(), TransferRunning == 0));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // On a 1920 x 1080 screen this gives x = |960 - 500| * 9 / 10 = 414 and y = 540 - 250 =
        // 290.
        PlaceWhenShown(std::abs(s.width() / 2 - 500) * 9 / 10, s.height() / 2 - 250);
    }
    return TRUE;
}

BOOL CMonitorDlg::DestroyWindow() {
    // Detached first, so the log no longer holds this window's handle when it is destroyed.
    SessionLog().DetachMonitor();
    return CTransferDialog::DestroyWindow();
}

void CMonitorDlg::OnCancel() {
    // With a live progress dialog the window stays open and only posts the request there;
    // otherwise it destroys itself.
    if (m_progress && m_progress->GetSafeHwnd())
        m_progress->PostMessage(WM_MONITOR_CLOSED, 2, 0);
    else
        DestroyWindow();
}

void CMonitorDlg::ShowText(const CString& text) {
    auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_MONITOR_TEXT));
    if (!edit) return;
    edit->SetWindowText(CString(Shown(text)));
    edit->SetSel(-1, -1);
    edit->LineScroll(edit->GetLineCount());
}

void CMonitorDlg::AppendShown(const CString& line) {
    auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_MONITOR_TEXT));
    if (!edit) return;
    CString piece;
    CSessionLog::AppendMonitorLine(piece, line);
    // Moving the selection to the end makes ReplaceSel append, not overwrite text the operator has
    // selected.
    edit->SetSel(-1, -1);
    edit->ReplaceSel(CString(Shown(piece)));
    edit->LineScroll(edit->GetLineCount());
}

CString CMonitorDlg::ShownText() const {
    const CWnd* edit = GetDlgItem(IDC_MONITOR_TEXT);
    return edit ? edit->GetWindowText() : CString();
}
