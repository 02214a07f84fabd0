/*
 * Shows reply elements as text in the status column of a list, lets the operator edit single cells
 * and turns the column back into words for a write. The value table fills the list's rows, and the
 * StatusRow shapes, walked in step with those rows, tell how each element is read and written. A
 * request goes out through Send; OnReceiveData then takes the range and values from the reply, and
 * until that has happened the list and its button stay disabled and ApplyData refuses to write.
 * Whether m_range is set separates the two kinds of page throughout.
 */
#include "AttributeListPage.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "DataTable.h"
#include "PageHelpers.h"
#include "TimerValueDlg.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "ui/DataExchange.h"
#include "ui/ListCtrl.h"

namespace {
// The word at index of "a|b|c"; empty when there is none.
std::string WordAt(std::string_view words, int index) {
    // Skips one word per step until index reaches 0. For "a|b|c" and index 1, the first bar is at
    // 1, so start becomes 2 and the next pass returns "b". The last word has no bar after it and
    // runs to the end; index 3 finds no further bar and gives an empty string, as does a negative
    // index.
    for (size_t start = 0; index >= 0; --index) {
        const size_t bar = words.find('|', start);
        if (index == 0) return std::string(words.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return {};
}

// A std::string must not be built from a null pointer, so a label without a key gets an empty one.
std::string KeyOf(const KeyedLabel& label) { return label.key ? label.key : ""; }

constexpr int kNothingAssigned = 255;
}  // namespace

// The page keeps the table name's pointer and a span, not copies, so both, and the words inside
// the rows, must outlive it. Static tables meet this.
CAttributeListPage::CAttributeListPage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows,
                                       RangeKind range)
    : CPropertyBasePage(templateId), m_valueTable(valueTable), m_rows(rows), m_range(range) {
    MapClicked(kRangeSetting, [this] { ChooseRange(); });
    MapClicked(kStatusSetting, [this] { EditStatus(); });
}

// Leaves m_range empty, which the other methods test to recognise a list without a range.
CAttributeListPage::CAttributeListPage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows)
    : CPropertyBasePage(templateId), m_valueTable(valueTable), m_rows(rows), m_listId(kPlainList),
      m_settingId(kPlainSetting), m_itemWidth(150), m_statusWidth(90) {
    MapClicked(kPlainSetting, [this] { EditStatus(); });
}

// Defined here because the header only declares CDataTable, and destroying the unique_ptr members
// needs the complete type.
CAttributeListPage::~CAttributeListPage() = default;

CListCtrl* CAttributeListPage::List() const { return GetControl<CListCtrl>(m_listId); }

BOOL CAttributeListPage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    const int category = Logon().GetSystemCategory();
    // The table's path depends on the system category, so the log-on data must be there before the
    // dialog is initialised.
    m_table = std::make_unique<CDataTable>(CDataTable::PathFor(category, m_valueTable));
    // Choice tables are keyed by name, so rows that share one load it once.
    for (const StatusRow& row : m_rows)
        if (row.coding == StatusCoding::Choice && !m_choiceTables.contains(row.words))
            m_choiceTables.emplace(row.words, std::make_unique<CDataTable>(CDataTable::PathFor(category, row.words)));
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
    // A list without a range has no From and To controls to exchange with.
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
    // A 0 at either end means that no range has been chosen; this counts as success, with nothing
    // sent.
    if (m_from == 0 || m_to == 0) return TRUE;
    BeginRequest();
    return Send(kOperationRead, m_from, m_to, nullptr) == -1 ? FALSE : TRUE;
}

void CAttributeListPage::ChooseRange() {
    int from = 0, to = 0;
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function. The chosen range is not stored here: m_from and m_to change when the reply reports
    // it.
    if (!m_range || !::ChooseRange(this, Logon(), *m_range, from, to)) return;
    BeginRequest();
    Send(kOperationRead, from, to, nullptr);
}

CString CAttributeListPage::ReadStatus(const StatusRow& row, int& code) {
    // Words and Choice rows set the code, because their text may not lead back to it; for the
    // other codings it stays -1 and the caller records nothing.
    code = -1;
    switch (row.coding) {
        case StatusCoding::Pair: return WordAt(row.words, Reply().ReadReplyByte() == 0 ? 0 : 1).c_str();
        case StatusCoding::Words: {
            code = int(Reply().ReadReplyByte());
            const std::string word = WordAt(row.words, code);
            // With words "Off|On", element 1 shows "On" and element 5, which has no word, shows
            // "5".
            return word.empty() ? FormatInt(code) : CString(word.c_str());
        }
        case StatusCoding::Number: return FormatInt(int(Reply().ReadReplyByte()));
        case StatusCoding::Bcd: return FormatInt(Reply().ReadReplyBcd());
        case StatusCoding::Chars: return Reply().ReadReplyChars(row.width);
        // The element is read although its value is unused, so that the next row starts at the
        // right place in the reply.
        case StatusCoding::Fixed: Reply().ReadReplyByte(); return row.words;
        case StatusCoding::Choice: {
            code = int(Reply().ReadReplyByte());
            const auto table = m_choiceTables.find(row.words);
            return table == m_choiceTables.end() ? CString() : table->second->NameOfValue(code);
        }
        case StatusCoding::NumberOrWords: {
            const int value = int(Reply().ReadReplyByte());
            return value == kNothingAssigned ? CString(row.words) : FormatInt(value);
        }
        case StatusCoding::Text: return Reply().ReadReplyText();
    }
    return {};
}

