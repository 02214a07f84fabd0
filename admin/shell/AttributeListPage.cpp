#include "AttributeListPage.h"

#include <string_view>
#include <vector>

#include "CaldraApp.h"
#include "DataTable.h"
#include "engine/ProtocolMessages.h"
#include "ui/DataExchange.h"
#include "ui/ListCtrl.h"

namespace {
// The word at index of "a|b|c"; empty when there is none.
std::string WordAt(std::string_view words, int index) {
    for (size_t start = 0; index >= 0; --index) {
        const size_t bar = words.find('|', start);
        if (index == 0) return std::string(words.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return {};
}

std::string KeyOf(const KeyedLabel& label) { return label.key ? label.key : ""; }
}  // namespace

CAttributeListPage::CAttributeListPage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows,
                                       RangeKind range)
    : CPropertyBasePage(templateId), m_valueTable(valueTable), m_rows(rows), m_range(range) {
    MapClicked(kRangeSetting, [this] { ChooseRange(); });
    MapClicked(kStatusSetting, [this] { EditStatus(); });
}

CAttributeListPage::~CAttributeListPage() = default;

CListCtrl* CAttributeListPage::List() const { return GetControl<CListCtrl>(kAttributeList); }

BOOL CAttributeListPage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    m_table = std::make_unique<CDataTable>(CDataTable::PathFor(GetApp()->GetSystemCategory(), m_valueTable));
    if (CListCtrl* list = List()) {
        list->InsertColumn(0, "Item", LVCFMT_LEFT, m_itemWidth);
        list->InsertColumn(kStatusColumn, "Status", LVCFMT_LEFT, m_statusWidth);
        m_table->FillListCtrl(*list);
        list->EnableWindow(FALSE);  // until the system has reported a range
    }
    if (CWnd* button = GetDlgItem(kStatusSetting)) button->EnableWindow(FALSE);
    return TRUE;
}

void CAttributeListPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, kRangeFrom, m_from);
    DDX_Text(pDX, kRangeTo, m_to);
}

int CAttributeListPage::RequestData() {
    if (!UpdateData(TRUE)) return FALSE;
    if (m_from == 0 || m_to == 0) return TRUE;
    BeginRequest();
    return Send(kOperationRead, m_from, m_to, nullptr) == -1 ? FALSE : TRUE;
}

void CAttributeListPage::ChooseRange() {
    int from = 0, to = 0;
    if (!::ChooseRange(this, m_range, from, to)) return;
    BeginRequest();
    Send(kOperationRead, from, to, nullptr);
}

CString CAttributeListPage::ReadStatus(const StatusRow& row) {
    CCaldraApp& app = *GetApp();
    switch (row.coding) {
        case StatusCoding::Pair: return WordAt(row.words, app.ReadReplyByte() == 0 ? 0 : 1).c_str();
        case StatusCoding::Words: {
            const int value = int(app.ReadReplyByte());
            const std::string word = WordAt(row.words, value);
            return word.empty() ? FormatInt(value) : CString(word.c_str());
        }
        case StatusCoding::Number: return FormatInt(int(app.ReadReplyByte()));
        case StatusCoding::Bcd: return FormatInt(app.ReadReplyBcd());
        case StatusCoding::Chars: return app.ReadReplyChars(row.width);
        case StatusCoding::Fixed: app.ReadReplyByte(); return row.words;
    }
    return {};
}

int CAttributeListPage::OnReceiveData() {
    CCaldraApp& app = *GetApp();
    CListCtrl* list = List();
    if (!list) return TRUE;
    app.SkipReplyHeader();
    // Without its range a reply says nothing about which stations or lines it holds.
    if (app.GetReplyLength() < 2) return TRUE;
    m_from = int(app.ReadReplyByte());
    m_to = int(app.ReadReplyByte());
    SetDlgItemInt(kRangeFrom, UINT(m_from));
    SetDlgItemInt(kRangeTo, UINT(m_to));
    MarkFilled();
    // Rows past the reply's end or the value table's keep what they showed.
    int row = 0;
    for (const StatusRow& shape : m_rows) {
        for (int i = 0; i < shape.rows && row < list->GetItemCount(); ++i, ++row) {
            if (shape.since && !app.IsMpbVersionAtLeast(shape.since)) {
                list->SetItemText(row, kStatusColumn, shape.fallback ? shape.fallback : "");
                continue;
            }
            if (app.m_replyBuffer.GetReplyPos() >= app.m_replyBuffer.GetElements().GetSize()) return TRUE;
            list->SetItemText(row, kStatusColumn, ReadStatus(shape));
        }
    }
    list->EnableWindow(TRUE);
    if (CWnd* button = GetDlgItem(kStatusSetting)) button->EnableWindow(TRUE);
    return TRUE;
}

void CAttributeListPage::EditStatus() {
    if (CListCtrl* list = List()) EditListCell(*list, kStatusColumn, m_table.get());
}

int CAttributeListPage::ApplyData() {
    if (!CheckFilled() || !UpdateData(TRUE)) return FALSE;
    return Send(kOperationWrite, m_from, m_to, List()) == -1 ? FALSE : TRUE;
}

platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption, const KeyedLabel (&labels)[4]) {
    using namespace platform::dlg;
    return {id,
            std::move(caption),
            0,
            0,
            {Group("Range", labels[0].id).Key(KeyOf(labels[0])), Row(), Label("From", labels[1].id).Key(KeyOf(labels[1])),
             Value(kRangeFrom), Label("To", labels[2].id).Key(KeyOf(labels[2])), Value(kRangeTo), Stretch(),
             Button(kRangeSetting, "Setting"), End(), End(), Group("Status", labels[3].id).Key(KeyOf(labels[3])),
             List(kAttributeList, LVS_SHOWSELALWAYS).Size(230, 130), Row(), Stretch(),
             Button(kStatusSetting, "Setting Status"), End(), End()},
            platform::DS_CHILD_PAGE};
}
