#pragma once
// Picks one entry of a list of texts the caller gives; the result is its index.
#include "core/Collections.h"
#include "ui/ComboBox.h"
#include "ui/Dialog.h"

class CSetStatusDlg : public CDialog {
public:
    explicit CSetStatusDlg(CWnd* parent = nullptr);

    CStringArray m_items;
    // Index into m_items; -1 none.
    int m_selection = -1;
    CComboBox m_combo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
