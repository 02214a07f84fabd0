#pragma once
// One station number under the caller's label; optionally only a number of the
// connected system's station number table is taken.
#include "LabelledInputDlg.h"

class CLogonState;

class CStationNumberDlg : public CLabelledInputDlg {
public:
    CStationNumberDlg(const CLogonState& logon, CWnd* parent = nullptr);

    // The dialog then asks for a station number of the station number table.
    void RequireKnownStation() { m_requireKnownStation = 1; }

    int m_requireKnownStation = 0;
    int m_value = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    const CLogonState& m_logon;
};
