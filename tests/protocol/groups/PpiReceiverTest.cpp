// Command group 0x21: every request's bytes and label, every reply code's array.
#include "protocol/GroupFixture.h"

namespace {
// Used for data, with wParam 0 and an array, and for refusals, with the status in wParam and no
// array.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Used for write answers: wParam 0 without an array if the result is zero, else 18 with an array
// whose layout differs for 100, 103 and 104.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using PpiFixture = GroupFixture;
}  // namespace

// Two record shapes occur. 101, 102 and 104 are fixed at six bytes with no count, so their item
// comes right after the code; the others carry a count of item, operation and data. What an
// operation other than read or write does also depends on the request: 105, 106, 107 and 109 send
// it in full, while the rest send their code alone.
TEST_F(PpiFixture, EveryRequestIsSentByteExactForEachOperationUnderItsLabel) {
    CByteArray none;
    // In the 103 rows the count and the item happen to be equal. The first of the pair is the
    // count: item, operation and these two bytes make 4.
    CByteArray slotNumbers{12, 1};
    CByteArray codes{6, 2, 10, 6, 9, 9};
    CByteArray address{192, 168, 0, 10};
    // The trailing zeros are data and are sent, so the count is 2 + 4 = 6. The text of 100
    // differs: it is passed as a string and ends at its last character.
    CByteArray text{'1', '2', 0, 0};
    CByteArray eight{8};
    CWordArray noValues;
    // 0x0201 has two different bytes, so a swapped order would show; it must leave as 0x02, 0x01.
    CWordArray three{3, 0x0201, 5};
    CWordArray one{1};
    // The reads are given values that must not appear in the bytes: 101 gets 9 and 9, 102 gets
    // 0x1234, and each sends zeros in their place because a fixed record keeps its length.
    CheckRequests({
        // PGM 100: a write carries the nation code and the text without terminator.
        {"100 Location Info Req", [&](CProtocol& p) { return p.SendPPILocationInfoReq(0, 0x00, 0x1234, "AB"); },
         {0x21, 0x01, 0x02, 0x00, 0x00}},
        {"100 Location Info Req", [&](CProtocol& p) { return p.SendPPILocationInfoReq(0, 0x10, 0x0082, "AB"); },
         {0x21, 0x01, 0x06, 0x00, 0x10, 0x00, 0x82, 'A', 'B'}},
        {"100 Location Info Req", [&](CProtocol& p) { return p.SendPPILocationInfoReq(0, 0x11, 0x0082, "AB"); },
         {0x21, 0x01}},
        // PGM 101: no length byte; the read sends zeros for the board and port.
        {"101 Slog Assign Req", [&](CProtocol& p) { return p.SendPPISlotAssignment(1, 0x00, 9, 9); },
         {0x21, 0x03, 0x01, 0x00, 0x00, 0x00}},
        {"101 Slog Assign Req", [&](CProtocol& p) { return p.SendPPISlotAssignment(5, 0x10, 118, 7); },
         {0x21, 0x03, 0x05, 0x10, 118, 7}},
        {"101 Slog Assign Req", [&](CProtocol& p) { return p.SendPPISlotAssignment(5, 0x11, 118, 7); }, {0x21, 0x03}},
        // PGM 102.
        {"102 WTIB Port Req", [&](CProtocol& p) { return p.SendPPIWTIBPortNumAssign(0, 0x00, 0x1234); },
         {0x21, 0x05, 0x00, 0x00, 0x00, 0x00}},
        {"102 WTIB Port Req", [&](CProtocol& p) { return p.SendPPIWTIBPortNumAssign(0, 0x10, 0x0118); },
         {0x21, 0x05, 0x00, 0x10, 0x01, 0x18}},
        {"102 WTIB Port Req", [&](CProtocol& p) { return p.SendPPIWTIBPortNumAssign(0, 0x1F, 8); }, {0x21, 0x05}},
        // PGM 103: a read sends no slotNumbers even when given some.
        {"103 Logic Assign Req", [&](CProtocol& p) { return p.SendPPILogicSlotAssignReq(2, 0x00, slotNumbers); },
         {0x21, 0x07, 0x02, 0x02, 0x00}},
        {"103 Logic Assign Req", [&](CProtocol& p) { return p.SendPPILogicSlotAssignReq(4, 0x10, slotNumbers); },
         {0x21, 0x07, 0x04, 0x04, 0x10, 0x0C, 0x01}},
        {"103 Logic Assign Req", [&](CProtocol& p) { return p.SendPPILogicSlotAssignReq(4, 0x11, slotNumbers); },
         {0x21, 0x07}},
        // PGM 104: the read leaves the item out.
        {"104 No Play Req", [&](CProtocol& p) { return p.SendPPINOPlanType(7, 0x00); }, {0x21, 0x09, 0x00, 0x00, 0x00, 0x00}},
        {"104 No Play Req", [&](CProtocol& p) { return p.SendPPINOPlanType(4, 0x10); }, {0x21, 0x09, 0x04, 0x10, 0x00, 0x00}},
        {"104 No Play Req", [&](CProtocol& p) { return p.SendPPINOPlanType(4, 0x1F); }, {0x21, 0x09}},
        // PGM 105: the same shape for every operation; 16-bit values high byte first.
        {"105 Flex No Req", [&](CProtocol& p) { return p.SendPPIFlexNumberPlan(0, 0x00, noValues); },
         {0x21, 0x0B, 0x02, 0x00, 0x00}},
        {"105 Flex No Req", [&](CProtocol& p) { return p.SendPPIFlexNumberPlan(0, 0x10, three); },
         {0x21, 0x0B, 0x08, 0x00, 0x10, 0x00, 0x03, 0x02, 0x01, 0x00, 0x05}},
        {"105 Flex No Req", [&](CProtocol& p) { return p.SendPPIFlexNumberPlan(1, 0x11, one); },
         {0x21, 0x0B, 0x04, 0x01, 0x11, 0x00, 0x01}},
        // PGM 106, 107, 109: the same shape for every operation.
        {"106 Flex No Plan-A Req", [&](CProtocol& p) { return p.SendPPIFlexNumberAReq(1, 0x00, none); },
         {0x21, 0x0D, 0x02, 0x01, 0x00}},
        {"106 Flex No Plan-A Req", [&](CProtocol& p) { return p.SendPPIFlexNumberAReq(1, 0x10, codes); },
         {0x21, 0x0D, 0x08, 0x01, 0x10, 6, 2, 10, 6, 9, 9}},
        {"107 Flex No Plan-C Req", [&](CProtocol& p) { return p.SendPPIFlexNumberBReq(5, 0x00, none); },
         {0x21, 0x0F, 0x02, 0x05, 0x00}},
        {"107 Flex No Plan-C Req", [&](CProtocol& p) { return p.SendPPIFlexNumberBReq(5, 0x1F, eight); },
         {0x21, 0x0F, 0x03, 0x05, 0x1F, 0x08}},
        {"109 Flex No Plan-C Req", [&](CProtocol& p) { return p.SendPPIFlexNumberCReq(1, 0x00, none); },
         {0x21, 0x13, 0x02, 0x01, 0x00}},
        {"109 Flex No Plan-C Req", [&](CProtocol& p) { return p.SendPPIFlexNumberCReq(1, 0x10, text); },
         {0x21, 0x13, 0x06, 0x01, 0x10, '1', '2', 0x00, 0x00}},
        // PGM 108: read and write alike but for the operation; no other operation.
        {"108 NetWork Req", [&](CProtocol& p) { return p.SendPPINetworkSetReq(1, 0x00, none); },
         {0x21, 0x11, 0x02, 0x01, 0x00}},
        {"108 NetWork Req", [&](CProtocol& p) { return p.SendPPINetworkSetReq(2, 0x10, address); },
         {0x21, 0x11, 0x06, 0x02, 0x10, 192, 168, 0, 10}},
        {"108 NetWork Req", [&](CProtocol& p) { return p.SendPPINetworkSetReq(2, 0x11, address); }, {0x21, 0x11}},
    });
}

