// Command group 0x2D, VoIP: the request's bytes and label by operation, and what a reply
// record posts, traced under its own label.
#include "protocol/GroupFixture.h"

namespace {
// Checks VoIP requests byte by byte and replies by the message they post, with each case a row
// handed to the fixture's checkers.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using VoipFixture = GroupFixture;
}  // namespace

TEST_F(VoipFixture, RequestByOperation) {
    // The same five bytes go into every call, yet only operation 0x10 sends them, with length 7
    // for item, operation and five values. Operation 0x00 leaves them out, and 0x11 ends after the
    // command code without a length.
    CByteArray five{192, 168, 0, 1, 'a'};
    CheckRequests({
        {"340 VOIP Network Setting req", [&](CProtocol& p) { return p.SendVoipNetSettingReq(0, 0x00, five); },
         {0x2D, 0x01, 0x02, 0x00, 0x00}},
        {"340 VOIP Network Setting req", [&](CProtocol& p) { return p.SendVoipNetSettingReq(0, 0x11, five); },
         {0x2D, 0x01}},
        {"340 VOIP Network Setting req", [&](CProtocol& p) { return p.SendVoipNetSettingReq(28, 0x10, five); },
         {0x2D, 0x01, 0x07, 28, 0x10, 192, 168, 0, 1, 'a'}},
    });
}

// A write answer's last byte is its result: 0 posts wParam 0 without values, 1 posts 18 with item,
// operation and result.
TEST_F(VoipFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"data", {0x2D, 0x02, 0x07, 0x1C, 0x00, 192, 168, 0, 1, 'a'}, kReply, 0, {0x1C, 0, 192, 168, 0, 1, 'a'},
         "400 RECEIVE"},
        {"refusal 3", {0x2D, 0x02, 0x04, 0x1C, 0x03, 0x00, 0x00}, kReply, 3, {}, "400 RECEIVE"},
        {"written", {0x2D, 0x02, 0x04, 0x1C, 0x10, 0x00, 0x00}, kAck, 0, {}, "400 RECEIVE"},
        {"write refused", {0x2D, 0x02, 0x04, 0x1C, 0x10, 0x00, 0x01}, kAck, 18, {0x1C, 0x10, 1}, "400 RECEIVE"},
        {"write answer ending before its result", {0x2D, 0x02, 0x03, 0x1C, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x2D, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}
