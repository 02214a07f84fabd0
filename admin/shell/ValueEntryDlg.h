#pragma once
// One text under the caller's label, taken as typed: the page checks it.
#include "LabelledInputDlg.h"

class CValueEntryDlg : public CLabelledInputDlg {
public:
    explicit CValueEntryDlg(CWnd* parent = nullptr);

    CString m_value;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
