#pragma once
// The modeless monitor window: the session log of the transfer as one growing text.
// Lines arrive as WM_LOG_LINE carrying a copy of the line; closing it tells the
// progress dialog, which destroys it.
#include "common/wizard/TransferDialog.h"

class CMonitorDlg : public CTransferDialog {
public:
    CMonitorDlg();
    ~CMonitorDlg() override;

    // Creates the window (without a parent) and shows it.
    BOOL CreateMonitor(CWnd* progressDialog);
    BOOL DestroyWindow() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    // What the window shows now.
    CString ShownText() const;

private:
    void ShowText(const CString& text);
    void AppendShown(const CString& line);

    CWnd* m_progress = nullptr;
};
