#pragma once
// Shows the MPB software of the connected system and the system category derived
// from it, as the log-on stored them. Modeless; the main frame raises the open one.
#include "ui/Dialog.h"

class CLogonState;

class CMpbVersionDlg : public CDialog {
public:
    explicit CMpbVersionDlg(const CLogonState* logon = nullptr, CWnd* parent = nullptr);

    // The name shown for a SystemCategory.
    static const char* CategoryName(int systemCategory);

    // Takes the version and category of the connected system anew and shows them.
    void Refresh();

    CString m_versionText;
    CString m_categoryName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const CLogonState* m_logon;
};
