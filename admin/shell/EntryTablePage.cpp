#include "EntryTablePage.h"

#include <string_view>

#include "Validators.h"
#include "engine/ProtocolMessages.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/Dialog.h"
#include "ui/Edit.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kNotAssignedWord = 0xFFFF;
constexpr BYTE kNoChoice = 0xFF;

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

int PositionOf(const EntryField& field, const CString& text) {
    const std::vector<std::string> words = WordsOf(field.words);
    for (size_t i = 0; i < words.size(); ++i)
        if (!text.IsEmpty() && words[i] == text.c_str()) return int(i);
    return -1;
}

// The entry dialog of a family page: one control per field, preset from the row's cells
// and read back as texts (a list as its word, empty when none is chosen).
class CEntryDlg : public CDialog {
public:
    CEntryDlg(UINT templateId, CWnd* parent, std::span<const EntryField> fields, std::vector<bool> present,
              std::vector<CString> texts)
        : CDialog(templateId, parent), m_texts(std::move(texts)), m_fields(fields), m_present(std::move(present)) {}

    std::vector<CString> m_texts;  // per field

protected:
    BOOL OnInitDialog() override {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const EntryField& field = m_fields[i];
            if (field.coding == EntryCoding::Length) continue;
            if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(field.id))) {
                for (const std::string& word : WordsOf(field.words)) list->AddString(word.c_str());
            } else if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(field.id)); edit && field.coding == EntryCoding::Digits) {
                edit->LimitText(field.high);
            }
            if (!m_present[i])
                if (CWnd* control = GetDlgItem(field.id)) control->EnableWindow(FALSE);
        }
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const EntryField& field = m_fields[i];
            if (!m_present[i]) continue;
            if (field.coding != EntryCoding::Choice) {
                DDX_Text(pDX, field.id, m_texts[i]);
                continue;
            }
            int position = PositionOf(field, m_texts[i]);
            DDX_CBIndex(pDX, field.id, position);
            const std::vector<std::string> words = WordsOf(field.words);
            if (pDX->m_bSaveAndValidate)
                m_texts[i] = position >= 0 && size_t(position) < words.size() ? CString(words[size_t(position)].c_str()) : "";
        }
    }

private:
    std::span<const EntryField> m_fields;
    std::vector<bool> m_present;
};
}  // namespace

int LengthRule::Of(int bytes, int valueCount) const {
    const int count = values ? valueCount : bytes;
    return (count / (per > 0 ? per : 1) * times + plus) & 0xFF;
}

CEntryTablePage::CEntryTablePage(UINT templateId, const EntryTable& table, std::span<const EntryField> fields)
    : CPropertyBasePage(templateId), m_table(table), m_fields(fields) {
    MapClicked(UINT(table.set), [this] { SetEntry(); });
    if (table.remove) MapClicked(UINT(table.remove), [this] { DeleteEntry(); });
}

bool CEntryTablePage::IsPresent(const EntryField& field) const {
    return !field.since || Logon().IsMpbVersionAtLeast(field.since);
}

bool CEntryTablePage::IsShown(const EntryField& field) const {
    return field.coding != EntryCoding::Length && IsPresent(field);
}

bool CEntryTablePage::CheckEntry(int, const std::vector<CString>&) { return true; }

CListCtrl* CEntryTablePage::List() const { return GetControl<CListCtrl>(m_table.list); }

int CEntryTablePage::EntryOfRow(int row) const {
    const CListCtrl* list = List();
    return list ? ToInt(list->GetItemText(row, 0)) : m_table.first + row;
}

int CEntryTablePage::RowOfEntry(int entry) {
    CListCtrl* list = List();
    if (!list) return -1;
    if (!m_table.rowPerReply) {
        const int row = entry - m_table.first;
        return row >= 0 && row < list->GetItemCount() ? row : -1;
    }
    // Rows stay in entry order whichever replies came, so a row always writes its own entry.
    int row = 0;
    for (; row < list->GetItemCount(); ++row) {
        const int shown = EntryOfRow(row);
        if (shown == entry) return row;
        if (shown > entry) break;
    }
    return list->InsertItem(row, FormatInt(entry));
}

