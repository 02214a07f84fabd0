// The simulated system's side of the station attribute items (group 0x22): values per
// station, written to every station of a range, read from the range's first station,
// as many as the model and the MPB version hold.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimStnHandler.h"

namespace {
struct StationSession : SimLinkSession {
    explicit StationSession(const SimModel& model = DefaultSimModel()) : SimLinkSession(model) { Type("tovrek\r"); }
    void SetVersion(const char* version) {
        std::string text = system.Model().VersionText();
        text.replace(text.size() - 5, 5, version);
        system.SetVersionText(text);
    }
};

// A request of code over stations 100 to 102 (0x64 to 0x66) with the given values.
Bytes Request(BYTE code, BYTE op, const Bytes& values = {}) {
    Bytes r{0x22, code, BYTE(values.size() + 6), 0x00, op, 0x00, 0x64, 0x00, 0x66};
    r.insert(r.end(), values.begin(), values.end());
    return r;
}
}  // namespace

TEST(SimStationItems, ValueCountsFollowTheModelAndTheVersion) {
    const struct {
        const char* model;
        const char* version;
        size_t counts[4];  // 111, 112, 113, 114
    } cases[] = {
        {"VARO-M", "2.0Ab", {15, 15, 12, 18}}, {"VARO-M", "2.0As", {15, 16, 12, 18}},
        {"VARO-M", "2.0Ce", {16, 16, 12, 18}}, {"VARO-M", "2.2Ah", {18, 18, 12, 32}},
        {"VARO-M", "2.2Bn", {18, 19, 12, 32}}, {"VARO-M", "2.2Fb", {18, 20, 12, 32}},
        {"VARO-S", "2.2Ah", {18, 18, 11, 32}}, {"VARO-L", "2.2Fb", {18, 20, 12, 32}},
    };
    for (const auto& c : cases) {
        StationSession s(*FindSimModel(c.model));
        s.SetVersion(c.version);
        const BYTE codes[] = {0x03, 0x05, 0x07, 0x09};
        for (int i = 0; i < 4; ++i) {
            auto replies = s.Ask(Request(codes[i], 0x00));
            ASSERT_EQ(replies.size(), 1u) << c.model << " " << c.version;
            // Code, count, item, status, the range, then the values.
            EXPECT_EQ(replies[0].size(), 9 + c.counts[i]) << c.model << " " << c.version << " 0x22" << int(codes[i]);
            EXPECT_EQ(replies[0][1], codes[i] + 1);
            EXPECT_EQ(replies[0][2], replies[0].size() - 3);
        }
    }
}

TEST(SimStationItems, ARangeWriteSetsEveryStationAndAReadAnswersTheFirst) {
    StationSession s;  // VARO-S, 2.2Ah
    Bytes values(18, 0);
    values[9] = 3;
    EXPECT_EQ(s.Ask(Request(0x03, 0x10, values)),
              (std::vector<Bytes>{{0x22, 0x04, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x66, 0x00, 0x00}}));
    // The last station of that range, read alone.
    auto replies = s.Ask({0x22, 0x03, 0x06, 0x00, 0x00, 0x00, 0x66, 0x00, 0x66});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(Bytes(replies[0].begin() + 9, replies[0].end()), values);
    // A range starting past it answers with its own first station's values.
    replies = s.Ask({0x22, 0x03, 0x06, 0x00, 0x00, 0x00, 0x67, 0x00, 0x70});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0][9 + 9], 2) << "station 103's own answering mode";
    // More values than the version holds are taken; fewer are refused.
    EXPECT_EQ(s.Ask(Request(0x05, 0x10, Bytes(20, 1))).at(0).back(), 0x00);
    EXPECT_EQ(s.Ask(Request(0x05, 0x10, Bytes(17, 1))).at(0).back(), 0x01);
}

