/*
 * Edits a copy of one modem's settings and hands it back through Modem. The constructor registers
 * the dialog template, OnInitDialog fills the controls from the copy, and OnOK checks the input
 * and writes it back. Nothing here saves the settings; that is left to the caller.
 */
#include "ModemSettingsDlg.h"

#include <mutex>

#include "core/MessageBox.h"
#include "serial/SerialPortList.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"

namespace {
constexpr UINT kMostRate = 4000000;
constexpr const char* kRates[] = {"9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"};

void RegisterTemplate() {
    static std::once_flag once;
    // Each dialog constructed comes through here, so the flag keeps the template from being
    // registered twice.
    std::call_once(once, [] {
        using namespace platform::dlg;
        using D = CModemSettingsDlg;
        platform::RegisterDialogTemplate(
            {D::IDD, "Modem Properties", 0, 0,
             platform::Controls({{Label("Name:"), Edit(D::IDC_NAME).Size(140, 0), Label("Serial device:"),
                                  Combo(D::IDC_DEVICE).Size(140, 0), Label("Init string:"), Edit(D::IDC_INIT).Size(140, 0),
                                  Label("Rate:"), Combo(D::IDC_BAUD).Size(70, 0), Label("Dial time-out (s):"),
                                  Edit(D::IDC_DIAL_TIMEOUT, ES_NUMBER).Size(40, 0)},
                                 OkCancel()})});
    });
}

CComboBox* Combo(CDialog* dlg, int id) { return static_cast<CComboBox*>(dlg->GetDlgItem(id)); }
}  // namespace

CModemSettingsDlg::CModemSettingsDlg(const platform::TapiModem& modem, CWnd* parent)
    : CDialog(IDD, parent), m_modem(modem) {
    RegisterTemplate();
}

BOOL CModemSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_NAME, m_modem.name);
    CComboBox* device = Combo(this, IDC_DEVICE);
    for (const CString& path : platform::ListSerialPorts({m_modem.device})) device->AddString(path);
    device->SetCurSel(device->FindStringExact(-1, m_modem.device));
    SetDlgItemText(IDC_INIT, m_modem.init);
    CComboBox* rate = Combo(this, IDC_BAUD);
    for (const char* r : kRates) rate->AddString(r);
    const CString current = CString::Formatted("%u", unsigned(m_modem.baudRate));
    // A stored rate missing from the list, say 14400, is added; otherwise nothing could be
    // selected and the user would lose it.
    if (rate->FindStringExact(-1, current) < 0) rate->AddString(current);
    rate->SetCurSel(rate->FindStringExact(-1, current));
    SetDlgItemInt(IDC_DIAL_TIMEOUT, UINT(m_modem.dialTimeoutS));
    return TRUE;
}

void CModemSettingsDlg::OnOK() {
    // Trimmed before the empty test, so a device name of blanks is refused too.
    CString device = GetDlgItemText(IDC_DEVICE);
    device.Trim();
    // A rate that is no whole number ("96OO") is refused, never saved as its leading digits.
    BOOL rateRead = FALSE;
    const UINT rate = GetDlgItemInt(IDC_BAUD, &rateRead, FALSE);
    BOOL ok = FALSE;
    const UINT timeout = GetDlgItemInt(IDC_DIAL_TIMEOUT, &ok, FALSE);
    // All checks stand before the first assignment: refused input returns with the dialog open and
    // m_modem unchanged.
    if (device.IsEmpty()) {
        AfxMessageBox("Choose the serial device the modem is on.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!rateRead || rate == 0 || rate > kMostRate) {
        AfxMessageBox(CString::Formatted("The rate must be a whole number of bits per second, 1 to %u.", kMostRate),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The flag is tested beside the range because a field that is empty or no number has no usable
    // value.
    if (!ok || timeout == 0 || timeout > 600) {
        AfxMessageBox("The dial time-out must be 1 to 600 seconds.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_modem.name = GetDlgItemText(IDC_NAME);
    m_modem.device = device;
    m_modem.init = GetDlgItemText(IDC_INIT);
    m_modem.baudRate = DWORD(rate);
    m_modem.dialTimeoutS = int(timeout);
    EndDialog(IDOK);
}
