/*
 * Runs a settings page from a table description and a list of fields. Replies are decoded field by
 * field into the cells of a list row; an edit goes the other way, from the cells through a modal
 * dialog, the checks and the byte encoding to a write, and reaches the row only if that write did
 * not fail. The field order is at once the order on the wire, in the dialog and of the columns,
 * and one index links a field to its text, words and value table. The hook methods let a page step
 * in at fixed points of this path.
 */
#include "EntryTablePage.h"

#include <functional>
#include <string_view>

#include "DataTable.h"
#include "Validators.h"
#include "engine/ProtocolMessages.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/Edit.h"
#include "ui/ListCtrl.h"

namespace {
// Stands for an empty Word field in both directions: read as an empty cell, and written for an
// empty text.
constexpr int kNotAssignedWord = 0xFFFF;
// Written for a list field whose text matches none of its words.
constexpr BYTE kNoChoice = 0xFF;

// Splits at each bar and keeps empty parts, because a word's position is what goes on the wire:
// A||C gives three words, with C at 2. A null or empty text gives one empty word.
std::vector<std::string> WordsOf(const char* words) {
    std::vector<std::string> list;
    const std::string_view all(words ? words : "");
    for (size_t start = 0;;) {
        const size_t bar = all.find('|', start);
        list.emplace_back(all.substr(start, bar == std::string_view::npos ? bar : bar - start));
        if (bar == std::string_view::npos) return list;
        start = bar + 1;
    }
}

// Decides between a drop list and an edit. The dialog template and the dialog code both ask here,
// so a control always has the kind its data exchange expects.
bool IsListCoding(EntryCoding coding) {
    return coding == EntryCoding::Choice || coding == EntryCoding::Flag || coding == EntryCoding::OffOn ||
           coding == EntryCoding::TableValue;
}

int PositionIn(const std::vector<std::string>& words, const CString& text) {
    // An empty text matches nothing, even where the list has an empty word, so no choice stays
    // distinct from a choice. The first of equal words wins.
    for (size_t i = 0; i < words.size(); ++i)
        if (!text.IsEmpty() && words[i] == text.c_str()) return int(i);
    return -1;
}

// What the page gives its entry dialog: per field the words of its list, and its hooks.
struct EntryDialogPart {
    std::vector<std::vector<std::string>> words;  // per field; empty for an edit
    // Runs once when the dialog has opened and again after each new choice in a list.
    std::function<void(CDialog&)> changed;
    // Runs on saving, after the fields have been read without a failure.
    std::function<void(CDataExchange*, const std::vector<CString>&)> check;
};

// The entry dialog of a family page: one control per field, preset from the row's cells
// and read back as texts (a list as its word, empty when none is chosen).
class CEntryDlg : public CDialog {
public:
    // The fields are held as a span, not copied, so the array behind them must outlive the dialog.
    CEntryDlg(UINT templateId, CWnd* parent, std::span<const EntryField> fields, std::vector<bool> present,
              std::vector<CString> texts, EntryDialogPart part)
        : CDialog(templateId, parent), m_texts(std::move(texts)), m_fields(fields), m_present(std::move(present)),
          m_part(std::move(part)) {
        // Only lists report changes; typing in an edit does not run the hook.
        for (const EntryField& field : m_fields)
            if (IsListCoding(field.coding)) MapNotification(field.id, CBN_SELCHANGE, [this] { m_part.changed(*this); });
    }

