/*
 * Shows the serial settings of one link and stores them when the user accepts. A registration made
 * during static initialisation lets a COM link open the dialog, and the constructor registers the
 * template it is laid out from. OnInitDialog fills the lists and selects the stored values through
 * CComSettings; OnOK writes the controls back through a new CComSettings made with the same name,
 * so the two must agree on it. Choices that Linux cannot set are refused before anything is
 * stored.
 */
#include "ComPortDlg.h"

#include <mutex>

#include "core/MessageBox.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/ComSettings.h"
#include "link/Link.h"
#include "link/SerialLink.h"
#include "serial/SerialPortList.h"
#include "text/LanguageKeys.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"

namespace {
void RegisterTemplate() {
    // Each dialog's constructor comes through here; the flag lets only the first register the
    // template.
    static std::once_flag once;
    std::call_once(once, [] {
        using namespace platform::dlg;
        using D = CComPortDlg;
        platform::RegisterDialogTemplate(
            {IDD_SABREL_COM_SETTING, "COM Port Setting", 0, 0,
             platform::Controls({{Label("Port:", D::IDC_COM_PORT_LABEL), Combo(D::IDC_COM_PORT).Size(110, 0),
                                  Label("Baud Rate:", D::IDC_COM_BAUD_LABEL), DropList(D::IDC_COM_BAUD),
                                  Label("Parity:", D::IDC_COM_PARITY_LABEL), DropList(D::IDC_COM_PARITY),
                                  Label("Data Bits:", D::IDC_COM_DATA_LABEL), Value(D::IDC_COM_DATA, "8"),
                                  Label("Stop Bits:", D::IDC_COM_STOP_LABEL), DropList(D::IDC_COM_STOP),
                                  Group("Flow Control", D::IDC_COM_FLOW_LABEL), Check(D::IDC_COM_DTR_DSR, "DTR/DSR"),
                                  Check(D::IDC_COM_RTS_CTS, "RTS/CTS"), Check(D::IDC_COM_XON_XOFF, "XON/XOFF"),
                                  End()},
                                 OkCancel()})});
    });
}

// The cast is unchecked, so the id must belong to a combo or drop list of the template above.
CComboBox* Combo(CDialog* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }

// What Linux cannot set; refused here in words rather than failing the next open.
const char* Unsupported(int stopIndex, bool dtrDsr) {
    // The list index is looked up in the table, and it is the entry's value, not its position,
    // that decides. With nothing selected the index is -1, which must be caught before the cast to
    // size_t.
    if (stopIndex >= 0 && ComValueTable::kStopBits.entries[size_t(stopIndex)].value == 1)
        return "1.5 stop bits cannot be used on this computer. Choose 1 or 2 stop bits.";
    if (dtrDsr) return "DTR/DSR flow control cannot be used on this computer. Choose RTS/CTS or XON/XOFF.";
    return nullptr;
}

// The COM link's dialog, run only by a serial link (the COM link's, or the line under
// a modem call, each with its own profile section).
const bool registered = RegisterLinkSettingsDialog(kLinkCom, [](CWinApp* app, CLink& link) {
    CComPortDlg dlg(app, &static_cast<CSerialLink&>(link));
    return dlg.DoModal();
});
}  // namespace

CComPortDlg::CComPortDlg(CWinApp* app, CSerialLink* link, CWnd* parent)
    : CDialog(IDD_SABREL_COM_SETTING, parent), m_pApp(app), m_pLink(link) {
    RegisterTemplate();
}

