#pragma once
// The password dialog that starts a session: its OK hands the password to the log-on
// session (CLogonSession), which does the log-on as Sabrel reports each step.
#include <functional>

#include "core/Collections.h"
#include "ui/Dialog.h"

class CLogonDlg : public CDialog {
public:
    // What its buttons start: OK the log-on with the password, Setting the choice of link.
    CLogonDlg(std::function<void(CLogonDlg&)> beginLogon, std::function<void()> chooseConnectionType);

    // Starts a log-on with what the password field holds; also pressed by the automatic log-on.
    void OnOK() override;
    // The password field, OK and Setting: off while a log-on is under way.
    void EnableLogonControls(BOOL enable);
    // Brings the dialog forward with the focus in the password field and OK answering Enter.
    void ActivatePassword();
    void EmptyPassword();

    CString m_password;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FocusPassword();

    std::function<void(CLogonDlg&)> m_beginLogon;
    std::function<void()> m_chooseConnectionType;
};

// The password as log-on keys: 1 when done; 0 with the message shown and keys untouched.
int EncodeLogonPassword(const CString& password, CByteArray& keys);
