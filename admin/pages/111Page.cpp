/*
 * Sends and edits the status columns of four station attribute pages. Send serves both directions:
 * without a list it carries no status data, and with one it turns the status cells into the bytes
 * or words of the request. EditStatus changes cells alone, so nothing reaches the system until
 * Send is called with the list. A cell that cannot be converted makes Send return -1 before any
 * request goes out.
 */
#include "111Page.h"

#include <optional>

#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "shell/PageHelpers.h"
#include "shell/StationNumberDlg.h"
#include "shell/StringDataDlg.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "ui/ListCtrl.h"

namespace {
// Gives the position of an exact, case-sensitive match, or -1 if the text is none of the items.
int IndexOf(std::initializer_list<const char*> items, const CString& text) {
    int i = 0;
    for (const char* item : items) {
        if (text == item) return i;
        ++i;
    }
    return -1;
}

// PGM 112's own conversion of a status cell, first match winning: its pairs go as 0
// and 1 ("ALL" 0, "EXT" 1, unlike the shared word codes), "FAR" as 2.
struct StatusCode {
    const char* text;
    int code;
};
constexpr StatusCode k112Codes[] = {
    {"OFF", 0},   {"ON", 1},   {"DISABLE", 0}, {"ENABLE", 1}, {"SHORT", 0},
    {"LONG", 1},  {"ALL", 0},  {"EXT", 1},     {"FAR", 2},
};
// Lies outside the 0 to 7 of a ring pattern, so Send must be able to tell it from a typed number.
constexpr int kNotAssigned = 255;
constexpr int kRingPatternHigh = 7;

// The code of a cell; number tells whether it fell to the leading number.
int Code112(const CString& text, bool& number) {
    // Cleared first, because the early returns below stand for words; only the fall-through to
    // ToInt sets it.
    number = false;
    for (const StatusCode& c : k112Codes)
        if (text == c.text) return c.code;
    if (text.CompareNoCase("Not Assigned") == 0) return kNotAssigned;
    number = true;
    return ToInt(text);
}
}  // namespace

// PGM 111.

C111Page::C111Page() : CAttributeListPage(IDD_PGM111, "111", k111Rows, RangeKind::Station) {
    SetColumnWidths(170, 50);
}

// A null statusList leaves the byte array empty; otherwise the whole status column is converted
// first and a failure ends the call.
int C111Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    CByteArray bytes;
    if (statusList && ListColumnToBytes(bytes, *statusList, kStatusColumn) == -1) return -1;
    return Services().StationGateway().RequestSTNAttribute1(operation, WORD(from), WORD(to), bytes);
}

// PGM 112.

C112Page::C112Page() : CAttributeListPage(IDD_PGM112, "112", k112Rows, RangeKind::Station) {}

int C112Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    CByteArray bytes;
    if (statusList) {
        for (int row = 0; row < statusList->GetItemCount(); ++row) {
            bool number = false;
            const int code = Code112(statusList->GetItemText(row, kStatusColumn), number);
            // The bounds apply to a typed number in this one row: "8" is refused, while "Not
            // Assigned" passes as 255 because Code112 reports it as a word.
            if (row == kRingPatternRow && number && (code < 0 || code > kRingPatternHigh)) {
                AfxMessageBox("Enter the valid number(0~7).\n");
                return -1;
            }
            // One code is appended per row in list order, so the position in the data identifies
            // the attribute; a code that does not fit ends the write.
            if (!AppendFitting(bytes, code)) return -1;
        }
    }
    return Services().StationGateway().RequestSTNAttribute2(operation, WORD(from), WORD(to), bytes);
}

