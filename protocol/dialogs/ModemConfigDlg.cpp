/*
 * Lists the data modems that TAPI reports, lets the user choose and configure one, and keeps a
 * history of phone numbers. OnInitDialog opens a TAPI session, fills m_modems and mirrors it row
 * by row in the drop-down list, so a list index is also an index into m_modems. OnConfigure and
 * OnOK rely on that match. OnOK stores the TAPI device id in the profile, and the session ends on
 * OK, on Cancel or at the latest in the destructor.
 */
#include "ModemConfigDlg.h"

#include <mutex>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/LinkProfile.h"
#include "link/Modem.h"
#include "link/Link.h"
#include "link/TapiBinding.h"
#include "text/LanguageKeys.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"

namespace {
// The containers nest: the first End closes the Row with the list and its button, the second
// closes the modem group, and the last one closes the phone group.
void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace platform::dlg;
        using D = CModemConfigDlg;
        platform::RegisterDialogTemplate(
            {IDD_SABREL_MODEM_CONFIG, "Modem Configuration", 0, 0,
             platform::Controls({{Group("Select Modem", D::IDC_MODEM_GROUP), Row(),
                                  DropList(D::IDC_MODEM_LIST).Size(140, 0), Button(D::IDC_MODEM_CONFIGURE, "Configure"),
                                  End(), End(), Group("Select Phone Number", D::IDC_MODEM_PHONE_GROUP),
                                  Combo(D::IDC_MODEM_PHONE).Size(140, 0), End()},
                                 OkCancel()})});
    });
}

// lineInitialize takes a callback for line events. This dialog opens no line, so there is nothing
// to handle.
void IgnoreLineEvents(DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

// The cast is unchecked, so id must belong to a combo box of the dialog.
CComboBox* Combo(CDialog* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }

// Runs during static initialization and registers the function that opens this dialog for the
// modem kind.
const bool registered = RegisterLinkSettingsDialog(kLinkModem, [](CWinApp* app, CLink&) {
    CModemConfigDlg dlg(app, app ? app->m_pMainWnd : nullptr);
    return dlg.DoModal();
});
}  // namespace

CModemConfigDlg::CModemConfigDlg(CWinApp* app, CWnd* parent)
    : CDialog(IDD_SABREL_MODEM_CONFIG, parent), m_pApp(app) {
    RegisterTemplate();
    MapClicked(IDC_MODEM_CONFIGURE, [this] { OnConfigure(); });
}

CModemConfigDlg::~CModemConfigDlg() { ShutdownTapi(); }

// Zeroing the handle makes a second call do nothing, which matters because the destructor calls
// this again after OnOK or OnCancel.
void CModemConfigDlg::ShutdownTapi() {
    if (m_hLineApp) lineShutdown(m_hLineApp);
    m_hLineApp = 0;
}