    std::vector<CString> m_texts;  // per field

protected:
    BOOL OnInitDialog() override {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const EntryField& field = m_fields[i];
            // EntryDialogTemplate makes no control for a length, which is computed when the entry
            // is encoded.
            if (field.coding == EntryCoding::Length) continue;
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(field.id))) {
                for (const std::string& word : m_part.words[i]) list->AddString(word.c_str());
            } else if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(field.id))) {
                // For Digits, high is the greatest number of characters, not a value; CheckFields
                // applies the same bound.
                if (field.coding == EntryCoding::Digits) edit->LimitText(field.high);
                else if (field.limit > 0) edit->LimitText(field.limit);
            }
            // A station number not shown is none yet.
            if (field.coding == EntryCoding::Station && m_texts[i].IsEmpty()) m_texts[i] = "0";
            // A field that is not present keeps its control, but disabled, and DoDataExchange
            // passes it over.
            if (!m_present[i])
                if (CWnd* control = GetDlgItem(field.id)) control->EnableWindow(FALSE);
        }
        // The base class loads the controls from m_texts, so the lists must be filled and the
        // texts preset before this call; a word cannot be selected in a list that is still empty.
        const BOOL result = CDialog::OnInitDialog();
        // Comes last so that the hook finds the controls already loaded.
        m_part.changed(*this);
        return result;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const EntryField& field = m_fields[i];
            // The text of a skipped field stays as the caller passed it.
            if (!m_present[i]) continue;
            if (!IsListCoding(field.coding)) {
                DDX_Text(pDX, field.id, m_texts[i]);
                continue;
            }
            const std::vector<std::string>& words = m_part.words[i];
            int position = PositionIn(words, m_texts[i]);
            // Lists are exchanged by position. On loading, -1 leaves the list without a selection;
            // on saving, position is overwritten with the chosen one and turned back into its word
            // below.
            DDX_CBIndex(pDX, field.id, position);
            if (pDX->m_bSaveAndValidate)
                m_texts[i] = position >= 0 && size_t(position) < words.size() ? CString(words[size_t(position)].c_str()) : "";
        }
        // The hook sees a complete set of texts only if no field has failed, so it is left out
        // otherwise.
        if (pDX->m_bSaveAndValidate && !pDX->Failed()) m_part.check(pDX, m_texts);
    }

private:
    std::span<const EntryField> m_fields;
    std::vector<bool> m_present;
    EntryDialogPart m_part;
};
}  // namespace

// Counts bytes or values, as the rule says, in whole groups of per, then scales and shifts the
// result. With per 2, times 1 and plus 1, a count of 5 gives 5 / 2 = 2, then 3. A per of 0 or less
// counts as 1, which avoids a division by zero, and the result is cut to one byte.
int LengthRule::Of(int bytes, int valueCount) const {
    const int count = values ? valueCount : bytes;
    return (count / (per > 0 ? per : 1) * times + plus) & 0xFF;
}

// The value tables get one slot per field here but stay null until OnInitDialog loads them. The
// table and field descriptions are expected to remain in place while the page lives.
CEntryTablePage::CEntryTablePage(UINT templateId, const EntryTable& table, std::span<const EntryField> fields)
    : CPropertyBasePage(templateId), m_table(table), m_fields(fields), m_valueTables(fields.size()) {
    MapClicked(UINT(table.set), [this] { SetEntry(); });
    // An id of 0 means that the page has no delete button.
    if (table.remove) MapClicked(UINT(table.remove), [this] { DeleteEntry(); });
}

CEntryTablePage::~CEntryTablePage() = default;

bool CEntryTablePage::IsPresent(const EntryField& field) const {
    // A field without a since version exists on every system. An absent one is neither read,
    // checked nor written, which keeps the remaining fields aligned with the bytes.
    return !field.since || Logon().IsMpbVersionAtLeast(field.since);
}

bool CEntryTablePage::IsShown(const EntryField& field) const {
    // A length byte is written but never shown. Every loop that counts columns must use this test,
    // or the cells shift against the fields.
    return field.coding != EntryCoding::Length && IsPresent(field);
}

// Accepts every entry unless a page decides otherwise. SetEntry asks after the dialog has closed
// and before anything is sent, so a refusal loses what was typed.
bool CEntryTablePage::CheckEntry(int, const std::vector<CString>&) { return true; }

// Does nothing by default; a page can use it to adapt the controls to the current choices.
void CEntryTablePage::OnEntryDialogChange(CDialog&) {}

