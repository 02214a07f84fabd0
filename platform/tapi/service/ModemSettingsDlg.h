#pragma once
// The configuration dialog of one of the library's modems (lineConfigDialogA): its
// name, serial device, init string, rate and dial time-out, kept in the library's
// settings file.
#include "tapi/TapiSettings.h"
#include "ui/Dialog.h"

class CModemSettingsDlg : public CDialog {
public:
    static constexpr UINT IDD = platform::TapiModemDialog::kTemplate;
    static constexpr int IDC_NAME = platform::TapiModemDialog::kName;
    static constexpr int IDC_DEVICE = platform::TapiModemDialog::kDevice;
    static constexpr int IDC_INIT = platform::TapiModemDialog::kInit;
    static constexpr int IDC_BAUD = platform::TapiModemDialog::kBaud;
    static constexpr int IDC_DIAL_TIMEOUT = platform::TapiModemDialog::kDialTimeout;

    CModemSettingsDlg(const platform::TapiModem& modem, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    const platform::TapiModem& Modem() const { return m_modem; }

private:
    platform::TapiModem m_modem;
};
