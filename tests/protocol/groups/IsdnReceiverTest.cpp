// Command group 0x26, the ISDN tables: every request's bytes and label, the MSN write's
// packing and its refusal without three values, and what each reply record posts.
#include "protocol/GroupFixture.h"

namespace {
// Checks the three ISDN tables in both directions: the fixture captures what the send calls put on
// the line, and records given to the dispatch are compared with the messages they post. The first
// two tables take bytes and pass them on unchanged, while the MSN table takes words and packs
// them, which gives it its own tests for layout and for too few values. A send call returns 0 both
// when it refuses and when the line fails; only the posted line-lost message and the trace tell
// the two apart.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Carries the answer to a write, status 0x10: wParam 0 and no array when the result is 0,
// otherwise wParam 18 with item, status and result.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using IsdnFixture = GroupFixture;
}  // namespace

// The length is always 2 plus the array size and the array always follows, unlike the MSN requests
// below. Three bytes give 0x05 with 0x10, and with 0x1F or 0x11 as well, so a caller that wants a
// bare read has to pass an empty array.
TEST_F(IsdnFixture, AttributeAndColpRequestsHaveOneShapeForEveryOperation) {
    CByteArray none;
    CByteArray colp{1, 2, 12};
    CByteArray erased;
    // Ten bytes of 0xFF, sent as they are, with the length 2 + 10 = 0x0C.
    for (int i = 0; i < 10; ++i) erased.Add(0xFF);
    CheckRequests({
        {"200 ISDN Attri Req", [&](CProtocol& p) { return p.SendISDNAttribute1Req(0, 0x00, none); },
         {0x26, 0x01, 0x02, 0x00, 0x00}},
        {"200 ISDN Attri Req", [&](CProtocol& p) { return p.SendISDNAttribute1Req(0, 0x10, colp); },
         {0x26, 0x01, 0x05, 0x00, 0x10, 1, 2, 12}},
        {"200 ISDN Attri Req", [&](CProtocol& p) { return p.SendISDNAttribute1Req(3, 0x1F, colp); },
         {0x26, 0x01, 0x05, 0x03, 0x1F, 1, 2, 12}},
        {"201 ISDN COLP Req", [&](CProtocol& p) { return p.SendISDNCOLPTableReq(49, 0x00, none); },
         {0x26, 0x03, 0x02, 49, 0x00}},
        {"201 ISDN COLP Req", [&](CProtocol& p) { return p.SendISDNCOLPTableReq(7, 0x10, colp); },
         {0x26, 0x03, 0x05, 7, 0x10, 1, 2, 12}},
        // An empty digit string is written with no data bytes.
        {"201 ISDN COLP Req", [&](CProtocol& p) { return p.SendISDNCOLPTableReq(7, 0x10, none); },
         {0x26, 0x03, 0x02, 7, 0x10}},
        {"201 ISDN COLP Req", [&](CProtocol& p) { return p.SendISDNCOLPTableReq(0, 0x10, erased); },
         {0x26, 0x03, 0x0C, 0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"201 ISDN COLP Req", [&](CProtocol& p) { return p.SendISDNCOLPTableReq(1, 0x11, colp); },
         {0x26, 0x03, 0x05, 1, 0x11, 1, 2, 12}},
    });
}

// A write sends the first three values as two bytes each, high byte first, and each later value as
// one byte, so n values give the length 2 + 6 + (n - 3). Five values make 0x0A. Callers must
// therefore keep the three word values in front: a value in fourth place or later loses its high
// byte, as 0x0105 does when it goes out as 05. Operations 0x11 and 0x1F send the code alone,
// without a length.
TEST_F(IsdnFixture, MsnRequestsPackThreeValuesAsWordsAndTheRestAsBytes) {
    CWordArray five{0x0001, 0x0002, 0x0003, 0x0A, 0x0B};
    CWordArray deleted{0xFFFF, 0xFFFF, 0xFFFF};
    // With these zeros the array has 23 values, but each zero takes one byte on the line, so the
    // length is 2 + 6 + 20 = 0x1C.
    for (int i = 0; i < 20; ++i) deleted.Add(0);
    // A value above 255 among the digits goes as its low byte.
    CWordArray wide{0x0102, 0x03E7, 9, 0x0105};
    // Exactly three values is the smallest write that is accepted; it goes out with no digit bytes
    // and the length 0x08.
    CWordArray three{40, 0xFFFF, 0xFFFF};
    Bytes deletedBytes{0x26, 0x05, 0x1C, 0x07, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    deletedBytes.insert(deletedBytes.end(), 20, 0x00);
    CheckRequests({
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(2, 0x10, five); },
         {0x26, 0x05, 0x0A, 0x02, 0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x0A, 0x0B}},
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(7, 0x10, deleted); }, deletedBytes},
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(249, 0x10, wide); },
         {0x26, 0x05, 0x09, 249, 0x10, 0x01, 0x02, 0x03, 0xE7, 0x00, 0x09, 0x05}},
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(0, 0x10, three); },
         {0x26, 0x05, 0x08, 0x00, 0x10, 0x00, 40, 0xFF, 0xFF, 0xFF, 0xFF}},
        // A read is item and op alone, whatever values come with it.
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(0, 0x00, five); },
         {0x26, 0x05, 0x02, 0x00, 0x00}},
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(5, 0x00, five); },
         {0x26, 0x05, 0x02, 0x05, 0x00}},
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(2, 0x11, five); }, {0x26, 0x05}},
        {"202 ISDN MSN Req", [&](CProtocol& p) { return p.SendISDNMSNTableReq(2, 0x1F, five); }, {0x26, 0x05}},
    });
}