void CEntryTablePage::CheckEntryDialog(CDataExchange*, const std::vector<CString>&) {}

// Does nothing by default. ShowEntry passes its own copy of the texts, so changes made here reach
// the list but not the system.
void CEntryTablePage::ShowingEntry(std::vector<CString>&) {}

const CDataTable* CEntryTablePage::ValueTable(const EntryField& field) const {
    // The index comes from the field's address, so the argument must be an element of m_fields
    // itself, not a copy of one.
    const size_t index = size_t(&field - m_fields.data());
    return index < m_valueTables.size() ? m_valueTables[index].get() : nullptr;
}

// The order matters: for TableValue the names come in record order, so a position in the list is
// also the index EntryBytes gives to ValueAt. Codings without a list get no words.
std::vector<std::string> CEntryTablePage::ListWords(const EntryField& field) const {
    if (field.coding == EntryCoding::Choice || field.coding == EntryCoding::Flag || field.coding == EntryCoding::OffOn)
        return WordsOf(field.words);
    std::vector<std::string> names;
    if (const CDataTable* table = field.coding == EntryCoding::TableValue ? ValueTable(field) : nullptr) {
        CStringArray all;
        table->FillStringArray(all);
        for (const CString& name : all) names.emplace_back(name.c_str());
    }
    return names;
}

int CEntryTablePage::PositionOf(const EntryField& field, const CString& text) const {
    return PositionIn(ListWords(field), text);
}

CListCtrl* CEntryTablePage::List() const { return GetControl<CListCtrl>(m_table.list); }

int CEntryTablePage::EntryOfRow(int row) const {
    const CListCtrl* list = List();
    // Where column 0 shows names it holds no number, and the entry follows from the row: with
    // first 1, row 4 is entry 5. Otherwise the number is read from the cell.
    return list && !m_table.names ? ToInt(list->GetItemText(row, 0)) : m_table.first + row;
}

int CEntryTablePage::RowOfEntry(int entry) {
    CListCtrl* list = List();
    if (!list) return -1;
    // Here all rows exist from the start, so the row is a plain offset, and -1 tells the caller
    // that the list has no such row.
    if (!m_table.rowPerReply) {
        const int row = entry - m_table.first;
        return row >= 0 && row < list->GetItemCount() ? row : -1;
    }
    // Rows stay in entry order whichever replies came, so a row always writes its own entry.
    int row = 0;
    for (; row < list->GetItemCount(); ++row) {
        const int shown = EntryOfRow(row);
        if (shown == entry) return row;
        // The first larger number marks the place for a new row: with rows 2 and 5 shown, entry 4
        // stops at row 1 and is inserted between them.
        if (shown > entry) break;
    }
    return list->InsertItem(row, FormatInt(entry));
}

BOOL CEntryTablePage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    const int category = Logon().GetSystemCategory();
    // Each table goes into the slot of its own field, from the folder of the connected model.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].coding == EntryCoding::TableValue)
            m_valueTables[i] = std::make_unique<CDataTable>(CDataTable::PathFor(category, m_fields[i].table));
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, m_table.heading, LVCFMT_CENTER, m_table.headingWidth);
        // Column 0 is the entry's own heading; the counter moves on for shown fields only, so no
        // gaps arise.
        int column = 1;
        for (const EntryField& field : m_fields)
            if (IsShown(field)) list->InsertColumn(column++, field.label, LVCFMT_CENTER, field.width);
        std::unique_ptr<CDataTable> names;
        // Needed only while the rows are built; the names are copied out of it.
        if (m_table.names) names = std::make_unique<CDataTable>(CDataTable::PathFor(category, m_table.names));
        CStringArray heads;
        if (names) names->FillStringArray(heads);
        // With one row per reply the list starts empty and RowOfEntry adds the rows. Otherwise
        // they are all made here, and a row beyond the names table shows its number instead.
        if (!m_table.rowPerReply)
            for (int row = 0; row < EntryCount(); ++row)
                list->InsertItem(row, row < heads.GetSize() ? heads[row] : FormatInt(m_table.first + row));
    }
    EnableTable(FALSE);  // until the system has reported an entry
    return TRUE;
}

