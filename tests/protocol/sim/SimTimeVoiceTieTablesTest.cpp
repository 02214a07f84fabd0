// The simulated system's side of the weekly time, voice-mail dialing and tie routing
// tables (group 0x2A): each weekday, part and table kept apart, what a write must carry,
// the tables, weekdays and parts the system lacks, and a CO line past the model's refused.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimTblHandler.h"

namespace {
using namespace SimTblHandler;

constexpr BYTE kRead = kSimRead, kWrite = kSimWrite;

struct TablesSession : SimLinkSession {
    explicit TablesSession(const char* model = "VARO-S") : SimLinkSession(*FindSimModel(model)) { Type("tovrek\r"); }
    // length (the bytes after it), table, op, then the data (a sub byte included).
    std::vector<Bytes> Ask(WORD code, BYTE table, BYTE op, const Bytes& data = {}) {
        Bytes request{0x2A, BYTE(code), BYTE(data.size() + 2), table, op};
        request.insert(request.end(), data.begin(), data.end());
        return SimLinkSession::Ask(request);
    }
    // The answer to a read: the status and the data; {0xEE} for no single answer.
    Bytes Read(WORD code, BYTE table, const Bytes& data = {}) {
        auto records = Ask(code, table, kRead, data);
        if (records.size() != 1 || records[0].size() < 5) return {0xEE};
        EXPECT_EQ(records[0][1], BYTE(code + 1));
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        EXPECT_EQ(records[0][3], table);
        return Bytes(records[0].begin() + 4, records[0].end());
    }
    // A write answer's data after the status: the sub byte where the request had one, then
    // the 16-bit result; {0xEE} for no single write answer.
    Bytes Write(WORD code, BYTE table, const Bytes& data) {
        auto records = Ask(code, table, kWrite, data);
        if (records.size() != 1 || records[0].size() < 7 || records[0][4] != 0x10) return {0xEE};
        return Bytes(records[0].begin() + 5, records[0].end());
    }
};

// Day, night and weekend start as two bytes each.
Bytes Times(WORD day, WORD night, WORD weekend) {
    return {HIBYTE(day), LOBYTE(day), HIBYTE(night), LOBYTE(night), HIBYTE(weekend), LOBYTE(weekend)};
}
Bytes Lines(std::initializer_list<WORD> lines) {
    Bytes bytes;
    for (WORD line : lines) bytes.insert(bytes.end(), {HIBYTE(line), LOBYTE(line)});
    return bytes;
}
const Bytes kOk{0x00, 0x00};
const Bytes kRefused{0x00, 0x01};
Bytes Then(Bytes first, const Bytes& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

TEST(SimWeekTimeTables, EachTableKeepsItsWeekdaysApart) {
    TablesSession s;
    const Bytes zeros(6, 0);
    EXPECT_EQ(s.Read(kWeekTimes, 0, Then({1}, zeros)), Then({0, 1}, Times(900, 1800, 0xFFFF))) << "Monday of table 0";
    EXPECT_EQ(s.Read(kWeekTimes, 0, Then({7}, zeros)), Then({0, 7}, Times(0xFFFF, 0xFFFF, 0))) << "Sunday of table 0";
    EXPECT_EQ(s.Read(kWeekTimes, 15, Then({3}, zeros)), Then({0, 3}, Times(0xFFFF, 0xFFFF, 0xFFFF)));

    EXPECT_EQ(s.Write(kWeekTimes, 15, Then({2}, Times(830, 0, 0xFFFF))), Then({2}, kOk));
    EXPECT_EQ(s.Read(kWeekTimes, 15, Then({2}, zeros)), Then({0, 2}, Times(830, 0, 0xFFFF)));
    EXPECT_EQ(s.Read(kWeekTimes, 15, Then({3}, zeros)), Then({0, 3}, Times(0xFFFF, 0xFFFF, 0xFFFF)))
        << "another weekday keeps its own";
    EXPECT_EQ(s.Read(kWeekTimes, 14, Then({2}, zeros)), Then({0, 2}, Times(0xFFFF, 0xFFFF, 0xFFFF)))
        << "another table keeps its own";
}

TEST(SimWeekTimeTables, WhatTheTablesLackIsRefused) {
    TablesSession s;
    struct Case {
        const char* name;
        BYTE table;
        Bytes data;  // a write's
    };
    const Case cases[] = {
        {"table 16", 16, Then({1}, Times(800, 1800, 0))},
        {"weekday 0", 0, Then({0}, Times(800, 1800, 0))},
        {"weekday 8", 0, Then({8}, Times(800, 1800, 0))},
        {"two times", 0, Then({1}, Bytes{0x03, 0x20, 0x07, 0x08})},
        {"a byte more", 0, Then(Then({1}, Times(800, 1800, 0)), {0})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.Write(kWeekTimes, c.table, c.data), Then({c.data[0]}, kRefused)) << c.name;
        const Bytes read = s.Read(kWeekTimes, c.table, Then({c.data[0]}, Bytes(6, 0)));
        if (c.table > 15 || c.data[0] < 1 || c.data[0] > 7) {
            EXPECT_EQ(read.at(0), 2) << c.name << ": status";
        }
    }
    EXPECT_EQ(s.Read(kWeekTimes, 0, Then({1}, Bytes(6, 0))), Then({0, 1}, Times(900, 1800, 0xFFFF)))
        << "a refused write changes nothing";
}

TEST(SimVoiceMailTables, PrefixAndSuffixAreKeptApartAndTwelveZerosEmptyOne) {
    TablesSession s;
    EXPECT_EQ(s.Read(kVoiceMailDigits, 1, {0}), (Bytes{0, 0, 11, 8})) << "table 1's prefix \"*8\"";
    EXPECT_EQ(s.Read(kVoiceMailDigits, 1, {1}), (Bytes{0, 1, 12})) << "table 1's suffix \"#\"";
    EXPECT_EQ(s.Read(kVoiceMailDigits, 9, {0}), (Bytes{0, 0}));

    EXPECT_EQ(s.Write(kVoiceMailDigits, 9, {1, 1, 2, 11, 13}), Then({1}, kOk));
    EXPECT_EQ(s.Read(kVoiceMailDigits, 9, {1}), (Bytes{0, 1, 1, 2, 11, 13}));
    EXPECT_EQ(s.Read(kVoiceMailDigits, 9, {0}), (Bytes{0, 0})) << "the prefix keeps its own";
    EXPECT_EQ(s.Write(kVoiceMailDigits, 9, Then({1}, Bytes(kVoiceMailDigitsMax, 0))), Then({1}, kOk));
    EXPECT_EQ(s.Read(kVoiceMailDigits, 9, {1}), (Bytes{0, 1})) << "twelve zeros empty it";
    EXPECT_EQ(s.Write(kVoiceMailDigits, 1, {0}), Then({0}, kOk)) << "no digits";
    EXPECT_EQ(s.Read(kVoiceMailDigits, 1, {0}), (Bytes{0, 0}));
}

TEST(SimVoiceMailTables, WhatTheTablesLackIsRefused) {
    TablesSession s;
    struct Case {
        const char* name;
        BYTE table;
        Bytes data;  // the part, then the digit codes
    };
    const Case cases[] = {
        {"table 0", 0, {0, 1}},
        {"table 10", 10, {0, 1}},
        {"part 2", 1, {2, 1}},
        {"thirteen digits", 1, Then({0}, Bytes(kVoiceMailDigitsMax + 1, 1))},
        {"no digit code", 1, {0, 1, 20}},
    };
    for (const Case& c : cases) EXPECT_EQ(s.Write(kVoiceMailDigits, c.table, c.data), Then({c.data[0]}, kRefused)) << c.name;
    EXPECT_EQ(s.Read(kVoiceMailDigits, 10, {0}).at(0), 2) << "table 10: status";
    EXPECT_EQ(s.Read(kVoiceMailDigits, 1, {2}).at(0), 2) << "part 2: status";
    EXPECT_EQ(s.Read(kVoiceMailDigits, 1, {0}), (Bytes{0, 0, 11, 8})) << "the refused writes changed nothing";

    SimFaults faults;
    faults.refuseRead = {kVoiceMailDigits};
    faults.refuseWrite = {kVoiceMailDigits};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Read(kVoiceMailDigits, 1, {0}).at(0), 3);
    EXPECT_EQ(s.Write(kVoiceMailDigits, 1, {0, 5}), Then({0}, kRefused));
}

TEST(SimTieRoutingTables, SixCoLinesOfTheModelPerTable) {
    struct Case {
        const char* model;
        WORD last;  // the model's last CO line
    };
    for (const Case& c : {Case{"VARO-S", 40}, Case{"VARO-M", 200}, Case{"VARO-L", 400}}) {
        TablesSession s(c.model);
        EXPECT_EQ(s.Read(kTieRouting, 1), Then({0}, Lines({1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}))) << c.model;
        EXPECT_EQ(s.Read(kTieRouting, 30), Then({0}, Lines({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})))
            << c.model;

        const Bytes lines = Lines({c.last, 0, 3, 0xFFFF, 1, 0});
        EXPECT_EQ(s.Write(kTieRouting, 30, lines), kOk) << c.model;
        EXPECT_EQ(s.Read(kTieRouting, 30), Then({0}, lines)) << c.model;
        EXPECT_EQ(s.Read(kTieRouting, 29), Then({0}, Lines({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})))
            << c.model << ": another table keeps its own";

        EXPECT_EQ(s.Write(kTieRouting, 30, Lines({WORD(c.last + 1), 0, 0, 0, 0, 0})), kRefused)
            << c.model << ": a CO line past the model's";
        EXPECT_EQ(s.Write(kTieRouting, 30, Lines({1, 2, 3, 4, 5})), kRefused) << c.model << ": five lines";
        EXPECT_EQ(s.Write(kTieRouting, 31, Lines({1, 2, 3, 4, 5, 6})), kRefused) << c.model << ": table 31";
        EXPECT_EQ(s.Write(kTieRouting, 0, Lines({1, 2, 3, 4, 5, 6})), kRefused) << c.model << ": table 0";
        EXPECT_EQ(s.Read(kTieRouting, 31).at(0), 2) << c.model << ": table 31";
        EXPECT_EQ(s.Read(kTieRouting, 30), Then({0}, lines)) << c.model << ": the refused writes changed nothing";
    }
}
}  // namespace
