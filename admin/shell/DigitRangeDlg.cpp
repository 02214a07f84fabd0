/*
 * Moves the two range texts between the dialog's edits and its members without checking them.
 */
#include "DigitRangeDlg.h"

#include "resources/ResourceIds.h"

CDigitRangeDlg::CDigitRangeDlg(CWnd* parent) : CDialog(IDD_DIGIT_RANGE, parent) {}

void CDigitRangeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RANGE_FROM, m_from);
    DDX_Text(pDX, IDC_RANGE_TO, m_to);
}
