#pragma once
// The LAN link's settings: the system's address, picked from the "Server" history or
// typed anew; the port is shown and never changed.
#include <vector>

#include "core/CString.h"
#include "link/LinkProfile.h"
#include "ui/Dialog.h"

class CWinApp;

class CLanSettingDlg : public CDialog {
public:
    static constexpr int IDC_LAN_ADDRESS = 11000;
    static constexpr int IDC_LAN_PORT = 11002;
    static constexpr int IDC_LAN_ADDRESS_LABEL = 11032;
    static constexpr int IDC_LAN_PORT_LABEL = 11033;
    static constexpr int kHistoryEntries = LinkProfile::kHistoryEntries;

    CLanSettingDlg(CWinApp* app, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The history after the operator entered address: the address is taken out where
    // it stands exactly as entered and put on top; nothing is dropped.
    static std::vector<CString> UpdateHistory(std::vector<CString> history, const CString& address);
    // Whether the entered text can name the system: a name, or four decimal numbers of 0
    // to 255 (no other form the resolver would read as an address).
    // Empty passes here; connecting then says no address is set.
    static bool IsAddressOrName(const CString& address);

    CString m_address;
    int m_port;

private:
    CWinApp* m_pApp;
};
