/*
 * Puts the caller's texts on the dialog before the entry is filled.
 */
#include "LabelledInputDlg.h"

#include "resources/ResourceIds.h"

BOOL CLabelledInputDlg::OnInitDialog() {
    SetDlgItemText(IDC_INPUT_GROUP, m_label);
    if (!m_caption.IsEmpty()) SetWindowText(m_caption);
    return CDialog::OnInitDialog();
}
