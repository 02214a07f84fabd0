#include "AgainDlg.h"

#include "WizardDialogIds.h"
#include "common/app/ProgramSteps.h"

CAgainDlg::CAgainDlg(CWnd* parent) : CTransferDialog(IDD_AGAIN, parent) {}

BOOL CAgainDlg::OnInitDialog() {
    CTransferDialog::OnInitDialog();
    SetDlgItemText(IDC_AGAIN_FINISHED, Tool().againFinishedText);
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
