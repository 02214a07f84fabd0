#include "CoLineRangeDlg.h"

#include "CaldraApp.h"
#include "core/MessageBox.h"
#include "resources/ResourceIds.h"

CCoLineRangeDlg::CCoLineRangeDlg(CWnd* parent) : CDialog(IDD_CO_LINE_RANGE, parent) {}

void CCoLineRangeDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_RANGE_FROM, m_from);
    DDX_Text(pDX, IDC_RANGE_TO, m_to);
}

void CCoLineRangeDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const CCaldraApp& app = *GetApp();
    const int highest = GetModelCapacity(app.GetSystemCategory()).highestCoLine;
    if (!app.CheckRange(m_from, 1, highest) || !app.CheckRange(m_to, 1, highest)) return;
    if (m_from > m_to) {
        AfxMessageBox("Enter Valid Range");
        return;
    }
    EndDialog(IDOK);
}
