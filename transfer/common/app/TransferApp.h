#pragma once
// The application object of both tools. It has no main window: InitInstance runs the
// wizard, one modal dialog per program step, until the operator ends the program.
#include <functional>
#include <memory>

#include "TransferTool.h"
#include "core/WinApp.h"

class CSystemSelectDlg;
class CLinkTypeDlg;
class CUserInfoDlg;
class CProgressDlg;
class CIsdnTimingDlg;

class CTransferApp : public CWinApp {
public:
    explicit CTransferApp(const TransferTool& tool);
    ~CTransferApp() override;

    // Runs the wizard; always returns 0, so the program ends with the loop.
    BOOL InitInstance() override;

    // The wizard's dialogs live as long as the program, so their values survive a pass.
    CSystemSelectDlg& SystemSelectDialog() { return *m_systemSelect; }
    CLinkTypeDlg& LinkTypeDialog() { return *m_linkType; }
    CUserInfoDlg& UserInfoDialog() { return *m_userInfo; }
    CProgressDlg& ProgressDialog() { return *m_progress; }
    CIsdnTimingDlg& IsdnTimingDialog() { return *m_isdnTiming; }

private:
    const TransferTool& m_tool;
    std::unique_ptr<CSystemSelectDlg> m_systemSelect;
    std::unique_ptr<CLinkTypeDlg> m_linkType;
    std::unique_ptr<CUserInfoDlg> m_userInfo;
    std::unique_ptr<CProgressDlg> m_progress;
    std::unique_ptr<CIsdnTimingDlg> m_isdnTiming;
};
