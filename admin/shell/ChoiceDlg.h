#pragma once
// The two-choice dialogs (Enable/Disable, On/Off ...): one class, eight templates,
// each with the same two radio buttons. The choice changes only when the operator
// clicks an option, so OK without a click returns what the caller preset.
#include "ui/Dialog.h"

class CChoiceDlg : public CDialog {
public:
    // templateId: one of IDD_SET_ENABLE_DISABLE ... IDD_SET_RED_CLI.
    explicit CChoiceDlg(UINT templateId, CWnd* parent = nullptr);

    // 1 the first option, 2 the second; any other value shows the second checked.
    int m_choice = -1;

protected:
    BOOL OnInitDialog() override;
};
