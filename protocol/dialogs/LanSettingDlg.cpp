/*
 * Asks for the address of the system on the LAN and keeps the addresses entered so far as a
 * history in the profile. A registration at program start ties the dialog to kLinkLan.
 * OnInitDialog fills the combo box from the history and shows the port; OnOK checks the text with
 * IsAddressOrName before it writes anything.
 */
#include "LanSettingDlg.h"

#include <mutex>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/LanSocket.h"
#include "link/Link.h"
#include "link/LinkProfile.h"
#include "text/LanguageKeys.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"

namespace {
// The port field is created with WS_DISABLED, so it can be read but not edited.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace platform::dlg;
        platform::RegisterDialogTemplate(
            {IDD_SABREL_LAN_SETTING, "LAN Setting", 0, 0,
             platform::Controls({{Label("IP Address:", CLanSettingDlg::IDC_LAN_ADDRESS_LABEL),
                                  Combo(CLanSettingDlg::IDC_LAN_ADDRESS).Size(120, 0),
                                  Label("Port Number:", CLanSettingDlg::IDC_LAN_PORT_LABEL),
                                  Edit(CLanSettingDlg::IDC_LAN_PORT, WS_DISABLED).Size(50, 0)},
                                 OkCancel()})});
    });
}

// Runs during static initialization and registers the function that opens this dialog for the LAN
// kind. The main window becomes the parent when there is an app.
const bool registered = RegisterLinkSettingsDialog(kLinkLan, [](CWinApp* app, CLink&) {
    CLanSettingDlg dlg(app, app ? app->m_pMainWnd : nullptr);
    return dlg.DoModal();
});
}  // namespace

// The port is taken from CLanSocket when the dialog is constructed. DoDataExchange leaves m_port
// out, so nothing on the screen flows back into it.
CLanSettingDlg::CLanSettingDlg(CWinApp* app, CWnd* parent)
    : CDialog(IDD_SABREL_LAN_SETTING, parent), m_port(CLanSocket::Port()), m_pApp(app) {
    RegisterTemplate();
}

bool CLanSettingDlg::IsAddressOrName(const CString& address) {
    // Texts the resolver reads as an address must be four decimal numbers; the rest are names.
    return CLanSocket::CheckedAddress(address).has_value();
}

std::vector<CString> CLanSettingDlg::UpdateHistory(std::vector<CString> history, const CString& address) {
    return LinkProfile::UpdateHistory(std::move(history), address);
}

BOOL CLanSettingDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LAN_ADDRESS));
    for (const CString& entry : LinkProfile::ReadHistory(m_pApp, LinkProfile::kServerSection)) combo->AddString(entry);
    // Row 0 holds the address entered last, because OnOK puts it on top of the history.
    if (combo->GetCount() > 0) combo->SetCurSel(0);
    SetDlgItemInt(IDC_LAN_PORT, UINT(m_port));
    SetWindowText(SabrelText(langkey::TitleLanSetting));
    SetDlgItemText(IDC_LAN_ADDRESS_LABEL, SabrelText(langkey::LanSettingIp));
    SetDlgItemText(IDC_LAN_PORT_LABEL, SabrelText(langkey::LanSettingPort));
    SetDlgItemText(IDOK, SabrelText(langkey::ButtonOk));
    SetDlgItemText(IDCANCEL, SabrelText(langkey::ButtonCancel));
    return TRUE;
}

void CLanSettingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_LAN_ADDRESS, m_address);
}

void CLanSettingDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // A refused text returns before EndDialog, so the dialog stays open with the text still there
    // to correct, and the history is unchanged.
    if (!IsAddressOrName(m_address)) {
        AfxMessageBox(CLanSocket::kAddressRefused, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_LAN_ADDRESS));
    // The old history is collected from the rows of the box. With rows A and B and a new address
    // C, the list written is C, A, B.
    std::vector<CString> history;
    for (int i = 0; i < combo->GetCount(); ++i) history.push_back(combo->GetLBText(i));
    LinkProfile::WriteHistory(m_pApp, LinkProfile::kServerSection, UpdateHistory(std::move(history), m_address));
    EndDialog(IDOK);
}
