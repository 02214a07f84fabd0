#pragma once
// The ISDN settings: waiting times, retry counts and trace level of the ISDN sessions,
// for the rest of the run. Values other than the defaults are only taken after a warning.
#include <array>

#include "IsdnTimingTable.h"
#include "common/wizard/TransferDialog.h"

class CIsdnTimingDlg : public CTransferDialog {
public:
    explicit CIsdnTimingDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // List selections: a waiting time's is seconds - 1, a retry count's the count; the trace
    // level's radio index. All -1 until the dialog is initialised.
    int m_traceLevel = -1;
    std::array<int, ISDN_PHASES> m_waitIndex;
    std::array<int, ISDN_PHASES> m_retryCount;

private:
    void SetDefaults();
    void ShowTable(const IsdnTimingTable& table);
    // The members as a table (the trace level included).
    IsdnTimingTable Chosen() const;
};

// Asks before values other than the defaults are taken; Yes is IDOK.
class CDefaultsWarningDlg : public CTransferDialog {
public:
    explicit CDefaultsWarningDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
