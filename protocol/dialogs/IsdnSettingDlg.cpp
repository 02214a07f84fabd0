/*
 * Asks for the ISDN number and keeps the numbers entered so far as a history in the profile. A
 * registration at program start ties the dialog to kLinkIsdn. OnInitDialog fills the combo box
 * from the history, and OnOK rebuilds the history from the combo box and m_number.
 */
#include "IsdnSettingDlg.h"

#include <mutex>
#include <vector>

#include "core/WinApp.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/Link.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"

namespace {
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace platform::dlg;
        platform::RegisterDialogTemplate(
            {IDD_SABREL_ISDN_SETTING, "Dialog For ISDN Setting", 0, 0,
             platform::Controls({{Label("ISDN Phone Number", CIsdnSettingDlg::IDC_ISDN_NUMBER_LABEL),
                                  Combo(CIsdnSettingDlg::IDC_ISDN_NUMBER).Size(120, 0)},
                                 OkCancel()})});
    });
}

// The initializer runs during static initialization, so the dialog is known for its link kind
// without a call from elsewhere. The link argument is unused, since the dialog works on the
// profile alone.
const bool registered = RegisterLinkSettingsDialog(kLinkIsdn, [](CWinApp* app, CLink&) {
    CIsdnSettingDlg dlg(app, app ? app->m_pMainWnd : nullptr);
    return dlg.DoModal();
});
}  // namespace

CIsdnSettingDlg::CIsdnSettingDlg(CWinApp* app, CWnd* parent) : CDialog(IDD_SABREL_ISDN_SETTING, parent), m_pApp(app) {
    RegisterTemplate();
}

void CIsdnSettingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_ISDN_NUMBER, m_number);
}

BOOL CIsdnSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_ISDN_NUMBER));
    for (const CString& number : LinkProfile::ReadHistory(m_pApp, LinkProfile::kIsdnSection)) combo->AddString(number);
    // Selecting row 0 offers the newest number, as OnOK stores the last one entered on top. With
    // an empty history the box stays without a selection.
    if (combo->GetCount() > 0) combo->SetCurSel(0);
    SetWindowText(SabrelText(langkey::TitleIsdnSetting));
    SetDlgItemText(IDC_ISDN_NUMBER_LABEL, SabrelText(langkey::IsdnPhoneNumber));
    SetDlgItemText(IDOK, SabrelText(langkey::ButtonOk));
    SetDlgItemText(IDCANCEL, SabrelText(langkey::ButtonCancel));
    return TRUE;
}

void CIsdnSettingDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_ISDN_NUMBER));
    // The rows in the box serve as the old history, so the profile is not read again. With rows A,
    // B, C and C entered, the list written is C, A, B.
    std::vector<CString> history;
    for (int i = 0; i < combo->GetCount(); ++i) history.push_back(combo->GetLBText(i));
    EndDialog(IDOK);
    LinkProfile::WriteHistory(m_pApp, LinkProfile::kIsdnSection,
                              LinkProfile::UpdateHistory(std::move(history), m_number));
}