// Two rows need their own choice of words; the others go through the general cell editor with the
// bounds of the value table.
void C112Page::EditStatus() {
    CListCtrl* list = List();
    if (!list) return;
    const int row = GetSelectedListItem(*list);
    if (row < 0) return;
    const CString cell = list->GetItemText(row, kStatusColumn);
    std::optional<CString> chosen;
    if (row == kPickupScopeRow) {
        // The words are offered in the opposite order to k112Rows. This does no harm, as the cell
        // stores the word and Code112 converts by text, not by position.
        chosen = ChooseStatus({"EXT", "ALL"}, cell == "EXT" ? 0 : 1);
    } else if (row == kHookFlashRow) {
        // The version is tested before the choice opens, so on an older system the cell keeps its
        // text.
        if (!Logon().IsMpbVersionAtLeast("2.0As")) {
            AfxMessageBox("This field is available from 2.0As!!");
            return;
        }
        const auto items = {"SHORT", "LONG", "FAR"};
        // A cell holding none of the three words gives -1, so no word matches the current state.
        chosen = ChooseStatus(items, IndexOf(items, cell));
    } else {
        EditListCell(*list, kStatusColumn, Table());
        return;
    }
    // An empty result means that no word was chosen, and the cell stays untouched.
    if (chosen) SetListItemText(*list, row, kStatusColumn, *chosen);
}

// PGM 113.

C113Page::C113Page() : CAttributeListPage(IDD_PGM113, "113", k113Rows, RangeKind::Station) {}

// Converts like PGM 111, with the shared column conversion, but sends its own request.
int C113Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    CByteArray bytes;
    if (statusList && ListColumnToBytes(bytes, *statusList, kStatusColumn) == -1) return -1;
    return Services().StationGateway().RequestSTNAttribute3(operation, WORD(from), WORD(to), bytes);
}

// Its rows hold word pairs only: no bounds to check.
void C113Page::EditStatus() {
    if (CListCtrl* list = List()) EditListCell(*list, kStatusColumn, nullptr);
}

// PGM 114.

C114Page::C114Page() : CAttributeListPage(IDD_PGM114, "114", k114Rows, RangeKind::Station) {}

int C114Page::Send(int operation, int from, int to, const CListCtrl* statusList) {
    // A read uses an empty array. For a write an empty optional means that the column could not be
    // converted, which is different from having no words.
    std::optional<CWordArray> words = statusList ? StatusColumnWords() : CWordArray();
    if (!words) return -1;
    return Services().StationGateway().RequestSTNISDNStationAttribute(operation, WORD(from), WORD(to), *words);
}

void C114Page::EditStatus() {
    CListCtrl* list = List();
    if (!list) return;
    const int row = GetSelectedListItem(*list);
    if (row < 0) return;
    if (row == kReservedRow) {
        AfxMessageBox("This feature is reserved!!");
    } else if (row == kStationNumberRow) {
        CStationNumberDlg dlg(Logon(), this);
        dlg.m_caption = "Enter Station Number";
        dlg.m_label = "Station Number";
        // The dialog starts from the number in the cell.
        dlg.m_value = ToInt(list->GetItemText(row, kStatusColumn));
        if (dlg.DoModal() == IDOK) SetListItemText(*list, row, kStatusColumn, FormatInt(dlg.m_value));
    } else if (row == kNameRow) {
        EditName(*list, row);
    } else {
        EditListCell(*list, kStatusColumn, Table());
    }
}

void C114Page::EditName(CListCtrl& list, int row) {
    if (!Logon().IsMpbVersionAtLeast("2.2Ah")) {
        AfxMessageBox("This feature is available from MPB 2.2Ah!!\n");
        return;
    }
    const CString current = list.GetItemText(row, kStatusColumn);
    // The present text is checked before the dialog opens, and the new one again after it; failing
    // either check leaves the cell as it is.
    if (!CheckDigits(current, m_refusedDigits)) return;
    CStringDataDlg dlg(this);
    // The limit comes from the row's entry in k114Rows, 12 for the name row, so the table and the
    // dialog cannot disagree.
    dlg.m_maxLength = ShapeOf(row)->width;
    dlg.m_text = current;
    if (dlg.DoModal() != IDOK) return;
    if (!CheckDigits(dlg.m_text, m_refusedDigits)) return;
    SetListItemText(list, row, kStatusColumn, dlg.m_text);
}