// Covers the path on which the link does not take the request: the caller sees it in the return
// value and the main window in a message.
TEST_F(PpiFixture, AFailedSendReportsTheLostLineAndReturnsZero) {
    // Makes the fixture's link report failure for the send below.
    lan->sendResult = 0;
    EXPECT_EQ(host.protocol.SendPPINOPlanType(0, 0), 0);
    // Must come before the check on the window, which sees the message only once the posted ones
    // have been delivered.
    EXPECT_TRUE(DrainPosted());
    // Exactly one message for one failed send.
    ASSERT_EQ(host.mainWnd.Take(WM_PROTOCOL_LINE_LOST).size(), 1u);
}

// Each array starts with item and status. What follows depends on the code: 100 joins its first
// two bytes and gives the text byte by byte, 102 joins its pair into one value, 105 joins every
// pair, and the others give single bytes.
TEST_F(PpiFixture, EveryReplyCodesDataArray) {
    // The count, and not the payload's length, sets the end of a record. In the row cut by the
    // count, 3 covers item, status and 0x12; the 0x34 behind them is outside, so neither half is
    // delivered. In the odd 105 row the record ends after 0x02 in the same way, and only the value
    // 3 is given.
    CheckReplies({
        {"100 site name", {0x21, 0x02, 0x06, 0x00, 0x00, 0x00, 0x82, 'A', 'B'}, kReply, 0, {0, 0, 0x82, 'A', 'B'},
         "100 RECEIVE"},
        {"100 without text", {0x21, 0x02, 0x04, 0x00, 0x00, 0xB2, 0x7F}, kReply, 0, {0, 0, 0xB27F}, "100 RECEIVE"},
        {"100 value cut by the count", {0x21, 0x02, 0x03, 0x00, 0x00, 0x12, 0x34}, kReply, 0, {0, 0}, "100 RECEIVE"},
        {"101", {0x21, 0x04, 0x03, 0x00, 0x70, 0x05}, kReply, 0, {3, 0, 0x70, 5}, "101 RECEIVE"},
        {"102", {0x21, 0x06, 0x00, 0x00, 0x00, 0x18}, kReply, 0, {0, 0, 0x18}, "102 RECEIVE"},
        {"103", {0x21, 0x08, 0x04, 0x04, 0x00, 0x0C, 0x01}, kReply, 0, {4, 0, 12, 1}, "103 RECEIVE"},
        {"104", {0x21, 0x0A, 0x04, 0x00, 0x00, 0x00}, kReply, 0, {4, 0, 0, 0}, "104 RECEIVE"},
        {"105", {0x21, 0x0C, 0x06, 0x00, 0x00, 0x00, 0x03, 0x02, 0x01}, kReply, 0, {0, 0, 3, 0x0201}, "105 RECEIVE"},
        // The byte after the record is not half of a value.
        {"105 odd", {0x21, 0x0C, 0x05, 0x00, 0x00, 0x00, 0x03, 0x02, 0x21}, kReply, 0, {0, 0, 3}, "105 RECEIVE"},
        {"106", {0x21, 0x0E, 0x05, 0x01, 0x00, 0x06, 0x02, 0x0A}, kReply, 0, {1, 0, 6, 2, 10}, "106 RECEIVE"},
        {"107", {0x21, 0x10, 0x04, 0x05, 0x00, 0x08, 0x08}, kReply, 0, {5, 0, 8, 8}, "107 RECEIVE"},
        {"108", {0x21, 0x12, 0x06, 0x02, 0x00, 192, 168, 0, 10}, kReply, 0, {2, 0, 192, 168, 0, 10}, "108 RECEIVE"},
        {"109", {0x21, 0x14, 0x03, 0x01, 0x00, '1'}, kReply, 0, {1, 0, '1'}, "109 RECEIVE"},
    });
}

