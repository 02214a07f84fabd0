// Command group 0x24: the requests' bytes and labels, and what each reply record makes
// the receiver post.
#include "protocol/GroupFixture.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using SysFixture = GroupFixture;
}  // namespace

TEST_F(SysFixture, AttributeRequestsHaveOneShapeForEveryOperation) {
    CByteArray none;
    CByteArray thirteen{1, 1, 0, 3, 1, 1, 0, 1, 1, 0, 1, 1, 0};
    CByteArray two{0xFF, 0x00};
    CheckRequests({
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(1, 0x00, none); },
         {0x24, 0x01, 0x02, 0x01, 0x00}},
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(0, 0x00, none); },
         {0x24, 0x01, 0x02, 0x00, 0x00}},
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(0, 0x10, thirteen); },
         {0x24, 0x01, 0x0F, 0x00, 0x10, 1, 1, 0, 3, 1, 1, 0, 1, 1, 0, 1, 1, 0}},
        // Any other operation keeps the shape, data included.
        {"160 Sys Attri1 Req", [&](CProtocol& p) { return p.SendSYSAttribute1Req(2, 0x11, two); },
         {0x24, 0x01, 0x04, 0x02, 0x11, 0xFF, 0x00}},
        {"161 Sys Attri2 Req", [&](CProtocol& p) { return p.SendSYSAttribute2Req(0, 0x00, none); },
         {0x24, 0x03, 0x02, 0x00, 0x00}},
        {"161 Sys Attri2 Req", [&](CProtocol& p) { return p.SendSYSAttribute2Req(0, 0x10, two); },
         {0x24, 0x03, 0x04, 0x00, 0x10, 0xFF, 0x00}},
        {"161 Sys Attri2 Req", [&](CProtocol& p) { return p.SendSYSAttribute2Req(0, 0x1F, none); },
         {0x24, 0x03, 0x02, 0x00, 0x1F}},
    });
}

TEST_F(SysFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"160 data", {0x24, 0x02, 0x05, 0x00, 0x00, 0x01, 0x00, 0xFF}, kReply, 0, {0, 0, 1, 0, 0xFF}, "160 RECEIVE"},
        {"161 data", {0x24, 0x04, 0x04, 0x00, 0x00, 0x1F, 0x02}, kReply, 0, {0, 0, 0x1F, 2}, "161 RECEIVE"},
        {"no data bytes", {0x24, 0x02, 0x02, 0x00, 0x00}, kReply, 0, {0, 0}, "160 RECEIVE"},
        {"refusal 2", {0x24, 0x02, 0x02, 0x00, 0x02}, kReply, 2, {}, "160 RECEIVE"},
        {"refusal 5", {0x24, 0x04, 0x04, 0x00, 0x05, 0x00, 0x00}, kReply, 5, {}, "161 RECEIVE"},
        {"write stored", {0x24, 0x02, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "160 RECEIVE"},
        {"write refused", {0x24, 0x04, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "161 RECEIVE"},
        {"status 1 is no part here", {0x24, 0x02, 0x03, 0x00, 0x01, 0x05}, 0, 0, {}, "160 RECEIVE"},
        {"other status", {0x24, 0x02, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "160 RECEIVE"},
        // Records that cannot be read are skipped untraced.
        {"shorter than its count", {0x24, 0x02, 0x06, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"count below item and status", {0x24, 0x02, 0x01, 0x00}, 0, 0, {}, nullptr},
        {"result past the record", {0x24, 0x04, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"no count", {0x24, 0x02}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x24, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

TEST_F(SysFixture, RecordsOfOnePayloadPostOneByOne) {
    auto messages = Dispatch({0x24, 0x02, 0x04, 0x00, 0x00, 0x01, 0x00,  // data
                              0x24, 0x02, 0x02, 0x00, 0x03,              // refused
                              0x24, 0x02, 0x01, 0x00,                    // skipped: no status
                              0x24, 0x04, 0x04, 0x00, 0x10, 0x00, 0x02});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 1, 0}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
    EXPECT_EQ(messages[2].message, kAck);
    EXPECT_EQ(messages[2].wParam, 18u);
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{0, 0x10, 2}));
}
