#pragma once
// The base of the attribute list pages: the attributes of a station or CO line range
// as an Item/Status list. The item names are the records of the page's value table,
// each status is one reply element shown by its row's coding, "Setting Status" edits
// one cell (EditListCell) and Apply writes the whole column to the range shown. A page
// is a table of StatusRow and one line that sends; docs/programming-pages.md shows one.
// A list without a range (the system timers) is read when shown, shows each record's
// bounds beside its value, sets one value with the Set Timer dialog and is written whole.
#include <memory>
#include <optional>
#include <span>
#include <string>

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
};

struct StatusRow {
    StatusCoding coding;
    const char* words = nullptr;
    int rows = 1;                    // consecutive list rows of this shape
    const char* since = nullptr;     // least MPB version; below it the row shows fallback and reads nothing
    const char* fallback = nullptr;  // "N/A"
    int width = 0;                   // Chars: element count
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
    // "Setting Status": the selected row's cell through EditListCell, numbers bounded
    // by the value table; without a range, the Set Timer dialog. A page with rows of its
    // own rules overrides it.
    virtual void EditStatus();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CListCtrl* List() const;
    const CDataTable* Table() const { return m_table.get(); }
    // The widths of the "Item" and "Status" columns, before the dialog is initialised.
    void SetColumnWidths(int item, int status) { m_itemWidth = item, m_statusWidth = status; }
    // The status column as numbers, one word per row; a cell without a number gives 0.
    static CWordArray StatusWords(const CListCtrl& list);

private:
    void ChooseRange();
    CString ReadStatus(const StatusRow& row);
    void SetValueInRange();

    const char* m_valueTable;
    std::span<const StatusRow> m_rows;
    std::optional<RangeKind> m_range;
    int m_listId = kAttributeList;
    int m_settingId = kStatusSetting;
    std::unique_ptr<CDataTable> m_table;
    int m_itemWidth = 110;
    int m_statusWidth = 110;
};

// A language text of a template label: its control id and key.
struct KeyedLabel {
    int id;
    const char* key;
};
// The template of an attribute list page, laid out automatically: the range group
// ("Range", From, To, Setting), the list and "Setting Status". labels: the ids and keys
// of "Range", "From", "To" and "Status", in this order.
platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption, const KeyedLabel (&labels)[4]);
// The template of a list without a range: the list and its "Setting".
platform::DialogTemplate AttributeListTemplate(UINT id, std::string caption);
