// Command group 0x22, the station attribute rows: every request's bytes and label,
// every reply code's array, each record judged by its own status.
#include "protocol/GroupFixture.h"

namespace {
// Carries data and refusals alike: wParam is 0 when the elements hold data, and the status itself,
// 2 to 5 in these tests, when the request was refused.
constexpr UINT kReply = WM_PROTOCOL_REPLY;
// Carries the outcome of a write: wParam is 0 when the result word in the answer is zero and 18
// when it is anything else. In the second case the elements hold the head of the record and that
// result.
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using StnFixture = GroupFixture;
using Bytes = GroupFixture::Bytes;

// A counted reply record: code, count, item, status, the range 100 to 110, data.
Bytes RangeRecord(BYTE code, BYTE status, const Bytes& data) {
    // The count covers what follows it: item, status, two range words and the data, so three data
    // bytes give 9 and a record of 12 bytes. It is a single byte, so more than 249 data bytes
    // would wrap it. The item is fixed at 0; a reply with another item has to be spelt out byte by
    // byte.
    Bytes r{0x22, code, BYTE(data.size() + 6), 0x00, status, 0x00, 0x64, 0x00, 0x6E};
    // The data goes in as it stands, so a test must write a 16-bit value high byte first, like the
    // range above, where 110 is 0x00, 0x6E.
    r.insert(r.end(), data.begin(), data.end());
    return r;
}
Bytes Join(Bytes a, const Bytes& b) {
    // The first array is a copy, so the caller's bytes stay as they were, and nothing is put
    // between the two. The same helper can therefore build the data of one record or set a second
    // record directly behind the first.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

// Operation 0x00 reads and 0x10 writes. In these four rows another operation leaves only the group
// and command bytes, with no count and no range. The range bounds travel high byte first: 0x0201
// becomes 0x02, 0x01.
TEST_F(StnFixture, EveryRequestIsSentByteExactForEachOperationUnderItsLabel) {
    CByteArray none;
    // The zero in the middle shows that the length of the list decides what is sent, not a
    // terminator. Three bytes raise the count from 6 to 9.
    CByteArray three{1, 0, 3};
    // Fourteen values: value 0 goes as its low byte, value 11 as two bytes.
    CWordArray fourteen{0x0102, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1, 0x1A2A, 1, 0};
    // Goes with operation 0x11, where just the two code bytes are expected, so the request must
    // get there without reaching for value 0 or value 11 of an empty list.
    CWordArray noValues;
    // Each row gives the label, the call and the expected payload. The lambdas hold the arrays by
    // reference, so these must be declared first and live until the check returns. In the ISDN
    // write thirteen values take one byte and one takes two, which makes 15 bytes, and 15 + 6
    // gives the count 21.
    CheckRequests({
        {"111 STN Attri1 Req", [&](CProtocol& p) { return p.SendSTNAttribute1Req(0, 0x00, 100, 110, none); },
         {0x22, 0x03, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"111 STN Attri1 Req", [&](CProtocol& p) { return p.SendSTNAttribute1Req(0, 0x10, 100, 0x0201, three); },
         {0x22, 0x03, 0x09, 0x00, 0x10, 0x00, 0x64, 0x02, 0x01, 1, 0, 3}},
        {"111 STN Attri1 Req", [&](CProtocol& p) { return p.SendSTNAttribute1Req(0, 0x11, 100, 110, three); },
         {0x22, 0x03}},
        {"112 STN Attri2 Req", [&](CProtocol& p) { return p.SendSTNAttribute2Req(0, 0x00, 100, 110, none); },
         {0x22, 0x05, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"112 STN Attri2 Req", [&](CProtocol& p) { return p.SendSTNAttribute2Req(2, 0x10, 100, 110, three); },
         {0x22, 0x05, 0x09, 0x02, 0x10, 0x00, 0x64, 0x00, 0x6E, 1, 0, 3}},
        {"112 STN Attri2 Req", [&](CProtocol& p) { return p.SendSTNAttribute2Req(0, 0x1F, 100, 110, three); },
         {0x22, 0x05}},
        {"113 STN Attri3 Req", [&](CProtocol& p) { return p.SendSTNAttribute3Req(0, 0x00, 100, 110, none); },
         {0x22, 0x07, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"113 STN Attri3 Req", [&](CProtocol& p) { return p.SendSTNAttribute3Req(0, 0x10, 100, 110, three); },
         {0x22, 0x07, 0x09, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 1, 0, 3}},
        {"113 STN Attri3 Req", [&](CProtocol& p) { return p.SendSTNAttribute3Req(0, 0x01, 100, 110, three); },
         {0x22, 0x07}},
        // A read carries the range alone, whatever values come with it.
        {"114 ISDN Stn Attri Req",
         [&](CProtocol& p) { return p.SendSTNISDNStationAttributeReq(0, 0x00, 100, 110, fourteen); },
         {0x22, 0x09, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"114 ISDN Stn Attri Req",
         [&](CProtocol& p) { return p.SendSTNISDNStationAttributeReq(0, 0x10, 100, 110, fourteen); },
         {0x22, 0x09, 21, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x02, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1, 0x1A, 0x2A, 1, 0}},
        {"114 ISDN Stn Attri Req",
         [&](CProtocol& p) { return p.SendSTNISDNStationAttributeReq(0, 0x11, 100, 110, noValues); },
         {0x22, 0x09}},
    });
}

TEST_F(StnFixture, AFailedSendReportsTheLostLineAndReturnsZero) {
    // Has to be set before the request goes out, so that the send itself is what fails.
    lan->sendResult = 0;
    CByteArray none;
    EXPECT_EQ(host.protocol.SendSTNAttribute2Req(0, 0, 100, 110, none), 0);
    // The report is posted, not delivered inside the call, so the queue is drained before the
    // window's messages are looked at.
    EXPECT_TRUE(DrainPosted());
    // One failed send gives one message; a second would mean that the same failure was reported
    // twice.
    ASSERT_EQ(host.mainWnd.Take(WM_PROTOCOL_LINE_LOST).size(), 1u);
}

TEST_F(StnFixture, DataRepliesOfTheThreeAttributePages) {
    // A row holds a name, the payload, the expected message, its wParam, its elements and the
    // trace label. Message 0 stands for nothing posted and a null label for nothing traced. The
    // elements begin with item, status and the two range bounds, then comes one per data byte. In
    // the last row count 7 ends the record after ten bytes, so the value 1 is taken and 9, 9 stay
    // out.
    CheckReplies({
        {"111", RangeRecord(0x04, 0x00, {1, 0, 3}), kReply, 0, {0, 0, 100, 110, 1, 0, 3}, "111 RECEIVE"},
        {"112", RangeRecord(0x06, 0x00, {2, 7}), kReply, 0, {0, 0, 100, 110, 2, 7}, "112 RECEIVE"},
        {"113 no values", RangeRecord(0x08, 0x00, {}), kReply, 0, {0, 0, 100, 110}, "113 RECEIVE"},
        // The bytes after the record belong to no element.
        {"111 count shorter than the payload", Join({0x22, 0x04, 0x07, 0x00, 0x00, 0, 100, 0, 110, 1}, {9, 9}), kReply,
         0, {0, 0, 100, 110, 1}, "111 RECEIVE"},
    });
}

// Payload bytes 9 to 19 give one element each, bytes 20 and 21 together form one, and from byte 22
// on it is one per byte again. The word lies where the write request puts its value 11.
TEST_F(StnFixture, IsdnAttributesTakeElevenBytesAWordAndTheRest) {
    Bytes eleven{1, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1};
    Bytes rest{1, 0, 1, 0, 1, 1, 'A', 'B'};
    // Four head elements, eleven bytes, the word and eight bytes: 24 elements out of 21 data
    // bytes.
    std::vector<DWORD> full{0, 0, 100, 110, 1, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1, 0x1A2A, 1, 0, 1, 0, 1, 1, 'A', 'B'};
    // The record cut inside the word has 12 data bytes, hence count 18 and 21 bytes in all: byte
    // 20 lies inside it and byte 21 does not. Posting the lone 0x1A would put a wrong value where
    // the word belongs.
    CheckReplies({
        {"114 whole", RangeRecord(0x0A, 0x00, Join(Join(eleven, {0x1A, 0x2A}), rest)), kReply, 0, full,
         "114 RECEIVE"},
        // The word at 20 lies half outside the record: neither it nor anything after.
        {"114 ends inside the word", RangeRecord(0x0A, 0x00, Join(eleven, {0x1A})), kReply, 0,
         {0, 0, 100, 110, 1, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1}, "114 RECEIVE"},
        {"114 three of the bytes", RangeRecord(0x0A, 0x00, {1, 0, 1}), kReply, 0, {0, 0, 100, 110, 1, 0, 1},
         "114 RECEIVE"},
    });
}

// The status decides how the remaining bytes are read: 0x00 means data, 2 to 5 a refusal that
// posts no elements, and 0x10 a write answer whose result is the word after the range.
TEST_F(StnFixture, EachRecordIsJudgedByItsOwnStatus) {
    // The bytes 0x01, 0x00 in the 114 row give 0x100, so a receiver that tested the low byte alone
    // would take that refusal for a success. The last three rows are traced under their label
    // although nothing is posted.
    CheckReplies({
        {"refusal 2", RangeRecord(0x04, 0x02, {}), kReply, 2, {}, "111 RECEIVE"},
        {"refusal 3", RangeRecord(0x06, 0x03, {}), kReply, 3, {}, "112 RECEIVE"},
        {"refusal 4", RangeRecord(0x08, 0x04, {}), kReply, 4, {}, "113 RECEIVE"},
        {"refusal 5", RangeRecord(0x0A, 0x05, {}), kReply, 5, {}, "114 RECEIVE"},
        {"written", RangeRecord(0x04, 0x10, {0, 0}), kAck, 0, {}, "111 RECEIVE"},
        {"write refused", RangeRecord(0x06, 0x10, {0, 1}), kAck, 18, {0, 0x10, 100, 110, 1}, "112 RECEIVE"},
        {"114 write refused", RangeRecord(0x0A, 0x10, {0x01, 0x00}), kAck, 18, {0, 0x10, 100, 110, 0x100},
         "114 RECEIVE"},
        // No part of these replies comes in parts: status 1 and 0x0F mean nothing here.
        {"status 1", RangeRecord(0x08, 0x01, {1}), 0, 0, {}, "113 RECEIVE"},
        {"status 0x0F", RangeRecord(0x04, 0x0F, {1}), 0, 0, {}, "111 RECEIVE"},
        {"status 7", RangeRecord(0x06, 0x07, {1}), 0, 0, {}, "112 RECEIVE"},
    });
}

TEST_F(StnFixture, ShortRecordsAreSkippedUntracedAndTheWalkGoesOn) {
    // A whole record behind the short one shows where the walk resumes. If the receiver read on
    // past the end, the 0x22 of this record would become part of the result: after count 7 it
    // would be 0x0022, and the answer would be posted as a refused write.
    const Bytes next = RangeRecord(0x06, 0x00, {5});
    const std::vector<DWORD> nextValues{0, 0, 100, 110, 5};
    // A record is count + 3 bytes long. Count 5 gives 8, one below the least; count 9 asks for 12
    // where the payload has 10; two bytes hold no count at all. A write answer needs 11 bytes to
    // contain its result, and counts 7 and 6 give 10 and 9.
    CheckReplies({
        // Below the least nine bytes.
        {"count 5", {0x22, 0x04, 0x05, 0x00, 0x00, 0x00, 0x64, 0x00}, 0, 0, {}, nullptr},
        {"count beyond the payload", {0x22, 0x04, 0x09, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 1}, 0, 0, {}, nullptr},
        {"under three bytes", {0x22, 0x08}, 0, 0, {}, nullptr},
        // A write answer that ends before its result is skipped, never read into the
        // next record.
        {"answer without its result", Join({0x22, 0x06, 0x07, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x00}, next), kReply,
         0, nextValues, "112 RECEIVE"},
        {"answer with half its result", Join({0x22, 0x0A, 0x06, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E}, next), kReply, 0,
         nextValues, "112 RECEIVE"},
    });
}

TEST_F(StnFixture, TwoRecordsInOnePayloadPostTwoReplies) {
    // The first record has count 8 and ends after 11 bytes, so the second starts at byte 11. Their
    // statuses differ, 0 and 3, to show that the first does not carry over to the second.
    auto messages = Dispatch(Join(RangeRecord(0x04, 0x00, {1, 0}), RangeRecord(0x04, 0x03, {})));
    // Asserted and not just expected, since the lines below index both messages.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 100, 110, 1, 0}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 3u);
    // A refusal has no array behind it, so code that handles the message has to look at wParam
    // before it takes lParam for elements.
    EXPECT_EQ(messages[1].lParam, 0);
}

// ---- station ID assignment (PGM 110) and its detail query ----

namespace {
// A flexible-button reply: the range 100 to 110, the type code, then its data.
Bytes FlexRecord(BYTE status, WORD type, const Bytes& data) {
    // The type takes the first two data bytes, so the count includes it: type 10 with two
    // characters gives 2 + 2 + 6 = 10.
    return RangeRecord(0x0C, status, Join({BYTE(type >> 8), BYTE(type)}, data));
}
}  // namespace

TEST_F(StnFixture, IdSetDetailAndFlexibleButtonRequestsAreSentByteExact) {
    // 0x0102 shows the byte order, and 0xFFFF shows that a value using all sixteen bits is sent
    // whole.
    CWordArray three{0x0005, 0x0102, 0xFFFF};
    CWordArray two{6, 87};
    CWordArray none;
    // These follow the values as one byte each and are not widened to two.
    CByteArray twoBytes{0x00, 0x0C};
    // An empty byte list and a call that leaves the list out must give the same record. With the
    // values 6 and 87 both have the count 2 * 2 + 6 = 10.
    CByteArray noBytes;
    // In the ID set rows the item comes directly after the command code, so the 3 in byte 2 is no
    // length. The detail request does have a count, 4 for a read and a write alike, because item,
    // operation and one 16-bit number follow it. Operation 0x1F cuts it down to the two code
    // bytes, while the other two requests keep their layout.
    CheckRequests({
        // No length byte, the same six bytes whatever the operation.
        {"110 ID Set Req", [](CProtocol& p) { return p.SendSTNIDSetReq(0, 0x00, 0x0101, 0x0120, 0); },
         {0x22, 0x01, 0x00, 0x00, 0x01, 0x01, 0x01, 0x20, 0x00, 0x00}},
        {"110 ID Set Req", [](CProtocol& p) { return p.SendSTNIDSetReq(3, 0x10, 201, 201, 0x00C9); },
         {0x22, 0x01, 0x03, 0x10, 0x00, 0xC9, 0x00, 0xC9, 0x00, 0xC9}},
        {"110 ID Set Req", [](CProtocol& p) { return p.SendSTNIDSetReq(1, 0x11, 1, 2, 3); },
         {0x22, 0x01, 0x01, 0x11, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03}},
        {"110-1 Stn Detail ID Info Req", [](CProtocol& p) { return p.SendSTNIDDetailReq(2, 0x00, 0x0201); },
         {0x22, 0x1F, 0x04, 0x02, 0x00, 0x02, 0x01}},
        {"110-1 Stn Detail ID Info Req", [](CProtocol& p) { return p.SendSTNIDDetailReq(2, 0x10, 0x0201); },
         {0x22, 0x1F, 0x04, 0x02, 0x10, 0x02, 0x01}},
        {"110-1 Stn Detail ID Info Req", [](CProtocol& p) { return p.SendSTNIDDetailReq(2, 0x1F, 0x0201); },
         {0x22, 0x1F}},
        // Three values and two bytes: 2n + m + 6 = 14.
        {"115 Flex Btn Req", [&](CProtocol& p) { return p.SendSTNFlexBtnAssignReq(4, 0x10, 100, 110, three, twoBytes); },
         {0x22, 0x0B, 14, 0x04, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x05, 0x01, 0x02, 0xFF, 0xFF, 0x00, 0x0C}},
        {"115 Flex Btn Req", [&](CProtocol& p) { return p.SendSTNFlexBtnAssignReq(0, 0x00, 100, 110, two); },
         {0x22, 0x0B, 10, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x06, 0x00, 87}},
        {"115 Flex Btn Req", [&](CProtocol& p) { return p.SendSTNFlexBtnAssignReq(0, 0x00, 100, 110, two, noBytes); },
         {0x22, 0x0B, 10, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x06, 0x00, 87}},
        // Any other operation carries the same layout.
        {"115 Flex Btn Req", [&](CProtocol& p) { return p.SendSTNFlexBtnAssignReq(1, 0x05, 100, 110, none); },
         {0x22, 0x0B, 6, 0x01, 0x05, 0x00, 0x64, 0x00, 0x6E}},
    });
}

TEST_F(StnFixture, IdSetRepliesAreAlwaysTenBytes) {
    // Byte 2 is the item, here 3, and three words start at byte 4: 201, 202 and 0x0201. Taken as a
    // count, 3 would end the record after six bytes, and the walk would go on in the middle of it.
    const Bytes reply{0x22, 0x02, 0x03, 0x00, 0x00, 0xC9, 0x00, 0xCA, 0x02, 0x01};
    const Bytes next = RangeRecord(0x04, 0x00, {5});
    // In a write answer the third word is the result and not a value: 0 posts a bare
    // acknowledgement, 1 gives wParam 18 with the result as the last element.
    CheckReplies({
        {"data", reply, kReply, 0, {3, 0, 201, 202, 0x0201}, "110 RECEIVE"},
        {"written", {0x22, 0x02, 0x03, 0x10, 0x00, 0xC9, 0x00, 0xC9, 0x00, 0x00}, kAck, 0, {}, "110 RECEIVE"},
        {"write refused", {0x22, 0x02, 0x03, 0x10, 0x00, 0xC9, 0x00, 0xCA, 0x00, 0x01}, kAck, 18, {3, 0x10, 201, 202, 1},
         "110 RECEIVE"},
        {"refusal", {0x22, 0x02, 0x00, 0x02, 0x00, 0xC9, 0x00, 0xCA, 0x00, 0x00}, kReply, 2, {}, "110 RECEIVE"},
        // Nine bytes are not a record: skipped untraced.
        {"short", {0x22, 0x02, 0x03, 0x00, 0x00, 0xC9, 0x00, 0xCA, 0x02}, 0, 0, {}, nullptr},
    });
    // Whatever follows the ten bytes is the next record.
    auto messages = Dispatch(Join(reply, next));
    ASSERT_EQ(messages.size(), 2u) << "the record after the ten bytes was lost";
    // The first reply is covered by the table above; what counts here is that the second was read
    // from its own first byte.
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{0, 0, 100, 110, 5}));
}

TEST_F(StnFixture, DetailRepliesAreTracedUnderTheLabelOf124) {
    // One number stands in place of a range, so the data start at byte 7 and seven bytes are the
    // least. A write answer has its result in bytes 7 and 8: 0x00, 0x03 gives 3. The reply 0x221E
    // is traced under the same label, so the label alone does not tell the two apart.
    CheckReplies({
        {"data", {0x22, 0x20, 0x06, 0x02, 0x00, 0x02, 0x01, 7, 8}, kReply, 0, {2, 0, 0x0201, 7, 8}, "124 RECEIVE"},
        {"write refused", {0x22, 0x20, 0x06, 0x02, 0x10, 0x02, 0x01, 0x00, 0x03}, kAck, 18, {2, 0x10, 0x0201, 3},
         "124 RECEIVE"},
        {"below seven bytes", {0x22, 0x20, 0x03, 0x02, 0x00, 0x02}, 0, 0, {}, nullptr},
    });
}

TEST_F(StnFixture, FlexibleButtonDataDependsOnTheTypeCode) {
    // The type becomes element 4 and governs what follows: under type 10 the bytes 'H', 'i' are
    // two elements, under type 3 they would be the single value 0x4869. The status comes before
    // it, though. In a write answer the same two bytes are the result, which is why type 0 in the
    // "written" row reads as success.
    CheckReplies({
        // Types 10 and 11 carry text, one element per character.
        {"type 10", FlexRecord(0x00, 10, {'H', 'i'}), kReply, 0, {0, 0, 100, 110, 10, 'H', 'i'}, "115 RECEIVE"},
        {"type 11", FlexRecord(0x00, 11, {'A'}), kReply, 0, {0, 0, 100, 110, 11, 'A'}, "115 RECEIVE"},
        // Any other type: 16-bit values, a half value at the end left out.
        {"type 3", FlexRecord(0x00, 3, {0x00, 0x57, 0x00, 0x05, 0x01}), kReply, 0, {0, 0, 100, 110, 3, 87, 5},
         "115 RECEIVE"},
        {"type 6", FlexRecord(0x00, 6, {0x00, 0x33, 0xFF, 0xFF}), kReply, 0, {0, 0, 100, 110, 6, 51, 0xFFFF},
         "115 RECEIVE"},
        {"no type", RangeRecord(0x0C, 0x00, {}), kReply, 0, {0, 0, 100, 110}, "115 RECEIVE"},
        {"written", FlexRecord(0x10, 0, {}), kAck, 0, {}, "115 RECEIVE"},
        {"write refused", RangeRecord(0x0C, 0x10, {0x00, 0x01}), kAck, 18, {0, 0x10, 100, 110, 1}, "115 RECEIVE"},
    });
}

// PGM 121: no length byte in either direction; the reply is always eight bytes.
TEST_F(StnFixture, PresetCallForwardTravelsWithoutALengthByte) {
    // Item and operation are followed by two 16-bit values, high byte first: 0x1234 goes as 0x12,
    // 0x34. All three operations give eight bytes, so a read sends its second value too.
    CheckRequests({
        {"121 Stn Prefoward Req", [](CProtocol& p) { return p.SendSTNPresetCallForwardReq(0, 0x00, 0x0201, 0); },
         {0x22, 0x17, 0x00, 0x00, 0x02, 0x01, 0x00, 0x00}},
        {"121 Stn Prefoward Req", [](CProtocol& p) { return p.SendSTNPresetCallForwardReq(2, 0x10, 201, 3); },
         {0x22, 0x17, 0x02, 0x10, 0x00, 0xC9, 0x00, 0x03}},
        {"121 Stn Prefoward Req", [](CProtocol& p) { return p.SendSTNPresetCallForwardReq(1, 0x11, 201, 0x1234); },
         {0x22, 0x17, 0x01, 0x11, 0x00, 0xC9, 0x12, 0x34}},
    });
    const Bytes next = RangeRecord(0x04, 0x00, {7});
    // The word at byte 6 is data under status 0x00 and the result under 0x10: 0x06, 0x20 becomes
    // the element 0x0620, while 0x00, 0x01 makes a refused write. With the length fixed, seven
    // bytes are no record.
    CheckReplies({
        {"121 data", {0x22, 0x18, 0x02, 0x00, 0x02, 0x01, 0x06, 0x20}, kReply, 0, {2, 0, 0x0201, 0x0620},
         "121 RECEIVE"},
        {"121 written", {0x22, 0x18, 0x01, 0x10, 0x00, 0xC9, 0x00, 0x00}, kAck, 0, {}, "121 RECEIVE"},
        {"121 write refused", {0x22, 0x18, 0x01, 0x10, 0x00, 0xC9, 0x00, 0x01}, kAck, 18, {1, 0x10, 201, 1},
         "121 RECEIVE"},
        {"121 refusal", {0x22, 0x18, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00}, kReply, 2, {}, "121 RECEIVE"},
        {"121 shorter than eight bytes", {0x22, 0x18, 0x02, 0x00, 0x02, 0x01, 0x06}, 0, 0, {}, nullptr},
    });
    // Whatever byte 2 says, it is no count: the record is eight bytes and the next one
    // follows it.
    auto messages = Dispatch(Join({0x22, 0x18, 0x09, 0x00, 0x00, 0x64, 0x00, 0x65}, next));
    ASSERT_EQ(messages.size(), 2u);
    // The 9 is posted as the item. Read as a count it would claim 12 bytes and swallow the first
    // four of the next record.
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{9, 0, 100, 101}));
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{0, 0, 100, 110, 7})) << "the walk lost its place";
}

