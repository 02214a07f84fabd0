#pragma once
// Asks whether an ISDN transfer in progress should be aborted.
#include "common/wizard/TransferDialog.h"

class CQuitWarningDlg : public CTransferDialog {
public:
    explicit CQuitWarningDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
