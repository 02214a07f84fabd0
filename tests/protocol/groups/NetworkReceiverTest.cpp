// Command group 0x2C, networking: every request's bytes and label by operation, and what
// each reply record posts, short records included.
#include "protocol/GroupFixture.h"

namespace {
// Posted for a record whose status is 0, with wParam 0 and the record's fields as the array, and
// for a refusal, with the status itself in wParam and no array. A status of 3 thus arrives as
// wParam 3.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Posted when the status byte is 0x10, the answer to a write. A result of zero gives wParam 0 and
// no array; a non-zero result gives wParam 18 and an array that ends with the result.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using NetworkFixture = GroupFixture;
}  // namespace

// Operation 0x00 reads, 0x10 writes, and the other operations tried here send the two code bytes
// alone, without a count. The count covers what follows it: the 321 write has item, operation,
// mode, two ports of two bytes and three data bytes, so 1 + 1 + 1 + 4 + 3 = 10, or 0x0A. Values of
// 16 bits go high byte first: 400 is 0x0190 and leaves as 0x01, 0x90.
TEST_F(NetworkFixture, RequestsByOperation) {
    CByteArray none;
    // Handed to reads as well, so that a builder which kept the data on a read would show 7, 8, 9
    // at the end and a count three too high.
    CByteArray three{7, 8, 9};
    CheckRequests({
        {"320 Network Basic Attri req", [&](CProtocol& p) { return p.SendNetworkBasicAttriReq(0, 0x00, three); },
         {0x2C, 0x01, 0x02, 0x00, 0x00}},
        {"320 Network Basic Attri req", [&](CProtocol& p) { return p.SendNetworkBasicAttriReq(0, 0x10, three); },
         {0x2C, 0x01, 0x05, 0x00, 0x10, 7, 8, 9}},
        {"320 Network Basic Attri req", [&](CProtocol& p) { return p.SendNetworkBasicAttriReq(0, 0x11, three); },
         {0x2C, 0x01}},
        // A read carries neither the mode nor the ports.
        {"321 Network Sup Attri req",
         [&](CProtocol& p) { return p.SendNetworkSuppAttriReq(1, 0x10, 2, 0x1388, 0x012C, three); },
         {0x2C, 0x03, 0x0A, 0x01, 0x10, 0x02, 0x13, 0x88, 0x01, 0x2C, 7, 8, 9}},
        {"321 Network Sup Attri req",
         [&](CProtocol& p) { return p.SendNetworkSuppAttriReq(1, 0x00, 2, 0x1388, 0x012C, three); },
         {0x2C, 0x03, 0x02, 0x01, 0x00}},
        {"321 Network Sup Attri req", [&](CProtocol& p) { return p.SendNetworkSuppAttriReq(1, 0x1F, 2, 1, 2, three); },
         {0x2C, 0x03}},
        // The range goes with a read as with a write.
        {"322 NETWORK Col Attribte req", [&](CProtocol& p) { return p.SendNetworkColAttriReq(0, 0x00, 1, 8, none); },
         {0x2C, 0x05, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"322 NETWORK Col Attribte req", [&](CProtocol& p) { return p.SendNetworkColAttriReq(0, 0x00, 1, 8, three); },
         {0x2C, 0x05, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"322 NETWORK Col Attribte req",
         [&](CProtocol& p) { return p.SendNetworkColAttriReq(0, 0x10, 0x0101, 400, three); },
         {0x2C, 0x05, 0x09, 0x00, 0x10, 0x01, 0x01, 0x01, 0x90, 7, 8, 9}},
        {"322 NETWORK Col Attribte req", [&](CProtocol& p) { return p.SendNetworkColAttriReq(0, 0x11, 1, 8, three); },
         {0x2C, 0x05}},
        {"323 NETWORK Attendant VPN Assignment req",
         [&](CProtocol& p) { return p.SendNetworkAtdAssignReq(0, 0x00, three); }, {0x2C, 0x07, 0x02, 0x00, 0x00}},
        {"323 NETWORK Attendant VPN Assignment req",
         [&](CProtocol& p) { return p.SendNetworkAtdAssignReq(2, 0x10, three); },
         {0x2C, 0x07, 0x05, 0x02, 0x10, 7, 8, 9}},
        {"323 NETWORK Attendant VPN Assignment req",
         [&](CProtocol& p) { return p.SendNetworkAtdAssignReq(0, 0x05, three); }, {0x2C, 0x07}},
    });
}

// Both writes come to a count of 9: item, operation, one byte, a 16-bit value and four data bytes.
// Their reads drop all but item and operation, so the count is 2 whatever else the caller passed;
// this differs from 322, whose range stays in a read.
TEST_F(NetworkFixture, NumberingPlanAndRoutingRequestsByOperation) {
    CByteArray four{1, 2, 3, 4};
    CheckRequests({
        {"324 Network Numbering Plan Req", [&](CProtocol& p) { return p.SendNetworkNumberPlan(3, 0x10, 1, 0xFFFF, four); },
         {0x2C, 0x09, 0x09, 0x03, 0x10, 0x01, 0xFF, 0xFF, 1, 2, 3, 4}},
        {"324 Network Numbering Plan Req", [&](CProtocol& p) { return p.SendNetworkNumberPlan(71, 0x00, 1, 2000, four); },
         {0x2C, 0x09, 0x02, 71, 0x00}},
        {"324 Network Numbering Plan Req", [&](CProtocol& p) { return p.SendNetworkNumberPlan(3, 0x11, 1, 2, four); },
         {0x2C, 0x09}},
        {"325 Network Routing Tbl req", [&](CProtocol& p) { return p.SendNetworkRoutingReq(4, 0x10, 9, 0x0102, four); },
         {0x2C, 0x0B, 0x09, 0x04, 0x10, 0x09, 0x01, 0x02, 1, 2, 3, 4}},
        {"325 Network Routing Tbl req", [&](CProtocol& p) { return p.SendNetworkRoutingReq(4, 0x00, 9, 0x0102, four); },
         {0x2C, 0x0B, 0x02, 0x04, 0x00}},
        {"325 Network Routing Tbl req", [&](CProtocol& p) { return p.SendNetworkRoutingReq(4, 0x1F, 9, 0x0102, four); },
         {0x2C, 0x0B}},
    });
}

// A reply's code is its request's code plus one, and the status sits right after the item. Status
// 7 is neither data, refusal nor write answer: nothing is posted, yet the record is still traced
// under its label. For 322 the result of a write follows the echoed range, so that answer needs a
// count of 8, where 320 needs only 4.
TEST_F(NetworkFixture, EachRecordIsJudgedByItsOwnStatus) {
    // A row gives its name, the payload, the message, wParam and array expected, and the trace
    // label. Message 0 stands for nothing posted and a null label for nothing traced. In the row
    // that ends inside the UDP port, the count of 6 covers item, status, 1, 0x1388 and a lone
    // 0x01, and that half value is left out of the array.
    CheckReplies({
        {"320 data", {0x2C, 0x02, 0x0A, 0x00, 0x00, 1, 3, 1, 0, 1, 0, 1, 1}, kReply, 0, {0, 0, 1, 3, 1, 0, 1, 0, 1, 1},
         "320 RECEIVE"},
        {"320 written", {0x2C, 0x02, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "320 RECEIVE"},
        {"320 write refused", {0x2C, 0x02, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "320 RECEIVE"},
        {"320 refusal 3", {0x2C, 0x02, 0x04, 0x00, 0x03, 0x00, 0x00}, kReply, 3, {}, "320 RECEIVE"},
        // The ports joined, the rest byte by byte.
        {"321 count 9", {0x2C, 0x04, 0x09, 0x00, 0x00, 0x01, 0x13, 0x88, 0x01, 0x2C, 0xC0, 0xA8}, kReply, 0,
         {0, 0, 1, 0x1388, 0x012C, 0xC0, 0xA8}, "321 RECEIVE"},
        {"321 written", {0x2C, 0x04, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "321 RECEIVE"},
        // A record too short for its fixed fields gives those wholly inside it.
        {"321 ends inside the UDP port", {0x2C, 0x04, 0x06, 0x00, 0x00, 0x01, 0x13, 0x88, 0x01}, kReply, 0,
         {0, 0, 1, 0x1388}, "321 RECEIVE"},
        {"322 data", {0x2C, 0x06, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 5, 1, 0, 1}, kReply, 0,
         {0, 0, 1, 8, 5, 1, 0, 1}, "322 RECEIVE"},
        {"322 written", {0x2C, 0x06, 0x08, 0x00, 0x10, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00}, kAck, 0, {}, "322 RECEIVE"},
        {"322 write refused", {0x2C, 0x06, 0x08, 0x00, 0x10, 0x00, 0x01, 0x00, 0x08, 0x00, 0x01}, kAck, 18,
         {0, 0x10, 1, 8, 1}, "322 RECEIVE"},
        {"322 refusal 2", {0x2C, 0x06, 0x06, 0x00, 0x02, 0x00, 0x01, 0x00, 0x08}, kReply, 2, {}, "322 RECEIVE"},
        {"323 data", {0x2C, 0x08, 0x06, 0x00, 0x00, 5, 2, 11, 1}, kReply, 0, {0, 0, 5, 2, 11, 1}, "323 RECEIVE"},
        {"other status", {0x2C, 0x08, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "323 RECEIVE"},
        // The alternate dial bin joined, the rest byte by byte.
        {"324 data", {0x2C, 0x0A, 0x08, 0x03, 0x00, 0xFF, 0xFF, 0xFF, 0x01, 10, 0}, kReply, 0,
         {3, 0, 0xFF, 0xFFFF, 1, 10, 0}, "324 RECEIVE"},
        {"324 ends inside the alternate dial bin", {0x2C, 0x0A, 0x04, 0x03, 0x00, 0x01, 0x07}, kReply, 0, {3, 0, 1},
         "324 RECEIVE"},
        {"324 write refused", {0x2C, 0x0A, 0x04, 0x03, 0x10, 0x00, 0x01}, kAck, 18, {3, 0x10, 1}, "324 RECEIVE"},
        // The routing table's reply under the numbering plan's label.
        {"325 data", {0x2C, 0x0C, 0x06, 0x04, 0x00, 0x01, 0x02, 7, 8}, kReply, 0, {4, 0, 0x0102, 7, 8}, "324 RECEIVE"},
        {"325 ends inside its value", {0x2C, 0x0C, 0x03, 0x04, 0x00, 0x01}, kReply, 0, {4, 0}, "324 RECEIVE"},
        {"325 written", {0x2C, 0x0C, 0x04, 0x04, 0x10, 0x00, 0x00}, kAck, 0, {}, "324 RECEIVE"},
        // Records that cannot be read are skipped untraced.
        {"322 below its least", {0x2C, 0x06, 0x04, 0x00, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"322 write answer ending before its result", {0x2C, 0x06, 0x07, 0x00, 0x10, 0x00, 0x01, 0x00, 0x08, 0x00},
         0, 0, {}, nullptr},
        {"320 write answer ending before its result", {0x2C, 0x02, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"shorter than its count", {0x2C, 0x02, 0x0A, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x2C, 0x03, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// The first record takes 3 + 4 = 7 bytes, so the second starts at offset 7 and its status is at
// offset 11. A receiver that kept using the first record's status would take the refusal for data.
TEST_F(NetworkFixture, RecordsOfOnePayloadPostOneByOne) {
    // A basic attributes record and an attendant assignment, each by the status at its
    // own position.
    auto messages = Dispatch({0x2C, 0x02, 0x04, 0x00, 0x00, 0x01, 0x03,  //
                              0x2C, 0x08, 0x02, 0x00, 0x05});
    // Fatal on a mismatch, because the lines below index both messages.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    // Item, status, then the two data bytes one by one.
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 1, 3}));
    EXPECT_EQ(messages[1].message, kReply);
    // The second record's own status; the first record's was 0.
    EXPECT_EQ(messages[1].wParam, 5u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
}
