/*
 * Fills the modem list from the telephony library and stores the chosen device number in the
 * profile. OnInitDialog opens a library session of its own and collects the data modems, Selected
 * turns the list row into an index of m_devices, and OnOK writes that device's id. The library
 * session ends through ShutdownTapi.
 */
#include "ModemSetupDlg.h"

#include "Modem.h"
#include "common/app/TransferProfile.h"
#include "common/app/TransferTool.h"
#include "core/MessageBox.h"
#include "link/TapiBinding.h"
#include "link/TapiCall.h"
#include "ui/ComboBox.h"

inline namespace transfer_tools {

namespace {
// Mertok's list also takes modems that speak version 1.3.
constexpr DWORD kMertokLowestVersion = 0x00010003;
// Bounds the loop over devices in case the library reports an absurdly large count.
constexpr DWORD kMostDevices = 4096;

void IgnoreLineEvents(DWORD, DWORD, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}
}  // namespace

CModemSetupDlg::CModemSetupDlg(CWnd* parent) : CDialog(IDD, parent) {
    MapClicked(IDC_PROPERTIES, [this] { OnProperties(); });
}

CModemSetupDlg::~CModemSetupDlg() { ShutdownTapi(); }

// Clearing the handle makes repeated calls harmless, which matters because OnOK, OnCancel and the
// destructor all come through here.
void CModemSetupDlg::ShutdownTapi() {
    if (m_hLineApp) lineShutdown(m_hLineApp);
    m_hLineApp = 0;
}

BOOL CModemSetupDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_devices.clear();
    DWORD count = 0;
    const LONG r = lineInitialize(&m_hLineApp, nullptr, IgnoreLineEvents, nullptr, &count);
    if (r != 0 && r != LINEERR_REINIT) {
        lineShutdown(m_hLineApp);
        m_hLineApp = 0;
        MessageBox(this, "Cannot initialize modem...", "Modem Initialization Error", MB_OK | MB_ICONSTOP);
        // The dialog stays open with an empty list, and the stored modem is not changed.
        return TRUE;
    }
    const DWORD low = CurrentTool().id == ControlFrame::Tool::Mertok ? kMertokLowestVersion : TapiCall::kLowestVersion;
    for (DWORD device = 0; device < count && device < kMostDevices; ++device) {
        const std::vector<BYTE> caps = ModemDevCaps(m_hLineApp, device, low, TapiCall::kHighestVersion);
        if (!TapiCall::IsDataModem(caps)) continue;
        // Rows and m_devices must keep the same order, since Selected uses the row number as the
        // index.
        m_devices.push_back({device, ModemLineName(caps)});
    }
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_MODEM_LIST));
    for (const Device& d : m_devices) list->AddString(d.name);
    if (m_devices.empty()) {
        TransferProfile::Write(TransferProfile::Modem, -1);
        return TRUE;
    }
    const int stored = TransferProfile::Get(TransferProfile::Modem);
    // Row 0 is the fallback when the stored modem is not listed. With device ids 2 and 5, a stored
    // 5 selects row 1, while a stored 7 selects row 0.
    int selected = 0;
    for (size_t i = 0; i < m_devices.size(); ++i)
        if (stored != -1 && m_devices[i].id == DWORD(stored)) selected = int(i);
    list->SetCurSel(selected);
    if (stored == -1) TransferProfile::Write(TransferProfile::Modem, -1);
    return TRUE;
}

int CModemSetupDlg::Selected() {
    const auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_MODEM_LIST));
    const int selected = list ? list->GetCurSel() : -1;
    return selected >= 0 && size_t(selected) < m_devices.size() ? selected : -1;
}

void CModemSetupDlg::OnProperties() {
    const int selected = Selected();
    if (selected < 0) {
        MessageBox(this, "No Modem Available...", "Warning", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The library wants the device id, which differs from the row number as soon as a device that
    // is no data modem was skipped.
    lineConfigDialogA(m_devices[size_t(selected)].id, GetSafeHwnd(), nullptr);
}

void CModemSetupDlg::OnOK() {
    const int selected = Selected();
    if (selected >= 0) {
        TransferProfile::Write(TransferProfile::Modem, int(m_devices[size_t(selected)].id));
    } else if (TransferProfile::Get(TransferProfile::Modem) == -1) {
        TransferProfile::Write(TransferProfile::Modem, -1);
    } else {
        // Nothing is selected but a modem is stored, as after a failed initialisation. The stored
        // choice is kept, and the destructor does the shut-down.
        EndDialog(IDOK);
        return;
    }
    ShutdownTapi();
    EndDialog(IDOK);
}

void CModemSetupDlg::OnCancel() {
    ShutdownTapi();
    CDialog::OnCancel();
}

}  // namespace transfer_tools
