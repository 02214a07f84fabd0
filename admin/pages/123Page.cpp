#include "123Page.h"

#include "engine/ProtocolMessages.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "ui/ComboBox.h"

namespace {
constexpr int kSmallModelLastGroup = 23;
bool IsSmallModel(int rawCode) { return rawCode == 32 || rawCode == 64; }
}  // namespace

// PGM 123.

C123Page::C123Page() : CRangeFormPage(IDD_PGM123, k123Rows, kStationRangeHeader) {}

int C123Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    const int mode = values.size() > 0 ? values[0] : 0;
    const int baud = values.size() > 1 ? values[1] : 0;
    return Services().StationGateway().RequestSTNCTIAttribute(operation, WORD(from), WORD(to), mode, baud);
}

// PGM 124.

C124Page::C124Page() : CRangeFormPage(IDD_PGM124, k124Rows, kStationRangeHeader) {}

int C124Page::ListHigh(const FormRow& row) const {
    return IsSmallModel(Logon().GetSystemCategoryCode()) ? kSmallModelLastGroup : row.high;
}

BOOL C124Page::OnInitDialog() {
    CRangeFormPage::OnInitDialog();
    if (auto* list = GetControl<CComboBox>(kSmdrGroupList)) list->AddString(kNotAssigned);
    return TRUE;
}

int C124Page::NotAssignedIndex() const {
    const auto* list = GetControl<CComboBox>(kSmdrGroupList);
    return list ? list->GetCount() - 1 : -1;
}

int C124Page::OnReceiveData() {
    CRangeFormPage::OnReceiveData();
    const auto* list = GetControl<CComboBox>(kSmdrGroupList);
    if (list && list->IsWindowEnabled() && list->GetCurSel() == 0) ShowValue(0, NotAssignedIndex());
    return TRUE;
}

int C124Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    int group = values.empty() ? 0 : values[0];
    if (group == NotAssignedIndex()) group = 0;
    return Services().StationGateway().RequestSTNSMDRAccountGrp(operation, WORD(from), WORD(to), group);
}