BOOL CModemConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    DWORD devices = 0;
    const LONG r = lineInitialize(&m_hLineApp, nullptr, IgnoreLineEvents, nullptr, &devices);
    // LINEERR_REINIT raises no error message. The loop then goes by the device count, which stays
    // 0 unless the call has set it.
    if (r != 0 && r != LINEERR_REINIT) {
        lineShutdown(m_hLineApp);
        m_hLineApp = 0;
        const CString text = SabrelText(langkey::ErrorNotIntializeModem);
        MessageBox(this, text, text, MB_OK | MB_ICONSTOP);
    } else {
        // The limit counts the modems accepted, not the devices looked at, so devices skipped
        // below take no place in the list.
        for (DWORD dev = 0; dev < devices && m_modems.size() < size_t(kMostModems); ++dev) {
            DWORD version = 0;
            LINEEXTENSIONID ext{};
            if (lineNegotiateAPIVersion(m_hLineApp, dev, CModem::kLowestVersion, CModem::kHighestVersion, &version,
                                        &ext) != 0)
                continue;
            // TAPI needs dwTotalSize set before the call and reports the room it wants in
            // dwNeededSize. If that is 400, the first 252 bytes are too few, so the block grows to
            // 400 and the device is asked again. caps must be set anew because assign can move the
            // buffer.
            std::vector<BYTE> block(252, 0);
            auto* caps = reinterpret_cast<LINEDEVCAPS*>(block.data());
            caps->dwTotalSize = DWORD(block.size());
            if (lineGetDevCapsA(m_hLineApp, dev, version, 0, caps) != 0) continue;
            if (caps->dwNeededSize > caps->dwTotalSize) {
                block.assign(caps->dwNeededSize, 0);
                caps = reinterpret_cast<LINEDEVCAPS*>(block.data());
                caps->dwTotalSize = DWORD(block.size());
                if (lineGetDevCapsA(m_hLineApp, dev, version, 0, caps) != 0) continue;
            }
            if (!(caps->dwMediaModes & LINEMEDIAMODE_DATAMODEM)) continue;
            // The name is read only inside what the library filled.
            CString name;
            // The size includes the closing zero, so a size of 9 gives a name of 8 characters. A
            // name that fails the checks stays empty, but the modem is still listed.
            const DWORD offset = caps->dwLineNameOffset, size = caps->dwLineNameSize;
            if (size > 0 && offset >= sizeof(LINEDEVCAPS) && offset + size <= caps->dwUsedSize &&
                caps->dwUsedSize <= block.size())
                name = CString(reinterpret_cast<const char*>(block.data() + offset), int(size - 1));
            m_modems.push_back({name, dev});
        }
    }
    CComboBox* list = Combo(this, IDC_MODEM_LIST);
    for (const auto& m : m_modems) list->AddString(m.name);
    // The profile holds a device id, not a list index. If devices 0 and 2 are data modems and 2 is
    // stored, row 1 is selected. A stored device that is not in the list leaves the first modem
    // selected, and an empty list gives -1.
    const int stored = LinkProfile::ReadModemDevice(m_pApp);
    int selected = m_modems.empty() ? -1 : 0;
    for (size_t i = 0; i < m_modems.size(); ++i)
        if (stored >= 0 && m_modems[i].device == DWORD(stored)) selected = int(i);
    list->SetCurSel(selected);

    CComboBox* phone = Combo(this, IDC_MODEM_PHONE);
    for (const CString& entry : LinkProfile::ReadHistory(m_pApp, LinkProfile::kModemSection)) phone->AddString(entry);
    if (phone->GetCount() > 0) phone->SetCurSel(0);

    SetWindowText(SabrelText(langkey::TitleModemConfig));
    SetDlgItemText(IDC_MODEM_GROUP, SabrelText(langkey::ModemConfModem));
    SetDlgItemText(IDC_MODEM_CONFIGURE, SabrelText(langkey::ModemConfBtnConfigure));
    SetDlgItemText(IDC_MODEM_PHONE_GROUP, SabrelText(langkey::ModemConfPhone));
    SetDlgItemText(IDOK, SabrelText(langkey::ButtonOk));
    SetDlgItemText(IDCANCEL, SabrelText(langkey::ButtonCancel));
    return TRUE;
}

void CModemConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_MODEM_PHONE, m_phone);
}

void CModemConfigDlg::OnConfigure() {
    const int selected = Combo(this, IDC_MODEM_LIST)->GetCurSel();
    // The selection is -1 when the list is empty, so this must be tested before the index is used.
    if (selected < 0 || size_t(selected) >= m_modems.size()) {
        const CString text = SabrelText(langkey::ErrorNoModemAvailable);
        MessageBox(this, text, text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The call needs the device id and an owner window, not the session handle.
    lineConfigDialogA(m_modems[size_t(selected)].device, GetSafeHwnd(), nullptr);
}

void CModemConfigDlg::OnOK() {
    const int selected = Combo(this, IDC_MODEM_LIST)->GetCurSel();
    // Without a valid selection the stored device stays as it was.
    if (selected >= 0 && size_t(selected) < m_modems.size() && m_pApp)
        m_pApp->WriteProfileInt(LinkProfile::kModemConfSection, LinkProfile::kModemConfEntry,
                                int(m_modems[size_t(selected)].device));
    ShutdownTapi();
    EndDialog(IDOK);
    UpdateData(TRUE);
    CComboBox* phone = Combo(this, IDC_MODEM_PHONE);
    // The rows of the box are the old history; m_phone goes on top of them.
    std::vector<CString> history;
    for (int i = 0; i < phone->GetCount(); ++i) history.push_back(phone->GetLBText(i));
    LinkProfile::WriteHistory(m_pApp, LinkProfile::kModemSection, LinkProfile::UpdateHistory(std::move(history), m_phone));
}

void CModemConfigDlg::OnCancel() {
    ShutdownTapi();
    CDialog::OnCancel();
}
