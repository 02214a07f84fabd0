#include "TransferApp.h"

#include "ProgramSteps.h"
#include "TransferResult.h"
#include "TransferRun.h"
#include "common/isdn/IsdnTimingDlg.h"
#include "common/session/ProgressDlg.h"
#include "common/wizard/AgainDlg.h"
#include "common/wizard/LinkTypeDlg.h"
#include "common/wizard/SystemSelectDlg.h"
#include "common/wizard/UserInfoDlg.h"
#include "core/MessageBox.h"

CTransferApp::CTransferApp(const TransferTool& tool)
    : CWinApp(tool.name),
      m_tool(tool),
      m_systemSelect(std::make_unique<CSystemSelectDlg>()),
      m_linkType(std::make_unique<CLinkTypeDlg>()),
      m_userInfo(std::make_unique<CUserInfoDlg>()),
      m_progress(std::make_unique<CProgressDlg>()),
      m_isdnTiming(std::make_unique<CIsdnTimingDlg>()) {
    m_userInfo->SetSettingsDialog([this](CWnd*) { m_isdnTiming->DoModal(); });
}

CTransferApp::~CTransferApp() = default;

BOOL CTransferApp::InitInstance() {
    SetRegistryKey(m_tool.registryKey);
    platform::SetDefaultMessageBoxCaption(m_tool.name);
    if (m_tool.registerTemplates) m_tool.registerTemplates();
    BeginTransferRun(m_tool);
    // The ISDN settings start at their defaults with every start of the program.
    SetIsdnTimingTable(IsdnTimingTable{});

    // A dialog that cannot be shown has set no next step; the program ends instead of
    // asking for it for ever.
    auto show = [](CDialog& dialog) {
        if (dialog.DoModal() == -1) ProgramStep = STEP_QUIT;
    };
    ProgramStepHandlers steps;
    steps.systemSelect = [this, show] { show(*m_systemSelect); };
    steps.linkType = [this, show] { show(*m_linkType); };
    steps.userInfo = [this, show] { show(*m_userInfo); };
    steps.progress = [this, show] { show(*m_progress); };
    steps.result = [this, show] {
        ShowTransferResult(m_tool, [show] {
            CAgainDlg again;
            show(again);
        });
    };
    RunProgramSteps(steps);
    return 0;
}
