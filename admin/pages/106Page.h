#pragma once
// PGM 106, 107 and 109, the flexible numbering plans A, B and C: one row per item of
// the plan (its name from the plan's value file), a range or a single code each,
// changed one item at a time with "Change Setting" and written at once; Apply writes
// nothing. Plan A's first item holds the station group numbers.
#include <span>

#include "shell/GatewaySetup.h"
#include "shell/PropertyBasePage.h"


enum class PlanCoding {
    Digits,      // one dial code per digit
    Characters,  // the characters themselves, padded with 0 to four bytes
};

struct FlexPlan {
    UINT dialog;
    const char* valueTable;           // "106"
    int items;                        // items 1 to items are read
    std::span<const int> rangeItems;  // items holding a start and an end
    PlanCoding coding;
    const char* since;                // least MPB version; nullptr for every version
    int widths[4];                    // of Item, Start Range, End Range, Value
    bool sameLengthRange;             // From and To must have as many digits
    int longestValue;                 // the longest single value taken (characters)
    int groupItem;                    // the item whose start is the first station group; 0 none
    int (CGatewaySetup::*request)(int op, int item, CByteArray& data);
};

class CFlexPlanPage : public CPropertyBasePage {
public:
    explicit CFlexPlanPage(const FlexPlan& plan);

    int RequestData() override;
    int OnReceiveData() override;

protected:
    BOOL OnInitDialog() override;

private:
    bool IsRangeItem(int item) const;
    // The version gate, with its message when the system is older.
    bool Available() const;
    void ChangeSetting();
    void ChangeValue(int row);
    void ChangeRange(int row);
    CListCtrl* List() const;

    const FlexPlan& m_plan;
};

// The longest entry of the plans, in bytes on the wire (a range: both bounds).
inline constexpr int kMaxPlanEntryBytes = 16;

class C106Page : public CFlexPlanPage {
public:
    C106Page();
};
class C107Page : public CFlexPlanPage {
public:
    C107Page();
};
class C109Page : public CFlexPlanPage {
public:
    C109Page();
};
