#pragma once
// The items whose titles hold the search text; View hands back the chosen one's PGM.
#include "core/CString.h"
#include "ui/Dialog.h"

class CSearchResultDlg : public CDialog {
public:
    explicit CSearchResultDlg(CWnd* parent = nullptr);

    CString m_searchText;
    // The chosen item's PGM; 0 when View was pressed with no row selected.
    int m_selectedPgm = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
};
