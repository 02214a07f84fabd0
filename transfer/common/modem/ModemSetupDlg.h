#pragma once
// The modem settings dialog: lists the telephony library's data-modem line devices and
// stores the chosen one as ModemConf/Modem, -1 when there is none.
#include <vector>

#include "core/CString.h"
#include "tapi/Tapi.h"
#include "ui/Dialog.h"

inline namespace transfer_tools {

class CModemSetupDlg : public CDialog {
public:
    static constexpr UINT IDD = 136;
    static constexpr int IDC_MODEM_LIST = 1021;
    static constexpr int IDC_PROPERTIES = 1022;

    explicit CModemSetupDlg(CWnd* parent = nullptr);
    ~CModemSetupDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    struct Device {
        DWORD id;
        CString name;
    };
    // The data modems listed, in device order.
    const std::vector<Device>& Devices() const { return m_devices; }

private:
    void OnProperties();
    void ShutdownTapi();
    int Selected();

    // As many as the library lists: a fixed table would overflow with more modems.
    std::vector<Device> m_devices;
    HLINEAPP m_hLineApp = 0;
};

}  // namespace transfer_tools
