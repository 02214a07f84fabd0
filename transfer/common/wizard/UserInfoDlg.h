#pragma once
// Step 2: file, address, password and serial line of the transfer. "&Next" checks the
// entries, hands them to the session and keeps them, with the address history, in the
// profile.
#include <functional>

#include "TransferDialog.h"

class CUserInfoDlg : public CTransferDialog {
public:
    explicit CUserInfoDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    // What "S&ettings" shows (the ISDN settings dialog); nothing when unset.
    void SetSettingsDialog(std::function<void(CWnd* parent)> show) { m_showSettings = std::move(show); }

    int m_connectionType = 0;
    int m_portIndex = 0;
    int m_baudIndex = 0;
    int m_dbRange = 0;
    int m_resetCheck = 0;
    CString m_fileName;
    CString m_systemName;
    CString m_password;
    CString m_address;
    CString m_dialNumber;  // Pellan keeps it for the profile only

private:
    void Browse();
    void FillAddressHistory();
    int AddressComboId() const;

    std::function<void(CWnd*)> m_showSettings;
};
