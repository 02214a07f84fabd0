// The simulated system's side of the set-up items (group 0x21) and the board
// attributes (group 0x31): what it answers, what it stores, per model.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimBoardHandler.h"
#include "core/SimPpiHandler.h"
#include "core/SimRecord.h"

namespace {
// A logged-in link to a system of the given model.
struct SetupSession : SimLinkSession {
    // The login is typed text and has to come first: after it the session takes link frames, which
    // the requests of the tests are sent in.
    explicit SetupSession(const SimModel& model = DefaultSimModel()) : SimLinkSession(model) { Type("tovrek\r"); }
};

struct ModelCounts {
    const char* model;
    size_t slotCount;
    size_t ports;
};

class SimSetupPerModel : public ::testing::TestWithParam<ModelCounts> {};

// One read request brings a record for every slot, and likewise for every port, so the number of
// records is itself the model's size.
TEST_P(SimSetupPerModel, ReadsAnswerOneRecordPerRackSlotAndPerStationPort) {
    SetupSession s(*FindSimModel(GetParam().model));

    // Slot items have a fixed form without a count: group, code, slot, op and two value bytes. The
    // read names slot 1, yet the answers run through the whole rack.
    auto slotReplies = s.Ask({0x21, 0x03, 0x01, 0x00, 0x00, 0x00});
    // Asserted, not merely expected, because the fixed indexes below need the records to be there.
    ASSERT_EQ(slotReplies.size(), GetParam().slotCount);
    for (size_t i = 0; i < slotReplies.size(); ++i) {
        ASSERT_EQ(slotReplies[i].size(), 6u) << "slot answers have no count";
        EXPECT_EQ(slotReplies[i][2], i + 1) << "slot number in the item place";
        EXPECT_EQ(slotReplies[i][3], 0x00);
    }
    EXPECT_EQ(slotReplies[3], (Bytes{0x21, 0x04, 4, 0x00, 96, 0})) << "every model starts with a VOIB in slot 4";

    auto ports = s.Ask({0x21, 0x0B, 0x02, 0x00, 0x00});
    // Bytes 5 and 6 are the port index, 7 and 8 the number. Under plan type 1 port 0 is station
    // 100, so index 3 gives 0x01 0x03.
    ASSERT_EQ(ports.size(), GetParam().ports);
    // Port index 3 of plan type 1 is station 103, packed one digit a nibble.
    EXPECT_EQ(ports[3], (Bytes{0x21, 0x0C, 0x06, 0x00, 0x00, 0x00, 0x03, 0x01, 0x03}));
}

TEST_P(SimSetupPerModel, RackSlotWritesAreCheckedAgainstTheModelsRack) {
    SetupSession s(*FindSimModel(GetParam().model));
    const BYTE last = BYTE(GetParam().slotCount);
    EXPECT_EQ(s.Ask({0x21, 0x03, last, 0x10, 118, 7}), (std::vector<Bytes>{{0x21, 0x04, last, 0x10, 0x00, 0x00}}));
    // The slot just past the rack is the nearest wrong one: 13 on VARO-S, 28 on VARO-M, 55 on
    // VARO-L. The refusal is the result 1 in the last two bytes.
    EXPECT_EQ(s.Ask({0x21, 0x03, BYTE(last + 1), 0x10, 118, 7}),
              (std::vector<Bytes>{{0x21, 0x04, BYTE(last + 1), 0x10, 0x00, 0x01}}));
    auto slotReplies = s.Ask({0x21, 0x03, 0x01, 0x00, 0x00, 0x00});
    ASSERT_EQ(slotReplies.size(), GetParam().slotCount);
    // The last record is still the model's last slot with the board written to it, so the refused
    // write added no slot.
    EXPECT_EQ(slotReplies.back(), (Bytes{0x21, 0x04, last, 0x00, 118, 7}));
}

INSTANTIATE_TEST_SUITE_P(SimModels, SimSetupPerModel,
                         ::testing::Values(ModelCounts{"VARO-S", 12, 128}, ModelCounts{"VARO-M", 27, 300},
                                           ModelCounts{"VARO-L", 54, 600}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

TEST(SimSetupItems, StationNumberWritesOfOnePortARangeAndTheErasureAreReadBack) {
    SetupSession s;
    // Port index 4 becomes station 321 (a plain number on the way in).
    EXPECT_EQ(s.Ask({0x21, 0x0B, 0x06, 0x00, 0x10, 0x00, 0x04, 0x01, 0x41}),
              (std::vector<Bytes>{{0x21, 0x0C, 0x04, 0x00, 0x10, 0x00, 0x00}}));
    // From port index 10, numbers 500 to 502 as four digits in two words each.
    EXPECT_EQ(s.Ask({0x21, 0x0B, 0x0C, 0x01, 0x10, 0x00, 0x0A, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02}),
              (std::vector<Bytes>{{0x21, 0x0C, 0x04, 0x01, 0x10, 0x00, 0x00}}));
    auto ports = s.Ask({0x21, 0x0B, 0x02, 0x00, 0x00});
    ASSERT_EQ(ports.size(), 128u);
    // The two directions differ: 0x0141 went in as the plain number 321 and comes back as the
    // nibbles 3, 2, 1.
    EXPECT_EQ((Bytes{ports[4][7], ports[4][8]}), (Bytes{0x03, 0x21}));
    EXPECT_EQ((Bytes{ports[10][7], ports[10][8]}), (Bytes{0x05, 0x00}));
    EXPECT_EQ((Bytes{ports[12][7], ports[12][8]}), (Bytes{0x05, 0x02}));
    // Port 13 lies just after the range written to ports 10 to 12 and must keep its starting
    // number, 113.
    EXPECT_EQ((Bytes{ports[13][7], ports[13][8]}), (Bytes{0x01, 0x13}));

    // A port beyond the model, a digit above 9 and a range past the last port are refused.
    const Bytes refused{0x21, 0x0C, 0x04, 0x00, 0x10, 0x00, 0x01};
    // 0x80 is index 128, the first past the 128 ports numbered from 0.
    EXPECT_EQ(s.Ask({0x21, 0x0B, 0x06, 0x00, 0x10, 0x00, 0x80, 0x01, 0x41}), std::vector<Bytes>{refused});
    // The digits take a byte each; the second digit of the first number is 0x0A here, which is no
    // decimal digit.
    Bytes badDigit{0x21, 0x0B, 0x0C, 0x01, 0x10, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02};
    EXPECT_EQ(s.Ask(badDigit)[0][6], 0x01);
    // The range starts at the last port, 127, and 500 to 501 needs two ports, so it is the end of
    // the range that is out of bounds.
    Bytes pastEnd{0x21, 0x0B, 0x0C, 0x01, 0x10, 0x00, 0x7F, 0x00, 0x05, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01};
    EXPECT_EQ(s.Ask(pastEnd)[0][6], 0x01);

    // Erasure: 0xFFFF in place of the port and four zeros.
    EXPECT_EQ(s.Ask({0x21, 0x0B, 0x0C, 0x01, 0x10, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0})[0][6], 0x00);
    // A number of 0 means the port has none. The erasure names no port, so every port is checked.
    for (const Bytes& port : s.Ask({0x21, 0x0B, 0x02, 0x00, 0x00})) EXPECT_EQ((Bytes{port[7], port[8]}), (Bytes{0, 0}));
}

TEST(SimSetupItems, ANewPlanTypeRenumbersTheStations) {
    SetupSession s;
    EXPECT_EQ(s.Ask({0x21, 0x09, 0x04, 0x10, 0x00, 0x00}), (std::vector<Bytes>{{0x21, 0x0A, 0x04, 0x10, 0x00, 0x00}}));
    // The read gives the plan type back in the place of the item, where the write had put it.
    EXPECT_EQ(s.Ask({0x21, 0x09, 0x00, 0x00, 0x00, 0x00}), (std::vector<Bytes>{{0x21, 0x0A, 0x04, 0x00, 0x00, 0x00}}));
    auto ports = s.Ask({0x21, 0x0B, 0x02, 0x00, 0x00});
    // Under plan type 4 port 0 starts at 700 instead of 100, though no station number was written:
    // the plan's change alone moves them.
    EXPECT_EQ((Bytes{ports[0][7], ports[0][8]}), (Bytes{0x07, 0x00}));
    EXPECT_EQ(s.Ask({0x21, 0x09, 0x09, 0x10, 0x00, 0x00})[0][5], 0x01) << "plan types are 1 to 8";
}

TEST(SimSetupItems, CountedItemsAreStoredPerItemAndUnknownItemsRefused) {
    SetupSession s;
    // Location: nation code and site name.
    EXPECT_EQ(s.Ask({0x21, 0x01, 0x06, 0x00, 0x10, 0x00, 0x82, 'A', 'B'})[0][6], 0x00);
    EXPECT_EQ(s.Ask({0x21, 0x01, 0x02, 0x00, 0x00}),
              (std::vector<Bytes>{{0x21, 0x02, 0x06, 0x00, 0x00, 0x00, 0x82, 'A', 'B'}}));
    // Plan B item 5, then an item the plan does not have.
    EXPECT_EQ(s.Ask({0x21, 0x0F, 0x04, 0x05, 0x10, 0x08, 0x08})[0][6], 0x00);
    EXPECT_EQ(s.Ask({0x21, 0x0F, 0x02, 0x05, 0x00}), (std::vector<Bytes>{{0x21, 0x10, 0x04, 0x05, 0x00, 0x08, 0x08}}));
    // The status 2 takes the place of the op and no data follows, so the count falls to 2. A known
    // code with an unknown item is thus answered, unlike an unknown code.
    EXPECT_EQ(s.Ask({0x21, 0x0F, 0x02, 0x17, 0x00}), (std::vector<Bytes>{{0x21, 0x10, 0x02, 0x17, 0x02}}));
    // Logical groups name rack slots only.
    EXPECT_EQ(s.Ask({0x21, 0x07, 0x04, 0x02, 0x10, 0x0C, 0x01})[0][6], 0x00);
    // The default model has 12 slots, so 0x0C is accepted and 0x0D is not. The read that follows
    // shows that the refused write left the group as it was.
    EXPECT_EQ(s.Ask({0x21, 0x07, 0x03, 0x02, 0x10, 0x0D})[0][6], 0x01);
    EXPECT_EQ(s.Ask({0x21, 0x07, 0x02, 0x02, 0x00}), (std::vector<Bytes>{{0x21, 0x08, 0x04, 0x02, 0x00, 0x0C, 0x01}}));
    // Network addresses are four bytes.
    EXPECT_EQ(s.Ask({0x21, 0x11, 0x05, 0x03, 0x10, 10, 0, 0})[0][6], 0x01);
    // WTIB ports: multiples of 8 up to 80 on this model.
    EXPECT_EQ(s.Ask({0x21, 0x05, 0x00, 0x10, 0x00, 0x58})[0][5], 0x01);
    EXPECT_EQ(s.Ask({0x21, 0x05, 0x00, 0x10, 0x00, 0x50})[0][5], 0x00);
    EXPECT_EQ(s.Ask({0x21, 0x05, 0x00, 0x00, 0x00, 0x00}), (std::vector<Bytes>{{0x21, 0x06, 0x00, 0x00, 0x00, 0x50}}));
}

TEST(SimSetupItems, MalformedRecordsAndSplitPartsGetNoAnswer) {
    SetupSession s;
    EXPECT_TRUE(s.Ask({0x21, 0x03}).empty()) << "code only";
    // The count of 5 promises three bytes after item and op, and the record ends before them.
    EXPECT_TRUE(s.Ask({0x21, 0x0D, 0x05, 0x01, 0x00}).empty()) << "length past the record";
    // The op is 0x11, where the whole records in these tests have 0x00 for a read and 0x10 for a
    // write.
    EXPECT_TRUE(s.Ask({0x21, 0x0D, 0x02, 0x01, 0x11}).empty()) << "a split part";
    EXPECT_TRUE(s.Ask({0x21, 0x7F, 0x02, 0x01, 0x00}).empty()) << "unknown code";
}

TEST(SimBoardAttributes, WriteIsStoredPerSlotAndReadBack) {
    SetupSession s;
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x03, 0x00, 0x00, 0x02}), (std::vector<Bytes>{{0x31, 0x02, 0x04, 0x00, 0x00, 0x02, 0x00}}));
    // The answer to a write repeats the slot and adds a 16-bit result, so its count is 5. The
    // answer to a read has the one attribute byte after the slot and counts 4.
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x04, 0x00, 0x10, 0x02, 0x01}),
              (std::vector<Bytes>{{0x31, 0x02, 0x05, 0x00, 0x10, 0x02, 0x00, 0x00}}));
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x03, 0x00, 0x00, 0x02}), (std::vector<Bytes>{{0x31, 0x02, 0x04, 0x00, 0x00, 0x02, 0x01}}));
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x03, 0x00, 0x00, 0x03}), (std::vector<Bytes>{{0x31, 0x02, 0x04, 0x00, 0x00, 0x03, 0x00}}))
        << "other slots keep theirs";
}