int CEntryTablePage::RequestData() {
    // Rows made by replies are cleared so that none is left from an earlier read; fixed rows stay
    // and are overwritten.
    if (CListCtrl* list = List(); list && m_table.rowPerReply) list->DeleteAllItems();
    BeginRequest();
    // Either one read per entry, numbered from first on, or a single read for the first. The first
    // failed send ends the loop and the request.
    const int reads = m_table.readEach ? EntryCount() : 1;
    for (int i = 0; i < reads; ++i)
        if (Send(kOperationRead, m_table.first + i, {}) == -1) return FALSE;
    return TRUE;
}

int CEntryTablePage::OnReceiveData() {
    CListCtrl* list = List();
    const ReplyBuffer& reply = Reply();
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    // Item and status, and the entry's number where it follows them.
    const int needed = m_table.key == EntryKey::Item ? 2 : 3;
    // Checked before anything is read, since the header reads below do not test for the end of the
    // reply.
    if (!list || left() < needed) return TRUE;
    int entry = int(Reply().ReadReplyByte());
    // The status is read only to step over it; the next read would otherwise take it for data.
    Reply().ReadReplyByte();
    // With this key the item byte does not name the entry; the element after the status does.
    if (m_table.key == EntryKey::FirstElement) entry = int(Reply().ReadReplyByte());
    // A number outside the table names no entry of it.
    if (entry < m_table.first || entry - m_table.first >= EntryCount()) return TRUE;
    const int row = RowOfEntry(entry);
    if (row < 0) return TRUE;
    // Per field the element read, or the cell as it was past a short reply's end.
    std::vector<CString> texts;
    int column = 1;
    for (const EntryField& field : m_fields) {
        // An empty text keeps the indexes of texts and fields equal. Nothing is taken from the
        // reply here, not even for a length field.
        if (!IsShown(field)) {
            texts.emplace_back();
            continue;
        }
        texts.push_back(left() > 0 ? ReadField(field) : list->GetItemText(row, column));
        ++column;
    }
    ShowEntry(row, std::move(texts));
    // The first entry that arrives makes the list and its buttons usable.
    EnableTable(TRUE);
    return TRUE;
}

// Puts finished cells into an entry's row, from column 1 on, without decoding them or calling
// ShowingEntry. Columns beyond the given cells keep their text, and an entry outside the table is
// ignored.
void CEntryTablePage::ShowReplyEntry(int entry, const std::vector<CString>& cells) {
    CListCtrl* list = List();
    if (!list || entry < m_table.first || entry - m_table.first >= EntryCount()) return;
    const int row = RowOfEntry(entry);
    if (row < 0) return;
    for (size_t i = 0; i < cells.size(); ++i) list->SetItemText(row, int(i) + 1, cells[i]);
    EnableTable(TRUE);
}

void CEntryTablePage::EnableTable(BOOL enable) {
    // Ids of 0 are skipped, so a table without a delete button needs no special case.
    for (int id : {m_table.list, m_table.set, m_table.remove})
        if (CWnd* control = id ? GetDlgItem(id) : nullptr) control->EnableWindow(enable);
}

