/*
 * Turns two radio buttons into m_choice, 1 or 2; OnInitDialog only marks a button, so a preset of
 * -1 stays until a click.
 */
#include "ChoiceDlg.h"

#include "resources/ResourceIds.h"

CChoiceDlg::CChoiceDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {
    MapClicked(IDC_CHOICE_FIRST, [this] { m_choice = 1; });
    MapClicked(IDC_CHOICE_SECOND, [this] { m_choice = 2; });
}

BOOL CChoiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_CHOICE_FIRST, IDC_CHOICE_SECOND, m_choice == 1 ? IDC_CHOICE_FIRST : IDC_CHOICE_SECOND);
    return TRUE;
}
