#pragma once
// The ISDN link's settings: the system's number, picked from the "ISDN" history or
// typed anew. OK puts the number on top of the history; Cancel writes nothing.
#include "core/CString.h"
#include "ui/Dialog.h"

class CWinApp;

class CIsdnSettingDlg : public CDialog {
public:
    static constexpr int IDC_ISDN_NUMBER = 11023;
    static constexpr int IDC_ISDN_NUMBER_LABEL = 11031;

    CIsdnSettingDlg(CWinApp* app, CWnd* parent = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_number;

private:
    CWinApp* m_pApp;
};
