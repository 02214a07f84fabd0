// The simulated system's side of the system speed zones (group 0x2A, 2A 0B and 2A 13): a
// zone in the record of each MPB version, what a zone cannot hold refused, and from 2.2Cb
// the zone's access list, read in parts and written in parts whose place the connection
// keeps.
#include <gtest/gtest.h>

#include <string>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimTblHandler.h"

namespace {
using namespace SimTblHandler;

Bytes Words(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.insert(bytes.end(), {BYTE(v >> 8), BYTE(v)});
    return bytes;
}

struct ZoneSession : SimLinkSession {
    explicit ZoneSession(const char* version) {
        const SimModel& model = system.Model();
        system.SetVersionText(std::string("MP") + char(model.categoryCode) + model.modelCode + version);
        Type("tovrek\r");
    }
    // length, zone, op, the data
    std::vector<Bytes> Ask(WORD code, BYTE zone, BYTE op, const Bytes& data = {}) {
        Bytes request{0x2A, BYTE(code), BYTE(data.size() + 2), zone, op};
        request.insert(request.end(), data.begin(), data.end());
        return SimLinkSession::Ask(request);
    }
    // The one answer record's status and data; {0xEE} for no single answer.
    Bytes Answer(WORD code, BYTE zone, BYTE op, const Bytes& data = {}) {
        auto records = Ask(code, zone, op, data);
        if (records.size() != 1 || records[0].size() < 5) return {0xEE};
        EXPECT_EQ(records[0][1], BYTE(code + 1));
        EXPECT_EQ(size_t(records[0][2]), records[0].size() - 3) << "the count is the bytes after it";
        EXPECT_EQ(records[0][3], zone);
        return Bytes(records[0].begin() + 4, records[0].end());
    }
    static Bytes Answered(BYTE status, WORD result) { return {status, BYTE(result >> 8), BYTE(result)}; }
};

TEST(SimSpeedZones, AZoneTravelsInTheRecordOfEachVersion) {
    struct Case {
        const char* version;
        Bytes start;     // zone 1 as the system starts
        Bytes write;     // zone 3: bins 2210 to 2220, stations 101 to 105 where the record has them
        Bytes answered;  // the read after it
    };
    const Case cases[] = {
        {"2.2Bg", Words({2200, 2299, 0, 0, 1}), Words({2210, 2220, 101, 105, 1}),
         Words({2210, 2220, 0x0101, 0x0105, 1})},
        {"2.2Bh", Words({2200, 2299, 1}), Words({2210, 2220, 1, 0, 0}), Words({2210, 2220, 1})},
        // Below 2.2Da the auth check answers "Not Used".
        {"2.2Cb", Words({2200, 2299, 1, 2}), Words({2210, 2220, 0, 0, 1}), Words({2210, 2220, 1, 2})},
        {"2.2Da", Words({2200, 2299, 1, 0}), Words({2210, 2220, 0, 0, 1, 1}), Words({2210, 2220, 1, 1})},
    };
    const auto data = [](const Bytes& values) {
        Bytes status{0};
        status.insert(status.end(), values.begin(), values.end());
        return status;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ZoneSession s(c.version);
        EXPECT_EQ(s.Answer(kSpeedZones, 1, kSimRead, Bytes(10, 0)), data(c.start));
        EXPECT_EQ(s.Answer(kSpeedZones, 3, kSimWrite, c.write), ZoneSession::Answered(0x10, kSimResultOk));
        const Bytes read = data(c.answered);
        EXPECT_EQ(s.Answer(kSpeedZones, 3, kSimRead, Bytes(10, 0)), read);
        // The record of another version is refused, and changes nothing.
        const Bytes other = c.write.size() == 12 ? Words({2210, 2220, 0, 0, 1}) : Words({2210, 2220, 0, 0, 1, 1});
        EXPECT_EQ(s.Answer(kSpeedZones, 3, kSimWrite, other), ZoneSession::Answered(0x10, kSimResultRefused));
        EXPECT_EQ(s.Answer(kSpeedZones, 3, kSimRead, Bytes(10, 0)), read);
    }
}

TEST(SimSpeedZones, WhatAZoneCannotHoldIsRefused) {
    ZoneSession old("2.2Bg");
    for (const Bytes& write : {Words({2200, 2300, 999, 105, 1}), Words({2200, 2300, 101, 105, 2})})
        EXPECT_EQ(old.Answer(kSpeedZones, 2, kSimWrite, write), ZoneSession::Answered(0x10, kSimResultRefused));
    ZoneSession s("2.2Da");
    EXPECT_EQ(s.Answer(kSpeedZones, 2, kSimWrite, Words({2200, 2300, 0, 0, 1, 2})),
              ZoneSession::Answered(0x10, kSimResultRefused)) << "auth 2";
    for (BYTE zone : {0, 11}) {
        EXPECT_EQ(s.Answer(kSpeedZones, zone, kSimRead, Bytes(10, 0)), Bytes{2}) << int(zone);
        EXPECT_EQ(s.Answer(kSpeedZones, zone, kSimWrite, Words({2200, 2300, 0, 0, 1, 1})),
                  ZoneSession::Answered(0x10, kSimResultRefused)) << int(zone);
    }
}

TEST(SimSpeedZones, AccessListsComeInPartsAndGoInPartsKeptInOrder) {
    ZoneSession s("2.2Cb");
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, kSimRead), Bytes{0}) << "empty to start with";
    // 51 stations from 100 on: 25, 25 and 1, each part answered with its operation.
    Bytes all;
    for (int station = 100; station < 151; ++station) all.insert(all.end(), {BYTE(station >> 8), BYTE(station)});
    const auto part = [&](size_t first, size_t count) {
        return Bytes(all.begin() + long(2 * first), all.begin() + long(2 * (first + count)));
    };
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, 0x11, part(0, 25)), ZoneSession::Answered(0x11, kSimResultOk));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, 0x11, part(25, 25)), ZoneSession::Answered(0x11, kSimResultOk));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, 0x1F, part(50, 1)), ZoneSession::Answered(0x1F, kSimResultOk));
    const std::vector<Bytes> records = s.Ask(kSpeedAccessZones, 4, kSimRead);
    ASSERT_EQ(records.size(), 3u);
    const BYTE statuses[] = {0x01, 0x01, 0x0F};
    const size_t counts[] = {25, 25, 1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i][4], statuses[i]) << i;
        EXPECT_EQ(records[i].size(), 5 + 2 * counts[i]) << i;
    }
    EXPECT_EQ(Bytes(records[2].begin() + 5, records[2].end()), (Bytes{0x01, 0x50})) << "station 150 packed";

    // A last part alone is a whole list; a write replaces the list.
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, 0x1F, Words({120})), ZoneSession::Answered(0x1F, kSimResultOk));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, kSimRead), (Bytes{0, 0x01, 0x20}));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, kSimWrite), ZoneSession::Answered(0x10, kSimResultOk));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, kSimRead), Bytes{0});

    // A refused part refuses the parts after it: the list stays as it was.
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, kSimWrite, Words({101})), ZoneSession::Answered(0x10, kSimResultOk));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, 0x11, Words({102, 999})), ZoneSession::Answered(0x11, kSimResultRefused));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, 0x1F, Words({103})), ZoneSession::Answered(0x1F, kSimResultRefused));
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 4, kSimRead), (Bytes{0, 0x01, 0x01}));
}

TEST(SimSpeedZones, NoAccessListBelow2_2Cb) {
    ZoneSession s("2.2Ca");
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 1, kSimRead), Bytes{2});
    EXPECT_EQ(s.Answer(kSpeedAccessZones, 1, kSimWrite, Words({101})), ZoneSession::Answered(0x10, kSimResultRefused));
}
}  // namespace
