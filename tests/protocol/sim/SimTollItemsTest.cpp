// The simulated system's side of the toll tables (group 0x29): each table's entries kept
// apart by table and entry, a write of 14 zeros emptying its entry, entries and tables
// outside the group refused, and the refusals a test asks for.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimTtHandler.h"

namespace {
using namespace SimTtHandler;

// The constructor types its line once, so a test can ask for tables as soon as its session exists.
struct TollSession : SimLinkSession {
    TollSession() { Type("tovrek\r"); }
    // length, table, op, entry, the digits
    std::vector<Bytes> Ask(WORD code, BYTE table, BYTE op, BYTE entry, const Bytes& digits = {}) {
        // The length byte counts table, op and entry besides the digits: five digits give 8, a
        // read without digits gives 3. It is a single byte, so at most 252 digits can be described
        // correctly.
        Bytes request{0x29, BYTE(code), BYTE(digits.size() + 3), table, op, entry};
        request.insert(request.end(), digits.begin(), digits.end());
        return SimLinkSession::Ask(request);
    }
    // The answer to a read: status, entry and the digits; {0xEE} for no single answer.
    Bytes Read(WORD code, BYTE table, BYTE entry) {
        auto records = Ask(code, table, kSimRead, entry);
        // Offsets 4 and 5 must exist, as they hold status and entry. The lone 0xEE fails the
        // caller's comparison instead of reading past the end.
        if (records.size() != 1 || records[0].size() < 6) return {0xEE};
        // An answer carries the request's code plus one.
        EXPECT_EQ(records[0][1], BYTE(code + 1));
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        EXPECT_EQ(records[0][3], table);
        // The four bytes before the status (group, code, count, table) are cut off, so an empty
        // entry 2 reads as {0, 2}.
        return Bytes(records[0].begin() + 4, records[0].end());
    }
    // The write answer's entry and result.
    std::pair<BYTE, WORD> Write(WORD code, BYTE table, BYTE entry, const Bytes& digits) {
        auto records = Ask(code, table, kSimWrite, entry, digits);
        // A write's answer has a fixed size: 0x10 at offset 4, the entry at 5, then the result
        // with its high byte first.
        if (records.size() != 1 || records[0].size() != 8 || records[0][4] != 0x10) return {0xEE, 0xEEEE};
        return {records[0][5], WORD(records[0][6] << 8 | records[0][7])};
    }
};

TEST(SimTollTables, EntriesAreKeptPerTableAndEntryAndFourteenZerosEmptyOne) {
    TollSession s;
    // The digit 0 travels as 10, so "900" reads back as 9, 10, 10. A zero byte is thus free to
    // mean that no digit is there.
    EXPECT_EQ(s.Read(kExceptTables, 4, 1), (Bytes{0, 1, 9, 10, 10})) << "\"900\" to start with";
    EXPECT_EQ(s.Read(kExceptTables, 4, 2), (Bytes{0, 2}));
    EXPECT_EQ(s.Read(kEmergencyCodes, 0, 1), (Bytes{0, 1, 9, 1, 1}));

    const Bytes digits{1, 12, 14, 11, 10};
    EXPECT_EQ(s.Write(kExceptTables, 2, 30, digits), (std::pair<BYTE, WORD>{30, kSimResultOk}));
    EXPECT_EQ(s.Read(kExceptTables, 2, 30), (Bytes{0, 30, 1, 12, 14, 11, 10}));
    EXPECT_EQ(s.Read(kExceptTables, 1, 30), (Bytes{0, 30})) << "another table keeps its own entry";
    EXPECT_EQ(s.Write(kExceptTables, 2, 30, Bytes(kDigits, 0)), (std::pair<BYTE, WORD>{30, kSimResultOk}));
    EXPECT_EQ(s.Read(kExceptTables, 2, 30), (Bytes{0, 30})) << "emptied";

    // All 14 places in use is the longest entry; it must come back with no digit cut off.
    EXPECT_EQ(s.Write(kCannedTables, 2, 20, Bytes(kDigits, 9)), (std::pair<BYTE, WORD>{20, kSimResultOk}));
    Bytes full{0, 20};
    full.insert(full.end(), kDigits, 9);
    EXPECT_EQ(s.Read(kCannedTables, 2, 20), full);
}

TEST(SimTollTables, WhatTheTablesLackIsRefused) {
    TollSession s;
    struct Case {
        const char* name;
        WORD code;
        BYTE table, entry;
    };
    const Case outside[] = {
        {"exception entry 31", kExceptTables, 1, 31}, {"exception entry 0", kExceptTables, 1, 0},
        {"exception table 5", kExceptTables, 5, 1},   {"canned entry 21", kCannedTables, 2, 21},
        {"canned table 3", kCannedTables, 3, 1},      {"emergency entry 11", kEmergencyCodes, 0, 11},
        {"emergency table 1", kEmergencyCodes, 1, 1},
    };
    for (const Case& c : outside) {
        const Bytes read = s.Read(c.code, c.table, c.entry);
        // Status 2 marks a table or entry that does not exist, unlike the 3 further down for a
        // read refused on request.
        EXPECT_EQ(read.at(0), 2) << c.name << ": status";
        EXPECT_EQ(s.Write(c.code, c.table, c.entry, {1}).second, kSimResultRefused) << c.name;
    }
    // One digit more than an entry holds refuses the whole write, and the read below shows that no
    // shortened number was stored.
    EXPECT_EQ(s.Write(kEmergencyCodes, 0, 3, Bytes(kDigits + 1, 1)).second, kSimResultRefused) << "15 digits";
    EXPECT_EQ(s.Read(kEmergencyCodes, 0, 3), (Bytes{0, 3}));

    SimFaults faults;
    faults.refuseWrite = {kEmergencyCodes};
    // The pair is code and entry, without a table: entry 2 is refused when read from table 1,
    // while entry 1 still answers.
    faults.refuseReadOfEntry = {{kCannedTables, 2}};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Write(kEmergencyCodes, 0, 3, {1}).second, kSimResultRefused);
    EXPECT_EQ(s.Read(kEmergencyCodes, 0, 3), (Bytes{0, 3})) << "a refused write changes nothing";
    EXPECT_EQ(s.Read(kCannedTables, 1, 2).at(0), 3) << "the one entry's read refused";
    EXPECT_EQ(s.Read(kCannedTables, 1, 1), (Bytes{0, 1, 4, 1, 1})) << "its neighbour answered";
}
}  // namespace
