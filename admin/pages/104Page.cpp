#include "104Page.h"

#include "core/MessageBox.h"
#include "resources/ResourceIds.h"
#include "shell/CaldraApp.h"

namespace {
constexpr int kPlanTypes = 8;
constexpr int kPlanTypeWithHighGroups = 4;
int RadioOf(int type) { return IDC_PLAN_TYPE_1 + type - 1; }
}  // namespace

C104Page::C104Page() : CPropertyBasePage(IDD_PGM104) {
    for (int type = 1; type <= kPlanTypes; ++type)
        MapClicked(UINT(RadioOf(type)), [this, type] { m_planType = type; });
}

BOOL C104Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    ShowPlanType();
    return TRUE;
}

void C104Page::ShowPlanType() {
    for (int type = 1; type <= kPlanTypes; ++type) CheckDlgButton(RadioOf(type), type == m_planType ? 1 : 0);
}

int C104Page::RequestData() {
    BeginRequest();
    return GetApp()->RequestPPINOPlanType(kOperationRead, 0);
}

int C104Page::OnReceiveData() {
    CCaldraApp& app = *GetApp();
    app.ResetReplyCursor();
    // The plan type travels in the reply's item position.
    const int type = int(app.ReadReplyByte());
    m_planType = type >= 1 && type <= kPlanTypes ? type : 0;
    app.m_planType = type;
    ShowPlanType();
    MarkFilled();
    return TRUE;
}

int C104Page::ApplyData() {
    CCaldraApp& app = *GetApp();
    const int type = m_planType ? m_planType : app.m_planType;
    if (app.RequestPPINOPlanType(kOperationWrite, type) == -1) return FALSE;
    app.m_planType = type;
    app.m_stationTable.Clear();
    app.m_stationTable.SetPlanType(type);
    app.m_stationTable.FillDefault();
    app.m_firstStationGroup = type == kPlanTypeWithHighGroups ? 9700 : 620;
    AfxMessageBox(kPlanTypeReloadNotice);
    return TRUE;
}