BOOL CComPortDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Without a link, the COM link's name chooses the settings to edit.
    CComSettings settings(m_pApp, m_pLink ? m_pLink->GetName() : CString(CSerialLink::kComLinkName));

    // The port list: the standard names, the serial devices present, the stored path.
    CComboBox* port = Combo(this, IDC_COM_PORT);
    CComSettings::FillCombo(*port, ComValueTable::kPort);
    const CString stored = settings.GetPort();
    // A device already listed under the standard names is skipped, so none appears twice.
    for (const CString& device : platform::ListSerialPorts({stored}))
        if (port->FindStringExact(-1, device) < 0) port->AddString(device);
    // Selected by text because positions depend on the devices found; the lists below come from
    // fixed tables, so a stored index is enough for them.
    port->SetCurSel(port->FindStringExact(-1, stored));
    // The port cannot be changed while the link is connected; the other settings stay open to
    // editing.
    if (m_pLink && m_pLink->IsConnected()) port->EnableWindow(FALSE);

    CComSettings::FillCombo(*Combo(this, IDC_COM_BAUD), ComValueTable::kBaud);
    Combo(this, IDC_COM_BAUD)->SetCurSel(settings.GetBaudIndex());
    CComSettings::FillCombo(*Combo(this, IDC_COM_PARITY), ComValueTable::kParity);
    Combo(this, IDC_COM_PARITY)->SetCurSel(settings.GetParityIndex());
    CComSettings::FillCombo(*Combo(this, IDC_COM_STOP), ComValueTable::kStopBits);
    Combo(this, IDC_COM_STOP)->SetCurSel(settings.GetStopBitsIndex());
    CheckDlgButton(IDC_COM_DTR_DSR, settings.GetDtrDsr() ? 1 : 0);
    CheckDlgButton(IDC_COM_RTS_CTS, settings.GetRtsCts() ? 1 : 0);
    CheckDlgButton(IDC_COM_XON_XOFF, settings.GetXonXoff() ? 1 : 0);

    // Replaces the template's English captions. The three flow control check boxes keep theirs.
    SetWindowText(SabrelText(langkey::TitleComportSetting));
    SetDlgItemText(IDC_COM_PORT_LABEL, SabrelText(langkey::ComportSettingPort));
    SetDlgItemText(IDC_COM_BAUD_LABEL, SabrelText(langkey::ComportSettingBaud));
    SetDlgItemText(IDC_COM_PARITY_LABEL, SabrelText(langkey::ComportSettingParity));
    SetDlgItemText(IDC_COM_DATA_LABEL, SabrelText(langkey::ComportSettingData));
    SetDlgItemText(IDC_COM_STOP_LABEL, SabrelText(langkey::ComportSettingStop));
    SetDlgItemText(IDC_COM_FLOW_LABEL, SabrelText(langkey::ComportSettingFlow));
    SetDlgItemText(IDOK, SabrelText(langkey::ButtonOk));
    SetDlgItemText(IDCANCEL, SabrelText(langkey::ButtonCancel));
    return TRUE;
}

void CComPortDlg::OnOK() {
    const int stop = Combo(this, IDC_COM_STOP)->GetCurSel();
    const bool dtrDsr = IsDlgButtonChecked(IDC_COM_DTR_DSR) != 0;
    // Tested before the first setter, so a refusal leaves the stored settings unchanged and the
    // dialog open with the user's choices.
    if (const char* refused = Unsupported(stop, dtrDsr)) {
        AfxMessageBox(refused, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CComSettings settings(m_pApp, m_pLink ? m_pLink->GetName() : CString(CSerialLink::kComLinkName));
    settings.SetBaudIndex(Combo(this, IDC_COM_BAUD)->GetCurSel());
    settings.SetParityIndex(Combo(this, IDC_COM_PARITY)->GetCurSel());
    settings.SetStopBitsIndex(stop);
    // Taken as text, not as an index, so a device path outside the standard table can be stored;
    // surrounding blanks are dropped first.
    CString port = GetDlgItemText(IDC_COM_PORT);
    port.Trim();
    settings.SetPort(port);  // neither a port name nor a path: the stored port stays
    settings.SetDtrDsr(dtrDsr);
    settings.SetRtsCts(IsDlgButtonChecked(IDC_COM_RTS_CTS) != 0);
    settings.SetXonXoff(IsDlgButtonChecked(IDC_COM_XON_XOFF) != 0);
    EndDialog(IDOK);
}
