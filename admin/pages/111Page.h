/*
 * Describes the rows of four attribute lists as tables and declares the pages that use them. A
 * table entry can stand for a run of equal rows, so a row's index is the sum of the counts before
 * it. The pages add their own Send, and some replace EditStatus to treat particular row indexes
 * specially.
 */
#pragma once
// PGM 111 to 114, the station attribute pages: station attributes I, II and III and the
// ISDN station attributes of a station range, as Item/Status lists. Their rows live
// here, shared with their templates.
#include "shell/AttributeListPage.h"

// The entries expand to 18 rows, 0 to 17: the first covers 0 to 7, so the single Number is row 8
// and the Words entry row 9.
inline constexpr StatusRow k111Rows[] = {
    {StatusCoding::Pair, "OFF|ON", 8},
    {StatusCoding::Number},
    // A value outside 1 to 3 shows as its number and is written back as it came.
    {StatusCoding::Words, "|S|H|BOTH"},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Number, nullptr, 2},
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Pair, "OFF|ON", 1, "2.0Ce", "N/A"},
    {StatusCoding::Pair, "LIFO|FIFO", 1, "2.2Ah", "N/A"},
    {StatusCoding::Pair, "EN|DIS", 1, "2.2Ah", "N/A"},
};

// The row constants of C112Page count through this table. The runs of 3, 4, 1, 1 and 2 cover rows
// 0 to 10, which makes "ALL|EXT" row 11.
inline constexpr StatusRow k112Rows[] = {
    {StatusCoding::Pair, "OFF|ON", 3},
    {StatusCoding::Pair, "DISABLE|ENABLE", 4},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Pair, "DISABLE|ENABLE"},
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Pair, "ALL|EXT"},
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Pair, "DISABLE|ENABLE"},
    {StatusCoding::Words, "SHORT|LONG|FAR", 1, "2.0As", "N/A"},
    {StatusCoding::Number, nullptr, 1, "2.2Ah", "N/A"},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Ah", "N/A"},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Bn", "N/A"},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Fb", "N/A"},
};

// Row 11 only where the value table has it (not on VARO-S).
inline constexpr StatusRow k113Rows[] = {
    {StatusCoding::Pair, "DISABLE|ENABLE", 6},
    {StatusCoding::Pair, "WARM|HOT"},
    {StatusCoding::Pair, "OFF|ON", 5},
};

// The fixed "Reserved" entry falls on row 9, the Bcd entry on row 11 and the Chars entry on row
// 18; inserting or resizing a run shifts these.
inline constexpr StatusRow k114Rows[] = {
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Pair, "CLI|RED"},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Pair, "EXT|ATD"},
    {StatusCoding::Pair, "DTMF|KEYPAD"},
    {StatusCoding::Pair, "SHORT|LONG"},
    {StatusCoding::Number, nullptr, 2},
    {StatusCoding::Fixed, "Reserved"},
    {StatusCoding::Pair, "OFF|ON"},
    {StatusCoding::Bcd},
    {StatusCoding::Pair, "OFF|ON", 5},
    {StatusCoding::Pair, "SHORT|LONG", 1, "2.2Ah", "Not Available"},
    {StatusCoding::Chars, nullptr, 1, "2.2Ah", "Not Available", 12},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Ah", "Not Available"},
};

class C111Page : public CAttributeListPage {
public:
    C111Page();

protected:
    // A null statusList sends no status data; a return of -1 means that nothing was sent or the
    // request failed.
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
};

class C112Page : public CAttributeListPage {
public:
    C112Page();

    // Zero-based rows of k112Rows, to be adjusted together with that table.
    static constexpr int kPickupScopeRow = 11;
    static constexpr int kHookFlashRow = 15;
    static constexpr int kRingPatternRow = 16;

protected:
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
    // Handles the pickup scope and hook flash rows itself and leaves the rest to the general
    // editor.
    void EditStatus() override;
};

class C113Page : public CAttributeListPage {
public:
    C113Page();

protected:
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
    void EditStatus() override;
};

class C114Page : public CAttributeListPage {
public:
    C114Page();

    // Zero-based rows of k114Rows; EditStatus picks the message, the station dialog or the name
    // dialog by them.
    static constexpr int kReservedRow = 9;
    static constexpr int kStationNumberRow = 11;
    static constexpr int kNameRow = 18;

protected:
    int Send(int operation, int from, int to, const CListCtrl* statusList) override;
    void EditStatus() override;

private:
    // Expects the name row, whose width limits the text.
    void EditName(CListCtrl& list, int row);
};
