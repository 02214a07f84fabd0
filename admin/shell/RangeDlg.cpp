/*
 * Asks for two numbers and ends with IDOK only once they pass the range, order and, in station
 * mode, station checks.
 */
#include "RangeDlg.h"

#include "LogonState.h"
#include "core/MessageBox.h"
#include "resources/ResourceIds.h"

CRangeDlg::CRangeDlg(const CLogonState& logon, CWnd* parent) : CDialog(IDD_RANGE, parent), m_logon(logon) {}

BOOL CRangeDlg::OnInitDialog() {
    // Station mode replaces any caption the caller has set.
    if (m_stationMode) m_caption = "Enter Station Range";
    SetWindowText(m_caption);
    return CDialog::OnInitDialog();
}

void CRangeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RANGE_FROM, m_from);
    DDV_MinMaxInt(pDX, m_from, 0, kHighest);
    DDX_Text(pDX, IDC_RANGE_TO, m_to);
    DDV_MinMaxInt(pDX, m_to, 0, kHighest);
}

void CRangeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Equal ends pass: 200 to 200 is a range of one.
    if (m_from > m_to) {
        AfxMessageBox("Enter Valid Range");
        return;
    }
    const CStationNumberTable& stations = m_logon.Stations();
    // Only the ends are looked up, so 200 to 210 passes even if 205 is no station.
    if (m_stationMode && !(stations.ContainsStation(m_from) && stations.ContainsStation(m_to))) {
        AfxMessageBox("Enter valid station value");
        return;
    }
    EndDialog(IDOK);
}
