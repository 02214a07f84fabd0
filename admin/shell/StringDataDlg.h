#pragma once
// A short text such as a net number: at most 16 characters.
#include "ui/Dialog.h"

class CStringDataDlg : public CDialog {
public:
    static constexpr int kMaxLength = 16;

    explicit CStringDataDlg(CWnd* parent = nullptr);

    CString m_text;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