int CAttributeListPage::OnReceiveData() {
    CListCtrl* list = List();
    if (!list) return TRUE;
    // The reply is read strictly in sequence: header, then From and To if the page has a range,
    // then the statuses. Each read moves the position on, so these steps cannot be reordered.
    Reply().SkipReplyHeader();
    if (m_range) {
        // Without its range a reply says nothing about which stations or lines it holds.
        if (Reply().GetReplyLength() < 2) return TRUE;
        m_from = int(Reply().ReadReplyByte());
        m_to = int(Reply().ReadReplyByte());
        SetDlgItemInt(kRangeFrom, UINT(m_from));
        SetDlgItemInt(kRangeTo, UINT(m_to));
    } else if (Reply().GetReplyLength() < 1) {
        return TRUE;
    }
    // Comes after the length checks, so a reply too short to use does not open the way for
    // ApplyData.
    MarkFilled();
    // Rows past the reply's end or the value table's keep what they showed.
    m_shown.assign(size_t(list->GetItemCount()), std::nullopt);
    ShowStatuses(*list);
    list->EnableWindow(TRUE);
    if (CWnd* button = GetDlgItem(m_settingId)) button->EnableWindow(TRUE);
    return TRUE;
}

// The row counter runs on across the shapes: shapes of 3 and 2 rows cover list rows 0 to 2 and 3
// to 4. The list's own count also bounds it, which keeps the index into m_shown valid.
void CAttributeListPage::ShowStatuses(CListCtrl& list) {
    int row = 0;
    for (const StatusRow& shape : m_rows) {
        for (int i = 0; i < shape.rows && row < list.GetItemCount(); ++i, ++row) {
            if (shape.since && !Logon().IsMpbVersionAtLeast(shape.since)) {
                // Without this read, the statuses of the following rows would each be taken from
                // the element before their own.
                if (shape.sentBelow) Reply().ReadReplyByte();
                if (shape.fallback) list.SetItemText(row, kStatusColumn, shape.fallback);
                continue;
            }
            // A reply may end early (a CO line without a name); the rest keep their cells.
            if (Reply().GetReplyPos() >= Reply().GetElements().GetSize()) return;
            int code = -1;
            const CString text = ReadStatus(shape, code);
            list.SetItemText(row, kStatusColumn, text);
            if (code >= 0) m_shown[size_t(row)] = Shown{text, code};
        }
    }
}

// Subtracts the rows of each shape passed. With shapes of 3 and 2 rows, row 4 becomes 1 after the
// first and falls in the second. A negative row, such as no selection, gives null at the first
// shape.
const StatusRow* CAttributeListPage::ShapeOf(int row) const {
    for (const StatusRow& shape : m_rows) {
        if (row < shape.rows) return row >= 0 ? &shape : nullptr;
        row -= shape.rows;
    }
    return nullptr;
}

const CDataTable* CAttributeListPage::ChoiceTable(int row) const {
    const StatusRow* shape = ShapeOf(row);
    if (!shape || shape->coding != StatusCoding::Choice) return nullptr;
    const auto table = m_choiceTables.find(shape->words);
    return table == m_choiceTables.end() ? nullptr : table->second.get();
}

// Compares text, not edits: a cell changed and then set back to the same text still counts as
// untouched and gives the code that was read.
std::optional<int> CAttributeListPage::UntouchedCode(int row) const {
    const CListCtrl* list = List();
    if (!list || row < 0 || row >= int(m_shown.size()) || !m_shown[size_t(row)]) return std::nullopt;
    const Shown& shown = *m_shown[size_t(row)];
    if (list->GetItemText(row, kStatusColumn) != shown.text) return std::nullopt;
    return shown.code;
}

void CAttributeListPage::EditStatus() {
    if (!m_range) return SetValueInRange();
    CListCtrl* list = List();
    if (!list) return;
    const int row = GetSelectedListItem(*list);
    // ChoiceTable gives null for no selection and for rows of another coding, and these go to
    // EditListCell.
    if (const CDataTable* choices = ChoiceTable(row))
        EditChoice(row, *choices);
    else
        EditListCell(*list, kStatusColumn, m_table.get());
}

void CAttributeListPage::EditChoice(int row, const CDataTable& table) {
    CListCtrl* list = List();
    if (!list || row < 0) return;
    CStringArray names;
    table.FillStringArray(names);
    const std::optional<CString> chosen =
        ChooseStatus(names, table.IndexOfName(list->GetItemText(row, kStatusColumn)));
    // No choice leaves the cell as it is.
    if (chosen) SetListItemText(*list, row, kStatusColumn, *chosen);
}