TEST(SimStationItems, RefusalsAndRangesWithoutStations) {
    StationSession s;
    const Bytes noStations{0x22, 0x07, 0x06, 0x00, 0x00, 0x13, 0x88, 0x13, 0x90};  // 5000 to 5008
    EXPECT_EQ(s.Ask(noStations), (std::vector<Bytes>{{0x22, 0x08, 0x06, 0x00, 0x02, 0x13, 0x88, 0x13, 0x90}}));
    SimFaults faults;
    faults.refuseRead = {0x2203};
    faults.refuseWrite = {0x2209};
    s.system.SetFaults(faults);
    EXPECT_EQ(s.Ask(Request(0x03, 0x00)), (std::vector<Bytes>{{0x22, 0x04, 0x06, 0x00, 0x03, 0x00, 0x64, 0x00, 0x66}}));
    EXPECT_EQ(s.Ask(Request(0x09, 0x10, Bytes(32, 0))).at(0).back(), 0x01);
    // Other operations and malformed records get no answer.
    EXPECT_TRUE(s.Ask({0x22, 0x05}).empty());
    EXPECT_TRUE(s.Ask({0x22, 0x05, 0x09, 0x00, 0x00, 0x00, 0x64}).empty());
    EXPECT_TRUE(s.Ask(Request(0x05, 0x11, Bytes(20, 0))).empty());
}

// ---- station ID and flexible buttons ----

namespace {
// The ID set record: type, op, range 100 to 102, associated station; no length byte.
Bytes IdSet(BYTE type, BYTE op, WORD associated) {
    return {0x22, 0x01, type, op, 0x00, 0x64, 0x00, 0x66, BYTE(associated >> 8), BYTE(associated)};
}
// A flexible-button record over stations 100 to 102: button (from 0), op, type, data, bytes.
Bytes Button(BYTE item, BYTE op, WORD type, WORD data, const Bytes& extra = {}) {
    Bytes r{0x22, 0x0B, BYTE(10 + extra.size()), item, op, 0x00, 0x64, 0x00, 0x66,
            BYTE(type >> 8), BYTE(type), BYTE(data >> 8), BYTE(data)};
    r.insert(r.end(), extra.begin(), extra.end());
    return r;
}
}  // namespace

TEST(SimStationItems, AnIdTypeAndItsStationAreKeptPerStationAndReportedPackedDecimal) {
    StationSession s;
    auto replies = s.Ask(IdSet(0, 0x00, 0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Bytes{0x22, 0x02, 1, 0x00, 0x00, 0x64, 0x00, 0x66, 0x00, 0x00})) << "type 1 by default";
    replies = s.Ask(IdSet(4, 0x10, 201));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Bytes{0x22, 0x02, 4, 0x10, 0x00, 0x64, 0x00, 0x66, 0x00, 0x00}));
    replies = s.Ask(IdSet(0, 0x00, 0));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], (Bytes{0x22, 0x02, 4, 0x00, 0x00, 0x64, 0x00, 0x66, 0x02, 0x01}));
    // A record with a length byte is not this item's: it gets no answer.
    EXPECT_TRUE(s.Ask({0x22, 0x01, 0x08, 0, 0, 0x00, 0x64, 0x00, 0x66, 0, 0}).empty());
}

TEST(SimStationItems, FlexibleButtonsAnswer48RecordsWithDataByType) {
    StationSession s(*FindSimModel("VARO-M"));
    s.SetVersion("2.2Ba");
    const struct {
        BYTE button;  // from 0, as written
        WORD type, data;
        Bytes extra;
        Bytes reported;  // after the range
    } cases[] = {
        {0, 5, 201, {}, {0, 5, 0x02, 0x01}},
        {1, 6, 87, {0x00, 0x05}, {0, 6, 0, 87, 0x00, 0x05}},
        {2, 6, 51, {0xFF, 0xFF}, {0, 6, 0, 51, 0xFF, 0xFF}},
        {3, 6, 11, {0x00, 0x00}, {0, 6, 0, 11}},
        {4, 10, 0, {'H', 'i'}, {0, 10, 'H', 'i'}},
        {5, 1, 0, {}, {0, 1}},
        {47, 13, 41, {}, {0, 13, 0, 41}},
    };
    for (const auto& c : cases) {
        auto answer = s.Ask(Button(c.button, 0x10, c.type, c.data, c.extra));
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].back(), 0) << "button " << int(c.button) << " refused";
    }
    auto replies = s.Ask(Button(9, 0x00, 0, 0));
    ASSERT_EQ(replies.size(), 48u);
    for (const auto& c : cases) {
        const Bytes& r = replies[c.button];
        EXPECT_EQ(r[3], c.button + 1) << "replies count buttons from 1";
        EXPECT_EQ(Bytes(r.begin() + 9, r.end()), c.reported) << "button " << int(c.button);
    }
    EXPECT_EQ(Bytes(replies[10].begin() + 9, replies[10].end()), (Bytes{0, 0})) << "an untouched button";
}

