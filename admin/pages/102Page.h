#pragma once
// PGM 102, WTIB Port Number Assignment: the number of WTIB ports, in steps of 8.
#include "shell/PropertyBasePage.h"

class C102Page : public CPropertyBasePage {
public:
    C102Page();

    int RequestData() override;
    int OnReceiveData() override;
    int ApplyData() override;

    // Entries of the combo box on the connected model: 8 to 80, or 8 to 192.
    int PortChoiceCount() const;

    int m_portIndex = -1;  // entry i stands for 8 x (i + 1) ports
    int m_portsRead = -1;  // the count read when no entry stands for it, else -1

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
