#pragma once
// PGM 224 to 226, the toll restriction code tables: the toll exception tables (four of
// 30 entries), the canned toll tables (two of 20) and the emergency codes (one of 10),
// each entry a string of dial digits. One entry-table page, CTollTablePage, keyed by the
// entry number that follows item and status in a reply. 224 and 225 read nothing when
// shown: "Get Selected Table" reads every entry of the table chosen in their list, and
// their writes go to that table, the one whose entries the list shows. 226 reads its
// table when shown. "Program table" (through "Enter Digit") and "Delete Value" (14 zero
// bytes) write one entry at once; Apply does nothing.
#include <span>

#include "EnterDigitDlg.h"
#include "shell/EntryTablePage.h"

inline constexpr UINT IDD_PGM224 = 193;  // Toll Exception Table
inline constexpr UINT IDD_PGM225 = 194;  // Canned Toll Table
inline constexpr UINT IDD_PGM226 = 195;  // Emergency Code Table

inline constexpr int IDC_TOLL_TABLE = 1304;         // the table list of 224 and 225
inline constexpr int IDC_GET_SELECTED_TABLE = 1268;
inline constexpr int IDC_TOLL_ENTRIES = 1172;
inline constexpr int IDC_PROGRAM_TABLE = 1267;
inline constexpr int IDC_DELETE_VALUE = 1124;

inline constexpr const char* kSelectTollTable = "Select Table Index";

// The page's list of entries; count entries numbered from 1, each reply naming its own.
constexpr EntryTable TollEntries(int count) {
    return {.list = IDC_TOLL_ENTRIES, .heading = "Table Index", .count = count, .first = 1,
            .key = EntryKey::FirstElement, .readEach = true, .dialog = IDD_ENTER_DIGIT, .set = IDC_PROGRAM_TABLE,
            .setText = "Program table", .remove = IDC_DELETE_VALUE, .removeText = "Delete Value", .cleared = 0,
            .clearedCount = 14, .headingWidth = 100, .rowPerReply = true, .emptyDialog = true};
}
inline constexpr EntryTable k224Table = TollEntries(30);
inline constexpr EntryTable k225Table = TollEntries(20);
inline constexpr EntryTable k226Table = TollEntries(10);

// The tables of list 1304, in order: position + 1 is the table's number (the item).
inline constexpr const char* k224Tables[] = {"ALLOW A", "DENY A", "ALLOW B", "DENY B"};
inline constexpr const char* k225Tables[] = {"ALLOW", "DENY"};

class CTollTablePage : public CEntryTablePage {
public:
    // tables: the names of list 1304; none for a page of one table (item 0), read when shown.
    CTollTablePage(UINT templateId, const EntryTable& table, std::span<const char* const> tables = {});

    // 224 and 225 read nothing when shown or reloaded; 226 its whole table.
    int RequestData() override;

    // The table whose entries the list shows, the one "Get Selected Table" read last (0: none).
    int ShownTable() const { return m_shownTable; }

protected:
    // The page's gateway method: the table (224, 225), the entry, and for a write the text
    // or the erase flag.
    virtual int SendToll(int op, int table, int entry, const CString& text, bool erase) = 0;

    // Reads; the writes go as the entry's text, below.
    int Send(int op, int entry, const CByteArray& data) override;
    int SendEntry(int entry, const std::vector<CString>& texts) override;
    int SendCleared(int entry, std::vector<CString>& shown) override;
    BOOL OnInitDialog() override;

private:
    void OnGetSelectedTable();

    std::span<const char* const> m_tables;
    int m_shownTable = 0;
};

class C224Page : public CTollTablePage {
public:
    C224Page() : CTollTablePage(IDD_PGM224, k224Table, k224Tables) {}

protected:
    int SendToll(int op, int table, int entry, const CString& text, bool erase) override;
};

class C225Page : public CTollTablePage {
public:
    C225Page() : CTollTablePage(IDD_PGM225, k225Table, k225Tables) {}

protected:
    int SendToll(int op, int table, int entry, const CString& text, bool erase) override;
};

class C226Page : public CTollTablePage {
public:
    C226Page() : CTollTablePage(IDD_PGM226, k226Table) {}

protected:
    int SendToll(int op, int table, int entry, const CString& text, bool erase) override;
};
