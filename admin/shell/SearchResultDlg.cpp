/*
 * Lists the items matching the search text and hands back the PGM number of the chosen row. The
 * list carries that number as text from OnInitDialog to OnOK, so no separate index is kept, and a
 * double-click takes the same path as OK.
 */
#include "SearchResultDlg.h"

#include <cstdlib>

#include "ItemTable.h"
#include "resources/ResourceIds.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kTitleColumn = 0;
constexpr int kPgmColumn = 1;
}  // namespace

CSearchResultDlg::CSearchResultDlg(CWnd* parent) : CDialog(IDD_SEARCH_RESULT, parent) {
    MapNotify(IDC_SEARCH_RESULTS, NM_DBLCLK, [this](NMHDR*, LRESULT*) { OnOK(); });
}

BOOL CSearchResultDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(IDC_SEARCH_RESULTS));
    if (!list) return TRUE;
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    list->InsertColumn(kTitleColumn, "Searched Item", LVCFMT_CENTER, 290);
    list->InsertColumn(kPgmColumn, "PGM Number", LVCFMT_CENTER, 90);
    CStringArray titles;
    CDWordArray pgms;
    FindItemsMatching(m_searchText, titles, pgms);
    // The arrays run in parallel; stopping at the shorter keeps both subscripts in range.
    for (int i = 0; i < titles.GetSize() && i < pgms.GetSize(); ++i) {
        const int row = list->InsertItem(i, titles[i]);
        list->SetItemText(row, kPgmColumn, CString::Formatted("%d", int(pgms[i])));
    }
    // The first match is chosen and the list has the keys: Enter views it, arrows move on.
    if (list->GetItemCount() > 0) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    GotoDlgCtrl(list);
    return FALSE;  // the focus is set
}

void CSearchResultDlg::OnOK() {
    // 0 stands for no choice: without a selected row the dialog still ends with IDOK.
    m_selectedPgm = 0;
    if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(IDC_SEARCH_RESULTS))) {
        const int row = list->GetNextItem(-1, LVNI_SELECTED);
        // The text "412" becomes 412 again, so this column must hold plain digits.
        if (row >= 0) m_selectedPgm = std::atoi(list->GetItemText(row, kPgmColumn));
    }
    EndDialog(IDOK);
}