TEST(SimBoardAttributes, SlotsOutsideTheRackAreRefused) {
    SetupSession s;
    // A refused read tells its reason in the op's place; the refused write below keeps its 0x10
    // there and gives the result 1 at the end.
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x03, 0x00, 0x00, 0x0D}),
              (std::vector<Bytes>{{0x31, 0x02, 0x04, 0x00, SimBoardHandler::kStatusNoSuchSlot, 0x0D, 0x00}}));
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x04, 0x00, 0x10, 0x0D, 0x01}),
              (std::vector<Bytes>{{0x31, 0x02, 0x05, 0x00, 0x10, 0x0D, 0x00, 0x01}}));
    EXPECT_EQ(s.Ask({0x31, 0x01, 0x03, 0x00, 0x10, 0x01})[0][7], 0x01) << "a write without attributes";
}
TEST(SimFaultsOfItems, RefusedReadsAndWritesChangeNothingInEveryGroup) {
    // Each case: the request, the answer the fault gives, a read that shows nothing changed.
    constexpr auto kWrite = &SimFaults::refuseWrite;
    constexpr auto kRead = &SimFaults::refuseRead;
    const struct {
        const char* name;
        std::set<WORD> SimFaults::*fault;
        Bytes request;
        Bytes refusedAnswer;
        Bytes readBack;
        Bytes unchanged;
    } cases[] = {
        {"counted write", kWrite, {0x21, 0x11, 0x06, 0x02, 0x10, 10, 0, 0, 1}, {0x21, 0x12, 0x04, 0x02, 0x10, 0x00, 0x01},
         {0x21, 0x11, 0x02, 0x02, 0x00}, {0x21, 0x12, 0x06, 0x02, 0x00, 192, 168, 0, 10}},
        {"fixed write", kWrite, {0x21, 0x05, 0x00, 0x10, 0x00, 0x10}, {0x21, 0x06, 0x00, 0x10, 0x00, 0x01},
         {0x21, 0x05, 0x00, 0x00, 0x00, 0x00}, {0x21, 0x06, 0x00, 0x00, 0x00, 0x08}},
        {"board write", kWrite, {0x31, 0x01, 0x04, 0x00, 0x10, 0x02, 0x01}, {0x31, 0x02, 0x05, 0x00, 0x10, 0x02, 0x00, 0x01},
         {0x31, 0x01, 0x03, 0x00, 0x00, 0x02}, {0x31, 0x02, 0x04, 0x00, 0x00, 0x02, 0x00}},
        {"counted read", kRead, {0x21, 0x11, 0x02, 0x02, 0x00}, {0x21, 0x12, 0x02, 0x02, kSimStatusRefused}, {}, {}},
        {"fixed read", kRead, {0x21, 0x05, 0x00, 0x00, 0x00, 0x00}, {0x21, 0x06, 0x00, kSimStatusRefused, 0x00, 0x00}, {},
         {}},
        {"board read", kRead, {0x31, 0x01, 0x03, 0x00, 0x00, 0x02}, {0x31, 0x02, 0x04, 0x00, kSimStatusRefused, 0x02, 0x00},
         {}, {}},
    };
    for (const auto& c : cases) {
        SetupSession s;
        SimFaults faults;
        // A fault is keyed by group and code in one word: a request starting 0x21, 0x11 is refused
        // under 0x2111.
        faults.*c.fault = {WORD(c.request[0] << 8 | c.request[1])};
        s.system.SetFaults(faults);
        EXPECT_EQ(s.Ask(c.request), (std::vector<Bytes>{c.refusedAnswer})) << c.name;
        if (c.readBack.empty()) continue;
        // The faults are lifted first, so the read back is answered from what the system holds.
        s.system.SetFaults(SimFaults{});
        EXPECT_EQ(s.Ask(c.readBack), (std::vector<Bytes>{c.unchanged})) << c.name;
    }
}

TEST(SimModels, HotelSystemsAreModelsWithTheirCategoryAndModelCodes) {
    const struct {
        const char* name;
        const char* office;
        BYTE category;
        const char* modelCode;
    } cases[] = {
        {"VARO-S-Hotel", "VARO-S", 64, "9200"},
        {"VARO-M-Hotel", "VARO-M", 48, "8000"},
        {"VARO-L-Hotel", "VARO-L", 112, "6200"},
    };
    for (const auto& c : cases) {
        const SimModel* hotel = FindSimModel(c.name);
        ASSERT_NE(hotel, nullptr) << c.name;
        EXPECT_EQ(hotel->VersionText(), std::string("MP") + char(c.category) + c.modelCode + "2.2Ah") << c.name;
        // The same hardware as the office model.
        EXPECT_EQ(hotel->rackSlots, FindSimModel(c.office)->rackSlots) << c.name;
        EXPECT_EQ(hotel->stations, FindSimModel(c.office)->stations) << c.name;
        SetupSession s(*hotel);
        EXPECT_EQ(s.Ask({0x21, 0x03, 0x01, 0x00, 0x00, 0x00}).size(), size_t(hotel->rackSlots)) << c.name;
    }
}
}  // namespace
