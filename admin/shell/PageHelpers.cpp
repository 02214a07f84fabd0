/*
 * Moves values between the text of list cells or controls and the numbers of a request.
 * EditListCell picks a dialog by the word the cell holds now, or asks for a number when no word
 * matches, and writes the choice back as text. ListColumnToBytes and ListColumnToWords later turn
 * such text into codes through one table. These codes pass AppendFitting, which refuses what the
 * field cannot hold, so callers must check the result: values appended before a refusal stay in
 * the array.
 */
#include "PageHelpers.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <span>
#include <string_view>

#include "ChoiceDlg.h"
#include "CoLineRangeDlg.h"
#include "DataTable.h"
#include "LogicalSlotDlg.h"
#include "RangeDlg.h"
#include "SetStatusDlg.h"
#include "core/MessageBox.h"
#include "resources/ResourceIds.h"
#include "ui/IPAddressCtrl.h"
#include "ui/ListBox.h"
#include "ui/ListCtrl.h"

namespace {

// The dialog of each pair (or trio) of words a list cell can hold, first match
// winning. A two-choice dialog writes words[0] for its choice 1 and words[1] for 2;
// a status list (choiceTemplate 0) offers the words in this order.
struct CellEditor {
    UINT choiceTemplate;
    const char* words[3];
};
// Row order matters because "EXT", "DTMF" and "LOOP" each stand in two rows. A cell holding "DTMF"
// opens KEYPAD/DTMF, while one holding "PULSE" opens DTMF/PULSE.
constexpr CellEditor kCellEditors[] = {
    {IDD_SET_ON_OFF, {"ON", "OFF"}},
    {IDD_SET_ATD_EXT, {"ATD", "EXT"}},
    {IDD_SET_AUTO_FIX, {"AUTO", "FIX"}},
    {IDD_SET_ENABLE_DISABLE, {"ENABLE", "DISABLE"}},
    {IDD_SET_HOT_WARM, {"HOT", "WARM"}},
    {IDD_SET_KEYPAD_DTMF, {"KEYPAD", "DTMF"}},
    {IDD_SET_RED_CLI, {"RED", "CLI"}},
    {IDD_SET_LONG_SHORT, {"LONG", "SHORT"}},
    {0, {"ZERO", "ONE"}},
    {0, {"POL", "LOOP"}},
    {0, {"PBX", "CO"}},
    {0, {"CFW", "ORI"}},
    {0, {"DTMF", "PULSE"}},
    {0, {"GROUND", "LOOP"}},
    {0, {"YES", "NO"}},
    {0, {"EXT", "ALL"}},
    {0, {"EN", "DIS"}},
    {0, {"LIFO", "FIFO"}},
    {0, {"S", "H", "BOTH"}},
};

// Entries not given in a row are null, so the count ends at the first null or at the array's end:
// 2 for ON/OFF, 3 for S/H/BOTH.
std::span<const char* const> WordsOf(const CellEditor& editor) {
    const auto& w = editor.words;
    return {w, size_t(std::ranges::find(w, nullptr) - std::begin(w))};
}

// Index of text among the words, -1 when absent; exact, case matters.
int IndexOfWord(const CellEditor& editor, const CString& text) {
    const auto words = WordsOf(editor);
    const auto found = std::ranges::find_if(words, [&](const char* w) { return text == w; });
    return found == words.end() ? -1 : int(found - words.begin());
}

// Null means that no row has the word, which EditListCell takes as a number cell.
const CellEditor* EditorOf(const CString& text) {
    const auto found = std::ranges::find_if(kCellEditors, [&](const CellEditor& e) { return IndexOfWord(e, text) >= 0; });
    return found == std::end(kCellEditors) ? nullptr : &*found;
}

// The word a dialog chose, or nothing when the operator left it without one.
std::optional<CString> ChooseWord(const CellEditor& editor, const CString& current) {
    const auto words = WordsOf(editor);
    if (editor.choiceTemplate) {
        CChoiceDlg dlg(editor.choiceTemplate);
        // The dialog counts from 1 and the words from 0: "OFF" has index 1, so choice 2 is preset,
        // and choice 2 reads words[1] again.
        dlg.m_choice = IndexOfWord(editor, current) == 0 ? 1 : 2;
        if (dlg.DoModal() != IDOK) return std::nullopt;
        if (dlg.m_choice != 1 && dlg.m_choice != 2) return std::nullopt;
        return CString(words[size_t(dlg.m_choice - 1)]);
    }
    CSetStatusDlg dlg;
    for (const char* word : words) dlg.m_items.Add(word);
    dlg.m_selection = IndexOfWord(editor, current);
    if (dlg.DoModal() != IDOK) return std::nullopt;
    // OK can be pressed with nothing selected, so the index is checked before it is used.
    if (dlg.m_selection < 0 || dlg.m_selection >= int(words.size())) {
        AfxMessageBox("You must select one");
        return std::nullopt;
    }
    return CString(words[size_t(dlg.m_selection)]);
}

std::optional<CString> ChooseNumber(const CString& current, int row, const CDataTable* limits) {
    CLogicalSlotDlg dlg;
    dlg.m_label = "Enter Number";
    dlg.m_caption = "Enter Number";
    dlg.m_value = ToInt(current);
    if (dlg.DoModal() != IDOK) return std::nullopt;
    // The limit record is picked by the list row, so rows and records must keep the same order.
    // Null limits leave the number unbounded here.
    if (limits && !limits->IsInRange(row, dlg.m_value)) {
        AfxMessageBox("Limit exceed");
        return std::nullopt;
    }
    return FormatInt(dlg.m_value);
}

// The code of a cell word, first match winning; the rest are numbers.
struct CellCode {
    const char* text;
    int code;
    bool bytesOnly = false;  // the word lists give these no rule: they fall to the number
};
// A code does not follow from a word's place in kCellEditors or from a similar word: "ON" comes
// first there yet is 1, and "ENABLE" is 1 while "EN" is 0.
constexpr CellCode kCellCodes[] = {
    {"OFF", 0},  {"ON", 1},   {"EXT", 0},     {"ATD", 1},    {"FIX", 0},   {"AUTO", 1},  {"DISABLE", 0},
    {"ENABLE", 1}, {"WARM", 0}, {"HOT", 1},   {"DTMF", 0},   {"KEYPAD", 1}, {"CLI", 0},  {"RED", 1},
    {"SHORT", 0}, {"LONG", 1}, {"ZERO", 0},   {"ONE", 1},    {"LOOP", 0},  {"POL", 1},   {"CO", 0},
    {"PBX", 1},  {"PULSE", 0}, {"GROUND", 1}, {"NO", 0},     {"YES", 1},   {"ALL", 0},   {"S", 1},
    {"H", 2},    {"BOTH", 3},  {"EN", 0, true}, {"DIS", 1, true}, {"LIFO", 0, true}, {"FIFO", 1, true},
};
constexpr int kNotAssigned = 255;

// The words flag skips the bytesOnly rows, so "DIS" gives 1 for bytes but falls through to ToInt
// and gives 0 for words. Table words must match in case; "Not Assigned" matches in any case.
int CodeOfCell(const CString& text, bool words) {
    for (const CellCode& c : kCellCodes)
        if (!(words && c.bytesOnly) && text == c.text) return c.code;
    if (text.CompareNoCase("Not Assigned") == 0) return kNotAssigned;
    return ToInt(text);
}

}  // namespace

