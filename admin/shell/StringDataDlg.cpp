/*
 * Exchanges one text with its field and limits it to m_maxLength characters.
 */
#include "StringDataDlg.h"

#include "resources/ResourceIds.h"

CStringDataDlg::CStringDataDlg(CWnd* parent) : CDialog(IDD_STRING_DATA, parent) {}

void CStringDataDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_STRING_DATA, m_text);
    DDV_MaxChars(pDX, m_text, m_maxLength);
}