// Sizes 0, 1 and 2 are the ones below the limit. The call must stop before anything is sent, since
// the packing needs three words.
TEST_F(IsdnFixture, AnMsnWriteWithoutItsThreeValuesIsRefusedUnsentAndTraced) {
    for (CWordArray values : {CWordArray{}, CWordArray{1}, CWordArray{1, 2}}) {
        // Drops what the previous round left, so that the single trace line expected below belongs
        // to this size.
        Clear();
        EXPECT_EQ(host.protocol.SendISDNMSNTableReq(2, 0x10, values), 0) << values.GetSize() << " values";
        EXPECT_TRUE(lan->FramePayloads().empty()) << values.GetSize() << " values: nothing is to be sent";
        auto lines = TraceLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], CString::Formatted("[PROGRAM Number 202 ISDN MSN Req]==> not sent: a write needs 3 "
                                               "values, %d given",
                                               values.GetSize()));
        EXPECT_TRUE(host.mainWnd.Take(WM_PROTOCOL_LINE_LOST).empty()) << "a refused write is no lost line";
    }
}

// A sendResult of 0 makes the fixture's line fail. The request itself is valid, so the 0 returned
// here comes from the send and not from a check of the arguments.
TEST_F(IsdnFixture, AFailedSendReportsTheLostLineAndReturnsZero) {
    lan->sendResult = 0;
    CByteArray none;
    EXPECT_EQ(host.protocol.SendISDNCOLPTableReq(0, 0, none), 0);
    // The loss is reported by a posted message, so the queue has to be drained before the window
    // is asked for it.
    EXPECT_TRUE(DrainPosted());
    ASSERT_EQ(host.mainWnd.Take(WM_PROTOCOL_LINE_LOST).size(), 1u);
}

