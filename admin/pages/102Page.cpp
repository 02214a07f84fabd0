#include "102Page.h"

#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewaySetup.h"
#include "shell/ConnectedSystem.h"
#include "ui/ComboBox.h"

namespace {
constexpr int kPortStep = 8;
}  // namespace

C102Page::C102Page() : CPropertyBasePage(IDD_PGM102) {}

int C102Page::PortChoiceCount() const {
    const int category = Logon().GetSystemCategory();
    const bool small = category == SystemCategory::VaroSOffice || category == SystemCategory::VaroSHotel;
    return small ? 10 : 24;
}

BOOL C102Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* combo = GetControl<CComboBox>(IDC_WTIB_PORT))
        for (int i = 0; i < PortChoiceCount(); ++i) combo->AddString(FormatInt(kPortStep * (i + 1)));
    return TRUE;
}

void C102Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_WTIB_PORT, m_portIndex);
}

int C102Page::RequestData() {
    BeginRequest();
    return Services().SetupGateway().RequestPPIWTIBPortNumAssign(kOperationRead, 0);
}

int C102Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    const int ports = int(Reply().ReadReplyByte());
    // A count that no entry stands for shows no selection rather than a neighbour's.
    const bool listed = ports > 0 && ports % kPortStep == 0 && ports / kPortStep <= PortChoiceCount();
    m_portIndex = listed ? ports / kPortStep - 1 : -1;
    m_portsRead = listed ? -1 : ports;
    MarkFilled();
    if (auto* combo = GetControl<CComboBox>(IDC_WTIB_PORT)) combo->SetCurSel(m_portIndex);
    return TRUE;
}

int C102Page::ApplyData() {
    if (!UpdateData(TRUE)) return FALSE;
    // An entry chosen is written whatever was read; with none, the count read goes
    // back as it was, and with nothing read there is nothing to write.
    if (m_portIndex < 0 && !CheckFilled()) return FALSE;
    const int ports = m_portIndex >= 0 ? kPortStep * (m_portIndex + 1) : m_portsRead;
    return Services().SetupGateway().RequestPPIWTIBPortNumAssign(kOperationWrite, ports) == -1 ? FALSE : TRUE;
}
