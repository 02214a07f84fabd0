/*
 * Shows the abort question, replacing the template's first label with the current tool's own text.
 */
#include "QuitWarningDlg.h"

#include "SessionDialogIds.h"

CQuitWarningDlg::CQuitWarningDlg(CWnd* parent) : CTransferDialog(IDD_QUIT_WARNING, parent) {}

BOOL CQuitWarningDlg::OnInitDialog() {
    CTransferDialog::OnInitDialog();
    SetDlgItemText(IDC_WARNING_WHAT, Tool().quitWarningText);
    return TRUE;
}
