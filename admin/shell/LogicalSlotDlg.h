#pragma once
// One number under the caller's label: a logical slot, or any plain number a list
// cell holds (EditListCell).
#include "LabelledInputDlg.h"

class CLogicalSlotDlg : public CLabelledInputDlg {
public:
    explicit CLogicalSlotDlg(CWnd* parent = nullptr);

    int m_value = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
