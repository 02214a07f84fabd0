// Command group 0x2B, the hotel items: every request's bytes and label (the length byte
// counting the data for every operation, the data sent with a write only), and what
// each reply record posts.
#include "protocol/GroupFixture.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using HtlFixture = GroupFixture;
}  // namespace

TEST_F(HtlFixture, AttributeRequestsCountTheDataButCarryItOnlyInAWrite) {
    CByteArray none;
    CByteArray four{1, 2, 3, 4};
    CByteArray record{5, 0, 1, 0, 1, 1, 2, 3};
    CheckRequests({
        {"300 Hotel Attribute Req", [&](CProtocol& p) { return p.SendHtlAttriReq(3, 0x00, none); },
         {0x2B, 0x01, 0x02, 0x03, 0x00}},
        {"300 Hotel Attribute Req", [&](CProtocol& p) { return p.SendHtlAttriReq(9, 0x10, record); },
         {0x2B, 0x01, 0x0A, 0x09, 0x10, 5, 0, 1, 0, 1, 1, 2, 3}},
        {"300 Hotel Attribute Req", [&](CProtocol& p) { return p.SendHtlAttriReq(1, 0x11, four); },
         {0x2B, 0x01, 0x06, 0x01, 0x11}},
        {"300 Hotel Attribute Req", [&](CProtocol& p) { return p.SendHtlAttriReq(1, 0x00, four); },
         {0x2B, 0x01, 0x06, 0x01, 0x00}},
    });
}

