#pragma once
// The line settings of a serial link: port, baud rate, parity, stop bits (data bits
// are always 8) and flow control, stored as texts in the link's profile section. The
// port cannot change while the link is open.
#include "ui/Dialog.h"

class CSerialLink;
class CWinApp;

class CComPortDlg : public CDialog {
public:
    static constexpr int IDC_COM_PORT = 11003;
    static constexpr int IDC_COM_BAUD = 11004;
    static constexpr int IDC_COM_PARITY = 11005;
    static constexpr int IDC_COM_STOP = 11006;
    static constexpr int IDC_COM_DTR_DSR = 11007;
    static constexpr int IDC_COM_RTS_CTS = 11008;
    static constexpr int IDC_COM_XON_XOFF = 11009;
    static constexpr int IDC_COM_DATA = 11010;
    static constexpr int IDC_COM_PORT_LABEL = 11025;
    static constexpr int IDC_COM_BAUD_LABEL = 11026;
    static constexpr int IDC_COM_PARITY_LABEL = 11027;
    static constexpr int IDC_COM_DATA_LABEL = 11028;
    static constexpr int IDC_COM_STOP_LABEL = 11029;
    static constexpr int IDC_COM_FLOW_LABEL = 11030;

    CComPortDlg(CWinApp* app, CSerialLink* link, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CWinApp* m_pApp;
    CSerialLink* m_pLink;
};
