#pragma once
// PGM 162, ADMIN Password: the four-character password the system asks for at log-on,
// typed twice and written by Apply, or removed at once by "Remove Password".
#include "shell/PropertyBasePage.h"

inline constexpr int kPasswordLength = 4;

inline constexpr const char* kPasswordMismatch = "Re-enter Password!!";
inline constexpr const char* kPasswordTooShort = "You must input 4 digit";
inline constexpr const char* kRemoveQuestion = "Do you really remove password?";

class C162Page : public CPropertyBasePage {
public:
    C162Page();

    int RequestData() override;
    // The four elements after the header are the password's characters.
    int OnReceiveData() override;
    // Both entries alike and four characters long, then the write; the gateway refuses
    // a character that is no dial digit.
    int ApplyData() override;

    CString m_password;
    CString m_retry;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // Asks first, writes the item without data, and empties the edits once the system
    // took it.
    void RemovePassword();
};
