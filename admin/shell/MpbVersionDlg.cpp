/*
 * Shows two texts taken from the log-on state: the MPB version and a name looked up from the
 * system category. Refresh copies both into members and, once the window exists, moves them to the
 * controls through DoDataExchange. OnInitDialog goes through Refresh as well, so the first display
 * and later updates are built the same way.
 */
#include "MpbVersionDlg.h"

#include "LogonState.h"
#include "ConnectedSystem.h"
#include "resources/ResourceIds.h"

namespace {
constexpr int kMaxVersionText = 100;

struct CategoryNameRow {
    int category;
    const char* name;
};
// SystemCategory::VaroMOffice has no row: it gets kOtherCategoryName, and so does a category
// missing from this table.
constexpr CategoryNameRow kCategoryNames[] = {
    {SystemCategory::VaroSOffice, "VARO-S Office System"}, {SystemCategory::VaroMHotel, "VARO-M Hotel System"},
    {SystemCategory::VaroSHotel, "VARO-S Hotel System"},   {SystemCategory::VaroLOffice, "VARO-L Office System"},
    {SystemCategory::VaroLHotel, "VARO-L Hotel System"},
};
constexpr const char* kOtherCategoryName = "VARO-M Office System";
}  // namespace

CMpbVersionDlg::CMpbVersionDlg(const CLogonState* logon, CWnd* parent)
    : CDialog(IDD_MPB_VERSION, parent), m_logon(logon) {}

const char* CMpbVersionDlg::CategoryName(int systemCategory) {
    for (const CategoryNameRow& row : kCategoryNames)
        if (row.category == systemCategory) return row.name;
    return kOtherCategoryName;
}

BOOL CMpbVersionDlg::OnInitDialog() {
    SetWindowText("MPB Version Display");
    Refresh();
    return TRUE;
}

void CMpbVersionDlg::Refresh() {
    // Without a log-on state the version is empty and the category counts as VaroMOffice.
    m_versionText = m_logon ? m_logon->GetMpbVersion().Left(kMaxVersionText) : CString();
    m_categoryName = CategoryName(m_logon ? m_logon->GetSystemCategory() : SystemCategory::VaroMOffice);
    // Before the window exists there are no controls to fill; the members are set and OnInitDialog
    // shows them later.
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void CMpbVersionDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_MPB_VERSION, m_versionText);
    DDX_Text(pDX, IDC_SYSTEM_CATEGORY, m_categoryName);
}
