// The simulated system's side of the station groups (group 0x25): the state of every
// group, a group's general setting read back in packed decimal and in parts, and a split
// write whose parts go on where the one before ended, each answered with its own result.
#include <gtest/gtest.h>

#include "SimSessionFixture.h"
#include "core/SimRecord.h"
#include "core/SimStngHandler.h"

namespace {
struct StngSession : SimLinkSession {
    explicit StngSession(const char* model = "VARO-M") : SimLinkSession(*FindSimModel(model)) { Type("tovrek\r"); }
    // A general request: index, then the data; the length byte as the host counts it does
    // not matter to the system.
    std::vector<Bytes> General(BYTE op, WORD index, const Bytes& data = {}) {
        Bytes request{0x25, 0x03, 0x00, 0x00, op, BYTE(index >> 8), BYTE(index)};
        request.insert(request.end(), data.begin(), data.end());
        return Ask(request);
    }
    // The members of a write of n stations from 300 on, after type and pick-up.
    static Bytes Members(BYTE type, int from, int n) {
        Bytes data{type, 1};
        for (int i = 0; i < n; ++i) data.insert(data.end(), {BYTE((from + i) >> 8), BYTE(from + i)});
        return data;
    }
};

TEST(SimStngItems, TheGroupStateNamesTheGroupsInUseOfTheModel) {
    for (const auto& [model, groups] : {std::pair{"VARO-M", 48}, {"VARO-M-Hotel", 24}, {"VARO-S", 15},
                                        {"VARO-S-Hotel", 10}, {"VARO-L", 48}, {"VARO-L-Hotel", 24}}) {
        StngSession s(model);
        auto records = s.Ask({0x25, 0x01, 0x02, 0x00, 0x00});
        ASSERT_EQ(records.size(), 1u) << model;
        Bytes expected{0x25, 0x02, BYTE(groups + 2), 0x00, 0x00, 1, 1, 1};
        expected.resize(size_t(5 + groups), 0);
        EXPECT_EQ(records[0], expected) << model;
    }
}

TEST(SimStngItems, AGeneralReadAnswersPackedDecimalAndALongListInParts) {
    StngSession s;
    EXPECT_EQ(s.General(0x00, 1), (std::vector<Bytes>{{0x25, 0x04, 0x0A, 0x00, 0x00, 0x00, 0x01, 1, 1, 0x01, 0x00,
                                                       0x01, 0x01}}));
    EXPECT_EQ(s.General(0x00, 9), (std::vector<Bytes>{{0x25, 0x04, 0x06, 0x00, 0x00, 0x00, 0x09, 0, 0}}))
        << "a free group";
    EXPECT_EQ(s.General(0x00, 49)[0][4], 0x02) << "no group 49 on VARO-M";

    // 30 members: a first part of 25 with type and pick-up, a last with the index and 5.
    SimStngHandler::SetGeneral(s.system, 5, StngSession::Members(2, 300, 30));
    auto parts = s.General(0x00, 5);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0][4], 0x01);
    EXPECT_EQ(parts[0].size(), 5u + 2 + 2 + 50);
    EXPECT_EQ(Bytes(parts[0].begin() + 7, parts[0].begin() + 11), (Bytes{2, 1, 0x03, 0x00}));
    EXPECT_EQ(parts[1][4], 0x0F);
    EXPECT_EQ(parts[1].size(), 5u + 2 + 10);
    EXPECT_EQ(Bytes(parts[1].end() - 2, parts[1].end()), (Bytes{0x03, 0x29})) << "station 329";
}

TEST(SimStngItems, ASplitWriteGoesOnWhereItsLastPartEndedAndARefusedPartChangesNothing) {
    StngSession s;
    const auto answer = [](const std::vector<Bytes>& records) {
        return records.size() == 1 && records[0].size() == 9 ? WORD(records[0][7] << 8 | records[0][8]) : 0xEEEE;
    };
    EXPECT_EQ(answer(s.General(0x11, 6, StngSession::Members(1, 300, 25))), kSimResultOk);
    Bytes more = StngSession::Members(1, 325, 25);
    EXPECT_EQ(answer(s.General(0x11, 6, more)), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x1F, 6, StngSession::Members(1, 350, 14))), kSimResultOk);
    EXPECT_EQ(SimStngHandler::General(s.system, 6), StngSession::Members(1, 300, 64));

    // A write of one part starts afresh; a 65th member is refused.
    EXPECT_EQ(answer(s.General(0x10, 6, StngSession::Members(3, 400, 2))), kSimResultOk);
    EXPECT_EQ(SimStngHandler::General(s.system, 6), StngSession::Members(3, 400, 2));
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(1, 300, 25))), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(1, 325, 25))), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x1F, 7, StngSession::Members(1, 350, 15))), kSimResultRefused);
    EXPECT_EQ(SimStngHandler::Members(SimStngHandler::General(s.system, 7)).size(), 50u);
    // A refused part ends its write: the parts after it are refused as well.
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(1, 300, 25))), kSimResultOk);
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(9, 325, 25))), kSimResultRefused) << "type 9";
    EXPECT_EQ(answer(s.General(0x1F, 7, StngSession::Members(1, 365, 1))), kSimResultRefused);
    EXPECT_EQ(SimStngHandler::Members(SimStngHandler::General(s.system, 7)).size(), 25u);
    EXPECT_EQ(answer(s.General(0x11, 7, StngSession::Members(2, 500, 25))), kSimResultOk) << "a new write";
    EXPECT_EQ(answer(s.General(0x1F, 7, StngSession::Members(2, 525, 1))), kSimResultOk);
    EXPECT_EQ(SimStngHandler::General(s.system, 7), StngSession::Members(2, 500, 26));

    SimFaults faults;
    faults.refuseWrite = {SimStngHandler::kGeneral};
    s.system.SetFaults(faults);
    auto records = s.General(0x11, 8, StngSession::Members(1, 300, 25));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][4], 0x11) << "answered with its operation as the status";
    EXPECT_EQ(answer(records), kSimResultRefused);
    EXPECT_TRUE(SimStngHandler::General(s.system, 8).empty());
}
}  // namespace
