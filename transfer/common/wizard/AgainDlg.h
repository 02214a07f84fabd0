#pragma once
// The question after a transfer: another one (from system selection) or the end.
#include "TransferDialog.h"

class CAgainDlg : public CTransferDialog {
public:
    explicit CAgainDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
};
