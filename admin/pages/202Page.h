#pragma once
// PGM 202, MSN Table: the 250 entries of the system's MSN table, each a CO line, an
// index of the flexible DID table, a sub number, from MPB 2.2Ah whether the same MSN is
// blocked, and the MSN's digits. An entry table read with one request, which the system
// answers entry by entry; "Set MSN Table" writes the selected entry at once, "Delete MSN
// Table" its cleared record. Its own rules: the checks of an entry, the record's first
// three values as 16-bit values, and the cleared record of three such values.
#include <vector>

#include "IsdnIds.h"
#include "shell/EntryTablePage.h"

// In the order of the entry's record; the digits come last.
inline constexpr EntryField k202Fields[] = {
    {1222, "CO Line No.", nullptr, EntryCoding::Word, nullptr, 0, 0, 85, nullptr, "CO Line Number"},
    // An index of 0 to 999: the edit takes at most 3 characters.
    {.id = 1187, .label = "Index of Flexible DID Table", .key = nullptr, .coding = EntryCoding::Word, .width = 170,
     .limit = 3},
    {1223, "Sub Number", nullptr, EntryCoding::Choice, "0|1|2|3|4|5|6|7|8|9", 0, 0, 85},
    // The "block same MSN" flag: 0 off, any other value on.
    {1540, "Same MSN", nullptr, EntryCoding::OffOn, "OFF|ON", 0, 0, 75, "2.2Ah", "Block Same MSN INC"},
    {1186, "MSN Number", nullptr, EntryCoding::Digits, nullptr, 0, 20, 175},
};
inline constexpr EntryTable k202Table = {.list = 1220, .heading = "Index", .count = 250, .first = 0,
    .key = EntryKey::Item, .readEach = false, .dialog = IDD_MSN_ENTRY, .set = 1126, .setText = "Set MSN Table",
    .remove = 1334, .removeText = "Delete MSN Table", .headingWidth = 45, .rowPerReply = true};

class C202Page : public CEntryTablePage {
public:
    // The MSN's digits take 0 to 9 alone: "*" and "#" are refused by the checker, the
    // letters it passes by the page's own check.
    C202Page() : CEntryTablePage(IDD_PGM202, k202Table, k202Fields) { m_refusedDigits = CStringArray{"*", "#"}; }

protected:
    int Send(int op, int entry, const CByteArray& data) override;
    bool CheckEntry(int entry, const std::vector<CString>& texts) override;
    int SendCleared(int entry, std::vector<CString>& shown) override;
    // The gateway method, with the record's values.
    virtual int SendValues(int op, int entry, CWordArray& values);
};