// A row beyond the shapes, or one without a least version, counts as present.
bool CAttributeListPage::HasRow(int row) const {
    const StatusRow* shape = ShapeOf(row);
    return !shape || !shape->since || Logon().IsMpbVersionAtLeast(shape->since);
}

void CAttributeListPage::SetValueInRange() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    // A timer the system lacks at its version is neither set nor written.
    if (row < 0 || !HasRow(row)) return;
    // The bounds come from the value table's record at the same index, so list rows and table
    // records must stay in the same order.
    const int low = m_table->LowAt(row), high = m_table->HighAt(row);
    CTimerValueDlg dlg(this);
    dlg.m_label.Format("Set Timer (Range : %d ~ %d)", low, high);
    if (dlg.DoModal() != IDOK) return;
    // A value outside the bounds is reported and dropped; the cell keeps its old text and the
    // dialog does not reopen.
    if (!m_table->IsInRange(row, dlg.m_value)) {
        CString message;
        message.Format("You must enter value between %d and %d", low, high);
        AfxMessageBox(message);
        return;
    }
    SetListItemText(*list, row, kStatusColumn, FormatInt(dlg.m_value));
}

// Rows the system lacks are left out, so later words move up: of three rows with the second
// lacking, two words result. The caller cannot use the list row as an index into them.
std::optional<CWordArray> CAttributeListPage::StatusWords(const CListCtrl& list) const {
    CWordArray words;
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (HasRow(row) && !AppendFitting(words, ToInt(list.GetItemText(row, kStatusColumn)))) return std::nullopt;
    return words;
}

std::optional<CWordArray> CAttributeListPage::StatusColumnWords() const {
    CWordArray words;
    const CListCtrl* list = List();
    if (!list) return words;
    int row = 0;
    for (const StatusRow& shape : m_rows) {
        for (int i = 0; i < shape.rows && row < list->GetItemCount(); ++i, ++row) {
            const int width = shape.coding == StatusCoding::Chars ? shape.width : 1;
            // A row the system does not have shows a fallback, never what it is sent.
            if (shape.since && !Logon().IsMpbVersionAtLeast(shape.since)) {
                // Zero words hold the place of the missing row, unlike in StatusWords, so the rows
                // after it keep their positions.
                for (int w = 0; w < width; ++w) words.Add(0);
                continue;
            }
            const CString cell = list->GetItemText(row, kStatusColumn);
            if (shape.coding != StatusCoding::Chars) {
                const WireField field = shape.coding == StatusCoding::Bcd ? WireField::StationDigits : WireField::Word;
                if (!AppendFitting(words, WordCodeOfCell(cell), field)) return std::nullopt;
                continue;
            }
            // "ABC" in a row of width 5 gives 65, 66, 67, 0, 0; a longer text is cut at the width.
            // The cast to BYTE keeps a character above 127 from being sign-extended into a large
            // word.
            const int length = std::min(cell.GetLength(), width);
            for (int c = 0; c < length; ++c) words.Add(WORD(BYTE(cell[c])));
            for (int c = length; c < width; ++c) words.Add(0);
        }
    }
    return words;
}

int CAttributeListPage::ApplyData() {
    // The filled check comes first, so a page without values is refused before its controls are
    // read. Without a range, this class leaves m_from and m_to at 0.
    if (!CheckFilled() || !UpdateData(TRUE)) return FALSE;
    return Send(kOperationWrite, m_from, m_to, List()) == -1 ? FALSE : TRUE;
}

platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption, const KeyedLabel (&labels)[4],
                                               std::string rangeGroup) {
    using namespace platform::dlg;
    // The order of labels is fixed by these indexes: 0 the range group, 1 From, 2 To, 3 Status.
    // The control ids are the constants that the constructor with a range maps and OnReceiveData
    // fills.
    return {id,
            std::move(caption),
            0,
            0,
            {Group(std::move(rangeGroup), labels[0].id).Key(KeyOf(labels[0])), Row(), Label("From", labels[1].id).Key(KeyOf(labels[1])),
             Value(kRangeFrom), Label("To", labels[2].id).Key(KeyOf(labels[2])), Value(kRangeTo), Stretch(),
             Button(kRangeSetting, "Setting"), End(), End(), Group("Status", labels[3].id).Key(KeyOf(labels[3])),
             List(kAttributeList, LVS_SHOWSELALWAYS).Size(230, 130), Row(), Stretch(),
             Button(kStatusSetting, "Setting Status"), End(), End()},
            platform::DS_CHILD_PAGE};
}

platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption) {
    using namespace platform::dlg;
    // Uses the ids of the constructor without a range; a page built with the other constructor
    // would not find its list here.
    return {id,
            std::move(caption),
            0,
            0,
            {List(kPlainList, LVS_SHOWSELALWAYS).Size(300, 150), Row(), Stretch(), Button(kPlainSetting, "Setting"), End()},
            platform::DS_CHILD_PAGE};
}
