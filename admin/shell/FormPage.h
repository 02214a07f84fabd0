#pragma once
// The base of the form pages: one record read when the page is shown, whose reply
// elements map one to one, in order, onto fixed controls, and written back by Apply
// in the same order. A page is a table of FormRow and one line that sends the values
// through its gateway method; FormTemplate lays the page's template out from the same
// rows. docs/programming-pages.md shows a whole page.
#include <optional>
#include <span>
#include <vector>

#include "PropertyBasePage.h"
#include "ui/DialogTemplate.h"

// How one reply element is shown in its control and taken back for the write.
enum class FieldCoding {
    Flag,        // drop-down list of two words: the first entry travels as 1, the second as 0
    Index,       // drop-down list: the entry's position
    IndexPlus1,  // drop-down list: the entry's position + 1
    TableValue,  // drop-down list filled from a value table: the record's value
    Number,      // number edit, checked against low to high when they differ
    Check,       // check box: 1 checked, 0 not
    Listed,      // drop-down list of the numbers low, low + step ... high: the number the entry shows
                 // (with entries, one word for each number in turn)
    // As Listed, then one more entry, the row's entries (a word), that stands for 255,
    // "not assigned" in a one-byte field.
    ListedOrUnassigned,
};

struct FormRow {
    int id;                 // the control
    const char* label;      // the template's English label (for a check box, its text)
    const char* key;        // its Language.txt key ("#:idd101_static_board_type"), nullptr for none
    FieldCoding coding;
    // The list's entries separated by '|' ("RBT|MOH"); nullptr fills the list with the
    // numbers low to high, or, for TableValue, with the records of the table.
    const char* entries = nullptr;
    int low = 0, high = 0;
    const char* table = nullptr;     // TableValue: the value table's name ("420_1")
    const char* since = nullptr;     // least MPB version ("2.2Be"); nullptr for every version
    const char* fallback = nullptr;  // the list's only entry below that version ("Not Available")
    int step = 1;                    // Listed: between two entries
};

// The element width of a family's write, each value fitted to its byte or word
// (AppendFitting); none when one does not fit, its range message shown.
std::optional<CByteArray> FormBytes(const std::vector<int>& values);
std::optional<CWordArray> FormWords(const std::vector<int>& values);

class CFormPage : public CPropertyBasePage {
public:
    CFormPage(UINT templateId, std::span<const FormRow> rows);

    // BeginRequest, then the read (operation 0, no values).
    int RequestData() override;
    // Skips the item and status and shows one element per present row, in order; a
    // short reply leaves the rows past its end as they were.
    int OnReceiveData() override;
    // Takes the controls (a number out of range stops with the standard message) and
    // writes one value per present row, in order; refused until a reply has filled the
    // page. A list that shows no entry because the value read lies outside its entries
    // writes that value back, unless the operator has chosen an entry since.
    int ApplyData() override;

    // The row's element is read and written at the connected system's MPB version.
    bool IsPresent(const FormRow& row) const;
    // The values a write would send now, one per present row; empty when no reply has
    // filled the page or a control holds something the row refuses (its message has
    // been shown).
    std::vector<int> CollectValues();

protected:
    // The page's gateway method with the operation and the values (none for a read);
    // its result as the gateway gives it, -1 on failure.
    virtual int Send(int operation, const std::vector<int>& values) = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    std::span<const FormRow> Rows() const { return m_rows; }
    // The last number of a list of numbers (Listed, or without entries), for a page whose
    // list is shorter on some models.
    virtual int ListHigh(const FormRow& row) const { return row.high; }
    // Shows one element per present row from the reply's read position on.
    void ShowRows();
    // Shows value in the row of that index, for a page whose reply does not follow
    // its rows' order.
    void ShowValue(size_t index, int value);

private:
    void FillList(const FormRow& row);
    int ValueOf(size_t index) const;

    std::span<const FormRow> m_rows;
    std::vector<int> m_fields;                // per row: list position, number or check state
    std::vector<std::vector<int>> m_tables;  // per row: the values of its value table's records
    std::vector<std::optional<int>> m_unshown;  // per list row: the value read that no entry stands for
};

// A form over a station or CO line range: "Setting" chooses the range and reads it,
// the reply echoes From and To before the rows, and Apply writes the range shown.
struct RangeHeader {
    RangeKind kind;
    int setting, from, to;  // the control ids of the page's range group
    // The reply echoes the range as packed decimal station numbers; false: plain numbers.
    bool packedEcho = false;
};

class CRangeFormPage : public CFormPage {
public:
    CRangeFormPage(UINT templateId, std::span<const FormRow> rows, RangeHeader header);

    // A read of the range shown, when there is one.
    int RequestData() override;
    int OnReceiveData() override;

    // The range the last reply reported; only a reply sets it.
    int m_from = 0;
    int m_to = 0;

protected:
    // The page's gateway method: operation, range and the values (none for a read).
    virtual int SendRange(int operation, int from, int to, const std::vector<int>& values) = 0;
    int Send(int operation, const std::vector<int>& values) final;
    // Asked before every read ("Setting", the sheet's load, Reload): a page whose reads
    // have a check of their own shows its message and returns false, and nothing is sent.
    virtual bool MayRead() { return true; }

private:
    RangeHeader m_header;
};

// The page template of a form: each row a label beside its control, top to bottom (in
// two columns for more than ten rows), laid out automatically; a check box is its own
// label. extra follows the rows.
platform::DialogTemplate FormTemplate(UINT id, std::string caption, std::span<const FormRow> rows,
                                      std::vector<platform::ControlTemplate> extra = {});

// A gain family's rows: the edits firstId upward, one per label, each 0 to 63.
struct GainLabel {
    const char* label;
    const char* key;
};
std::vector<FormRow> GainRows(int firstId, std::span<const GainLabel> labels);
