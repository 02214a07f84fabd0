/*
 * Three list pages that edit the attributes of a CO line range share one base, which turns the
 * texts of the status column into numeric codes. The edits made here change only the text of the
 * selected cell; the codes are worked out later, when Send is given a status list. Send then hands
 * them to the CO line gateway as bytes (PGM 141 and 143) or as 16-bit values followed by the
 * characters of the name (PGM 142). A code that does not fit makes Send return -1 with nothing
 * requested.
 */
#include "141Page.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "CoLineIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayCoLine.h"
#include "shell/ConnectedSystem.h"
#include "shell/DataTable.h"
#include "shell/PageHelpers.h"
#include "shell/ValueEntryDlg.h"
#include "core/MessageBox.h"
#include "ui/ListCtrl.h"

namespace {
// The word pairs every CO line page writes as 0 and 1.
constexpr CoLineWord kPairWords[] = {
    {"OFF", 0}, {"ON", 1},      {"CO", 0},     {"PBX", 1},     {"NO", 0},  {"YES", 1},
    {"SHORT", 0}, {"LONG", 1},  {"DISABLE", 0}, {"ENABLE", 1}, {"CFW", 0}, {"ORI", 1},
};
constexpr int kNotAssigned = 255;

// PGM 141: its line type, dial type and start type rows know one word each as 1.
constexpr CoLineOneWord k141OneWords[] = {{3, "POL"}, {5, "DTMF"}, {6, "GROUND"}};

// PGM 141's rows chosen between two words, offered in this order.
struct TwoWords {
    // Counted from 0 over the expanded k141Rows, where one entry may stand for several rows.
    int row;
    const char* first;
    const char* second;
};
// The first word is the one k141OneWords writes as 1, so the position in the dialog is not the
// code: "POL" is choice 0 but code 1. Only the chosen word reaches the cell.
constexpr TwoWords k141TwoWords[] = {{3, "POL", "LOOP"}, {5, "DTMF", "PULSE"}, {6, "GROUND", "LOOP"}};
// The receive gain levels: fewer on VARO-S.
constexpr int kGainLevelsSmall = 6, kGainLevels = 16;

// PGM 143: the names of 143_2.dat, which its bearer capability and high layer rows
// are chosen from.
constexpr CoLineWord k143IsdnWords[] = {
    {"Unknown", 0}, {"ISDN/TELEPHONY", 1}, {"NOT USED(2)", 2},       {"DATA", 3},
    {"TELEX", 4},   {"NOT USED(5)", 5},    {"NATIONAL STANDARD", 6}, {"PRIVATE", 7},
};
constexpr int k143NumberRows[] = {0, 1};

// The match is exact, including case. No match is kept apart from code 0, so that CodeOf can go on
// to its next rule.
std::optional<int> CodeOfWord(std::span<const CoLineWord> words, const CString& text) {
    for (const CoLineWord& w : words)
        if (text == w.text) return w.code;
    return std::nullopt;
}

bool IsSmallSystem(const CLogonState& logon) {
    const int category = logon.GetSystemCategory();
    return category == SystemCategory::VaroSOffice || category == SystemCategory::VaroSHotel;
}
}  // namespace

// The three pages.

CCoLinePage::CCoLinePage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows, CoLineCodes codes)
    : CAttributeListPage(templateId, valueTable, rows, RangeKind::CoLine), m_codes(codes) {
    // Wide enough for the longest item name and "NATIONAL STANDARD".
    SetColumnWidths(170, 150);
}

// A code's position is its row number, so every row gives one, even a row that holds no usable
// word; skipping one would shift all codes after it.
std::vector<int> CCoLinePage::StatusCodes() const {
    std::vector<int> codes;
    const CListCtrl* list = List();
    if (!list) return codes;
    for (int row = 0; row < list->GetItemCount(); ++row) codes.push_back(CodeOf(row, list->GetItemText(row, kStatusColumn)));
    return codes;
}

