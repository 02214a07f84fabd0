#pragma once
// PGM 229, Executive/Secretary Table: pairs of an executive and a secretary station, 36,
// 12, 18, 6 or 24 of them by the raw system category code, the pair number as the item.
// Every pair is read when shown; "Setting" (through CExecSecPairDlg) and "Remove" write
// one pair at once; Apply does nothing. Stations are packed decimal in a reply and travel
// binary in a write; a removed pair is 0xFFFF, 0xFFFF.
#include <vector>

#include "shell/EntryTablePage.h"
#include "ui/Dialog.h"

inline constexpr UINT IDD_PGM229 = 198;         // Executive/Secretary Table
inline constexpr UINT IDD_EXEC_SEC_PAIR = 292;  // its entry dialog

inline constexpr int IDC_EXEC_SEC_PAIRS = 1172;
inline constexpr int IDC_EXEC_SEC_SETTING = 1154;
inline constexpr int IDC_EXEC_SEC_REMOVE = 1124;
inline constexpr int IDC_EXECUTIVE = 1310;
inline constexpr int IDC_SECRETARY = 1239;

// Columns wide enough for their headings.
inline constexpr EntryField k229Fields[] = {
    {IDC_EXECUTIVE, "Executive Station Number", nullptr, EntryCoding::Number, nullptr, 0, 0, 160, nullptr, "Executive"},
    {IDC_SECRETARY, "Secretary Station Number", nullptr, EntryCoding::Number, nullptr, 0, 0, 160, nullptr, "Secretary"},
};
inline constexpr EntryTable k229Table = {.list = IDC_EXEC_SEC_PAIRS, .heading = "Table Index", .count = 36,
    .first = 1, .key = EntryKey::Item, .readEach = true, .dialog = IDD_EXEC_SEC_PAIR, .set = IDC_EXEC_SEC_SETTING,
    .setText = "Setting", .remove = IDC_EXEC_SEC_REMOVE, .removeText = "Remove", .headingWidth = 100,
    .rowPerReply = true};

inline constexpr const char* kExecSecEqual = "Secretary station number can't be equal with Executive station";
inline constexpr const char* kExecSecUnknown = "Enter valid station value";

// The pairs of the connected system, by its raw category code.
constexpr int ExecSecPairCount(int rawCategory) {
    switch (rawCategory) {
        case 32: return 12;
        case 48: return 18;
        case 64: return 6;
        case 112: return 24;
        default: return 36;
    }
}

class C229Page : public CEntryTablePage {
public:
    C229Page() : CEntryTablePage(IDD_PGM229, k229Table, k229Fields) {}

    // The pair's two stations, each the decimal reading of its packed digits.
    int OnReceiveData() override;

protected:
    int EntryCount() const override { return ExecSecPairCount(Logon().GetSystemCategoryCode()); }
    // The reads (two values 0); the writes go as the two stations, below.
    int Send(int op, int entry, const CByteArray& data) override;
    bool EditEntry(int entry, std::vector<CString>& texts) override;
    bool CheckEntry(int entry, const std::vector<CString>& texts) override;
    int SendEntry(int entry, const std::vector<CString>& texts) override;
    int SendCleared(int entry, std::vector<CString>& shown) override;
};

// "Enter Exec/Sec Station Pair": two station numbers, both 0 when it opens; the integer
// exchange refuses a text that is no number.
class CExecSecPairDlg : public CDialog {
public:
    explicit CExecSecPairDlg(CWnd* parent = nullptr) : CDialog(IDD_EXEC_SEC_PAIR, parent) {}

    int m_executive = 0;
    int m_secretary = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
