#pragma once
// What the programming pages share beyond their services: number texts, the range
// dialogs, and the attribute lists whose cells hold words such as "ON" or "LOOP",
// edited through the common input dialogs and turned into the bytes or words of a request.
#include <initializer_list>
#include <optional>
#include <span>

#include "Validators.h"
#include "core/CString.h"
#include "core/Collections.h"

class CDataTable;
class CIPAddressCtrl;
class CLogonState;
class CListBox;
class CListCtrl;
class CUiWnd;
class CWnd;

CString FormatInt(int v);
// The decimal value of the leading digits (an optional sign first); 0 without any.
int ToInt(const CString& text);
// A typed number is read with WholeNumber (Validators.h), which refuses what ToInt misreads.

// The range dialog of a station range (CRangeDlg in station mode, "Enter Station
// Range") or of a CO line range (CCoLineRangeDlg); false when not left with OK.
enum class RangeKind { Station, CoLine };
bool ChooseRange(CWnd* parent, const CLogonState& logon, RangeKind kind, int& from, int& to);

// The first selected row, -1 when none is.
int GetSelectedListItem(const CListCtrl& list);
void SetListItemText(CListCtrl& list, int row, int column, const char* text);

// Edits the cell of the selected row in column: a word cell through the dialog of its
// pair of words, any other cell as a number. limits, when given, bounds the number of
// row i by its record i.
void EditListCell(CListCtrl& list, int column, const CDataTable* limits);

// A status list (CSetStatusDlg) of items preselected on preselect (-1: none): the
// item chosen, none when the operator cancelled or chose no item.
std::optional<CString> ChooseStatus(const CStringArray& items, int preselect);
std::optional<CString> ChooseStatus(std::initializer_list<const char*> items, int preselect);

// Where every typed value meets its field: a code is appended when it fits the field
// (CheckFits), else refused with the field's range message and false; never cut or wrapped.
// A station's digits go into a 16-bit value as its plain number, for the gateway to pack.
bool AppendFitting(CByteArray& bytes, int code);
bool AppendFitting(CWordArray& words, int code, WireField field = WireField::Word);

// One code per row of column, top to bottom; they return the row count, or -1 at the
// first cell whose number does not fit (refused by AppendFitting, nothing to send).
int ListColumnToBytes(CByteArray& bytes, const CListCtrl& list, int column);
// As ListColumnToBytes with 16-bit codes; the word lists give "EN", "DIS", "LIFO" and
// "FIFO" no code of their own. A row that is a name is its family's (StatusColumnWords).
int ListColumnToWords(CWordArray& words, const CListCtrl& list, int column);
// The code of one cell as ListColumnToWords takes it, before it is fitted to its field.
int WordCodeOfCell(const CString& cell);

// List boxes of numbers shown as decimal text: the row holding exactly that number
// (1 never matches 12), -1 when none does; and the numbers top to bottom.
int FindNumberRow(const CListBox& list, int number);
// Deletes the selected entry; without a selection nothing happens.
void RemoveSelectedEntry(CListBox& list);
// One byte per number, top to bottom; false at the first that does not fit (AppendFitting).
bool ListNumbersToBytes(CByteArray& bytes, const CListBox& list);

// Appends the four bytes of an address control; false, with a message naming field,
// when it holds no address (a number above 255, or fewer than four numbers).
bool AppendAddress(CByteArray& bytes, const CIPAddressCtrl* control, const char* field);