// Stops at the first code that does not fit, so a caller gets either all the values or none.
// Without a list the result is an empty array, not a refusal.
template <class T>
std::optional<CTypedArray<T>> CCoLinePage::FittedCodes(size_t rows) const {
    const std::vector<int> codes = StatusCodes();
    CTypedArray<T> values;
    for (size_t row = 0; row < std::min(codes.size(), rows); ++row) {
        // A choice cell's value is cut to the width of T instead of being refused: as a byte, 257
        // would become 1.
        if (ChoiceTable(int(row))) values.Add(T(codes[row]));
        else if (!AppendFitting(values, codes[row])) return std::nullopt;
    }
    return values;
}

// SIZE_MAX sets no limit of its own, so the number of list rows decides.
std::optional<CByteArray> CCoLinePage::StatusBytes() const { return FittedCodes<BYTE>(SIZE_MAX); }

std::optional<CWordArray> CCoLinePage::StatusValues(int rows) const { return FittedCodes<WORD>(size_t(rows)); }

// The order of the rules matters, since the same word can mean different things by row and a later
// rule sees only what the earlier ones left.
int CCoLinePage::CodeOf(int row, const CString& text) const {
    // The text alone can be ambiguous: the ISDN rows show "NOT USED" for both 2 and 5. The code
    // that was read keeps an unedited cell from being written back as another value.
    if (const std::optional<int> read = UntouchedCode(row)) return *read;
    if (const CDataTable* choices = ChoiceTable(row)) return choices->ValueOfName(text);
    // These rows never fall through: in row 6 "GROUND" gives 1, while "LOOP" or any other text
    // gives 0.
    for (const CoLineOneWord& one : m_codes.oneWords)
        if (one.row == row) return text == one.word ? 1 : 0;
    // The shared pairs win over the page's own words, so a word added to ownWords must not also
    // stand in kPairWords with another code.
    if (const std::optional<int> code = CodeOfWord(kPairWords, text)) return *code;
    if (const std::optional<int> code = CodeOfWord(m_codes.ownWords, text)) return *code;
    if (text.CompareNoCase("Not Assigned") == 0) return kNotAssigned;
    return ToInt(text);
}

// PGM 141.

C141Page::C141Page() : CCoLinePage(IDD_PGM141, "141", k141Rows, {k141OneWords, {}}) {}

// Without a status list the request carries no values. With one, -1 means a cell was refused and
// the gateway was not called.
int C141Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    std::optional<CByteArray> bytes = statusList ? StatusBytes() : CByteArray();
    if (!bytes) return -1;
    return Services().CoLineGateway().RequestCOLAttribute1(operation, WORD(from), WORD(to), *bytes);
}

void C141Page::EditStatus() {
    CListCtrl* list = List();
    if (!list) return;
    const int row = GetSelectedListItem(*list);
    if (row < 0) return;
    const CString cell = list->GetItemText(row, kStatusColumn);
    std::optional<CString> chosen;
    const auto two = std::ranges::find(k141TwoWords, row, &TwoWords::row);
    if (two != std::end(k141TwoWords)) {
        // Any text other than the first word, even an empty cell, preselects the second.
        chosen = ChooseStatus({two->first, two->second}, cell == two->first ? 0 : 1);
    } else if (row == kGainRow) {
        CStringArray levels;
        // Levels start at 0, so the small systems offer 0 to 5 and the others 0 to 15.
        for (int level = 0; level < (IsSmallSystem(Logon()) ? kGainLevelsSmall : kGainLevels); ++level)
            levels.Add(FormatInt(level));
        chosen = ChooseStatus(levels, -1);
    } else {
        CAttributeListPage::EditStatus();
        return;
    }
    if (chosen) SetListItemText(*list, row, kStatusColumn, *chosen);
}

// PGM 142.

C142Page::C142Page() : CCoLinePage(IDD_PGM142, "142", k142Rows, {}) {}

