#include "102Page.h"

#include "shell/GatewaySetup.h"
#include "shell/ConnectedSystem.h"
#include "ui/ComboBox.h"

namespace {
constexpr int kSmallSystemHigh = 80;
}  // namespace

C102Page::C102Page() : CFormPage(IDD_PGM102, k102Rows) {}

int C102Page::ListHigh(const FormRow& row) const {
    const int category = Logon().GetSystemCategory();
    const bool small = category == SystemCategory::VaroSOffice || category == SystemCategory::VaroSHotel;
    return small ? kSmallSystemHigh : row.high;
}

BOOL C102Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    // The operator may choose a count before the system has reported one.
    if (CWnd* list = GetDlgItem(IDC_WTIB_PORT)) list->EnableWindow(TRUE);
    return TRUE;
}

int C102Page::PortIndex() const {
    auto* list = GetControl<CComboBox>(IDC_WTIB_PORT);
    return list ? list->GetCurSel() : -1;
}

int C102Page::Send(int operation, const std::vector<int>& values) {
    return Services().SetupGateway().RequestPPIWTIBPortNumAssign(operation, values.empty() ? 0 : values[0]);
}

int C102Page::ApplyData() {
    // With nothing read the choice alone is written; with nothing chosen either, there
    // is nothing to write.
    if (IsFilled() || PortIndex() < 0) return CFormPage::ApplyData();
    return Send(kOperationWrite, {k102Rows[0].low + PortIndex() * k102Rows[0].step}) == -1 ? FALSE : TRUE;
}
