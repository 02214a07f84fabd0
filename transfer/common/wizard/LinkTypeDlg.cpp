/*
 * Lets the user choose the link and, for a tool with a direction, upload or download. The choice
 * is loaded from the profile, shown through the data exchange and written back on OK, which also
 * sets the next program step. Cancel writes nothing to the profile.
 */
#include "LinkTypeDlg.h"

#include "WizardDialogIds.h"
#include "common/app/ProgramSteps.h"
#include "common/app/TransferProfile.h"

namespace {
// The position in this list is the connection type: a click on 1045 gives 2. The ids are not in
// sequence, so the type cannot be computed from them.
constexpr int LINK_RADIOS[] = {1026, 1027, 1045, 1029};
}

CLinkTypeDlg::CLinkTypeDlg(CWnd* parent) : CTransferDialog(IDD_LINK_TYPE, parent) {
    for (int i = 0; i < 4; ++i)
        MapClicked(UINT(LINK_RADIOS[i]), [this, i] {
            if (Tool().hasDirection) return;
            m_connectionType = i;
            ShowExplanation();
        });
}

BOOL CLinkTypeDlg::OnInitDialog() {
    // Read before the base class call, which runs DoDataExchange and sets the radio buttons from
    // these members.
    m_connectionType = TransferProfile::Get(TransferProfile::ConnectionType);
    if (Tool().hasDirection) m_direction = TransferProfile::Get(TransferProfile::UpDownSelect);
    CTransferDialog::OnInitDialog();
    if (!Tool().hasDirection) ShowExplanation();
    return TRUE;
}

void CLinkTypeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Radio(pDX, IDC_FIRST_LINK, m_connectionType);
    if (Tool().hasDirection) DDX_Radio(pDX, IDC_UPLOAD, m_direction);
}

void CLinkTypeDlg::ShowExplanation() {
    // The profile may hold a number outside the table; the text is then left blank.
    const bool known = m_connectionType >= 0 && m_connectionType < 4;
    const char* text = known ? Tool().linkExplanations[m_connectionType] : nullptr;
    SetDlgItemText(IDC_LINK_TEXT, text ? text : "");
}

void CLinkTypeDlg::OnOK() {
    // Copies the buttons into the members first; otherwise the values loaded at the start would be
    // written back.
    UpdateData(TRUE);
    TransferProfile::Write(TransferProfile::ConnectionType, m_connectionType);
    if (Tool().hasDirection) TransferProfile::Write(TransferProfile::UpDownSelect, m_direction);
    ProgramStep = STEP_USER_INFO;
    EndDialog(IDOK);
}

void CLinkTypeDlg::OnCancel() {
    ProgramStep = STEP_QUIT;
    EndDialog(IDCANCEL);
}
