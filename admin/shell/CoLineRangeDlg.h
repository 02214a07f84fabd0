#pragma once
// A range of CO lines, from 1 to the highest line of the connected model.
#include "ui/Dialog.h"

class CLogonState;

class CCoLineRangeDlg : public CDialog {
public:
    CCoLineRangeDlg(const CLogonState& logon, CWnd* parent = nullptr);

    int m_from = 0;
    int m_to = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    const CLogonState& m_logon;
};
