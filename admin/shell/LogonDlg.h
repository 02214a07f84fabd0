#pragma once
// The password dialog that starts a session: its OK hands the password to the log-on
// session (CLogonSession), which does the log-on as Sabrel reports each step.
#include "core/Collections.h"
#include "ui/Dialog.h"

class CLogonDlg;

// What the dialog's buttons start (the log-on session).
class ILogonStarter {
public:
    virtual ~ILogonStarter() = default;
    virtual void BeginLogon(CLogonDlg& dialog) = 0;
    virtual void ChooseConnectionType() = 0;
};

class CLogonDlg : public CDialog {
public:
    explicit CLogonDlg(ILogonStarter& starter);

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

    ILogonStarter& m_starter;
};

// The password as log-on keys: 1 when done; 0 with the message shown and keys untouched.
int EncodeLogonPassword(const CString& password, CByteArray& keys);