TEST_F(HtlFixture, PerRoomRequestsAlwaysCarryTheRangeAndTheDataOnlyInAWrite) {
    CByteArray none;
    CByteArray two{1, 0};
    CByteArray notAssigned{255};
    CByteArray normal{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CByteArray twelve{1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    Bytes twelveSent{0x2B, 0x05, 0x13, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E};
    twelveSent.insert(twelveSent.end(), twelve.begin(), twelve.end());
    Bytes normalSent{0x2B, 0x05, 0x13, 0x00, 0x10, 0x00, 0x64, 0x00, 0x64};
    normalSent.insert(normalSent.end(), 13, 0x00);
    CheckRequests({
        {"301 HOtel Room Attri Req", [&](CProtocol& p) { return p.SendHtlRoomAttriReq(1, 0x00, 0x0101, 0x0110, none); },
         {0x2B, 0x03, 0x06, 0x01, 0x00, 0x01, 0x01, 0x01, 0x10}},
        {"301 HOtel Room Attri Req", [&](CProtocol& p) { return p.SendHtlRoomAttriReq(0, 0x10, 100, 110, two); },
         {0x2B, 0x03, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 1, 0}},
        {"301 HOtel Room Attri Req", [&](CProtocol& p) { return p.SendHtlRoomAttriReq(0, 0x11, 100, 110, two); },
         {0x2B, 0x03, 0x08, 0x00, 0x11, 0x00, 0x64, 0x00, 0x6E}},
        {"302 HOTEL SVC Stn Req", [&](CProtocol& p) { return p.SendHtlSvcStnReq(0, 0x00, 2000, 2010, none); },
         {0x2B, 0x05, 0x06, 0x00, 0x00, 0x07, 0xD0, 0x07, 0xDA}},
        {"302 HOTEL SVC Stn Req", [&](CProtocol& p) { return p.SendHtlSvcStnReq(0, 0x10, 100, 110, twelve); },
         twelveSent},
        {"302 HOTEL SVC Stn Req", [&](CProtocol& p) { return p.SendHtlSvcStnReq(0, 0x10, 100, 100, normal); },
         normalSent},
        {"303 Hotel COR req", [&](CProtocol& p) { return p.SendHtlCorReq(0, 0x10, 100, 110, notAssigned); },
         {0x2B, 0x07, 0x07, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0xFF}},
        {"303 Hotel COR req", [&](CProtocol& p) { return p.SendHtlCorReq(0, 0x1F, 100, 110, notAssigned); },
         {0x2B, 0x07, 0x07, 0x00, 0x1F, 0x00, 0x64, 0x00, 0x6E}},
    });
}

TEST_F(HtlFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"300 data", {0x2B, 0x02, 0x0A, 0x04, 0x00, 5, 0, 1, 0, 1, 1, 2, 3}, kReply, 0, {4, 0, 5, 0, 1, 0, 1, 1, 2, 3},
         "300 RECEIVE"},
        {"300 refusal 2", {0x2B, 0x02, 0x02, 0x04, 0x02}, kReply, 2, {}, "300 RECEIVE"},
        {"300 written", {0x2B, 0x02, 0x04, 0x04, 0x10, 0x00, 0x00}, kAck, 0, {}, "300 RECEIVE"},
        {"300 write refused", {0x2B, 0x02, 0x04, 0x04, 0x10, 0x00, 0x01}, kAck, 18, {4, 0x10, 1}, "300 RECEIVE"},
        {"301 count 8", {0x2B, 0x04, 0x08, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 1, 0}, kReply, 0,
         {0, 0, 100, 110, 1, 0}, "301 RECEIVE"},
        // Six elements whatever the count says beyond the two switches.
        {"301 count 9", {0x2B, 0x04, 0x09, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 1, 0, 7}, kReply, 0,
         {0, 0, 100, 110, 1, 0}, "301 RECEIVE"},
        // Long enough for its least length but short of a switch: the fields inside it.
        {"301 ends before its second switch", {0x2B, 0x04, 0x07, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 1}, kReply, 0,
         {0, 0, 100, 110, 1}, "301 RECEIVE"},
        {"301 written", {0x2B, 0x04, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x00}, kAck, 0, {},
         "301 RECEIVE"},
        {"302 data", {0x2B, 0x06, 0x0A, 0x00, 0x00, 0x00, 0x64, 0x00, 0x64, 1, 'B', 'A', 'R'}, kReply, 0,
         {0, 0, 100, 100, 1, 'B', 'A', 'R'}, "302 RECEIVE"},
        {"302 write refused", {0x2B, 0x06, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x01}, kAck, 18,
         {0, 0x10, 100, 110, 1}, "302 RECEIVE"},
        {"302 refusal 3", {0x2B, 0x06, 0x06, 0x00, 0x03, 0x00, 0x64, 0x00, 0x6E}, kReply, 3, {}, "302 RECEIVE"},
        {"303 Not Assigned", {0x2B, 0x08, 0x07, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 0xFF}, kReply, 0,
         {0, 0, 100, 110, 255}, "303 RECEIVE"},
        {"303 write refused", {0x2B, 0x08, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x01}, kAck, 18,
         {0, 0x10, 100, 110, 1}, "303 RECEIVE"},
        {"other status", {0x2B, 0x02, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "300 RECEIVE"},
        // Records that cannot be read are skipped untraced.
        {"301 shorter than its least length", {0x2B, 0x04, 0x04, 0x00, 0x00, 0x00, 0x64, 0x00}, 0, 0, {}, nullptr},
        {"301 write answer ending before its result", {0x2B, 0x04, 0x07, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x00},
         0, 0, {}, nullptr},
        {"303 write answer ending before its result", {0x2B, 0x08, 0x06, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E}, 0, 0,
         {}, nullptr},
        {"300 write answer ending before its result", {0x2B, 0x02, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"shorter than its count", {0x2B, 0x02, 0x0A, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x2B, 0x03, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

TEST_F(HtlFixture, RecordsOfOnePayloadPostOneByOne) {
    auto messages = Dispatch({0x2B, 0x02, 0x04, 0x01, 0x00, 20, 23,                          // bin 1
                              0x2B, 0x02, 0x02, 0x02, 0x05,                                  // bin 2 refused
                              0x2B, 0x08, 0x07, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 19}); // class 19
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{1, 0, 20, 23}));
    EXPECT_EQ(messages[1].wParam, 5u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{0, 0, 100, 110, 19}));
}
