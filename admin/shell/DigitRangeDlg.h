#pragma once
// Two dial-digit texts, first and last of a range, taken as typed: the page checks them.
#include "ui/Dialog.h"

class CDigitRangeDlg : public CDialog {
public:
    explicit CDigitRangeDlg(CWnd* parent = nullptr);

    CString m_from;
    CString m_to;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
