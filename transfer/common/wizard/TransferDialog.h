#pragma once
// Base of the transfer tools' dialogs: they know their tool and place themselves.
#include "common/app/TransferTool.h"
#include "ui/Dialog.h"

class CTransferDialog : public CDialog {
public:
    explicit CTransferDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

protected:
    static const TransferTool& Tool() { return CurrentTool(); }
    // Moves the window, keeping its size, once it is shown: the framework sizes and
    // centres a dialog only after OnInitDialog.
    void PlaceWhenShown(int x, int y);
};
