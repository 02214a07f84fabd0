#pragma once
// A short text such as a net number: at most 16 characters, or fewer where the
// caller's field is shorter.
#include "ui/Dialog.h"

class CStringDataDlg : public CDialog {
public:
    static constexpr int kMaxLength = 16;

    explicit CStringDataDlg(CWnd* parent = nullptr);

    CString m_text;
    // The most characters OK takes; a longer text is refused and the dialog stays.
    int m_maxLength = kMaxLength;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
