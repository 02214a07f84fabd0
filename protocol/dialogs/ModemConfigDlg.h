#pragma once
// The modem link's settings: which data modem of the telephony library to dial with
// (and its own configuration dialog), and the phone number, picked from the "MODEM"
// history or typed anew.
#include <vector>

#include "core/CString.h"
#include "link/LinkProfile.h"
#include "tapi/Tapi.h"
#include "ui/Dialog.h"

class CWinApp;

class CModemConfigDlg : public CDialog {
public:
    static constexpr int IDC_MODEM_LIST = 11024;
    static constexpr int IDC_MODEM_PHONE = 11025;
    static constexpr int IDC_MODEM_GROUP = 11034;
    static constexpr int IDC_MODEM_PHONE_GROUP = 11035;
    static constexpr int IDC_MODEM_CONFIGURE = 3;
    static constexpr int kMostModems = 16;
    static constexpr int kHistoryEntries = LinkProfile::kHistoryEntries;

    CModemConfigDlg(CWinApp* app, CWnd* parent = nullptr);
    ~CModemConfigDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    struct Modem {
        CString name;
        DWORD device;
    };
    const std::vector<Modem>& Modems() const { return m_modems; }
    CString m_phone;

private:
    void OnConfigure();
    void ShutdownTapi();

    CWinApp* m_pApp;
    HLINEAPP m_hLineApp = 0;
    std::vector<Modem> m_modems;
};