CString FormatInt(int v) { return CString::Formatted("%d", v); }

// Reading stops at the first character that is no digit: " -12x" gives -12, and a lone "-" gives
// 0.
int ToInt(const CString& text) {
    const std::string_view s(text.c_str());
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0;
    const bool negative = s[i] == '-';
    if (s[i] == '-' || s[i] == '+') ++i;
    long long value = 0;
    // Capping at each step keeps a long digit string from overflowing long long. The cap is
    // INT_MAX + 1, not INT_MAX, so that INT_MIN can still be reached after negation.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min(value * 10 + (s[i] - '0'), (long long)INT_MAX + 1);
    return int(std::clamp(negative ? -value : value, (long long)INT_MIN, (long long)INT_MAX));
}

// from and to are written only after OK; on cancel they keep the caller's values.
bool ChooseRange(CWnd* parent, const CLogonState& logon, RangeKind kind, int& from, int& to) {
    if (kind == RangeKind::Station) {
        CRangeDlg dlg(logon, parent);
        dlg.SetStationMode();
        dlg.m_caption = "Enter Station Range";
        if (dlg.DoModal() != IDOK) return false;
        from = dlg.m_from, to = dlg.m_to;
        return true;
    }
    CCoLineRangeDlg dlg(logon, parent);
    if (dlg.DoModal() != IDOK) return false;
    from = dlg.m_from, to = dlg.m_to;
    return true;
}

