/*
 * Lets the user choose the system model, starting from the one in the profile. OK saves the choice
 * and leads to the link step; Cancel leaves the profile alone and ends the program's steps.
 */
#include "SystemSelectDlg.h"

#include "WizardDialogIds.h"
#include "WizardRules.h"
#include "common/app/ProgramSteps.h"
#include "common/app/TransferProfile.h"

CSystemSelectDlg::CSystemSelectDlg(CWnd* parent) : CTransferDialog(IDD_SYSTEM_SELECT, parent) {}

BOOL CSystemSelectDlg::OnInitDialog() {
    // Must come before the base class call, which selects the radio button from this member.
    m_systemType = TransferProfile::Get(TransferProfile::SystemType);
    return CTransferDialog::OnInitDialog();
}

void CSystemSelectDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_FIRST_MODEL, m_systemType); }

void CSystemSelectDlg::OnOK() {
    // Brings in the selected button, on which both profile writes below depend.
    UpdateData(TRUE);
    TransferProfile::Write(TransferProfile::SystemType, m_systemType);
    // A VARO-S system is taken as version 0 until its negotiation says otherwise.
    if (Tool().hasDirection && ModelOfSystemType(Tool(), m_systemType) == SystemModel::VaroS)
        TransferProfile::Write(TransferProfile::VersionType, 0);
    ProgramStep = STEP_LINK_TYPE;
    EndDialog(IDOK);
}

void CSystemSelectDlg::OnCancel() {
    ProgramStep = STEP_QUIT;
    EndDialog(IDCANCEL);
}
