#pragma once
// The base of the entry table pages: a table of the system keyed by entry index, one
// list row per entry. The page reads the table when shown (one read per entry, or one
// read the system answers entry by entry); "Set" opens the entry dialog on the selected
// row and writes that one entry at once, "Delete" writes the entry's cleared record;
// Apply writes nothing. A page is an EntryTable, a table of EntryField and one line that
// sends; EntryTableTemplate and EntryDialogTemplate lay its templates out from them.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "PropertyBasePage.h"
#include "ui/DialogTemplate.h"

class CDataExchange;
class CDataTable;
class CDialog;
class CListCtrl;

// How one field of an entry travels, shows in its list column and is edited.
enum class EntryCoding {
    Number,  // one element in decimal, written as one byte; an edit checked against low to high
    Word,    // one 16-bit element in decimal, 0xFFFF (not assigned) shown empty; written as two
             // bytes, most significant first, an empty edit as 0xFFFF; checked against low to high
    Choice,  // words "a|b": the element i shows word i, a value without a word nothing; written
             // as the position, nothing chosen as 0xFF; a drop-down list
    Flag,    // two words "ON|OFF": 0 shows the second, any other value the first; written as
             // 1 for the first, 0 for the second, nothing chosen as 0xFF; a drop-down list
    OffOn,   // two words "OFF|ON", in the list's order: 0 shows the first, any other value the
             // second; written as the position (0 off, 1 on), nothing chosen as 0xFF; a drop-down list
    TableValue,  // a value table's record (table): the element shows the name of the record
                 // holding it, a value without one nothing; written as the chosen record's
                 // value, nothing chosen as 0xFF; a drop-down list of the table's names
    Station,  // a PackedStationNumber element shown in decimal; written as the number in
              // two bytes, most significant first, an empty edit as 0; an edit
    Digits,  // dial digits (DigitCode elements) up to a 0 or the reply's end, or, with low
             // set, in the low elements the field always takes (a 0 among them adds nothing);
             // written one byte each without terminator; an edit of at most high characters
             // (0: any), the page's refused digits refused. The last field of an entry.
    Length,  // no column, no control and no reply element: one byte written by the field's
             // length rule over what the fields after it write
};

// A length byte as a record gives it: (count / per) x times + plus, low 8 bits, where
// count is what the fields after it write, in bytes or in values (one per Number, Word
// or Choice field, one per digit). "n + 2": {}; "2n + 2" over values: {.times = 2,
// .plus = 2, .values = true}; always 2: {.times = 0, .plus = 2}.
struct LengthRule {
    int times = 1;
    int plus = 0;
    int per = 1;
    bool values = false;

    int Of(int bytes, int valueCount) const;
};

struct EntryField {
    int id;             // the entry dialog's control
    const char* label;  // the list column's heading and the dialog's label
    const char* key;    // the label's Language.txt key, nullptr for none
    EntryCoding coding;
    const char* words = nullptr;  // Choice: "a|b"
    int low = 0, high = 0;        // Number, Word: the accepted range when they differ; Digits: the
                                  // elements of a reply when fixed, the most characters
    int width = 100;              // the list column's width
    const char* since = nullptr;  // least MPB version; below it no column, and nothing read or written
    const char* prompt = nullptr; // the dialog's label where it differs from the column's heading
    LengthRule length = {};       // Length: the rule of its byte
    const char* table = nullptr;  // TableValue: the value table's name ("168_1"), from the model's folder
    int limit = 0;                // Number, Word: the edit's most characters (0: any); Digits take high
};

// Where a reply carries the number of its entry.
enum class EntryKey {
    Item,          // the item element (the request's item byte)
    FirstElement,  // the first element after item and status
};

struct EntryTable {
    int list;                 // the list control
    const char* heading;      // its first column, the entry number
    int count;                // entries: rows 0 to count - 1
    int first;                // the number of entry 0 on the wire (0 or 1)
    EntryKey key;
    bool readEach;            // one read per entry; else one read, which the system answers entry by entry
    UINT dialog;              // the entry dialog's template
    int set;                  // the button that edits and writes the selected entry
    const char* setText;
    int remove = 0;           // the button that clears it; 0 for none
    const char* removeText = nullptr;
    BYTE cleared = 0;         // Delete's record: clearedCount bytes of cleared
    int clearedCount = 0;
    int headingWidth = 70;    // the first column's width
    // The list starts empty and is emptied by each read; a reply adds the row of its
    // entry, in entry order (or refreshes it). Otherwise every entry has its row from the start.
    bool rowPerReply = false;
    // The value table whose record names head the rows, row i being entry first + i (a row
    // past its records shows its number); nullptr: each row shows its entry's number.
    const char* names = nullptr;
    // The entry dialog opens empty rather than with the row's values.
    bool emptyDialog = false;
};

class CEntryTablePage : public CPropertyBasePage {
public:
    CEntryTablePage(UINT templateId, const EntryTable& table, std::span<const EntryField> fields);
    ~CEntryTablePage() override;

