#pragma once
// PGM 108, IP Setting: the system's IP name and its four IP addresses, read as five
// items when shown and written together by Apply.
#include "shell/PropertyBasePage.h"

class C108Page : public CPropertyBasePage {
public:
    C108Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    CString m_ipName;

    static constexpr int kLongestIpName = 16;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
