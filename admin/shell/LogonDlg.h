#pragma once
// The password dialog that starts a session: it turns the password into the keys of
// the log-on request, opens the link and asks the console for its prompt. The rest
// of the log-on happens in the main frame as Sabrel reports each step.
#include "core/Collections.h"
#include "ui/Dialog.h"

// The four DigitCode keys of the log-on under way; emptied whenever a session ends.
extern CByteArray g_logonPassword;

class CLogonDlg : public CDialog {
public:
    CLogonDlg();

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
};

// The password as log-on keys: 1 when done; 0 with the message shown and keys untouched.
int EncodeLogonPassword(const CString& password, CByteArray& keys);
