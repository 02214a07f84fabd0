#pragma once
// PGM 201, COLP Table: the 50 connected-line digit strings of the system, each up to
// ten dial characters. An entry table read entry by entry; "Set COLP Table" writes the
// selected entry's digits at once (any dial character, an empty text as no data),
// "Delete COLP Table" its cleared record of ten bytes 0xFF.
#include "IsdnIds.h"
#include "shell/EntryTablePage.h"
#include "shell/GatewayIsdn.h"

inline constexpr EntryField k201Fields[] = {
    // dialog control, column, language key, coding, words, low, high (Digits: most characters), width,
    // least version, the dialog's own label
    {1221, "COLP Digit.", nullptr, EntryCoding::Digits, nullptr, 0, 10, 350, nullptr, "COLP Digit"},
};
inline constexpr EntryTable k201Table = {.list = 1220, .heading = "Index", .count = 50, .first = 0,
    .key = EntryKey::Item, .readEach = true, .dialog = IDD_COLP_DIGIT, .set = 1330, .setText = "Set COLP Table",
    .remove = 1331, .removeText = "Delete COLP Table", .cleared = 0xFF, .clearedCount = 10,
    .headingWidth = 100, .rowPerReply = true};

class C201Page : public CEntryTablePage {
public:
    C201Page() : CEntryTablePage(IDD_PGM201, k201Table, k201Fields) { m_refusedDigits.RemoveAll(); }

protected:
    int Send(int op, int entry, const CByteArray& data) override {
        return Services().IsdnGateway().RequestISDNCOLPTable(op, entry, data);
    }
};
