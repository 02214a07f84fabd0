/*
 * Takes one number through CLabelledInputDlg and, if asked, checks it against the station number
 * table before closing.
 */
#include "StationNumberDlg.h"

#include "LogonState.h"
#include "core/MessageBox.h"
#include "resources/ResourceIds.h"

CStationNumberDlg::CStationNumberDlg(const CLogonState& logon, CWnd* parent)
    : CLabelledInputDlg(IDD_STATION_NUMBER, parent), m_logon(logon) {}

BOOL CStationNumberDlg::OnInitDialog() {
    // Set before the base call, which is given the texts through these members.
    if (m_requireKnownStation) {
        m_caption = "Enter Station Number";
        m_label = "Station Number";
    }
    return CLabelledInputDlg::OnInitDialog();
}

void CStationNumberDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_STATION_NUMBER, m_value); }

void CStationNumberDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // ContainsStation rather than Contains, because -1 marks ports without a station and would
    // otherwise match one.
    if (m_requireKnownStation && !m_logon.Stations().ContainsStation(m_value)) {
        AfxMessageBox("Enter valid station value");
        return;
    }
    EndDialog(IDOK);
}
