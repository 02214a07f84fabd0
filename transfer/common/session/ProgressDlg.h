#pragma once
// Step 3: shows what the transfer is about, starts it on the session thread (dialling
// first on a modem link), refreshes itself from the session state every 500 ms and,
// when the session has ended, reports and hands over to the result step.
#include <memory>

#include "MonitorDlg.h"
#include "QuitWarningDlg.h"
#include "SessionThread.h"
#include "TransferModem.h"
#include "common/wizard/TransferDialog.h"

class CProgressDlg : public CTransferDialog {
public:
    explicit CProgressDlg(CWnd* parent = nullptr);
    ~CProgressDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL DestroyWindow() override;

    // The monitor window, for tests and for a look at the log.
    CMonitorDlg& Monitor() { return m_monitor; }
    bool IsQuitWarningOpen() const { return m_quitWarning.GetSafeHwnd() != nullptr; }

private:
    void Start();
    bool DialModem();
    void Back();
    void Quit();
    void ShowMonitor();
    void DestroyMonitor();
    void CloseQuitWarning();
    void Refresh();
    LRESULT OnSessionDone();
    void EndProgress(int step, int result);

    CQuitWarningDlg m_quitWarning;
    CMonitorDlg m_monitor;
    std::unique_ptr<CTransferModem> m_modem;
    std::unique_ptr<CSessionThread> m_session;
    int m_connectionType = 0;
    // The running transfer is an upload whose reset the operator chose.
    bool m_resetChosen = false;
};
