#include "122Page.h"

#include <algorithm>
#include <optional>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "shell/DataTable.h"
#include "shell/StationNumberDlg.h"
#include "ui/ComboBox.h"

namespace {
constexpr size_t kKindRow = 0, kDataRow = 1;

// What the data "Setting" asks for by the raw category code: the CO line and CO group
// limits and the labels that name them.
struct HotWarmLimits {
    int codes[2];
    const char* coLineLabel;
    int coLineHigh;
    const char* coGroupLabel;
    int coGroupHigh;
};
constexpr HotWarmLimits kLimits[] = {
    {{16, 48}, "CO Line number(Range : 1 ~ 200)", 200, "CO Group number(Rnage : 1 ~ 72)", 72},
    {{32, 64}, "CO Line number (Range : 1 ~ 40)", 40, "CO Group number (Range : 1 ~ 24)", 24},
    {{96, 112}, "CO Line number (Range : 1 ~ 400)", 400, "CO Group number (Range : 1 ~ 72)", 72},
};
constexpr int kFlexibleButtonHigh = 44;

const HotWarmLimits* LimitsOf(int rawCode) {
    for (const HotWarmLimits& l : kLimits)
        if (std::ranges::find(l.codes, rawCode) != std::end(l.codes)) return &l;
    return nullptr;
}

// One kind's question: the dialog's label and caption, the accepted numbers and the
// refusal; high 0 takes any number.
struct DataQuestion {
    const char* label;
    const char* caption;
    int high;
    const char* refusal;
};
}  // namespace

C122Page::C122Page()
    : CRangeFormPage(IDD_PGM122, k122Rows,
                     {RangeKind::Station, IDC_HOT_WARM_RANGE_SETTING, IDC_HOT_WARM_FROM, IDC_HOT_WARM_TO}) {
    MapClicked(IDC_HOT_WARM_DATA_SETTING, [this] { SetData(); });
}

BOOL C122Page::OnInitDialog() {
    CRangeFormPage::OnInitDialog();
    if (CWnd* setting = GetDlgItem(IDC_HOT_WARM_DATA_SETTING)) setting->EnableWindow(FALSE);
    return TRUE;
}

int C122Page::Kind() const {
    const auto* kinds = GetControl<CComboBox>(IDC_HOT_WARM_KIND);
    return kinds ? kinds->GetCurSel() : -1;
}

// Kind (the echoed item), status, From, To, the data: a station as packed decimal.
int C122Page::OnReceiveData() {
    if (Reply().GetElements().GetSize() < 5) return TRUE;
    const int kind = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    m_from = int(Reply().ReadReplyByte());
    m_to = int(Reply().ReadReplyByte());
    const int data = kind == kStation ? Reply().ReadReplyBcd() : int(Reply().ReadReplyByte());
    SetDlgItemInt(IDC_HOT_WARM_FROM, UINT(m_from));
    SetDlgItemInt(IDC_HOT_WARM_TO, UINT(m_to));
    ShowValue(kKindRow, kind);
    ShowValue(kDataRow, data);
    if (CWnd* setting = GetDlgItem(IDC_HOT_WARM_DATA_SETTING)) setting->EnableWindow(TRUE);
    MarkFilled();
    return TRUE;
}

void C122Page::SetData() {
    const int kind = Kind();
    const HotWarmLimits* limits = LimitsOf(Logon().GetSystemCategoryCode());
    if (kind <= kNone || !limits) return;
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_value = int(GetDlgItemInt(IDC_HOT_WARM_DATA));
    std::optional<DataQuestion> question;
    switch (kind) {
        case kFlexibleButton:
            question = DataQuestion{"Flexible button number (Range : 1 ~ 44)", "Enter Flexible button number",
                                    kFlexibleButtonHigh, "Enter valid flexbile button number"};
            break;
        case kCoLine:
            question = DataQuestion{limits->coLineLabel, "Enter CO Line number", limits->coLineHigh,
                                    "Enter valid CO Line number"};
            break;
        case kCoGroup:
            question = DataQuestion{limits->coGroupLabel, "Enter CO Group number", limits->coGroupHigh,
                                    "Enter valid CO Group number"};
            break;
        case kStation: dlg.RequireKnownStation(); break;
        default: break;
    }
    if (question) {
        dlg.m_label = question->label;
        dlg.m_caption = question->caption;
    }
    if (dlg.DoModal() != IDOK) return;
    if (question && (dlg.m_value < 1 || dlg.m_value > question->high)) {
        AfxMessageBox(question->refusal);
        return;
    }
    SetDlgItemInt(IDC_HOT_WARM_DATA, UINT(dlg.m_value));
}

int C122Page::ApplyData() {
    std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    const int kind = Kind();
    if (kind < 0) {
        AfxMessageBox(kSelectIdleLineType);
        return FALSE;
    }
    int& data = values[kDataRow];
    if (kind == kStation && !Logon().Stations().ContainsStation(data)) {
        AfxMessageBox("Enter valid station value");
        return FALSE;
    }
    CDataTable bounds(CDataTable::PathFor(Logon().GetSystemCategory(), "122"));
    if (!bounds.IsInRange(kind, data)) {
        AfxMessageBox("Limit Exceed");
        return FALSE;
    }
    if (kind == kNone) data = 0;
    return SendRange(kOperationWrite, m_from, m_to, values) == -1 ? FALSE : TRUE;
}

int C122Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    const int kind = values.empty() ? 0 : values[kKindRow];
    // The data edit takes any number; what its word cannot hold is refused, not wrapped.
    const std::optional<CWordArray> data = FormWords({values.size() > kDataRow ? values[kDataRow] : 0});
    if (!data) return -1;
    return Services().StationGateway().RequestSTNHotWarmLine(operation, WORD(from), WORD(to), kind, (*data)[0]);
}