BOOL CEntryTablePage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->InsertColumn(0, m_table.heading, LVCFMT_CENTER, m_table.headingWidth);
        int column = 1;
        for (const EntryField& field : m_fields)
            if (IsShown(field)) list->InsertColumn(column++, field.label, LVCFMT_CENTER, field.width);
        if (!m_table.rowPerReply)
            for (int row = 0; row < EntryCount(); ++row) list->InsertItem(row, FormatInt(m_table.first + row));
    }
    EnableTable(FALSE);  // until the system has reported an entry
    return TRUE;
}

int CEntryTablePage::RequestData() {
    if (CListCtrl* list = List(); list && m_table.rowPerReply) list->DeleteAllItems();
    BeginRequest();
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
    if (!list || left() < needed) return TRUE;
    int entry = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    if (m_table.key == EntryKey::FirstElement) entry = int(Reply().ReadReplyByte());
    // A number outside the table names no entry of it.
    if (entry < m_table.first || entry - m_table.first >= EntryCount()) return TRUE;
    const int row = RowOfEntry(entry);
    if (row < 0) return TRUE;
    int column = 1;
    for (const EntryField& field : m_fields) {
        if (!IsShown(field)) continue;
        if (left() <= 0) break;
        list->SetItemText(row, column++, ReadField(field));
    }
    EnableTable(TRUE);
    return TRUE;
}

void CEntryTablePage::ShowReplyEntry(int entry, const std::vector<CString>& cells) {
    CListCtrl* list = List();
    if (!list || entry < m_table.first || entry - m_table.first >= EntryCount()) return;
    const int row = RowOfEntry(entry);
    if (row < 0) return;
    for (size_t i = 0; i < cells.size(); ++i) list->SetItemText(row, int(i) + 1, cells[i]);
    EnableTable(TRUE);
}

void CEntryTablePage::EnableTable(BOOL enable) {
    for (int id : {m_table.list, m_table.set, m_table.remove})
        if (CWnd* control = id ? GetDlgItem(id) : nullptr) control->EnableWindow(enable);
}

CString CEntryTablePage::ReadField(const EntryField& field) {
    if (field.coding == EntryCoding::Digits)
        return field.low > 0 ? Reply().ReadReplyDigitsN(field.low) : Reply().ReadReplyDigits();
    const int value = int(Reply().ReadReplyByte());
    switch (field.coding) {
        case EntryCoding::Number: return FormatInt(value);
        case EntryCoding::Word: return value == kNotAssignedWord ? CString() : FormatInt(value);
        case EntryCoding::Choice: {
            const std::vector<std::string> words = WordsOf(field.words);
            return value >= 0 && size_t(value) < words.size() ? CString(words[size_t(value)].c_str()) : CString();
        }
        case EntryCoding::Digits:
        case EntryCoding::Length: break;
    }
    return {};
}

bool CEntryTablePage::EntryBytes(const std::vector<CString>& texts, CByteArray& bytes) {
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
                const int value = notAssigned ? kNotAssignedWord : ToInt(text);
                if (!notAssigned && field.low != field.high && !CheckRange(value, field.low, field.high)) return false;
                if (field.coding == EntryCoding::Word) bytes.Add(BYTE(value >> 8));
                bytes.Add(BYTE(value));
                ++values;
                break;
            }
            case EntryCoding::Choice: {
                const int position = PositionOf(field, text);
                bytes.Add(position < 0 ? kNoChoice : BYTE(position));
                ++values;
                break;
            }
            case EntryCoding::Digits: {
                if (!CheckDigits(text, m_refusedDigits) || (field.high && !CheckMaxLength(text, field.high))) return false;
                const int before = bytes.GetSize();
                EncodeDigits(text, bytes);
                values += bytes.GetSize() - before;
                break;
            }
            case EntryCoding::Length:
                lengths.push_back({&field, bytes.GetSize(), values});
                bytes.Add(0);
                break;
        }
    }
    // A length counts what follows it, known only once the entry is written.
    for (const LengthAt& length : lengths)
        bytes[length.at] = BYTE(length.field->length.Of(bytes.GetSize() - length.at - 1, values - length.valuesBefore));
    return true;
}

