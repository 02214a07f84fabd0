#pragma once
// One timer value under the caller's label. The timer pages check its range.
#include "LabelledInputDlg.h"

class CTimerValueDlg : public CLabelledInputDlg {
public:
    explicit CTimerValueDlg(CWnd* parent = nullptr);

    int m_value = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