CString CEntryTablePage::ReadField(const EntryField& field) {
    // Digits and stations have reads of their own and return before the single-element read below.
    // For Digits, a low above 0 selects the read that takes a count.
    if (field.coding == EntryCoding::Digits)
        return field.low > 0 ? Reply().ReadReplyDigitsN(field.low) : Reply().ReadReplyDigits();
    if (field.coding == EntryCoding::Station) return FormatInt(Reply().ReadReplyBcd());
    const int value = int(Reply().ReadReplyByte());
    switch (field.coding) {
        case EntryCoding::Number: return FormatInt(value);
        // An element can hold more than a byte, so a whole word arrives in one read.
        case EntryCoding::Word: return value == kNotAssignedWord ? CString() : FormatInt(value);
        case EntryCoding::Choice:
        case EntryCoding::Flag:
        case EntryCoding::OffOn: {
            const std::vector<std::string> words = WordsOf(field.words);
            // Flag reverses the order of its words, OffOn keeps it: with A|B, element 0 shows B
            // for Flag and A for OffOn, and any other value shows the opposite. Choice takes the
            // element itself as the position, and one beyond the words gives an empty text.
            const int word = field.coding == EntryCoding::Flag    ? (value == 0 ? 1 : 0)
                             : field.coding == EntryCoding::OffOn ? (value == 0 ? 0 : 1)
                                                                  : value;
            return word >= 0 && size_t(word) < words.size() ? CString(words[size_t(word)].c_str()) : CString();
        }
        case EntryCoding::TableValue: {
            const CDataTable* table = ValueTable(field);
            // Where several records share a value, the first one's name is shown.
            return table ? table->NameOfValue(value) : CString();
        }
        case EntryCoding::Station:
        case EntryCoding::Digits:
        case EntryCoding::Length: break;
    }
    return {};
}

// Checks typed numbers and digit texts before anything is encoded and stops at the first one
// refused. Lists pass unchecked, and a station is only tested for size, in EntryBytes.
bool CEntryTablePage::CheckFields(const std::vector<CString>& texts) {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const EntryField& field = m_fields[i];
        if (!IsPresent(field)) continue;
        const CString& text = texts[i];
        switch (field.coding) {
            case EntryCoding::Number:
            case EntryCoding::Word: {
                const bool notAssigned = field.coding == EntryCoding::Word && text.IsEmpty();
                // Equal low and high mean that the field has no range of its own. An empty Word
                // stands for not assigned and skips the check.
                if (!notAssigned && field.low != field.high && !CheckTypedRange(text, field.low, field.high))
                    return false;
                break;
            }
            case EntryCoding::Digits:
                // A high of 0 sets no greatest length.
                if (!CheckDigits(text, m_refusedDigits) || (field.high && !CheckMaxLength(text, field.high)))
                    return false;
                break;
            case EntryCoding::Choice:
            case EntryCoding::Flag:
            case EntryCoding::OffOn:
            case EntryCoding::TableValue:
            case EntryCoding::Station:
            case EntryCoding::Length: break;
        }
    }
    return true;
}

