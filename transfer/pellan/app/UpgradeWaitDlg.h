#pragma once
// Tells the operator, after a successful upgrade, to leave the system to restart itself.
#include "common/wizard/TransferDialog.h"

inline constexpr unsigned IDD_UPGRADE_WAIT = 162;

class CUpgradeWaitDlg : public CTransferDialog {
public:
    explicit CUpgradeWaitDlg(CWnd* parent = nullptr) : CTransferDialog(IDD_UPGRADE_WAIT, parent) {}
};
