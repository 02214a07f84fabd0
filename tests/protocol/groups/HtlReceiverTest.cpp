// Command group 0x2B, the hotel items: every request's bytes and label (the length byte
// counting the data for every operation, the data sent with a write only), and what
// each reply record posts.
#include "protocol/GroupFixture.h"

namespace {
// Runs the hotel send calls and the reply dispatch through the shared fixture and compares the
// outcome with literal bytes and values. Request rows give a trace label, a call and the expected
// payload; reply rows give a record and the message, wParam, array and trace label expected from
// it. A row with message 0 expects no post, and a null label expects no trace line either. A
// reply's code is the request's plus one, so request 0x01 is answered by 0x02. The last test puts
// several records in one payload to check the step from each to the next.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Answers with status 0x10 are posted under this message instead of kReply. In the rows below a
// result of 0 gives wParam 0 and no array, while a nonzero result gives wParam 18 and an array
// that starts with the item and 0x10.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using HtlFixture = GroupFixture;
}  // namespace

// The length byte is 2, for item and operation, plus the size of the array passed in, whether or
// not that array is sent. Eight bytes with operation 0x10 give 0x0A and travel; four bytes with
// 0x11 or 0x00 give 0x06 although the payload ends after the operation. A length derived from the
// bytes really sent would fail the last two rows.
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

