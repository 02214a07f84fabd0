/*
 * Offers the caller's texts in a combo box and returns the chosen row's index through m_selection.
 */
#include "SetStatusDlg.h"

#include "resources/ResourceIds.h"

CSetStatusDlg::CSetStatusDlg(CWnd* parent) : CDialog(IDD_SET_STATUS, parent) {}

void CSetStatusDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_STATUS_LIST, m_combo); }

BOOL CSetStatusDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches m_combo, so it must precede AddString.
    CDialog::OnInitDialog();
    for (const CString& item : m_items) m_combo.AddString(item);
    m_combo.SetCurSel(m_selection);
    return TRUE;
}

void CSetStatusDlg::OnOK() {
    m_selection = m_combo.GetCurSel();
    EndDialog(IDOK);
}
