#pragma once
// The connection type: which of the four links the next open uses, and the way to the
// chosen link's settings. A click on a radio button stores its kind at once, so Cancel
// keeps the kind last clicked.
#include "ui/Dialog.h"

class CLinkChoice;
class CWinApp;

class CConnectTypeDlg : public CDialog {
public:
    // Radio buttons in LinkKind order: their index in the group is the kind.
    static constexpr int IDC_CONNECT_LAN = 11011;
    static constexpr int IDC_CONNECT_COM = 11012;
    static constexpr int IDC_CONNECT_ISDN = 11013;
    static constexpr int IDC_CONNECT_MODEM = 11015;
    static constexpr int IDC_CONNECT_SETTING = 11014;

    CConnectTypeDlg(CWinApp* app, CLinkChoice* links, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    // The checked radio button's index (the LinkKind); -1 when none is checked.
    int m_nConnectType = 0;

private:
    void OnKindClicked();
    void OnSetting();
    void StoreKind();

    CLinkChoice* m_pLinks;
};
