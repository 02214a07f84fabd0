#pragma once
// Step 0: the model of the telephone system.
#include "TransferDialog.h"

class CSystemSelectDlg : public CTransferDialog {
public:
    explicit CSystemSelectDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    int m_systemType = 0;
};
