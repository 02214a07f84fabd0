#include "AttributeListPage.h"

#include <string_view>
#include <vector>

#include "CaldraApp.h"
#include "DataTable.h"
#include "TimerValueDlg.h"
#include "core/MessageBox.h"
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

CAttributeListPage::CAttributeListPage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows)
    : CPropertyBasePage(templateId), m_valueTable(valueTable), m_rows(rows), m_listId(kPlainList),
      m_settingId(kPlainSetting), m_itemWidth(150), m_statusWidth(90) {
    MapClicked(kPlainSetting, [this] { EditStatus(); });
}

CAttributeListPage::~CAttributeListPage() = default;

CListCtrl* CAttributeListPage::List() const { return GetControl<CListCtrl>(m_listId); }

BOOL CAttributeListPage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    m_table = std::make_unique<CDataTable>(CDataTable::PathFor(GetApp()->GetSystemCategory(), m_valueTable));
    if (CListCtrl* list = List()) {
        if (m_range) {
            list->InsertColumn(0, "Item", LVCFMT_LEFT, m_itemWidth);
            list->InsertColumn(kStatusColumn, "Status", LVCFMT_LEFT, m_statusWidth);
            m_table->FillListCtrl(*list);
        } else {
            list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
            list->InsertColumn(0, "Item", LVCFMT_CENTER, m_itemWidth);
            list->InsertColumn(kStatusColumn, "Current Value", LVCFMT_CENTER, m_statusWidth);
            list->InsertColumn(kStatusColumn + 1, "Range", LVCFMT_CENTER, 100);
            m_table->FillListCtrlWithRange(*list, kStatusColumn + 1);
        }
        list->EnableWindow(FALSE);  // until the system has reported the values
    }
    if (CWnd* button = GetDlgItem(m_settingId)) button->EnableWindow(FALSE);
    return TRUE;
}

void CAttributeListPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    if (!m_range) return;
    DDX_Text(pDX, kRangeFrom, m_from);
    DDX_Text(pDX, kRangeTo, m_to);
}

int CAttributeListPage::RequestData() {
    if (!UpdateData(TRUE)) return FALSE;
    if (!m_range) {
        BeginRequest();
        return Send(kOperationRead, 0, 0, nullptr) == -1 ? FALSE : TRUE;
    }
    if (m_from == 0 || m_to == 0) return TRUE;
    BeginRequest();
    return Send(kOperationRead, m_from, m_to, nullptr) == -1 ? FALSE : TRUE;
}

void CAttributeListPage::ChooseRange() {
    int from = 0, to = 0;
    if (!m_range || !::ChooseRange(this, *m_range, from, to)) return;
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
    if (m_range) {
        // Without its range a reply says nothing about which stations or lines it holds.
        if (app.GetReplyLength() < 2) return TRUE;
        m_from = int(app.ReadReplyByte());
        m_to = int(app.ReadReplyByte());
        SetDlgItemInt(kRangeFrom, UINT(m_from));
        SetDlgItemInt(kRangeTo, UINT(m_to));
    } else if (app.GetReplyLength() < 1) {
        return TRUE;
    }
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
    if (CWnd* button = GetDlgItem(m_settingId)) button->EnableWindow(TRUE);
    return TRUE;
}

void CAttributeListPage::EditStatus() {
    if (!m_range) return SetValueInRange();
    if (CListCtrl* list = List()) EditListCell(*list, kStatusColumn, m_table.get());
}

void CAttributeListPage::SetValueInRange() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    const int low = m_table->LowAt(row), high = m_table->HighAt(row);
    CTimerValueDlg dlg(this);
    dlg.m_label.Format("Set Timer (Range : %d ~ %d)", low, high);
    if (dlg.DoModal() != IDOK) return;
    if (!m_table->IsInRange(row, dlg.m_value)) {
        CString message;
        message.Format("You must enter value between %d and %d", low, high);
        AfxMessageBox(message);
        return;
    }
    SetListItemText(*list, row, kStatusColumn, FormatInt(dlg.m_value));
}

CWordArray CAttributeListPage::StatusWords(const CListCtrl& list) {
    CWordArray words;
    for (int row = 0; row < list.GetItemCount(); ++row) words.Add(WORD(ToInt(list.GetItemText(row, kStatusColumn))));
    return words;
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

platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption) {
    using namespace platform::dlg;
    return {id,
            std::move(caption),
            0,
            0,
            {List(kPlainList, LVS_SHOWSELALWAYS).Size(300, 150), Row(), Stretch(), Button(kPlainSetting, "Setting"), End()},
            platform::DS_CHILD_PAGE};
}