// Encodes the present fields in order and returns nothing when a number does not fit its place on
// the wire. Besides the bytes it counts values, because a length rule may go by either: a word is
// two bytes but one value.
std::optional<CByteArray> CEntryTablePage::EntryBytes(const std::vector<CString>& texts) const {
    CByteArray bytes;
    // Where each length byte stands, with the values written before it.
    struct LengthAt {
        const EntryField* field;
        int at, valuesBefore;
    };
    std::vector<LengthAt> lengths;
    int values = 0;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const EntryField& field = m_fields[i];
        if (!IsPresent(field)) continue;
        const CString& text = texts[i];
        switch (field.coding) {
            case EntryCoding::Number:
            case EntryCoding::Word: {
                const bool notAssigned = field.coding == EntryCoding::Word && text.IsEmpty();
                const WireField wire = field.coding == EntryCoding::Word ? WireField::Word : WireField::Byte;
                if (!notAssigned && !CheckTypedFits(text, wire)) return std::nullopt;
                const int value = notAssigned ? kNotAssignedWord : ToInt(text);
                // The high byte goes first: 300 becomes 0x01 0x2C, and an empty Word becomes 0xFF
                // 0xFF.
                if (field.coding == EntryCoding::Word) bytes.Add(BYTE(value >> 8));
                bytes.Add(BYTE(value));
                ++values;
                break;
            }
            case EntryCoding::Choice:
            case EntryCoding::OffOn: {
                const int position = PositionOf(field, text);
                bytes.Add(position < 0 ? kNoChoice : BYTE(position));
                ++values;
                break;
            }
            case EntryCoding::Flag: {
                const int position = PositionOf(field, text);
                // Mirrors ReadField: the first word is written as 1 and any later one as 0.
                bytes.Add(position < 0 ? kNoChoice : position == 0 ? BYTE(1) : BYTE(0));
                ++values;
                break;
            }
            case EntryCoding::TableValue: {
                const int position = PositionOf(field, text);
                const CDataTable* table = ValueTable(field);
                // The record's value is sent, not its position in the list.
                bytes.Add(position < 0 || !table ? kNoChoice : BYTE(table->ValueAt(position)));
                ++values;
                break;
            }
            case EntryCoding::Station: {
                // Read even where the dialog showed the edit disabled (PGM 168's other types).
                if (!CheckTypedFits(text, WireField::Word)) return std::nullopt;
                const int number = ToInt(text);
                bytes.Add(BYTE(number >> 8));
                bytes.Add(BYTE(number));
                ++values;
                break;
            }
            case EntryCoding::Digits: {
                const int before = bytes.GetSize();
                EncodeDigits(text, bytes);
                // Each byte that EncodeDigits appends counts as one value.
                values += bytes.GetSize() - before;
                break;
            }
            case EntryCoding::Length:
                lengths.push_back({&field, bytes.GetSize(), values});
                // Holds the place of the length, so that the offsets of later fields are final
                // when the real number is filled in.
                bytes.Add(0);
                break;
        }
    }
    // A length counts what follows it, known only once the entry is written.
    for (const LengthAt& length : lengths)
        bytes[length.at] = BYTE(length.field->length.Of(bytes.GetSize() - length.at - 1, values - length.valuesBefore));
    return bytes;
}

// Returns -1 alike for a refused text, a number that does not fit and a failed send, so callers
// need a single test before they touch the row.
int CEntryTablePage::SendEntry(int entry, const std::vector<CString>& texts) {
    if (!CheckFields(texts)) return -1;
    const std::optional<CByteArray> bytes = EntryBytes(texts);
    return bytes ? Send(kOperationWrite, entry, *bytes) : -1;
}

// Takes the texts by value so that ShowingEntry can change them without affecting the caller.
void CEntryTablePage::ShowEntry(int row, std::vector<CString> texts) {
    ShowingEntry(texts);
    CListCtrl* list = List();
    int column = 1;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!IsShown(m_fields[i])) continue;
        const EntryCoding coding = m_fields[i].coding;
        // Typed numbers are shown in plain form, so 007 becomes 7. An empty text stays empty and
        // does not turn into 0.
        const bool number = (coding == EntryCoding::Number || coding == EntryCoding::Word ||
                             coding == EntryCoding::Station) && !texts[i].IsEmpty();
        SetListItemText(*list, row, column++, number ? FormatInt(ToInt(texts[i])) : texts[i]);
    }
}

void CEntryTablePage::SetEntry() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    // Without a selected row there is nothing to edit.
    if (row < 0) return;
    std::vector<CString> texts;
    int column = 1;
    for (const EntryField& field : m_fields) {
        const bool shown = IsShown(field);
        // The dialog starts from the cells, or blank where the table asks for that. Hidden fields
        // get an empty text so that the indexes still match.
        texts.push_back(shown && !m_table.emptyDialog ? list->GetItemText(row, column) : CString());
        if (shown) ++column;
    }
    const int entry = EntryOfRow(row);
    // A cancelled dialog ends here with nothing sent.
    if (!EditEntry(entry, texts)) return;
    // A refused entry or a failed write leaves the row as the system still has it.
    if (!CheckEntry(entry, texts) || SendEntry(entry, texts) == -1) return;
    ShowEntry(row, texts);
}

