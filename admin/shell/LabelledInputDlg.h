#pragma once
// The shape the single-entry dialogs share: the caller's label in the group box
// around the entry and the caller's caption in the title bar.
#include "ui/Dialog.h"

class CLabelledInputDlg : public CDialog {
public:
    CString m_label;
    // Empty keeps the template's caption.
    CString m_caption;

protected:
    CLabelledInputDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    // Shows label and caption, then moves the members into the controls.
    BOOL OnInitDialog() override;
};
