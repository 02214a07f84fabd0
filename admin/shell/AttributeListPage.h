#pragma once
// The base of the attribute list pages: the attributes of a station or CO line range
// as an Item/Status list. The item names are the records of the page's value table,
// each status is one reply element shown by its row's coding, "Setting Status" edits
// one cell (EditListCell) and Apply writes the whole column to the range shown. A page
// is a table of StatusRow and one line that sends; docs/programming-pages.md shows one.
// A list without a range (the system timers) is read when shown, shows each record's
// bounds beside its value, sets one value with the Set Timer dialog and is written whole.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "PropertyBasePage.h"
#include "ui/DialogTemplate.h"

class CDataTable;
class CListCtrl;

// The controls every attribute list page has, by the ids its templates give them.
inline constexpr int kAttributeList = 1118;
inline constexpr int kRangeSetting = 1122;
inline constexpr int kStatusSetting = 1123;
inline constexpr int kRangeFrom = 1257;
inline constexpr int kRangeTo = 1258;
// The list and its "Setting" of a list without a range.
inline constexpr int kPlainList = 1172;
inline constexpr int kPlainSetting = 1154;

enum class StatusCoding {
    Pair,    // words "a|b": the element 0 shows a, any other value b
    Words,   // words "w0|w1|...": the element i shows word i; a value without a word shows as a number
    Number,  // the element in decimal
    Bcd,     // the element's hexadecimal digits read as decimal (ReadReplyBcd)
    Chars,   // width elements as characters
    Fixed,   // one element read and ignored; the row always shows words
    Choice,  // the name of the record of the choice table words ("141_1") valued the element; empty when none
    NumberOrWords,  // the element in decimal, 255 (nothing assigned) showing words
    Text,    // every remaining element as characters
};

struct StatusRow {
    StatusCoding coding;
    const char* words = nullptr;
    int rows = 1;                    // consecutive list rows of this shape
    const char* since = nullptr;     // least MPB version; below it the row shows fallback and reads nothing
    const char* fallback = nullptr;  // "N/A"; none: below its version the cell is left as it is
    int width = 0;                   // Chars: element count, and the words a write gives it
    bool sentBelow = false;          // below its version the system still sends the element: read and dropped
};

class CAttributeListPage : public CPropertyBasePage {
public:
    CAttributeListPage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows, RangeKind range);
    // Without a range: "Item", "Current Value" and the record's "Range" in kPlainList.
    CAttributeListPage(UINT templateId, const char* valueTable, std::span<const StatusRow> rows);
    ~CAttributeListPage() override;

    // A read of the range shown, when there is one: both ends set. Without a range, the
    // read at once.
    int RequestData() override;
    // Item and status skipped, From and To when the page has a range, then one status
    // per row.
    int OnReceiveData() override;
    // The status column to the range shown. Refused, with nothing sent, until a reply
    // has shown a range, or without a range has brought a value (the whole-item rule):
    // the column would otherwise be the value table's placeholders.
    int ApplyData() override;

    int m_from = 0;
    int m_to = 0;

    static constexpr int kStatusColumn = 1;

protected:
    // The page's gateway method: operation, range and, for a write, the status column.
    virtual int Send(int operation, int from, int to, const CListCtrl* statusList) = 0;
    // "Setting Status": a Choice row from its choice table, any other through
    // EditListCell, numbers bounded by the value table; without a range, the Set Timer
    // dialog. A page with rows of its own rules overrides it.
    virtual void EditStatus();
    // The selected row's cell chosen among the names of table, preselected on the name
    // it shows.
    void EditChoice(int row, const CDataTable& table);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CListCtrl* List() const;
    const CDataTable* Table() const { return m_table.get(); }
    // The choice table of a Choice row, loaded with the page; null for other rows.
    const CDataTable* ChoiceTable(int row) const;
    // The shape of list row; null past the rows.
    const StatusRow* ShapeOf(int row) const;
    // The element the last reply showed in a Choice or Words row whose cell still shows
    // it: those words do not always lead back to the code (a code without a record, two
    // records of one name), so an untouched cell is written with the code it was read as.
    std::optional<int> UntouchedCode(int row) const;
    // The widths of the "Item" and "Status" columns, before the dialog is initialised.
    void SetColumnWidths(int item, int status) { m_itemWidth = item, m_statusWidth = status; }
    // The status column as numbers, one word per row the system has at its MPB version
    // (a row below its version is left out); a cell without a number gives 0. None when
    // a number does not fit its word (AppendFitting has told the operator).
    std::optional<CWordArray> StatusWords(const CListCtrl& list) const;
    // The status column as a write of 16-bit codes, row by row as each row reads: a
    // Chars row its characters, cut and padded with zero words to its width; a row
    // below its version zero words (its width, or one); a Bcd row a station number of at
    // most four digits (its gateway packs them); any other its cell's code. None when a
    // code does not fit (AppendFitting has told the operator).
    std::optional<CWordArray> StatusColumnWords() const;

private:
    void ChooseRange();
    CString ReadStatus(const StatusRow& row, int& code);
    void ShowStatuses(CListCtrl& list);
    void SetValueInRange();
    // Whether the system has list row at its MPB version.
    bool HasRow(int row) const;

    const char* m_valueTable;
    std::span<const StatusRow> m_rows;
    std::optional<RangeKind> m_range;
    int m_listId = kAttributeList;
    int m_settingId = kStatusSetting;
    std::unique_ptr<CDataTable> m_table;
    std::map<std::string, std::unique_ptr<CDataTable>, std::less<>> m_choiceTables;
    // Per list row, what the last reply showed and the element it read; none for a
    // row it did not read.
    struct Shown {
        CString text;
        int code;
    };
    std::vector<std::optional<Shown>> m_shown;
    int m_itemWidth = 110;
    int m_statusWidth = 110;
};

// A language text of a template label: its control id and key.
struct KeyedLabel {
    int id;
    const char* key;
};
// The template of an attribute list page, laid out automatically: the range group
// (rangeGroup, From, To, Setting), the list and "Setting Status". labels: the ids and
// keys of the range group, "From", "To" and "Status", in this order.
platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption, const KeyedLabel (&labels)[4],
                                               std::string rangeGroup = "Range");
// The template of a list without a range: the list and its "Setting".
platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption);