bool CEntryTablePage::EditEntry(int, std::vector<CString>& texts) {
    std::vector<bool> present;
    // Uses the shown test, not mere presence, so the dialog disables exactly those fields that
    // have no column.
    for (const EntryField& field : m_fields) present.push_back(IsShown(field));
    EntryDialogPart part;
    for (const EntryField& field : m_fields) part.words.push_back(ListWords(field));
    // The hooks capture the page, which is sound because the dialog is modal and gone before this
    // method returns.
    part.changed = [this](CDialog& dialog) { OnEntryDialogChange(dialog); };
    part.check = [this](CDataExchange* pDX, const std::vector<CString>& entered) { CheckEntryDialog(pDX, entered); };
    CEntryDlg dlg(m_table.dialog, this, m_fields, std::move(present), texts, std::move(part));
    if (dlg.DoModal() != IDOK) return false;
    // The caller's texts are replaced only after OK.
    texts = dlg.m_texts;
    return true;
}

bool RunEntryDialog(UINT templateId, CWnd* parent, std::span<const EntryField> fields, std::vector<CString>& texts) {
    // The dialog indexes texts by field, so there must be one for each, empty where the caller
    // gave none.
    texts.resize(fields.size());
    // A dialog outside a table: no lists of words and no page hooks.
    EntryDialogPart part{std::vector<std::vector<std::string>>(fields.size()), [](CDialog&) {},
                         [](CDataExchange*, const std::vector<CString>&) {}};
    CEntryDlg dlg(templateId, parent, fields, std::vector<bool>(fields.size(), true), texts, std::move(part));
    if (dlg.DoModal() != IDOK) return false;
    texts = dlg.m_texts;
    return true;
}

// Clears an entry by writing the same byte clearedCount times. The texts are left alone here, so
// DeleteEntry then shows a blank row.
int CEntryTablePage::SendCleared(int entry, std::vector<CString>&) {
    CByteArray bytes;
    for (int i = 0; i < m_table.clearedCount; ++i) bytes.Add(m_table.cleared);
    return Send(kOperationWrite, entry, bytes);
}

void CEntryTablePage::DeleteEntry() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    // One empty text per field, which SendCleared receives by reference and may fill with what a
    // cleared entry shows.
    std::vector<CString> shown(m_fields.size());
    // A refused write leaves the row as the system still has it.
    if (SendCleared(EntryOfRow(row), shown) == -1) return;
    ShowEntry(row, shown);
}

// Lays out the page as a list above its buttons, using the ids from the table that the page also
// looks up and maps. A delete button appears only where the table names one.
platform::DialogTemplate EntryTableTemplate(UINT id, std::string caption, const EntryTable& table) {
    using namespace platform::dlg;
    std::vector<platform::ControlTemplate> controls = {List(table.list, LVS_SHOWSELALWAYS).Size(300, 150), Row(),
                                                       Stretch(), Button(table.set, table.setText)};
    if (table.remove) controls.push_back(Button(table.remove, table.removeText ? table.removeText : ""));
    controls.push_back(End());
    return {id, std::move(caption), 0, 0, std::move(controls), platform::DS_CHILD_PAGE};
}

// Builds the entry dialog in field order, one label and one control per field, followed by the two
// buttons. The control kinds must agree with the casts and data exchange in CEntryDlg.
platform::DialogTemplate EntryDialogTemplate(UINT id, std::string caption, std::span<const EntryField> fields) {
    using namespace platform::dlg;
    std::vector<platform::ControlTemplate> controls;
    for (const EntryField& field : fields) {
        if (field.coding == EntryCoding::Length) continue;
        // The column label serves as the prompt where a field has none of its own.
        controls.push_back(Label(field.prompt ? field.prompt : field.label).Key(field.key ? field.key : ""));
        controls.push_back(IsListCoding(field.coding) ? DropList(field.id) : Edit(field.id, ES_AUTOHSCROLL).Size(110, 0));
    }
    for (auto& button : OkCancel("Ok", "Cancel")) controls.push_back(std::move(button));
    return {id, std::move(caption), 0, 0, std::move(controls)};
}