int GetSelectedListItem(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

void SetListItemText(CListCtrl& list, int row, int column, const char* text) { list.SetItemText(row, column, text); }

void EditListCell(CListCtrl& list, int column, const CDataTable* limits) {
    const int row = GetSelectedListItem(list);
    if (row < 0) return;
    const CString current = list.GetItemText(row, column);
    const CellEditor* editor = EditorOf(current);
    // The word now in the cell decides the dialog, so a word cell stays within its row's words,
    // and a cell with an unlisted text is edited as a number.
    const std::optional<CString> chosen = editor ? ChooseWord(*editor, current) : ChooseNumber(current, row, limits);
    if (chosen) SetListItemText(list, row, column, *chosen);
}

std::optional<CString> ChooseStatus(const CStringArray& items, int preselect) {
    CSetStatusDlg dlg;
    dlg.m_items = items;
    dlg.m_selection = preselect;
    if (dlg.DoModal() != IDOK) return std::nullopt;
    // Leaving with OK but no selection gives the same empty result as cancel, without the message
    // ChooseWord shows.
    if (dlg.m_selection < 0 || dlg.m_selection >= items.GetSize()) return std::nullopt;
    return items[dlg.m_selection];
}

std::optional<CString> ChooseStatus(std::initializer_list<const char*> items, int preselect) {
    CStringArray texts;
    for (const char* item : items) texts.Add(item);
    return ChooseStatus(texts, preselect);
}

bool AppendFitting(CByteArray& bytes, int code) {
    // The check must come before the cast: 256 cast to BYTE would become 0.
    if (!CheckFits(code, WireField::Byte)) return false;
    bytes.Add(BYTE(code));
    return true;
}

bool AppendFitting(CWordArray& words, int code, WireField field) {
    if (!CheckFits(code, field)) return false;
    words.Add(WORD(code));
    return true;
}

// Appends after what bytes already holds, so a request can be built up from several columns. An
// empty list returns 0, which is not a failure; only -1 is.
int ListColumnToBytes(CByteArray& bytes, const CListCtrl& list, int column) {
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row)
        if (!AppendFitting(bytes, CodeOfCell(list.GetItemText(row, column), false))) return -1;
    return rows;
}

int ListColumnToWords(CWordArray& words, const CListCtrl& list, int column) {
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row)
        if (!AppendFitting(words, WordCodeOfCell(list.GetItemText(row, column)))) return -1;
    return rows;
}

int WordCodeOfCell(const CString& cell) { return CodeOfCell(cell, true); }

// Compares whole texts, so an entry written "012" is not found for 12.
int FindNumberRow(const CListBox& list, int number) {
    const CString text = FormatInt(number);
    for (int row = 0; row < list.GetCount(); ++row)
        if (list.GetText(row) == text) return row;
    return -1;
}

void RemoveSelectedEntry(CListBox& list) {
    if (const int row = list.GetCurSel(); row >= 0) list.DeleteString(row);
}

bool ListNumbersToBytes(CByteArray& bytes, const CListBox& list) {
    // Unlike ListColumnToBytes this starts from an empty array, so earlier contents are lost even
    // when a number is refused.
    bytes.RemoveAll();
    for (int row = 0; row < list.GetCount(); ++row)
        if (!AppendFitting(bytes, ToInt(list.GetText(row)))) return false;
    return true;
}

// A null control appends four zero bytes, so the address keeps its place in the request. An
// invalid one is refused before anything is appended, which leaves bytes as it was.
bool AppendAddress(CByteArray& bytes, const CIPAddressCtrl* control, const char* field) {
    BYTE f[4] = {};
    if (control) {
        if (!control->IsValidAddress()) {
            AfxMessageBox(CString::Formatted("%s must be four numbers, each 0 to 255.", field));
            return false;
        }
        control->GetAddress(f[0], f[1], f[2], f[3]);
    }
    for (BYTE b : f) bytes.Add(b);
    return true;
}
