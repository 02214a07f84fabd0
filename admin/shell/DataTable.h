#pragma once
// One per-model value table file (NNN.dat, NNN_k.dat) beside the program: the names a
// page lists, the code each stands for and the permitted range of a setting. The
// record index links file, control and code: record i sits at position i of an
// unsorted combo box or list.
#include <vector>

#include "core/CString.h"
#include "core/Collections.h"

struct DataTableRecord {
    CString name;
    int low = 0;  // low = high = 0: no range
    int high = 0;
    int value = 0;
};

class CDataTable {
public:
    static constexpr int kMaxNameLength = 255;
    // A count line beyond this is taken as this; no value table comes near it.
    static constexpr int kMaxRecords = 65535;

    // path as ".\dataM\141.dat", resolved beside the program. A file that cannot be read
    // shows the Korean message, asks the program to quit and leaves the table empty.
    explicit CDataTable(const char* path);
    virtual ~CDataTable();
    CDataTable(const CDataTable&) = delete;
    CDataTable& operator=(const CDataTable&) = delete;

    // ".\dataS\" for VARO-S, ".\dataL\" for VARO-L, ".\dataM\" for VARO-M and anything else.
    static CString ModelFolder(int systemCategory);
    // The file a page opens for stem ("141", "142_2"): the model's folder, or dataM for
    // the tables that exist only there.
    static CString PathFor(int systemCategory, const char* stem);

    int GetCount() const { return int(m_records.size()); }

    // ComboBox: AddString(text) returns the new index, negative when refused.
    template <typename ComboBox>
    void FillComboBox(ComboBox& combo) const {
        for (const auto& r : m_records)
            if (combo.AddString(r.name) < 0) return;
    }
    // ListCtrl: InsertItem(index, text) returns the index, negative when refused.
    template <typename ListCtrl>
    void FillListCtrl(ListCtrl& list) const {
        for (int i = 0; i < GetCount(); ++i)
            if (list.InsertItem(i, m_records[size_t(i)].name) < 0) return;
    }
    // As FillListCtrl, with "low ~ high" in the given column; SetItemText(index, column, text).
    template <typename ListCtrl>
    void FillListCtrlWithRange(ListCtrl& list, int column) const {
        for (int i = 0; i < GetCount(); ++i) {
            const auto& r = m_records[size_t(i)];
            if (list.InsertItem(i, r.name) < 0) return;
            list.SetItemText(i, column, CString::Formatted("%d ~ %d", r.low, r.high));
        }
    }
    void FillStringArray(CStringArray& array) const;

    // Look-ups scan in file order, so the first match wins where names or values repeat.
    int IndexOfName(const char* name) const;  // exact and case-sensitive; -1 when absent
    int IndexOfValue(int value) const;        // -1 when absent
    int ValueAt(int index) const;             // -1 outside the table
    int ValueOfName(const char* name) const;  // -1 when absent
    CString NameOfValue(int value) const;     // empty when absent
    // The index comes first. Outside the table nothing is in range.
    bool IsInRange(int index, int value) const;
    int LowAt(int index) const;   // 0 outside the table
    int HighAt(int index) const;  // 0 outside the table

private:
    void Load(const CString& path);
    const DataTableRecord* At(int index) const;

    std::vector<DataTableRecord> m_records;
};
