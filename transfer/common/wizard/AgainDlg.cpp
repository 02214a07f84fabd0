#include "AgainDlg.h"

#include "WizardDialogIds.h"
#include "common/app/ProgramSteps.h"
#include "common/session/SessionState.h"

CAgainDlg::CAgainDlg(CWnd* parent) : CTransferDialog(IDD_AGAIN, parent) {}

BOOL CAgainDlg::OnInitDialog() {
    CTransferDialog::OnInitDialog();
    // A session that failed has not finished the work: its first line of the failure text says so.
    CString failed = Tool().failureText;
    if (const int lineEnd = failed.Find('\n'); lineEnd >= 0) failed = failed.Left(lineEnd);
    SetDlgItemText(IDC_AGAIN_FINISHED, DataSentFlag == 1 ? CString(Tool().againFinishedText) : failed);
    SetDlgItemText(IDC_AGAIN_QUESTION, Tool().againQuestionText);
    return TRUE;
}

void CAgainDlg::OnOK() {
    ProgramStep = STEP_SYSTEM_SELECT;
    EndDialog(IDOK);
}

void CAgainDlg::OnCancel() {
    ProgramStep = STEP_QUIT;
    EndDialog(IDCANCEL);
}