// Item, operation and the two 16-bit range ends, high byte first, form a fixed part of 6 bytes,
// and the length is 6 plus the array size. The range 100 to 110 goes as 00 64 00 6E, and 2000 to
// 2010 as 07 D0 07 DA. Two data bytes give 0x08 for both 0x10 and 0x11, but only the 0x10 payload
// contains them.
TEST_F(HtlFixture, PerRoomRequestsAlwaysCarryTheRangeAndTheDataOnlyInAWrite) {
    CByteArray none;
    CByteArray two{1, 0};
    CByteArray notAssigned{255};
    // Thirteen bytes, the same layout as the array below: one leading byte and twelve characters.
    // Both writes therefore have the length 6 + 13 = 0x13.
    CByteArray normal{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    CByteArray twelve{1, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
    Bytes twelveSent{0x2B, 0x05, 0x13, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E};
    twelveSent.insert(twelveSent.end(), twelve.begin(), twelve.end());
    // Both range ends are 100 here: a range of one number still sends the two words.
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

// The operation selects one of three shapes. A write (0x10) sends length, item, operation and
// data; a read (0x00) sends length 2, item and operation, and drops any array passed; the other
// operations tried here send the two code bytes with no length at all. So, unlike the requests
// above, a read's length never counts data that stays behind. A 305 write also puts a 16-bit value
// before the data, so three bytes give 2 + 2 + 3 = 0x07.
TEST_F(HtlFixture, BillingTablesReadWithItemAndOperationAndSendTheCodeAloneForOtherOperations) {
    CByteArray none;
    CByteArray sixteen{0x00, 0x98, 0x96, 0x80, 'S', 'U', 'I', 'T', 'E', 0, 1, 0xAA, 0xFF, 4, 5, 31};
    CByteArray three{10, 1, 2};
    CByteArray product{2, 'B', 'E', 'E', 'R'};
    // The same ten bytes go to a write, a read and operation 0x11. Only the write shows them, with
    // the length 2 + 10 = 0x0C.
    CByteArray rates{0, 0, 5, 0, 7, 50, 10, 0, 12, 25};
    CByteArray fee{8, 17, 3};
    // Sixteen data bytes give the length 16 + 4 = 0x14, while 18 bytes follow the length byte. The
    // other four tables count exactly what follows.
    Bytes roomRateWritten{0x2B, 0x09, 0x14, 0x02, 0x10};
    roomRateWritten.insert(roomRateWritten.end(), sixteen.begin(), sixteen.end());
    CheckRequests({
        // The room rate's write length is n + 4, though only item, operation and n bytes follow.
        {"304 HOtel Room Rate Attri Req", [&](CProtocol& p) { return p.SendHtlRoomRateAttriReq(2, 0x10, sixteen); },
         roomRateWritten},
        {"304 HOtel Room Rate Attri Req", [&](CProtocol& p) { return p.SendHtlRoomRateAttriReq(2, 0x00, sixteen); },
         {0x2B, 0x09, 0x02, 0x02, 0x00}},
        {"304 HOtel Room Rate Attri Req", [&](CProtocol& p) { return p.SendHtlRoomRateAttriReq(2, 0x11, sixteen); },
         {0x2B, 0x09}},
        {"305 Hotel CCR Attri Req", [&](CProtocol& p) { return p.SendHtlCcrAttriReq(1, 0x10, 0x0005, three); },
         {0x2B, 0x0B, 0x07, 0x01, 0x10, 0x00, 0x05, 10, 1, 2}},
        {"305 Hotel CCR Attri Req", [&](CProtocol& p) { return p.SendHtlCcrAttriReq(1, 0x00, 0x0005, three); },
         {0x2B, 0x0B, 0x02, 0x01, 0x00}},
        {"305 Hotel CCR Attri Req", [&](CProtocol& p) { return p.SendHtlCcrAttriReq(1, 0x1F, 0x0005, three); },
         {0x2B, 0x0B}},
        {"306 Hotel Bar Product Name Req", [&](CProtocol& p) { return p.SendHtlBarProductNameReq(99, 0x10, product); },
         {0x2B, 0x0D, 0x07, 0x63, 0x10, 2, 'B', 'E', 'E', 'R'}},
        {"306 Hotel Bar Product Name Req", [&](CProtocol& p) { return p.SendHtlBarProductNameReq(7, 0x00, none); },
         {0x2B, 0x0D, 0x02, 0x07, 0x00}},
        {"307 Hotel Tax Rate req", [&](CProtocol& p) { return p.SendHtlTaxRateReq(0, 0x10, rates); },
         {0x2B, 0x0F, 0x0C, 0x00, 0x10, 0, 0, 5, 0, 7, 50, 10, 0, 12, 25}},
        {"307 Hotel Tax Rate req", [&](CProtocol& p) { return p.SendHtlTaxRateReq(0, 0x00, rates); },
         {0x2B, 0x0F, 0x02, 0x00, 0x00}},
        {"307 Hotel Tax Rate req", [&](CProtocol& p) { return p.SendHtlTaxRateReq(0, 0x11, rates); }, {0x2B, 0x0F}},
        {"308 Hotel Fee For Part Time", [&](CProtocol& p) { return p.SendHtlFeeForPartTimeReq(31, 0x10, fee); },
         {0x2B, 0x11, 0x05, 0x1F, 0x10, 8, 17, 3}},
        {"308 Hotel Fee For Part Time", [&](CProtocol& p) { return p.SendHtlFeeForPartTimeReq(31, 0x00, fee); },
         {0x2B, 0x11, 0x02, 0x1F, 0x00}},
        {"308 Hotel Fee For Part Time", [&](CProtocol& p) { return p.SendHtlFeeForPartTimeReq(31, 0x05, fee); },
         {0x2B, 0x11}},
    });
}

// After item and status, 304, 306, 307 and 308 give one element per byte, so 00 98 96 80 stays
// four elements. 305 joins its first two bytes: 03 E7 becomes 999. A write's result is two bytes,
// high byte first, and 0 means accepted. A refused read posts its status as wParam without an
// array, as status 4 does for 307. The last three rows expect nothing: a result cut to one byte, a
// count of 1 that leaves no room for a status, and a request code.
TEST_F(HtlFixture, BillingTableRepliesGiveTheirFieldsAndEachWriteAnswerItsResult) {
    CheckReplies({
        {"304 data", {0x2B, 0x0A, 0x08, 0x03, 0x00, 0x00, 0x98, 0x96, 0x80, 'A', 0xFF}, kReply, 0,
         {3, 0, 0x00, 0x98, 0x96, 0x80, 'A', 0xFF}, "304 RECEIVE"},
        {"304 write refused", {0x2B, 0x0A, 0x04, 0x03, 0x10, 0x00, 0x01}, kAck, 18, {3, 0x10, 1}, "304 RECEIVE"},
        {"304 written", {0x2B, 0x0A, 0x04, 0x03, 0x10, 0x00, 0x00}, kAck, 0, {}, "304 RECEIVE"},
        // The percent is one element, the text one element per byte.
        {"305 data", {0x2B, 0x0C, 0x07, 0x01, 0x00, 0x03, 0xE7, 1, 2, 10}, kReply, 0, {1, 0, 999, 1, 2, 10},
         "305 RECEIVE"},
        {"305 cleared", {0x2B, 0x0C, 0x04, 0x05, 0x00, 0xFF, 0xFF}, kReply, 0, {5, 0, 0xFFFF}, "305 RECEIVE"},
        {"305 write refused", {0x2B, 0x0C, 0x04, 0x05, 0x10, 0x00, 0x02}, kAck, 18, {5, 0x10, 2}, "305 RECEIVE"},
        {"306 data", {0x2B, 0x0E, 0x06, 0x63, 0x00, 4, 'T', 'E', 'A'}, kReply, 0, {99, 0, 4, 'T', 'E', 'A'},
         "306 RECEIVE"},
        // Its write answer delivers item and status: the result decides, and stays behind.
        {"306 write refused", {0x2B, 0x0E, 0x04, 0x07, 0x10, 0x00, 0x01}, kAck, 18, {7, 0x10}, "306 RECEIVE"},
        {"306 written", {0x2B, 0x0E, 0x04, 0x07, 0x10, 0x00, 0x00}, kAck, 0, {}, "306 RECEIVE"},
        {"307 data", {0x2B, 0x10, 0x0C, 0x00, 0x00, 0, 0, 5, 0, 7, 50, 10, 0, 12, 25}, kReply, 0,
         {0, 0, 0, 0, 5, 0, 7, 50, 10, 0, 12, 25}, "307 RECEIVE"},
        {"307 refusal 4", {0x2B, 0x10, 0x02, 0x00, 0x04}, kReply, 4, {}, "307 RECEIVE"},
        // Five elements whatever the count says beyond the three fields.
        {"308 count 9", {0x2B, 0x12, 0x09, 0x1F, 0x00, 8, 17, 3, 0xEE, 0xEE, 0xEE, 0xEE}, kReply, 0,
         {31, 0, 8, 17, 3}, "308 RECEIVE"},
        // Long enough for its least length but short of the tax bin: the fields inside it.
        {"308 of 7 bytes", {0x2B, 0x12, 0x04, 0x1F, 0x00, 255, 255}, kReply, 0, {31, 0, 255, 255}, "308 RECEIVE"},
        {"308 write refused", {0x2B, 0x12, 0x04, 0x1F, 0x10, 0x00, 0x01}, kAck, 18, {31, 0x10, 1}, "308 RECEIVE"},
        {"306 write answer ending before its result", {0x2B, 0x0E, 0x03, 0x07, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"304 shorter than its least length", {0x2B, 0x0A, 0x01, 0x03}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x2B, 0x09, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// 300 has no range, so its data or result comes straight after the status. 301, 302 and 303 first
// carry two 16-bit range ends, each one element: 00 64 00 6E reads as 100, 110. Their write
// answers thus need a count of 2 + 4 + 2 = 8, and 301 with 7 is skipped, while 300 manages with 4.
// Status 7 is neither data, refusal nor write answer: the record is traced but posts nothing.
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

// A record takes 3 bytes plus its count: two code bytes, the count itself and what it counts. The
// first has count 4 and takes 7 bytes, so the second starts at offset 7 and, with count 2, the
// third at offset 12. Records of different codes can share a payload, and the refusal in the
// middle does not stop the walk.
TEST_F(HtlFixture, RecordsOfOnePayloadPostOneByOne) {
    auto messages = Dispatch({0x2B, 0x02, 0x04, 0x01, 0x00, 20, 23,                          // bin 1
                              0x2B, 0x02, 0x02, 0x02, 0x05,                                  // bin 2 refused
                              0x2B, 0x08, 0x07, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 19}); // class 19
    // Fatal on purpose: the checks below index the list and would read past its end if a message
    // were missing.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{1, 0, 20, 23}));
    // The refused record's status, 5, arrives as wParam.
    EXPECT_EQ(messages[1].wParam, 5u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{0, 0, 100, 110, 19}));

    // Two room rate records, a refused read and a data reply, each by its own status.
    messages = Dispatch({0x2B, 0x0A, 0x02, 0x04, 0x03,                    // class 4 refused
                         0x2B, 0x0A, 0x06, 0x05, 0x00, 0, 0, 0x03, 0xE8}); // class 5, cost 1000
    // The new list replaces the old one, so count and indexes start again with this payload.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 3u);
    EXPECT_EQ(messages[0].lParam, 0);
    EXPECT_EQ(messages[1].wParam, 0u);
    // The cost 1000 is 0x03E8 and arrives as the separate elements 0, 0, 3, 0xE8. The receiver
    // does not join them, so a reader of the array has to.
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{5, 0, 0, 0, 3, 0xE8}));
}
