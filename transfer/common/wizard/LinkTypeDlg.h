#pragma once
// Step 1: the link, and in Mertok the direction of the transfer. Pellan explains the
// chosen link beside the choice.
#include "TransferDialog.h"

class CLinkTypeDlg : public CTransferDialog {
public:
    explicit CLinkTypeDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    int m_connectionType = 0;
    int m_direction = 0;

private:
    void ShowExplanation();
};
