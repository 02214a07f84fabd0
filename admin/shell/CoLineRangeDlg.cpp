/*
 * Takes the two ends of a CO line range and closes with IDOK only when both lie within the
 * connected model's lines and stand in order.
 */
#include "CoLineRangeDlg.h"

#include "LogonState.h"
#include "Validators.h"
#include "core/MessageBox.h"
#include "resources/ResourceIds.h"

CCoLineRangeDlg::CCoLineRangeDlg(const CLogonState& logon, CWnd* parent)
    : CDialog(IDD_CO_LINE_RANGE, parent), m_logon(logon) {}

void CCoLineRangeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RANGE_FROM, m_from);
    DDX_Text(pDX, IDC_RANGE_TO, m_to);
}

void CCoLineRangeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const int highest = GetModelCapacity(m_logon.GetSystemCategory()).highestCoLine;
    if (!CheckRange(m_from, 1, highest) || !CheckRange(m_to, 1, highest)) return;
    // Equal ends pass and give a range of one line.
    if (m_from > m_to) {
        AfxMessageBox("Enter Valid Range");
        return;
    }
    EndDialog(IDOK);
}