    // BeginRequest, then the reads; FALSE at the first the gateway refuses.
    int RequestData() override;
    // Shows the reply's entry in its row; a reply whose entry lies outside the table is
    // ignored, and a short one leaves the fields past its end as they were.
    int OnReceiveData() override;

    // The field is read, shown and written at the connected system's MPB version.
    bool IsPresent(const EntryField& field) const;

protected:
    // The page's gateway method: the operation, the entry's number on the wire and, for a
    // write, the entry's bytes; its result as the gateway gives it, -1 on failure.
    virtual int Send(int operation, int entry, const CByteArray& data) = 0;
    // The page's own checks of an entry the dialog was left with, before the family's
    // checks of each field and before anything is sent: texts per field, as the dialog
    // holds them (a list's word, empty for none; a field below its version empty).
    // False refuses the entry, nothing is sent and the row stays as it was; the page has
    // shown its message.
    virtual bool CheckEntry(int entry, const std::vector<CString>& texts);
    // "Delete": writes the entry's cleared record and, when the write succeeds, gives the
    // texts its row shows then, per field. The default writes clearedCount bytes of
    // cleared and shows every field empty; a page whose cleared record the bytes do not
    // carry, or whose cleared row shows words, writes its own.
    virtual int SendCleared(int entry, std::vector<CString>& shown);
    // The entry dialog: once it is initialised and whenever one of its lists changes its
    // selection, for a page whose controls depend on each other (one enabled by a choice).
    virtual void OnEntryDialogChange(CDialog& dialog);
    // The entry dialog's OK, after the fields were taken (texts per field): a page check that
    // fails stops the exchange (its message shown, pDX->Fail(), or a DDV_ check), and the
    // dialog stays open with the operator's entries.
    virtual void CheckEntryDialog(CDataExchange* pDX, const std::vector<CString>& texts);
    // The texts a row is about to show, per field, after a reply, a write from the dialog or
    // a removal: a page whose one field is shown only for some value of another blanks it.
    virtual void ShowingEntry(std::vector<CString>& texts);
    // The value table of a TableValue field, loaded when the page is initialised; null before.
    const CDataTable* ValueTable(const EntryField& field) const;
    // Writes the entry the dialog was left with, once the page's checks have passed. The
    // default checks each field and sends its bytes; a page whose gateway method takes the
    // entry's text and encodes it itself calls CheckFields and hands the method the texts.
    virtual int SendEntry(int entry, const std::vector<CString>& texts);
    // The family's checks of each field of an entry (ranges, refused digits, lengths);
    // false after a refusal, whose message has been shown.
    bool CheckFields(const std::vector<CString>& texts);
    // "Set": opens the entry dialog on the entry's texts, as its row shows them; false when
    // it was cancelled. The default is the family's dialog on the table's template; a page
    // with a dialog of its own (checks that keep it open) opens that.
    virtual bool EditEntry(int entry, std::vector<CString>& texts);
    // The entries the table has at the connected system: the table's count by default.
    virtual int EntryCount() const { return m_table.count; }
    // Shows an entry a page has read from its reply by its own rule, one text per shown
    // field, in its row; an entry outside the table is ignored.
    void ShowReplyEntry(int entry, const std::vector<CString>& cells);

    BOOL OnInitDialog() override;
    CListCtrl* List() const;

private:
    // The field has a column, a control and a reply element at this version.
    bool IsShown(const EntryField& field) const;
    // The entry's number on the wire of a list row.
    int EntryOfRow(int row) const;
    // The list row of the entry, made when the table adds a row per reply; -1 for none.
    int RowOfEntry(int entry);
    void SetEntry();
    // The list and its buttons.
    void EnableTable(BOOL enable);
    void DeleteEntry();
    // One reply element, or the digits up to a 0 or the reply's end, as the field's cell.
    CString ReadField(const EntryField& field);
    // The entry's bytes from the dialog's texts (checked by CheckFields), one per present
    // field; none when a number is no whole number or does not fit its byte or word
    // (CheckTypedFits has told the operator).
    std::optional<CByteArray> EntryBytes(const std::vector<CString>& texts) const;
    void ShowEntry(int row, std::vector<CString> texts);
    // The words a field's list offers: a Choice's or Flag's words, a TableValue's record names.
    std::vector<std::string> ListWords(const EntryField& field) const;
    int PositionOf(const EntryField& field, const CString& text) const;

    const EntryTable& m_table;
    std::span<const EntryField> m_fields;
    std::vector<std::unique_ptr<CDataTable>> m_valueTables;  // per field: a TableValue's table
};

// Runs the family's entry dialog of the template on texts (one per field); false when it
// was cancelled. Pages that edit one entry outside a list open it this way too.
bool RunEntryDialog(UINT templateId, CWnd* parent, std::span<const EntryField> fields,
                    std::vector<CString>& texts);

// The page: the list, then "Set" (and "Delete") at the bottom right.
platform::DialogTemplate EntryTableTemplate(UINT id, std::string caption, const EntryTable& table);
// The entry dialog: each field's label beside its edit or list, then "Ok" and "Cancel".
platform::DialogTemplate EntryDialogTemplate(UINT id, std::string caption, std::span<const EntryField> fields);