// The status is at offset 3 in a fixed record and at offset 4 in a counted one. Reading 0x21,
// 0x0E, 0x02, 0x17, 0x02 as fixed would take the item 0x17 for the status. Statuses 1 and 7 post
// nothing, though the record is still traced.
TEST_F(PpiFixture, RefusalsPostTheirStatusAndOtherStatusesNothing) {
    CheckReplies({
        {"short refusal", {0x21, 0x06, 0x00, 0x03, 0x00, 0x00}, kReply, 3, {}, "102 RECEIVE"},
        {"counted refusal", {0x21, 0x0E, 0x02, 0x17, 0x02}, kReply, 2, {}, "106 RECEIVE"},
        {"refusal 5", {0x21, 0x08, 0x02, 0x09, 0x05}, kReply, 5, {}, "103 RECEIVE"},
        {"status 7", {0x21, 0x04, 0x01, 0x07, 0x00, 0x00}, 0, 0, {}, "101 RECEIVE"},
        {"status 1", {0x21, 0x0C, 0x02, 0x00, 0x01}, 0, 0, {}, "105 RECEIVE"},
    });
}

// The two result bytes follow the status, at offsets 4 and 5 in a fixed record and 5 and 6 in a
// counted one. Any non-zero result gives wParam 18; the result itself is found only in the array.
TEST_F(PpiFixture, WriteAnswersWithResultZeroAndNonZero) {
    // Both bytes decide: 102 is refused with 0x01, 0x00, which a test of the low byte alone would
    // take for success. The result is unsigned, so 0xFF, 0xFE arrives as 0xFFFE.
    CheckReplies({
        {"100 ok", {0x21, 0x02, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "100 RECEIVE"},
        // 100 answers its count first, then the item.
        {"100 refused", {0x21, 0x02, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {4, 0, 1}, "100 RECEIVE"},
        {"101 ok", {0x21, 0x04, 0x05, 0x10, 0x00, 0x00}, kAck, 0, {}, "101 RECEIVE"},
        {"101 refused", {0x21, 0x04, 0x05, 0x10, 0x00, 0x01}, kAck, 18, {5, 0x10, 1}, "101 RECEIVE"},
        {"102 refused", {0x21, 0x06, 0x00, 0x10, 0x01, 0x00}, kAck, 18, {0, 0x10, 0x100}, "102 RECEIVE"},
        // 103 delivers the result as bytes, with anything after it.
        {"103 refused", {0x21, 0x08, 0x05, 0x02, 0x10, 0x00, 0x02, 0x09}, kAck, 18, {2, 0x10, 0, 2, 9}, "103 RECEIVE"},
        {"103 ok", {0x21, 0x08, 0x04, 0x02, 0x10, 0x00, 0x00}, kAck, 0, {}, "103 RECEIVE"},
        // 104 leaves element 2 empty.
        {"104 refused", {0x21, 0x0A, 0x04, 0x10, 0x00, 0x01}, kAck, 18, {4, 0x10, 0, 1}, "104 RECEIVE"},
        {"104 ok", {0x21, 0x0A, 0x04, 0x10, 0x00, 0x00}, kAck, 0, {}, "104 RECEIVE"},
        {"105 refused", {0x21, 0x0C, 0x04, 0x00, 0x10, 0x00, 0x01}, kAck, 18, {0, 0x10, 1}, "105 RECEIVE"},
        {"105 ok", {0x21, 0x0C, 0x04, 0x01, 0x10, 0x00, 0x00}, kAck, 0, {}, "105 RECEIVE"},
        {"106 refused", {0x21, 0x0E, 0x04, 0x01, 0x10, 0xFF, 0xFE}, kAck, 18, {1, 0x10, 0xFFFE}, "106 RECEIVE"},
        {"107 refused", {0x21, 0x10, 0x04, 0x05, 0x10, 0x00, 0x03}, kAck, 18, {5, 0x10, 3}, "107 RECEIVE"},
        {"108 refused", {0x21, 0x12, 0x04, 0x03, 0x10, 0x00, 0x01}, kAck, 18, {3, 0x10, 1}, "108 RECEIVE"},
        {"109 ok", {0x21, 0x14, 0x04, 0x01, 0x10, 0x00, 0x00}, kAck, 0, {}, "109 RECEIVE"},
    });
}

// A record whose count is too small for its content is passed over by that count and the walk goes
// on. One that claims more than the payload holds ends it with nothing posted.
TEST_F(PpiFixture, RecordsTooShortForWhatTheyClaimAreSkippedWithoutReadingPastThem) {
    // In the first row the record ends at offset 3 + 3 = 6, where the next code begins; a result
    // read without regard to the count would take that 0x21 as its low byte. In the third row a
    // count of 1 puts the next record at offset 4. The expected label in these rows is that of the
    // second record. A fixed record has no count to check, so five bytes instead of six are enough
    // to reject it.
    CheckReplies({
        // A count of 3 leaves the result's second byte outside the record; the next
        // record (a refusal) is still decoded.
        {"result past the record", {0x21, 0x0E, 0x03, 0x01, 0x10, 0x00, 0x21, 0x0E, 0x02, 0x01, 0x02}, kReply, 2, {},
         "106 RECEIVE"},
        {"count of 2 answering a write", {0x21, 0x02, 0x02, 0x00, 0x10, 0x21, 0x06, 0x00, 0x04, 0x00, 0x00}, kReply, 4,
         {}, "102 RECEIVE"},
        // A count of 1 holds no status; what follows is the next record.
        {"count without status", {0x21, 0x0E, 0x01, 0x05, 0x21, 0x0E, 0x02, 0x01, 0x03}, kReply, 3, {}, "106 RECEIVE"},
        {"count past the payload", {0x21, 0x0E, 0x05, 0x01, 0x00, 0x06}, 0, 0, {}, nullptr},
        {"short record cut", {0x21, 0x04, 0x01, 0x00, 0x70}, 0, 0, {}, nullptr},
        {"no count", {0x21, 0x0E}, 0, 0, {}, nullptr},
        {"not a reply code", {0x21, 0x03, 0x01, 0x00, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// Fixed records carry no length, so the walk must step six bytes each time, to offsets 0, 6, 12
// and 18. The statuses are mixed so that one taken from a neighbour would change the message.
TEST_F(PpiFixture, SeveralSlotRepliesInOnePayloadAreEachJudgedByTheirOwnStatus) {
    auto messages = Dispatch({0x21, 0x04, 0x01, 0x00, 0x70, 0x00,   // data
                              0x21, 0x04, 0x02, 0x03, 0x00, 0x00,   // refusal
                              0x21, 0x04, 0x03, 0x10, 0x00, 0x00,   // write answer
                              0x21, 0x04, 0x04, 0x00, 0x73, 0x02}); // data
    // Stops the test here on a mismatch, since the messages are indexed below.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{1, 0, 0x70, 0}));
    // The refusal's status, taken from offset 9 of the payload.
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[2].message, kAck);
    // The write answer's result is 0x0000, so it counts as accepted.
    EXPECT_EQ(messages[2].wParam, 0u);
    // Data is decoded as before after a refusal and a write answer, so neither leaves anything
    // behind that affects the next record.
    EXPECT_EQ(messages[3].Values(), (std::vector<DWORD>{4, 0, 0x73, 2}));
    // Each record's trace shows the whole payload: header and two lines of bytes, four times.
    EXPECT_EQ(TraceLines().size(), 12u);
}