// 200 and 201 give one element per byte. 202 gives three joined words and then bytes, so FF FF FF
// FF 00 FF 00 becomes 0xFFFF, 0xFFFF, 0xFF, 0. An entry without data still posts an array holding
// item and status, whereas a refusal posts none. The write result is read high byte first: 01 00
// is 0x100. Statuses 1 and 7 are traced but post nothing.
TEST_F(IsdnFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"200 data", {0x26, 0x02, 0x06, 0x00, 0x00, 0x05, 0x01, 0x02, 0x01}, kReply, 0, {0, 0, 5, 1, 2, 1},
         "200 RECEIVE"},
        {"200 refusal 5", {0x26, 0x02, 0x02, 0x00, 0x05}, kReply, 5, {}, "200 RECEIVE"},
        {"200 refusal 2", {0x26, 0x02, 0x02, 0x00, 0x02}, kReply, 2, {}, "200 RECEIVE"},
        {"200 written", {0x26, 0x02, 0x04, 0x00, 0x10, 0x00, 0x00}, kAck, 0, {}, "200 RECEIVE"},
        {"201 data", {0x26, 0x04, 0x05, 31, 0x00, 1, 2, 12}, kReply, 0, {31, 0, 1, 2, 12}, "201 RECEIVE"},
        {"201 empty entry", {0x26, 0x04, 0x02, 31, 0x00}, kReply, 0, {31, 0}, "201 RECEIVE"},
        {"201 write refused", {0x26, 0x04, 0x04, 31, 0x10, 0x00, 0x07}, kAck, 18, {31, 0x10, 7}, "201 RECEIVE"},
        {"202 count 10", {0x26, 0x06, 0x0A, 0x09, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x31, 0x32}, kReply, 0,
         {9, 0, 1, 2, 3, 0x31, 0x32}, "202 RECEIVE"},
        {"202 unassigned", {0x26, 0x06, 0x09, 0xF9, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00}, kReply, 0,
         {0xF9, 0, 0xFFFF, 0xFFFF, 0xFF, 0}, "202 RECEIVE"},
        // A value cut by the record's end is not taken, nor anything after it.
        {"202 ends inside a value", {0x26, 0x06, 0x05, 0x01, 0x00, 0x00, 0x28, 0x03}, kReply, 0, {1, 0, 0x28},
         "202 RECEIVE"},
        {"202 write refused", {0x26, 0x06, 0x04, 0x01, 0x10, 0x01, 0x00}, kAck, 18, {1, 0x10, 0x100}, "202 RECEIVE"},
        {"202 refusal 3", {0x26, 0x06, 0x02, 0x00, 0x03}, kReply, 3, {}, "202 RECEIVE"},
        {"status 1 is no part here", {0x26, 0x06, 0x03, 0x00, 0x01, 0x05}, 0, 0, {}, "202 RECEIVE"},
        {"other status", {0x26, 0x04, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "201 RECEIVE"},
        // Records that cannot be read are skipped untraced.
        {"shorter than its count", {0x26, 0x06, 0x0A, 0x00, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"count below item and status", {0x26, 0x02, 0x01, 0x00}, 0, 0, {}, nullptr},
        {"write answer ending before its result", {0x26, 0x04, 0x03, 0x00, 0x10, 0x00}, 0, 0, {}, nullptr},
        {"no count", {0x26, 0x02}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x26, 0x05, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// A record that cannot be used is stepped over by its own count: the third has count 1 and takes 3
// + 1 = 4 bytes, which puts the walk on the MSN record. Three messages come from four records.
TEST_F(IsdnFixture, RecordsOfOnePayloadPostOneByOne) {
    // Two COLP records, each by its own status, then a short record that is skipped by
    // its count and an MSN entry after it.
    auto messages = Dispatch({0x26, 0x04, 0x03, 0x00, 0x00, 0x05,        // entry 0: "5"
                              0x26, 0x04, 0x02, 0x01, 0x04,              // entry 1 refused
                              0x26, 0x04, 0x01, 0x02,                    // skipped: no status
                              0x26, 0x06, 0x09, 0x02, 0x00, 0x00, 0x05, 0x00, 0x07, 0x00, 0x01, 0x0A});
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 5}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 4u);
    EXPECT_EQ(messages[1].lParam, 0) << "a refusal carries no array";
    // The three words 00 05, 00 07 and 00 01 arrive joined as 5, 7 and 1, followed by the single
    // digit byte 0x0A.
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{2, 0, 5, 7, 1, 0x0A}));
}