// PGM 122: the kind as the item, the range, then 16-bit values both ways.
TEST_F(StnFixture, HotWarmLineCarriesSixteenBitValues) {
    CWordArray none;
    CWordArray one{0x0190};
    CWordArray two{2, 0x0300};
    // The count is 6 plus two per value, so 6, 8 and 10 here. Operation 0x1F still carries the
    // range and its values, unlike in the attribute rows.
    CheckRequests({
        {"122 Stn Hot/Warm Req", [&](CProtocol& p) { return p.SendSTNHotWarmLineReq(0, 0x00, 100, 110, none); },
         {0x22, 0x19, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"122 Stn Hot/Warm Req", [&](CProtocol& p) { return p.SendSTNHotWarmLineReq(2, 0x10, 100, 110, one); },
         {0x22, 0x19, 0x08, 0x02, 0x10, 0x00, 0x64, 0x00, 0x6E, 0x01, 0x90}},
        {"122 Stn Hot/Warm Req", [&](CProtocol& p) { return p.SendSTNHotWarmLineReq(4, 0x1F, 100, 110, two); },
         {0x22, 0x19, 0x0A, 0x04, 0x1F, 0x00, 0x64, 0x00, 0x6E, 0x00, 0x02, 0x03, 0x00}},
    });
    // Three data bytes give count 9: the first two make 0x0190, and the 0x07 left over is not
    // padded into a second value.
    CheckReplies({
        {"122 data", RangeRecord(0x1A, 0x00, {0x01, 0x90, 0x00, 0x02}), kReply, 0, {0, 0, 100, 110, 0x190, 2},
         "122 RECEIVE"},
        // A value half inside the record is not taken.
        {"122 odd byte", RangeRecord(0x1A, 0x00, {0x01, 0x90, 0x07}), kReply, 0, {0, 0, 100, 110, 0x190},
         "122 RECEIVE"},
        {"122 written", RangeRecord(0x1A, 0x10, {0, 0}), kAck, 0, {}, "122 RECEIVE"},
        {"122 write refused", RangeRecord(0x1A, 0x10, {0, 1}), kAck, 18, {0, 0x10, 100, 110, 1}, "122 RECEIVE"},
        {"122 refusal", RangeRecord(0x1A, 0x03, {}), kReply, 3, {}, "122 RECEIVE"},
    });
}

// ---- station COS, CO line group access, page zones and ICM tenancy groups ----

TEST_F(StnFixture, RangeRowsSendTheirWholeRecordForEveryOperation) {
    // Shared by the rows of 116, 117 and 118, which have one layout under different command codes;
    // two bytes give the count 8.
    CByteArray cos{3, 7};
    CByteArray none;
    // The 0x0201 in the last place shows the cut to the low byte, as 0x01 goes out. Value 0 takes
    // two bytes and the other three one each; with item and operation that makes the count 7.
    CWordArray tenancy{0x0123, 1, 0, 0x0201};
    // The shortest write that is sent: value 0 alone, with the count 4.
    CWordArray attendantOnly{0x0064};
    CWordArray noValues;
    // For 116 and 117 the operation is just one more byte, but the tenancy request acts on it:
    // 0x00 drops the values, 0x10 sends them, and 0x1F leaves the two code bytes. It has no range
    // either, so its count starts from 2 and not from 6.
    CheckRequests({
        {"116 Stn Cos Req", [&](CProtocol& p) { return p.SendSTNStationCOSReq(0, 0x00, 100, 110, none); },
         {0x22, 0x0D, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"116 Stn Cos Req", [&](CProtocol& p) { return p.SendSTNStationCOSReq(0, 0x10, 100, 110, cos); },
         {0x22, 0x0D, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 3, 7}},
        // Unlike the attribute rows, another operation still sends the whole record.
        {"116 Stn Cos Req", [&](CProtocol& p) { return p.SendSTNStationCOSReq(0, 0x11, 100, 110, cos); },
         {0x22, 0x0D, 0x08, 0x00, 0x11, 0x00, 0x64, 0x00, 0x6E, 3, 7}},
        {"117 Stn CoG Access Req", [&](CProtocol& p) { return p.SendSTNCoLineGroupAccessReq(0, 0x11, 100, 110, cos); },
         {0x22, 0x0F, 0x08, 0x00, 0x11, 0x00, 0x64, 0x00, 0x6E, 3, 7}},
        {"117 Stn CoG Access Req", [&](CProtocol& p) { return p.SendSTNCoLineGroupAccessReq(0, 0x1F, 100, 110, cos); },
         {0x22, 0x0F, 0x08, 0x00, 0x1F, 0x00, 0x64, 0x00, 0x6E, 3, 7}},
        {"118 Stn InPage Req", [&](CProtocol& p) { return p.SendSTNInternalPageZoneReq(0, 0x10, 100, 110, cos); },
         {0x22, 0x11, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 3, 7}},
        {"119 Stn Cofpage Req", [&](CProtocol& p) { return p.SendSTNConferencePageZoneReq(0, 0x00, 100, 110, none); },
         {0x22, 0x13, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        // A read is the group alone, whatever values come with it.
        {"120 Stn ICM tenancy Req", [&](CProtocol& p) { return p.SendSTNICMTenancyGroupReq(4, 0x00, tenancy); },
         {0x22, 0x15, 0x02, 0x04, 0x00}},
        // Value 0 as two bytes, every other value as its low byte.
        {"120 Stn ICM tenancy Req", [&](CProtocol& p) { return p.SendSTNICMTenancyGroupReq(4, 0x10, tenancy); },
         {0x22, 0x15, 0x07, 0x04, 0x10, 0x01, 0x23, 1, 0, 0x01}},
        {"120 Stn ICM tenancy Req", [&](CProtocol& p) { return p.SendSTNICMTenancyGroupReq(0, 0x10, attendantOnly); },
         {0x22, 0x15, 0x04, 0x00, 0x10, 0x00, 0x64}},
        {"120 Stn ICM tenancy Req", [&](CProtocol& p) { return p.SendSTNICMTenancyGroupReq(0, 0x1F, tenancy); },
         {0x22, 0x15}},
    });
    // A tenancy write without its attendant has nothing to carry.
    Clear();
    // An empty list stops the request before anything is sent, whereas operation 0x1F above does
    // send its two code bytes. Frames of earlier rows have to be cleared first, or the check for
    // none could find them.
    EXPECT_EQ(host.protocol.SendSTNICMTenancyGroupReq(0, 0x10, noValues), 0);
    EXPECT_TRUE(lan->FramePayloads().empty());
}

TEST_F(StnFixture, RepliesOfTheCosZoneAndTenancyPages) {
    // The 120 reply has no range: after item and status comes a word at byte 5, then single bytes.
    // In its write answer that word is the result, so a refusal posts three elements, {2, 0x10,
    // 1}. The _V3 rows post nothing even where the status is 0x10 and the result 1.
    CheckReplies({
        {"116", RangeRecord(0x0E, 0x00, {3, 7}), kReply, 0, {0, 0, 100, 110, 3, 7}, "116 RECEIVE"},
        {"117 whole", RangeRecord(0x10, 0x00, {1, 0, 1}), kReply, 0, {0, 0, 100, 110, 1, 0, 1}, "117 RECEIVE"},
        {"118", RangeRecord(0x12, 0x00, {0, 1}), kReply, 0, {0, 0, 100, 110, 0, 1}, "118 RECEIVE"},
        {"119 refused", RangeRecord(0x14, 0x03, {}), kReply, 3, {}, "119 RECEIVE"},
        {"119 write refused", RangeRecord(0x14, 0x10, {0, 1}), kAck, 18, {0, 0x10, 100, 110, 1}, "119 RECEIVE"},
        {"120", {0x22, 0x16, 0x07, 0x02, 0x00, 0x01, 0x00, 1, 0, 1}, kReply, 0, {2, 0, 0x0100, 1, 0, 1},
         "120 RECEIVE"},
        {"120 written", {0x22, 0x16, 0x04, 0x02, 0x10, 0x00, 0x00}, kAck, 0, {}, "120 RECEIVE"},
        {"120 write refused", {0x22, 0x16, 0x04, 0x02, 0x10, 0x00, 0x01}, kAck, 18, {2, 0x10, 1}, "120 RECEIVE"},
        // Recognised and traced, never posted.
        {"0x2227", RangeRecord(0x27, 0x00, {1, 2}), 0, 0, {}, "118_V3 RECEIVE"},
        {"0x2228", RangeRecord(0x28, 0x00, {}), 0, 0, {}, "119_V3 RECEIVE"},
        {"0x2229", RangeRecord(0x29, 0x10, {0, 1}), 0, 0, {}, "120_V3 RECEIVE"},
    });
    // The traced-only records are consumed whole: the walk goes on after them.
    auto messages = Dispatch(Join(RangeRecord(0x27, 0x00, {1, 2}), RangeRecord(0x0E, 0x00, {2, 2})));
    // The 0x2227 record takes 11 bytes; the one message must come from the record that starts
    // behind them.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 100, 110, 2, 2}));
}

TEST_F(StnFixture, GroupAccessInPartsIsPostedOnceWhole) {
    // Status 0x01 marks a part with more to come and 0x0F the last one. The first part opens the
    // assembly and supplies its head: item, status and range.
    const Bytes first = RangeRecord(0x10, 0x01, {1, 0});
    const Bytes middle = RangeRecord(0x10, 0x01, {0, 1});
    const Bytes last = RangeRecord(0x10, 0x0F, {1});
    // Has the same code as the parts but status 0x00, so the code alone must not decide whether a
    // record joins the open assembly.
    const Bytes whole = RangeRecord(0x10, 0x00, {1, 1});
    const Bytes written = RangeRecord(0x10, 0x10, {0, 0});
    const Bytes otherCode = RangeRecord(0x0E, 0x00, {4, 5});
    Clear();
    // Whole replies between the parts, of this code and of another, are posted on their
    // own and leave the assembly as it was.
    for (const Bytes& record : {first, otherCode, middle, whole, written, last})
        host.Engine().DispatchReplies(CByteArray(record));
    EXPECT_TRUE(DrainPosted());
    auto messages = host.mainWnd.messages;
    // Six records make four messages. The first two parts post nothing, and the last one posts the
    // joined array, which therefore comes after the three replies that arrived in between.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 100, 110, 4, 5}));
    EXPECT_EQ(messages[1].Values(), (std::vector<DWORD>{0, 0, 100, 110, 1, 1}));
    EXPECT_EQ(messages[2].message, kAck);
    // One head is followed by the data of all three parts: 1, 0, then 0, 1, then 1. The range in
    // the later parts is not repeated.
    EXPECT_EQ(messages[3].message, kReply);
    EXPECT_EQ(messages[3].Values(), (std::vector<DWORD>{0, 1, 100, 110, 1, 0, 0, 1, 1}))
        << "element 1 holds the first part's status";
    // An assembly left open would affect how the parts of the next reply are taken, so the last
    // part must close it as well as post it.
    EXPECT_FALSE(host.Engine().GetReceiver(0x22)->IsAssembling());
}

// The answers to the two parts of a split write carry their own result: a refused part
// fails the write.
TEST_F(StnFixture, SplitWriteAnswersPostTheirOwnResult) {
    // Status 0x11 answers the first part and 0x1F the last. Both are judged like 0x10, but element
    // 1 keeps the status and so tells which part was refused. Results 1 and 2 both give wParam 18;
    // the last element holds the actual one.
    CheckReplies({
        {"first part taken", RangeRecord(0x10, 0x11, {0, 0}), kAck, 0, {}, "117 RECEIVE"},
        {"last part taken", RangeRecord(0x10, 0x1F, {0, 0}), kAck, 0, {}, "117 RECEIVE"},
        {"first part refused", RangeRecord(0x10, 0x11, {0, 1}), kAck, 18, {0, 0x11, 100, 110, 1}, "117 RECEIVE"},
        {"last part refused", RangeRecord(0x10, 0x1F, {0, 2}), kAck, 18, {0, 0x1F, 100, 110, 2}, "117 RECEIVE"},
        // Without its result an answer says nothing.
        {"answer without a result", RangeRecord(0x10, 0x11, {}), 0, 0, {}, "117 RECEIVE"},
        // Only the group access is written in parts.
        {"116 part answer", RangeRecord(0x0E, 0x11, {0, 0}), 0, 0, {}, "116 RECEIVE"},
    });
}

TEST_F(StnFixture, CtiSmdrDssCopyAndDisplayRequestsAreSentByteExact) {
    CByteArray modeAndBaud{2, 5};
    // A CTI read carries both bytes too, so its count is 8 for all three operations. The 125
    // request has count 7 and sends 202 as 0x00, 0xCA. The two display requests cut their numbers
    // to the low byte, 0x0148 to 0x48, and operation 0x10 leaves them only the code bytes.
    CheckRequests({
        {"123 Stn CTI Attri Req", [&](CProtocol& p) { return p.SendSTNCTIAttributeReq(0, 0x00, 100, 110, modeAndBaud); },
         {0x22, 0x1B, 0x08, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E, 2, 5}},
        {"123 Stn CTI Attri Req", [&](CProtocol& p) { return p.SendSTNCTIAttributeReq(0, 0x10, 100, 110, modeAndBaud); },
         {0x22, 0x1B, 0x08, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 2, 5}},
        {"123 Stn CTI Attri Req", [&](CProtocol& p) { return p.SendSTNCTIAttributeReq(0, 0x11, 100, 110, modeAndBaud); },
         {0x22, 0x1B, 0x08, 0x00, 0x11, 0x00, 0x64, 0x00, 0x6E, 2, 5}},
        // The group goes out on a write only.
        {"124 Stn Smdr Req", [&](CProtocol& p) { return p.SendSTNSMDRAccountGrpReq(0, 0x00, 100, 110, 7); },
         {0x22, 0x1D, 0x06, 0x00, 0x00, 0x00, 0x64, 0x00, 0x6E}},
        {"124 Stn Smdr Req", [&](CProtocol& p) { return p.SendSTNSMDRAccountGrpReq(0, 0x10, 100, 110, 7); },
         {0x22, 0x1D, 0x07, 0x00, 0x10, 0x00, 0x64, 0x00, 0x6E, 7}},
        {"124 Stn Smdr Req", [&](CProtocol& p) { return p.SendSTNSMDRAccountGrpReq(0, 0x1F, 100, 110, 7); },
         {0x22, 0x1D}},
        // The destination type travels as its low byte.
        {"125 Stn Prefoward Req", [&](CProtocol& p) { return p.SendSTNCopyDSSButtonReq(0, 0x10, 201, 0x0101, 0x0F); },
         {0x22, 0x21, 0x07, 0x00, 0x10, 0x00, 0xC9, 0x01, 0x00, 0x0F}},
        {"125 Stn Prefoward Req", [&](CProtocol& p) { return p.SendSTNCopyDSSButtonReq(3, 0x00, 201, 0, 202); },
         {0x22, 0x21, 0x07, 0x03, 0x00, 0x00, 0xC9, 0x00, 0x00, 0xCA}},
        {"130 Col Ring Assign Display Req", [&](CProtocol& p) { return p.SendSTNDisplayStnCosReq(0, 0x00, 0x0102, 3); },
         {0x22, 0x23, 0x04, 0x00, 0x00, 0x02, 0x03}},
        {"130 Col Ring Assign Display Req", [&](CProtocol& p) { return p.SendSTNDisplayStnCosReq(0, 0x10, 2, 3); },
         {0x22, 0x23}},
        {"131 CO Group Access Req", [&](CProtocol& p) { return p.SendSTNDisplayCoGroupAccessReq(0, 0x00, 0x0148); },
         {0x22, 0x25, 0x03, 0x00, 0x00, 0x48}},
        {"131 CO Group Access Req", [&](CProtocol& p) { return p.SendSTNDisplayCoGroupAccessReq(0, 0x10, 72); },
         {0x22, 0x25}},
    });
}

TEST_F(StnFixture, RepliesOfTheCtiSmdrAndDssCopyPages) {
    // In a 125 write answer bytes 7 and 8 together are the result, so byte 8, passed over in a
    // data reply, counts there: 0x00, 0x04 gives 4. The 130 reply has two single bytes before its
    // 16-bit values and the 131 reply one, so the words begin at byte 7 and at byte 6.
    CheckReplies({
        {"123", RangeRecord(0x1C, 0x00, {2, 5}), kReply, 0, {0, 0, 100, 110, 2, 5}, "123 RECEIVE"},
        {"123 write refused", RangeRecord(0x1C, 0x10, {0, 1}), kAck, 18, {0, 0x10, 100, 110, 1}, "123 RECEIVE"},
        {"124", RangeRecord(0x1E, 0x00, {23}), kReply, 0, {0, 0, 100, 110, 23}, "124 RECEIVE"},
        {"124 written", RangeRecord(0x1E, 0x10, {0, 0}), kAck, 0, {}, "124 RECEIVE"},
        // Byte 7 is element 3, byte 8 is skipped, byte 9 on are the rest.
        {"125", {0x22, 0x22, 0x08, 0x00, 0x00, 0x00, 0xC9, 0x01, 0x00, 0x0F, 0x33}, kReply, 0,
         {0, 0, 201, 1, 0x0F, 0x33}, "125 RECEIVE"},
        {"125 written", {0x22, 0x22, 0x06, 0x00, 0x10, 0x00, 0xC9, 0x00, 0x00}, kAck, 0, {}, "125 RECEIVE"},
        {"125 write refused", {0x22, 0x22, 0x06, 0x00, 0x10, 0x00, 0xC9, 0x00, 0x04}, kAck, 18, {0, 0x10, 201, 4},
         "125 RECEIVE"},
        {"130 whole", {0x22, 0x24, 0x08, 0x00, 0x00, 2, 3, 0x02, 0x15, 0x02, 0x16}, kReply, 0,
         {0, 0, 2, 3, 0x0215, 0x0216}, "130 RECEIVE"},
        {"130 refused", {0x22, 0x24, 0x04, 0x00, 0x02, 2, 3}, kReply, 2, {}, "130 RECEIVE"},
        {"131 whole", {0x22, 0x26, 0x05, 0x00, 0x00, 9, 0x02, 0x01}, kReply, 0, {0, 0, 9, 0x0201},
         "131 RECEIVE"},
        {"131 without stations", {0x22, 0x26, 0x03, 0x00, 0x00, 9}, kReply, 0, {0, 0, 9}, "131 RECEIVE"},
        // Split-write answers belong to the group access alone.
        {"131 status 0x11", {0x22, 0x26, 0x04, 0x00, 0x11, 0x00, 0x00}, 0, 0, {}, "131 RECEIVE"},
        {"130 status 0x1F", {0x22, 0x24, 0x04, 0x00, 0x1F, 0x00, 0x00}, 0, 0, {}, "130 RECEIVE"},
        {"0x2230", RangeRecord(0x30, 0x00, {1, 2}), 0, 0, {}, "124_V3 RECEIVE"},
    });
}

// The station lists of both displays come in parts, joined into one posted array.
TEST_F(StnFixture, StationDisplaysInPartsArePostedOnceWhole) {
    struct Case {
        const char* name;
        std::vector<Bytes> parts;
        std::vector<DWORD> values;
    };
    // Later parts differ in layout: 131 goes straight on with stations at byte 5, while 130
    // repeats two bytes that must be left out. Taking the 0x02 in the second 131 part for a group
    // would leave a lone 0x03 and lose the station 0x0203. Element 1 is the status of the first
    // part in both.
    const std::vector<Case> cases{
        {"131: the group in the first part only",
         {{0x22, 0x26, 0x07, 0x00, 0x01, 9, 0x02, 0x01, 0x02, 0x02},
          {0x22, 0x26, 0x04, 0x00, 0x01, 0x02, 0x03},
          {0x22, 0x26, 0x06, 0x00, 0x0F, 0x02, 0x04, 0x02, 0x05}},
         {0, 1, 9, 0x0201, 0x0202, 0x0203, 0x0204, 0x0205}},
        {"130: every part repeats type and level",
         {{0x22, 0x24, 0x06, 0x00, 0x01, 2, 3, 0x02, 0x15},
          {0x22, 0x24, 0x06, 0x00, 0x01, 2, 3, 0x02, 0x16},
          {0x22, 0x24, 0x08, 0x00, 0x0F, 2, 3, 0x02, 0x17, 0x02, 0x18}},
         {0, 1, 2, 3, 0x0215, 0x0216, 0x0217, 0x0218}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // Each part is dispatched and drained by itself, so a message posted too early shows up at
        // the part that caused it.
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            host.Engine().DispatchReplies(CByteArray(c.parts[i]));
            EXPECT_TRUE(DrainPosted());
            if (i + 1 < c.parts.size()) { EXPECT_TRUE(host.mainWnd.messages.empty()) << "posted before the last part"; }
        }
        ASSERT_EQ(host.mainWnd.messages.size(), 1u);
        EXPECT_EQ(host.mainWnd.messages[0].message, kReply);
        EXPECT_EQ(host.mainWnd.messages[0].Values(), c.values);
        // Both cases run on the same receiver, so the second relies on the first having closed its
        // assembly.
        EXPECT_FALSE(host.Engine().GetReceiver(0x22)->IsAssembling());
    }
}
