// Command group 0x31: the board attribute request and every shape of its reply.
#include "protocol/GroupFixture.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using BoardFixture = GroupFixture;
}  // namespace

// The third byte counts what follows it: item, operation and board type make 3, and two data bytes
// raise it to 5. Reads and writes share this layout.
TEST_F(BoardFixture, TheRequestHasOneShapeForEveryOperation) {
    CByteArray none;
    CByteArray two{0x01, 0x02};
    CheckRequests({
        {"155 BRD Attribute Req", [&](CProtocol& p) { return p.SendBoardAttributeReq(0, 0x00, 5, none); },
         {0x31, 0x01, 0x03, 0x00, 0x00, 0x05}},
        {"155 BRD Attribute Req", [&](CProtocol& p) { return p.SendBoardAttributeReq(0, 0x10, 5, two); },
         {0x31, 0x01, 0x05, 0x00, 0x10, 0x05, 0x01, 0x02}},
        {"155 BRD Attribute Req", [&](CProtocol& p) { return p.SendBoardAttributeReq(7, 0x11, 54, two); },
         {0x31, 0x01, 0x05, 0x07, 0x11, 0x36, 0x01, 0x02}},
    });
}

// The fifth byte is the status and picks the outcome: 0x00 posts the values, 0x03 a refusal with
// no values, 0x10 a write answer. A write answer ends in a 16-bit result: 0 posts an
// acknowledgement without values, while 1 posts wParam 18 and the values. Status 0x07 is traced
// but posts nothing, whereas malformed records leave no trace either.
TEST_F(BoardFixture, EveryReplyShape) {
    CheckReplies({
        {"data", {0x31, 0x02, 0x06, 0x00, 0x00, 0x05, 0x01, 0x02, 0x03}, kReply, 0, {0, 0, 5, 1, 2, 3}, "155 RECEIVE"},
        {"one attribute", {0x31, 0x02, 0x04, 0x00, 0x00, 0x03, 0x01}, kReply, 0, {0, 0, 3, 1}, "155 RECEIVE"},
        {"refusal", {0x31, 0x02, 0x04, 0x00, 0x03, 0x0D, 0x00}, kReply, 3, {}, "155 RECEIVE"},
        {"write ok", {0x31, 0x02, 0x05, 0x00, 0x10, 0x05, 0x00, 0x00}, kAck, 0, {}, "155 RECEIVE"},
        {"write refused", {0x31, 0x02, 0x05, 0x00, 0x10, 0x05, 0x00, 0x01}, kAck, 18, {0, 0x10, 5, 1}, "155 RECEIVE"},
        {"other status", {0x31, 0x02, 0x04, 0x00, 0x07, 0x05, 0x00}, 0, 0, {}, "155 RECEIVE"},
        // Short records: the least record is 7 bytes, and a write answer needs its result.
        {"below the least length", {0x31, 0x02, 0x02, 0x00, 0x03}, 0, 0, {}, nullptr},
        {"result past the record", {0x31, 0x02, 0x04, 0x00, 0x10, 0x05, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"count past the payload", {0x31, 0x02, 0x06, 0x00, 0x00, 0x05, 0x01}, 0, 0, {}, nullptr},
        {"not a reply code", {0x31, 0x01, 0x03, 0x00, 0x00, 0x05, 0x00}, 0, 0, {}, nullptr},
    });
}

// A record's length is its count byte plus 3, so a count of 6 ends the first after 9 bytes and the
// second starts there. Its result, 2, must come through as the last value.
TEST_F(BoardFixture, TwoRecordsInOnePayloadAreDecodedOneByOne) {
    auto messages = Dispatch({0x31, 0x02, 0x06, 0x00, 0x00, 0x05, 0x01, 0x02, 0x03,  // 9 bytes used
                              0x31, 0x02, 0x05, 0x00, 0x10, 0x05, 0x00, 0x02});
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 5, 1, 2, 3}));
    EXPECT_EQ(messages[1].message, kAck);
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{0, 0x10, 5, 2}));
}
