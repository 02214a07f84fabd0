/*
 * Reads, shows and writes the plan type, and keeps the logon state in step with it. A click only
 * records the type in m_planType; ApplyData sends it and then rebuilds the station numbers that
 * depend on it.
 */
#include "104Page.h"

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewaySetup.h"

namespace {
constexpr int kPlanTypes = 8;
constexpr int kPlanTypeWithHighGroups = 4;
// Relies on the eight radio buttons having consecutive ids: type 3 is IDC_PLAN_TYPE_1 + 2.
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
    return Services().SetupGateway().RequestPPINOPlanType(kOperationRead, 0);
}

int C104Page::OnReceiveData() {
    Reply().ResetReplyCursor();
    // The plan type travels in the reply's item position.
    const int type = int(Reply().ReadReplyByte());
    // A type outside 1 to 8 becomes 0, which leaves all the buttons unchecked.
    m_planType = type >= 1 && type <= kPlanTypes ? type : 0;
    Logon().SetPlanType(type);
    ShowPlanType();
    MarkFilled();
    return TRUE;
}

int C104Page::ApplyData() {
    // With nothing chosen, the type held in the logon state is written again.
    const int type = m_planType ? m_planType : Logon().GetPlanType();
    if (Services().SetupGateway().RequestPPINOPlanType(kOperationWrite, type) == -1) return FALSE;
    Logon().SetPlanType(type);
    // The table is emptied and given its type before FillDefault, so no number of the former plan
    // stays behind.
    Logon().Stations().Clear();
    Logon().Stations().SetPlanType(type);
    Logon().Stations().FillDefault();
    Logon().SetFirstStationGroup(type == kPlanTypeWithHighGroups ? 9700 : 620);
    AfxMessageBox(kPlanTypeReloadNotice);
    return TRUE;
}