void CEntryTablePage::ShowEntry(int row, const std::vector<CString>& texts) {
    CListCtrl* list = List();
    int column = 1;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!IsShown(m_fields[i])) continue;
        const EntryCoding coding = m_fields[i].coding;
        const bool number = (coding == EntryCoding::Number || coding == EntryCoding::Word) && !texts[i].IsEmpty();
        SetListItemText(*list, row, column++, number ? FormatInt(ToInt(texts[i])) : texts[i]);
    }
}

void CEntryTablePage::SetEntry() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    std::vector<CString> texts;
    int column = 1;
    for (const EntryField& field : m_fields) texts.push_back(IsShown(field) ? list->GetItemText(row, column++) : CString());
    const int entry = EntryOfRow(row);
    if (!EditEntry(entry, texts)) return;
    // A refused entry or a failed write leaves the row as the system still has it.
    if (!CheckEntry(entry, texts) || SendEntry(entry, texts) == -1) return;
    ShowEntry(row, texts);
}

bool CEntryTablePage::EditEntry(int, std::vector<CString>& texts) {
    std::vector<bool> present;
    for (const EntryField& field : m_fields) present.push_back(IsShown(field));
    CEntryDlg dlg(m_table.dialog, this, m_fields, std::move(present), texts);
    if (dlg.DoModal() != IDOK) return false;
    texts = dlg.m_texts;
    return true;
}

int CEntryTablePage::SendEntry(int entry, const std::vector<CString>& texts) {
    CByteArray bytes;
    if (!EntryBytes(texts, bytes)) return -1;
    return Send(kOperationWrite, entry, bytes);
}

bool RunEntryDialog(UINT templateId, CWnd* parent, std::span<const EntryField> fields, std::vector<CString>& texts) {
    texts.resize(fields.size());
    CEntryDlg dlg(templateId, parent, fields, std::vector<bool>(fields.size(), true), texts);
    if (dlg.DoModal() != IDOK) return false;
    texts = dlg.m_texts;
    return true;
}

int CEntryTablePage::SendCleared(int entry, std::vector<CString>&) {
    CByteArray bytes;
    for (int i = 0; i < m_table.clearedCount; ++i) bytes.Add(m_table.cleared);
    return Send(kOperationWrite, entry, bytes);
}

void CEntryTablePage::DeleteEntry() {
    CListCtrl* list = List();
    const int row = list ? GetSelectedListItem(*list) : -1;
    if (row < 0) return;
    std::vector<CString> shown(m_fields.size());
    // A refused write leaves the row as the system still has it.
    if (SendCleared(EntryOfRow(row), shown) == -1) return;
    ShowEntry(row, shown);
}

platform::DialogTemplate EntryTableTemplate(UINT id, std::string caption, const EntryTable& table) {
    using namespace platform::dlg;
    std::vector<platform::ControlTemplate> controls = {List(table.list, LVS_SHOWSELALWAYS).Size(300, 150), Row(),
                                                       Stretch(), Button(table.set, table.setText)};
    if (table.remove) controls.push_back(Button(table.remove, table.removeText ? table.removeText : ""));
    controls.push_back(End());
    return {id, std::move(caption), 0, 0, std::move(controls), platform::DS_CHILD_PAGE};
}

platform::DialogTemplate EntryDialogTemplate(UINT id, std::string caption, std::span<const EntryField> fields) {
    using namespace platform::dlg;
    std::vector<platform::ControlTemplate> controls;
    for (const EntryField& field : fields) {
        if (field.coding == EntryCoding::Length) continue;
        controls.push_back(Label(field.prompt ? field.prompt : field.label).Key(field.key ? field.key : ""));
        controls.push_back(field.coding == EntryCoding::Choice ? DropList(field.id)
                                                               : Edit(field.id, ES_AUTOHSCROLL).Size(110, 0));
    }
    for (auto& button : OkCancel("Ok", "Cancel")) controls.push_back(std::move(button));
    return {id, std::move(caption), 0, 0, std::move(controls)};
}