TEST(SimStationItems, BelowTheExtraBytesVersionAWriteWithBytesIsRefused) {
    StationSession s(*FindSimModel("VARO-M"));
    s.SetVersion("2.0Ab");
    auto answer = s.Ask(Button(0, 0x10, 10, 0, {'H'}));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].back(), 1);
    answer = s.Ask(Button(0, 0x10, 6, 87));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].back(), 0);
    auto replies = s.Ask(Button(0, 0x00, 0, 0));
    ASSERT_EQ(replies.size(), 48u);
    EXPECT_EQ(Bytes(replies[0].begin() + 9, replies[0].end()), (Bytes{0, 6, 0, 87})) << "no extra value below 2.2Ba";
}

// The preset call forward: no length byte either way, taken in binary and reported in
// packed decimal, kept per station; a station the table lacks or an unknown type is
// refused.
TEST(SimStationItems, PresetCallForwardIsKeptPerStation) {
    StationSession s;
    const struct {
        const char* name;
        Bytes request;
        Bytes answer;
    } cases[] = {
        {"nothing set", {0x22, 0x17, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00},
         {0x22, 0x18, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00}},
        {"a station", {0x22, 0x17, 0x01, 0x10, 0x00, 0x65, 0x00, 0x66},
         {0x22, 0x18, 0x01, 0x10, 0x00, 0x65, 0x00, 0x00}},
        {"read back", {0x22, 0x17, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00},
         {0x22, 0x18, 0x01, 0x00, 0x01, 0x01, 0x01, 0x02}},
        {"another station's", {0x22, 0x17, 0x00, 0x00, 0x00, 0x66, 0x00, 0x00},
         {0x22, 0x18, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00}},
        {"a group's index", {0x22, 0x17, 0x02, 0x10, 0x00, 0x65, 0x00, 0x0C},
         {0x22, 0x18, 0x02, 0x10, 0x00, 0x65, 0x00, 0x00}},
        {"its index read", {0x22, 0x17, 0x00, 0x00, 0x00, 0x65, 0x00, 0x00},
         {0x22, 0x18, 0x02, 0x00, 0x01, 0x01, 0x00, 0x12}},
        {"type 3", {0x22, 0x17, 0x03, 0x10, 0x00, 0x65, 0x00, 0x01}, {0x22, 0x18, 0x03, 0x10, 0x00, 0x65, 0x00, 0x01}},
        {"no such station", {0x22, 0x17, 0x01, 0x10, 0x13, 0x88, 0x00, 0x66},
         {0x22, 0x18, 0x01, 0x10, 0x13, 0x88, 0x00, 0x01}},
        {"read of no station", {0x22, 0x17, 0x00, 0x00, 0x13, 0x88, 0x00, 0x00},
         {0x22, 0x18, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        auto replies = s.Ask(c.request);
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_EQ(replies[0], c.answer) << c.name;
    }
}

// The hot/warm line: the kind as the item, one 16-bit value per station of the range;
// a station target is reported in packed decimal.
TEST(SimStationItems, HotWarmLineKeepsAKindAndAValuePerStation) {
    StationSession s;
    auto written = s.Ask(Request(0x19, 0x10, {0x00, 0x66}));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], (Bytes{0x22, 0x1A, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x66, 0x00, 0x00}));
    Bytes station = Request(0x19, 0x10, {0x00, 0x66});
    station[3] = 4;
    s.Ask(station);
    auto read = s.Ask(Request(0x19, 0x00));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], (Bytes{0x22, 0x1A, 0x08, 0x04, 0x00, 0x00, 0x64, 0x00, 0x66, 0x01, 0x02}));
    Bytes coLine = Request(0x19, 0x10, {0x01, 0x90});
    coLine[3] = 2;
    s.Ask(coLine);
    read = s.Ask(Request(0x19, 0x00));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], (Bytes{0x22, 0x1A, 0x08, 0x02, 0x00, 0x00, 0x64, 0x00, 0x66, 0x01, 0x90})) << "400 in binary";
    // No value, or a kind past the station, is refused.
    auto refused = s.Ask(Request(0x19, 0x10));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].back(), 1);
    Bytes kind5 = coLine;
    kind5[3] = 5;
    refused = s.Ask(kind5);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].back(), 1);
}
