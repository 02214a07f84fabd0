// Command group 0x29, the toll tables: every request's bytes and label (the entry byte
// counted in the length for every operation), and what each reply record posts, the
// write answers with their entry byte and those too short for their result included.
#include "protocol/GroupFixture.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using TtFixture = GroupFixture;
}  // namespace

TEST_F(TtFixture, EveryRequestIsLengthItemOpEntryAndItsBytesForEveryOperation) {
    CByteArray none;
    CByteArray four{1, 12, 14, 5};
    CByteArray zeros;
    for (int i = 0; i < 14; ++i) zeros.Add(0);
    Bytes erased{0x29, 0x05, 0x11, 0x00, 0x10, 0x09};
    erased.insert(erased.end(), 14, 0x00);
    CheckRequests({
        {"224 TT Except Tbl Req", [&](CProtocol& p) { return p.SendTTExceptTblReq(1, 0x11, 2, four); },
         {0x29, 0x01, 0x07, 0x01, 0x11, 0x02, 1, 12, 14, 5}},
        {"224 TT Except Tbl Req", [&](CProtocol& p) { return p.SendTTExceptTblReq(4, 0x00, 30, none); },
         {0x29, 0x01, 0x03, 0x04, 0x00, 30}},
        {"225 TT Canned Tbl Req", [&](CProtocol& p) { return p.SendTTCanedTblReq(2, 0x10, 20, four); },
         {0x29, 0x03, 0x07, 0x02, 0x10, 20, 1, 12, 14, 5}},
        {"226 TT Emergency Tbl Req", [&](CProtocol& p) { return p.SendTTEmergencyCdTblReq(0, 0x00, 1, none); },
         {0x29, 0x05, 0x03, 0x00, 0x00, 0x01}},
        {"226 TT Emergency Tbl Req", [&](CProtocol& p) { return p.SendTTEmergencyCdTblReq(0, 0x10, 9, zeros); },
         erased},
    });
}

TEST_F(TtFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"224 data", {0x29, 0x02, 0x05, 0x04, 0x00, 0x1E, 0x01, 0x0C}, kReply, 0, {4, 0, 0x1E, 1, 12}, "224 RECEIVE"},
        {"225 empty entry", {0x29, 0x04, 0x03, 0x01, 0x00, 0x14}, kReply, 0, {1, 0, 0x14}, "225 RECEIVE"},
        {"226 refusal 3", {0x29, 0x06, 0x03, 0x00, 0x03, 0x01}, kReply, 3, {}, "226 RECEIVE"},
        {"226 written", {0x29, 0x06, 0x05, 0x00, 0x10, 0x01, 0x00, 0x00}, kAck, 0, {}, "226 RECEIVE"},
        {"226 write refused", {0x29, 0x06, 0x05, 0x00, 0x10, 0x01, 0x00, 0x01}, kAck, 18, {0, 0x10, 1, 1},
         "226 RECEIVE"},
        {"other status", {0x29, 0x02, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "224 RECEIVE"},
        // A record of 5 bytes is below the group's least; a write answer of 6 or 7 has no
        // room for its result.
        {"5-byte record", {0x29, 0x02, 0x02, 0x01, 0x00}, 0, 0, {}, nullptr},
        {"6-byte write answer", {0x29, 0x04, 0x03, 0x01, 0x10, 0x05}, 0, 0, {}, nullptr},
        {"7-byte write answer", {0x29, 0x04, 0x04, 0x01, 0x10, 0x05, 0x00}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x29, 0x01, 0x03, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
    });
}

TEST_F(TtFixture, TwoCannedRecordsOfOnePayloadAreEachJudgedByTheirOwnStatus) {
    auto messages = Dispatch({0x29, 0x04, 0x04, 0x02, 0x00, 0x03, 0x0B,              // entry 3: "*"
                              0x29, 0x04, 0x05, 0x02, 0x10, 0x04, 0x00, 0x01});       // entry 4 refused
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{2, 0, 3, 11}));
    EXPECT_EQ(messages[1].message, kAck);
    EXPECT_EQ(messages[1].wParam, 18u);
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{2, 0x10, 4, 1}));
}
