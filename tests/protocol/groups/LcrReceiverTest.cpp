// Command group 0x28, least-cost routing: every request's bytes and label, and what each
// reply record posts, a write answer too short for its result included.
#include "protocol/GroupFixture.h"

namespace {
// Exercises the four routing tables, whose requests and replies share one layout: code, count,
// item, operation or status, then plain bytes. Request rows compare the payload a send call
// produces, and reply rows compare the posted message and the trace. Because nothing is packed or
// joined, the rows mainly vary the count, the status and the cut-off points.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using LcrFixture = GroupFixture;
}  // namespace

// The length is 2 plus the array size, and the operation changes neither the length nor whether
// the bytes are sent. Nine bytes give 11, and a read (0x00) with five bytes still sends all five
// after the length 0x07.
TEST_F(LcrFixture, EveryRequestIsLengthItemOpAndItsBytesForEveryOperation) {
    CByteArray none;
    CByteArray nine{1, 1, 1, 1, 1, 0, 0, 8, 17};
    CByteArray five{0, 0, 0, 0, 0};
    CByteArray three{255, 5, 99};
    CByteArray one{24};
    CheckRequests({
        {"220 LCR TBL Req", [&](CProtocol& p) { return p.SendLCRTableReq(3, 0x00, none); },
         {0x28, 0x01, 0x02, 0x03, 0x00}},
        {"220 LCR TBL Req", [&](CProtocol& p) { return p.SendLCRTableReq(3, 0x10, nine); },
         {0x28, 0x01, 11, 0x03, 0x10, 1, 1, 1, 1, 1, 0, 0, 8, 17}},
        {"220 LCR TBL Req", [&](CProtocol& p) { return p.SendLCRTableReq(0, 0x1F, one); },
         {0x28, 0x01, 0x03, 0x00, 0x1F, 24}},
        {"221 LCR LDT Req", [&](CProtocol& p) { return p.SendLCRLeadDigitTblReq(249, 0x00, one); },
         {0x28, 0x03, 0x03, 249, 0x00, 24}},
        {"222 LCR DMT TBL Req", [&](CProtocol& p) { return p.SendLCRDigitModTblReq(99, 0x00, five); },
         {0x28, 0x05, 0x07, 99, 0x00, 0, 0, 0, 0, 0}},
        {"222 LCR DMT TBL Req", [&](CProtocol& p) { return p.SendLCRDigitModTblReq(7, 0x11, three); },
         {0x28, 0x05, 0x05, 7, 0x11, 255, 5, 99}},
        {"223 LCR PGM Req", [&](CProtocol& p) { return p.SendLCRPgmReq(2, 0x10, three); },
         {0x28, 0x07, 0x05, 0x02, 0x10, 255, 5, 99}},
        {"223 LCR PGM Req", [&](CProtocol& p) { return p.SendLCRPgmReq(6, 0x10, none); },
         {0x28, 0x07, 0x02, 0x06, 0x10}},
    });
}

// Status 0 posts the bytes one element each, 0x10 is judged by the two-byte result, and 3 and 5
// become the wParam of a refusal without an array. A write answer needs a count of at least 4:
// item, status and both result bytes.
TEST_F(LcrFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"220 data", {0x28, 0x02, 0x04, 0x05, 0x00, 0xAA, 0xBB}, kReply, 0, {5, 0, 0xAA, 0xBB}, "220 RECEIVE"},
        {"221 data", {0x28, 0x04, 0x05, 249, 0x00, 2, 255, 0}, kReply, 0, {249, 0, 2, 255, 0}, "221 RECEIVE"},
        {"222 empty entry", {0x28, 0x06, 0x02, 99, 0x00}, kReply, 0, {99, 0}, "222 RECEIVE"},
        {"220 refusal 3", {0x28, 0x02, 0x02, 0x00, 0x03}, kReply, 3, {}, "220 RECEIVE"},
        {"221 refusal 5", {0x28, 0x04, 0x02, 0x07, 0x05}, kReply, 5, {}, "221 RECEIVE"},
        {"223 written", {0x28, 0x08, 0x04, 0x06, 0x10, 0x00, 0x00}, kAck, 0, {}, "223 RECEIVE"},
        {"222 write refused", {0x28, 0x06, 0x04, 0x07, 0x10, 0x00, 0x01}, kAck, 18, {7, 0x10, 1}, "222 RECEIVE"},
        {"other status", {0x28, 0x02, 0x03, 0x00, 0x07, 0x05}, 0, 0, {}, "220 RECEIVE"},
        // A write answer of 5 or 6 bytes has no room for its result: skipped untraced.
        {"6-byte write answer", {0x28, 0x08, 0x03, 0x06, 0x10, 0x01}, 0, 0, {}, nullptr},
        {"5-byte write answer", {0x28, 0x08, 0x02, 0x06, 0x10}, 0, 0, {}, nullptr},
        {"shorter than its count", {0x28, 0x02, 0x0A, 0x00, 0x00, 0x01}, 0, 0, {}, nullptr},
        {"count below item and status", {0x28, 0x02, 0x01, 0x00}, 0, 0, {}, nullptr},
        {"not a reply code of the group", {0x28, 0x01, 0x02, 0x00, 0x00}, 0, 0, {}, nullptr},
    });
}

// The first record is complete by its count, 3 + 3 = 6 bytes, yet lacks half its result. It posts
// nothing, but its count still leads to the next record at offset 6.
TEST_F(LcrFixture, ASkippedWriteAnswerLeavesTheWalkToTheNextRecord) {
    auto messages = Dispatch({0x28, 0x08, 0x03, 0x01, 0x10, 0x00,         // too short for its result
                              0x28, 0x04, 0x03, 0x05, 0x00, 0x0C});      // LDT entry 5: "#"
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{5, 0, 12}));
}