// The values of the rows before the name, as many as the version keeps as 16-bit
// values (the release guard timer only from 2.2Fb), then one per character of the name.
int C142Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    CWordArray values;
    if (statusList) {
        // The row constant doubles as a count: rows 0 to 12 make 13 values, and from 2.2Fb row 13
        // makes it 14. The name follows directly, so a wrong count would shift its characters.
        const int words = Logon().IsMpbVersionAtLeast("2.2Fb") ? kReleaseGuardRow + 1 : kReleaseGuardRow;
        std::optional<CWordArray> codes = StatusValues(words);
        if (!codes) return -1;
        values = *codes;
        const CString name = statusList->GetItemText(kNameRow, kStatusColumn);
        // Going through BYTE keeps a character above 127 from being sign-extended where char is
        // signed: 0xE9 stays 0x00E9 instead of becoming 0xFFE9.
        for (int i = 0; i < name.GetLength(); ++i) values.Add(WORD(BYTE(name[i])));
    }
    return Services().CoLineGateway().RequestCOLAttribute2(operation, WORD(from), WORD(to), values);
}

void C142Page::EditStatus() {
    CListCtrl* list = List();
    if (!list) return;
    const int row = GetSelectedListItem(*list);
    if (row == kReleaseGuardRow && !Logon().IsMpbVersionAtLeast("2.2Fb")) {
        AfxMessageBox("This field can be used from MPB 2.2Fb.");
    } else if (row == kNameRow) {
        EditName(*list, row);
    } else {
        CAttributeListPage::EditStatus();
    }
}

void C142Page::EditName(CListCtrl& list, int row) {
    CValueEntryDlg dlg(this);
    dlg.m_label = "Character(Max character : 12)";
    dlg.m_caption = "Enter Character";
    if (dlg.DoModal() != IDOK) return;
    // A refused name leaves the cell as it was.
    if (!CheckMaxLength(dlg.m_value, kNameLength)) return;
    SetListItemText(list, row, kStatusColumn, dlg.m_value);
}

// PGM 143.

C143Page::C143Page() : CCoLinePage(IDD_PGM143, "143", k143Rows, {{}, k143IsdnWords}) {}

BOOL C143Page::OnInitDialog() {
    CCoLinePage::OnInitDialog();
    // EditStatus offers these names for the bearer and high layer rows. They must be spelled as in
    // k143IsdnWords, because CodeOf finds the code of an edited cell by its exact text.
    m_isdnWords = std::make_unique<CDataTable>(CDataTable::PathFor(Logon().GetSystemCategory(), "143_2"));
    return TRUE;
}

int C143Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    std::optional<CByteArray> bytes = statusList ? StatusBytes() : CByteArray();
    if (!bytes) return -1;
    return Services().CoLineGateway().RequestCOLISDNAttribute(operation, WORD(from), WORD(to), *bytes);
}

void C143Page::EditStatus() {
    CListCtrl* list = List();
    if (!list) return;
    const int row = GetSelectedListItem(*list);
    if (std::ranges::find(k143NumberRows, row) != std::end(k143NumberRows))
        EditNumber(*list, row);
    else if ((row == kBearerRow || row == kHighLayerRow) && m_isdnWords)
        EditChoice(row, *m_isdnWords);
    else
        CAttributeListPage::EditStatus();
}

// An empty entry leaves the number unassigned; any other must be digits within the
// row's bounds.
void C143Page::EditNumber(CListCtrl& list, int row) {
    const CString cell = list.GetItemText(row, kStatusColumn);
    CValueEntryDlg dlg(this);
    dlg.m_label = "Enter Number";
    dlg.m_caption = "Enter Number";
    // An unassigned number opens as an empty entry, which is also how the user leaves it
    // unassigned.
    if (cell.CompareNoCase("Not Assigned") != 0) dlg.m_value = cell;
    if (dlg.DoModal() != IDOK) return;
    // Checked before the digits and bounds, which apply only to a real number; CodeOf later turns
    // this text into 255.
    if (dlg.m_value.IsEmpty()) {
        SetListItemText(list, row, kStatusColumn, "Not Assigned");
        return;
    }
    if (!CheckDigits(dlg.m_value, m_refusedDigits)) return;
    // Without a value table there are no bounds to check against, so the number is refused as
    // well.
    if (!Table() || !Table()->IsInRange(row, ToInt(dlg.m_value))) {
        AfxMessageBox("Limit exceed");
        return;
    }
    SetListItemText(list, row, kStatusColumn, dlg.m_value);
}
