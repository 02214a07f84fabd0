/*
 * Takes the password from the operator and passes control to two callbacks, doing no link work
 * itself. OnOK moves the field into m_password and hands over the dialog, whose text
 * EncodeLogonPassword then checks and turns into keys. The controls can be switched off during an
 * attempt, and switching them on again also restores the focus.
 */
#include "LogonDlg.h"

#include <QWidget>

#include "DefaultPassword.h"
#include "LanguageSelect.h"
#include "Validators.h"
#include "core/MessageBox.h"
#include "resources/ResourceIds.h"
#include "text/LanguageText.h"
#include "core/Sync.h"
#include "ui/Edit.h"


namespace {
constexpr int kPasswordLength = 4;

bool IsPasswordKey(char c) { return (c >= '0' && c <= '9') || c == '*' || c == '#'; }

struct TranslatedText {
    int id;
    const char* key;
};
constexpr TranslatedText kLogonTexts[] = {
    {IDOK, "#:button_ok"},
    {IDCANCEL, "#:button_cancel"},
    {IDC_LOGON_SETTING, "#:button_setting"},
    {IDC_LOGON_GROUP, "#:static_enter_password"},
};
}  // namespace

// The length is checked first, then each character: "12*#" passes, while "123" and "12a4" are
// refused. The keys are emptied only after both checks.
int EncodeLogonPassword(const CString& password, CByteArray& keys) {
    if (password.GetLength() != 0 && password.GetLength() != kPasswordLength) {
        AfxMessageBox("You must enter 4 digit(if you set password enable) or enter nothing(if you set password disable)");
        return 0;
    }
    // An empty entry stands for the default password, which still has to pass the character check
    // below.
    const CString typed = password.IsEmpty() ? CString(kDefaultAdminPassword) : password;
    for (int i = 0; i < typed.GetLength(); ++i) {
        if (!IsPasswordKey(typed[i])) {
            AfxMessageBox("You must enter valid digit(0 ~ 9, *, #)");
            return 0;
        }
    }
    keys.RemoveAll();
    EncodeDigits(typed, keys);
    return 1;
}

CLogonDlg::CLogonDlg(std::function<void(CLogonDlg&)> beginLogon, std::function<void()> chooseConnectionType)
    : CDialog(IDD_LOGON, nullptr),
      m_beginLogon(std::move(beginLogon)),
      m_chooseConnectionType(std::move(chooseConnectionType)) {
    MapClicked(IDC_LOGON_SETTING, [this] {
        if (m_chooseConnectionType) m_chooseConnectionType();
        // The connection type dialog belongs to the main window, which its end activates.
        ActivatePassword();
    });
}

BOOL CLogonDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_LOGON_PASSWORD))) edit->LimitText(kPasswordLength);
    // A missing Language.txt leaves the template's English texts.
    CLanguageText texts(g_languageSelect);
    for (const TranslatedText& text : kLogonTexts) {
        const CString translated = texts.Translate(text.key);
        if (!translated.IsEmpty()) SetDlgItemText(text.id, translated);
    }
    FocusPassword();
    return FALSE;  // the focus is set
}

void CLogonDlg::FocusPassword() {
    GotoDlgCtrl(GetDlgItem(IDC_LOGON_PASSWORD));
    // A button that had the focus (Cancel, after a failed attempt) would answer Enter otherwise.
    SetDefID(IDOK);
}

void CLogonDlg::ActivatePassword() {
    if (QWidget* window = GetWidget()) {
        window->raise();
        window->activateWindow();
    }
    FocusPassword();
}

// Member and field are emptied together, so a later transfer in either direction cannot bring the
// old text back.
void CLogonDlg::EmptyPassword() {
    m_password.Empty();
    SetDlgItemText(IDC_LOGON_PASSWORD, "");
}

void CLogonDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_LOGON_PASSWORD, m_password); }

// Cancel is not in the list, so it stays usable while an attempt runs.
void CLogonDlg::EnableLogonControls(BOOL enable) {
    for (int id : {IDC_LOGON_PASSWORD, IDOK, IDC_LOGON_SETTING})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable);
    // Disabling the field handed its focus on to Cancel.
    if (enable) FocusPassword();
}

// The base class's OnOK would end the dialog; without that call it stays open during the attempt,
// and a failed one can be repeated.
void CLogonDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_beginLogon) m_beginLogon(*this);
}
