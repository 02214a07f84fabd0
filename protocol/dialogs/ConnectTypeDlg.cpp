/*
 * Lets the user pick one of the link kinds from a radio group and passes the choice to
 * CLinkChoice, which also opens the settings of the chosen link. The constructor registers the
 * template and maps the clicks, and OnInitDialog loads the stored kind. After that each handler
 * first calls UpdateData(TRUE), which brings the checked radio's index into m_nConnectType, and
 * then acts on that member.
 */
#include "ConnectTypeDlg.h"

#include <mutex>

#include "dialogs/SabrelDialogIds.h"
#include "dialogs/LinkChoice.h"
#include "engine/SabrelText.h"
#include "link/Link.h"
#include "text/LanguageKeys.h"
#include "text/LanguageText.h"
#include "ui/DialogTemplate.h"

namespace {
// Each control and the key of its text.
struct ControlText {
    int id;
    const char* key;
};
constexpr ControlText kControlTexts[] = {
    {CConnectTypeDlg::IDC_CONNECT_LAN, langkey::ConnectTypeLan},
    {CConnectTypeDlg::IDC_CONNECT_COM, langkey::ConnectTypeCom},
    {CConnectTypeDlg::IDC_CONNECT_ISDN, langkey::ConnectTypeIsdn},
    {CConnectTypeDlg::IDC_CONNECT_MODEM, langkey::ConnectTypeModem},
    {CConnectTypeDlg::IDC_CONNECT_SETTING, langkey::ConnectTypeSettingButton},
    {IDOK, langkey::ButtonOk},
    {IDCANCEL, langkey::ButtonCancel},
};

// The constructor calls this for each dialog object, and call_once keeps it to a single
// registration. WS_GROUP on the first radio starts the group, and the order of the four entries
// gives the index that DDX_Radio exchanges, so reordering them would change which kind a button
// stands for.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace platform::dlg;
        platform::RegisterDialogTemplate(
            {IDD_SABREL_CONNECT_TYPE, "Connection Type", 0, 0,
             platform::Controls({{Radio(CConnectTypeDlg::IDC_CONNECT_LAN, "LAN Port Connect", WS_GROUP),
                                  Radio(CConnectTypeDlg::IDC_CONNECT_COM, "COM Port Connect"),
                                  Radio(CConnectTypeDlg::IDC_CONNECT_ISDN, "ISDN Port Connect"),
                                  Radio(CConnectTypeDlg::IDC_CONNECT_MODEM, "Modem Connect"),
                                  Button(CConnectTypeDlg::IDC_CONNECT_SETTING, "Setting...")},
                                 OkCancel()})});
    });
}

// With four kinds, 0 to 3 pass; -1 (no radio checked) and 4 fail.
bool IsKind(int kind) { return kind >= 0 && kind < kLinkKindCount; }
}  // namespace

CConnectTypeDlg::CConnectTypeDlg(CWinApp* /*app*/, CLinkChoice* links, CWnd* parent)
    : CDialog(IDD_SABREL_CONNECT_TYPE, parent), m_pLinks(links) {
    RegisterTemplate();
    for (int id : {IDC_CONNECT_LAN, IDC_CONNECT_COM, IDC_CONNECT_ISDN, IDC_CONNECT_MODEM})
        MapClicked(UINT(id), [this] { OnKindClicked(); });
    MapClicked(IDC_CONNECT_SETTING, [this] { OnSetting(); });
}

BOOL CConnectTypeDlg::OnInitDialog() {
    // The member must be set before the base call, whose data exchange checks the radio with this
    // index. An unknown stored kind, say 7, becomes -1 and leaves every radio unchecked.
    m_nConnectType = m_pLinks ? m_pLinks->GetConnectType() : kLinkLan;
    if (!IsKind(m_nConnectType)) m_nConnectType = -1;
    CDialog::OnInitDialog();
    // Sabrel's texts follow the language choice from here on.
    SetSabrelLanguage(ReadLanguageSelect());
    SetWindowText(SabrelText(langkey::TitleConnectTypeSetting));
    for (const ControlText& c : kControlTexts) SetDlgItemText(c.id, SabrelText(c.key));
    return TRUE;
}

void CConnectTypeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_CONNECT_LAN, m_nConnectType);
}

void CConnectTypeDlg::StoreKind() {
    // With no radio checked (a stored kind out of range) there is nothing to store.
    if (m_pLinks && IsKind(m_nConnectType)) m_pLinks->SetConnectType(m_nConnectType);
}

void CConnectTypeDlg::OnKindClicked() {
    UpdateData(TRUE);
    StoreKind();
}

void CConnectTypeDlg::OnSetting() {
    UpdateData(TRUE);
    // With no valid kind there is no link whose settings could be opened, so the button does
    // nothing.
    if (m_pLinks && IsKind(m_nConnectType)) m_pLinks->OpenLinkSetting(m_nConnectType);
}

void CConnectTypeDlg::OnOK() {
    UpdateData(TRUE);
    StoreKind();
    EndDialog(IDOK);
}

void CConnectTypeDlg::OnCancel() {
    UpdateData(TRUE);
    StoreKind();
    EndDialog(IDCANCEL);
}
