#pragma once
// A range of two numbers from 0 to 9999, first not above last; in station mode both
// ends must be stations of the connected system.
#include "ui/Dialog.h"

class CLogonState;

class CRangeDlg : public CDialog {
public:
    static constexpr int kHighest = 9999;

    CRangeDlg(const CLogonState& logon, CWnd* parent = nullptr);

    void SetStationMode() { m_stationMode = 1; }

    int m_from = 0;
    int m_to = 0;
    CString m_caption = "Enter Range";
    int m_stationMode = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    const CLogonState& m_logon;
};
