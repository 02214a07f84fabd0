// Command group 0x23, the CO service type and CO line attribute rows: every request's
// bytes and label,
// attribute II on both sides of MPB "2.2Fb", every reply code's array, each record
// judged by its own status.
#include "protocol/GroupFixture.h"

#include <string>

#include "engine/MpbVersion.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using Bytes = GroupFixture::Bytes;

// The MPB version a test runs under, dropped again after it.
struct ColFixture : GroupFixture {
    void UseVersion(const std::string& version) {
        const std::string text = "MP 9000" + version;
        SetMpbVersionBuffer(CByteArray(std::vector<BYTE>(text.begin(), text.end())));
    }
    void TearDown() override { SetMpbVersionBuffer(CByteArray()); }
};

// A counted reply record: code, count, item, status, CO lines 3 to 0x0105, data.
Bytes RangeRecord(BYTE code, BYTE status, const Bytes& data) {
    Bytes r{0x23, code, BYTE(data.size() + 6), 0x00, status, 0x00, 0x03, 0x01, 0x05};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Sixteen attribute II values: fourteen words, then the name "AB" as characters.
CWordArray SixteenValues() {
    return CWordArray{0x0102, 1, 0, 0x0304, 2, 0, 1, 0, 1, 0, 0x0A0B, 7, 1, 0x0C0D, 'A', 'B'};
}
}  // namespace

TEST_F(ColFixture, ServiceTypeRequestsAreSentByteExactForEveryOperation) {
    CByteArray none;
    CByteArray nine{1, 12, 0, 0, 0, 0, 1, 70, 0};
    CheckRequests({
        // No length byte; a read sends 0 for the type whatever value it is given.
        {"140-1 Col Svc Type Req", [&](CProtocol& p) { return p.SendCOLSVCTypeReq(0, 0x00, 1, 8, 0); },
         {0x23, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00}},
        {"140-1 Col Svc Type Req", [&](CProtocol& p) { return p.SendCOLSVCTypeReq(0, 0x00, 1, 8, 5); },
         {0x23, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x00}},
        {"140-1 Col Svc Type Req", [&](CProtocol& p) { return p.SendCOLSVCTypeReq(0, 0x10, 3, 0x0105, 6); },
         {0x23, 0x01, 0x00, 0x10, 0x00, 0x03, 0x01, 0x05, 0x00, 0x06}},
        {"140-1 Col Svc Type Req", [&](CProtocol& p) { return p.SendCOLSVCTypeReq(0, 0x01, 1, 8, 5); }, {0x23, 0x01}},
        // The sub-attributes: counted, with the caller's item, for every operation.
        {"140-2 Col Svc Sub Req", [&](CProtocol& p) { return p.SendCOLSVCSubAttReq(0, 0x00, 1, 8, none); },
         {0x23, 0x03, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"140-2 Col Svc Sub Req", [&](CProtocol& p) { return p.SendCOLSVCSubAttReq(1, 0x00, 1, 8, none); },
         {0x23, 0x03, 0x06, 0x01, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"140-2 Col Svc Sub Req", [&](CProtocol& p) { return p.SendCOLSVCSubAttReq(5, 0x00, 1, 8, none); },
         {0x23, 0x03, 0x06, 0x05, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"140-2 Col Svc Sub Req", [&](CProtocol& p) { return p.SendCOLSVCSubAttReq(0, 0x10, 3, 0x0105, nine); },
         Join({0x23, 0x03, 15, 0x00, 0x10, 0x00, 0x03, 0x01, 0x05}, {1, 12, 0, 0, 0, 0, 1, 70, 0})},
        {"140-2 Col Svc Sub Req", [&](CProtocol& p) { return p.SendCOLSVCSubAttReq(1, 0x10, 3, 0x0105, none); },
         {0x23, 0x03, 0x06, 0x01, 0x10, 0x00, 0x03, 0x01, 0x05}},
        {"140-2 Col Svc Sub Req", [&](CProtocol& p) { return p.SendCOLSVCSubAttReq(5, 0x1F, 1, 8, nine); },
         Join({0x23, 0x03, 15, 0x05, 0x1F, 0x00, 0x01, 0x00, 0x08}, {1, 12, 0, 0, 0, 0, 1, 70, 0})},
    });
}

// A service type record: code, item, status, CO lines 3 to 0x0105, then the type.
Bytes TypeRecord(BYTE status, WORD type) { return {0x23, 0x02, 0x00, status, 0x00, 0x03, 0x01, 0x05, HIBYTE(type), LOBYTE(type)}; }

TEST_F(ColFixture, ServiceTypeAndSubAttributeReplies) {
    const Bytes next = RangeRecord(0x04, 0x00, {1, 12, 0});
    const std::vector<DWORD> nextValues{0, 0, 3, 0x0105, 1, 12, 0};
    CheckReplies({
        {"140-1", TypeRecord(0x00, 5), kReply, 0, {0, 0, 3, 0x0105, 5}, "140-1 RECEIVE"},
        {"140-1 refused", TypeRecord(0x02, 0), kReply, 2, {}, "140-1 RECEIVE"},
        {"140-1 written", TypeRecord(0x10, 0), kAck, 0, {}, "140-1 RECEIVE"},
        {"140-1 write refused", TypeRecord(0x10, 1), kAck, 18, {0, 0x10, 3, 0x0105, 1}, "140-1 RECEIVE"},
        // Fewer than ten bytes: skipped, untraced.
        {"140-1 short", {0x23, 0x02, 0x00, 0x00, 0x00, 0x03, 0x01, 0x05, 0x00}, 0, 0, {}, nullptr},
        {"140-2 Normal CO", RangeRecord(0x04, 0x00, {1, 12, 0, 0, 0, 0, 1, 70, 0}), kReply, 0,
         {0, 0, 3, 0x0105, 1, 12, 0, 0, 0, 0, 1, 70, 0}, "140-2 RECEIVE"},
        {"140-2 Analog DID", Join({0x23, 0x04, 0x08, 0x01, 0x00, 0x00, 0x03, 0x01, 0x05}, {2, 70}), kReply, 0,
         {1, 0, 3, 0x0105, 2, 70}, "140-2 RECEIVE"},
        {"140-2 refused", RangeRecord(0x04, 0x03, {}), kReply, 3, {}, "140-2 RECEIVE"},
        {"140-2 write refused", RangeRecord(0x04, 0x10, {0, 1}), kAck, 18, {0, 0x10, 3, 0x0105, 1}, "140-2 RECEIVE"},
        {"140-2 short", {0x23, 0x04, 0x05, 0x00, 0x00, 0x00, 0x03, 0x01}, 0, 0, {}, nullptr},
    });
    // Ten bytes whatever follows: the next record is read on its own; a short 140-1
    // record at the payload's end leaves the records before it whole.
    auto messages = Dispatch(Join(Join(TypeRecord(0x00, 6), next), {0x23, 0x02, 0x00, 0x00, 0x00, 0x03}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 3, 0x0105, 6}));
    EXPECT_EQ(messages[1].Values(), nextValues);
}

TEST_F(ColFixture, AttributeIAndIsdnRequestsAreSentByteExactForEveryOperation) {
    CByteArray none;
    CByteArray three{1, 0, 3};
    CheckRequests({
        {"141 Col Attri1 Req", [&](CProtocol& p) { return p.SendCOLAttribute1Req(0, 0x00, 1, 8, none); },
         {0x23, 0x05, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"141 Col Attri1 Req", [&](CProtocol& p) { return p.SendCOLAttribute1Req(0, 0x10, 3, 0x0105, three); },
         {0x23, 0x05, 0x09, 0x00, 0x10, 0x00, 0x03, 0x01, 0x05, 1, 0, 3}},
        // Every operation carries the length, item, op, range and data.
        {"141 Col Attri1 Req", [&](CProtocol& p) { return p.SendCOLAttribute1Req(2, 0x11, 1, 8, three); },
         {0x23, 0x05, 0x09, 0x02, 0x11, 0x00, 0x01, 0x00, 0x08, 1, 0, 3}},
        {"143 Col Isdn Attri Req", [&](CProtocol& p) { return p.SendCOLISDNAttributeReq(0, 0x00, 1, 8, none); },
         {0x23, 0x09, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08}},
        {"143 Col Isdn Attri Req", [&](CProtocol& p) { return p.SendCOLISDNAttributeReq(0, 0x10, 1, 8, three); },
         {0x23, 0x09, 0x09, 0x00, 0x10, 0x00, 0x01, 0x00, 0x08, 1, 0, 3}},
        {"143 Col Isdn Attri Req", [&](CProtocol& p) { return p.SendCOLISDNAttributeReq(0, 0x1F, 1, 8, three); },
         {0x23, 0x09, 0x09, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x08, 1, 0, 3}},
    });
}

TEST_F(ColFixture, AttributeIIWriteTakesFourteenWordsFromTwoTwoFbAndThirteenBelow) {
    CWordArray sixteen = SixteenValues();
    CWordArray none;
    const Bytes read{0x23, 0x07, 0x06, 0x00, 0x00, 0x00, 0x03, 0x01, 0x05};
    const Bytes head{0x00, 0x10, 0x00, 0x03, 0x01, 0x05};
    const Bytes thirteenWords{0x01, 0x02, 0, 1, 0, 0, 0x03, 0x04, 0, 2, 0, 0, 0, 1,
                              0,    0,    0, 1, 0, 0, 0x0A, 0x0B, 0, 7, 0, 1};
    // From "2.2Fb": length 36, fourteen words, then two bytes.
    UseVersion("2.2Fb");
    CheckRequests({
        {"142 Col Attri2 Req", [&](CProtocol& p) { return p.SendCOLAttribute2Req(0, 0x00, 3, 0x0105, sixteen); },
         read},
        {"142 Col Attri2 Req", [&](CProtocol& p) { return p.SendCOLAttribute2Req(0, 0x10, 3, 0x0105, sixteen); },
         Join(Join(Join({0x23, 0x07, 36}, head), thirteenWords), {0x0C, 0x0D, 'A', 'B'})},
        // Fewer values than words: the length counts the bytes sent, never bytes that
        // are not there.
        {"142 Col Attri2 Req", [&](CProtocol& p) { return p.SendCOLAttribute2Req(0, 0x10, 3, 0x0105, none); },
         Join({0x23, 0x07, 6}, head)},
        {"142 Col Attri2 Req", [&](CProtocol& p) { return p.SendCOLAttribute2Req(0, 0x01, 3, 0x0105, sixteen); },
         {0x23, 0x07}},
    });
    // Below: length 35, thirteen words, then three bytes (the fourteenth value's low
    // byte first).
    UseVersion("2.2Fa");
    CheckRequests({
        {"142 Col Attri2 Req", [&](CProtocol& p) { return p.SendCOLAttribute2Req(0, 0x10, 3, 0x0105, sixteen); },
         Join(Join(Join({0x23, 0x07, 35}, head), thirteenWords), {0x0D, 'A', 'B'})},
        {"142 Col Attri2 Req", [&](CProtocol& p) { return p.SendCOLAttribute2Req(0, 0x00, 3, 0x0105, sixteen); },
         read},
    });
}

TEST_F(ColFixture, AFailedSendReportsTheLostLineAndReturnsZero) {
    lan->sendResult = 0;
    CByteArray none;
    EXPECT_EQ(host.protocol.SendCOLAttribute1Req(0, 0, 1, 8, none), 0);
    EXPECT_TRUE(DrainPosted());
    ASSERT_EQ(host.mainWnd.Take(WM_PROTOCOL_LINE_LOST).size(), 1u);
}

TEST_F(ColFixture, DataRepliesOfAttributeIAndIsdn) {
    CheckReplies({
        {"141", RangeRecord(0x06, 0x00, {1, 0, 3}), kReply, 0, {0, 0, 3, 0x0105, 1, 0, 3}, "141 RECEIVE"},
        {"143", RangeRecord(0x0A, 0x00, {255, 9}), kReply, 0, {0, 0, 3, 0x0105, 255, 9}, "143 RECEIVE"},
        {"141 no values", RangeRecord(0x06, 0x00, {}), kReply, 0, {0, 0, 3, 0x0105}, "141 RECEIVE"},
        // The bytes after the record belong to no element.
        {"143 count shorter than the payload", Join({0x23, 0x0A, 0x07, 0x00, 0x00, 0, 3, 1, 5, 4}, {9, 9}), kReply, 0,
         {0, 0, 3, 0x0105, 4}, "143 RECEIVE"},
    });
}

TEST_F(ColFixture, AttributeIIReplyTakesWordsThenBytesByTheVersionOfEachRecord) {
    // Fourteen words, then the name's characters.
    Bytes words;
    for (int i = 0; i < 14; ++i) words.insert(words.end(), {BYTE(i), BYTE(i + 1)});
    const Bytes record = RangeRecord(0x08, 0x00, Join(words, {'A', 'B'}));
    std::vector<DWORD> fromFb{0, 0, 3, 0x0105};
    for (int i = 0; i < 14; ++i) fromFb.push_back(DWORD(i << 8 | (i + 1)));
    fromFb.insert(fromFb.end(), {'A', 'B'});
    // Below "2.2Fb" the fourteenth value's two bytes are two elements.
    std::vector<DWORD> below(fromFb.begin(), fromFb.begin() + 4 + 13);
    below.insert(below.end(), {13, 14, 'A', 'B'});
    UseVersion("2.2Fb");
    CheckReplies({
        {"142 from 2.2Fb", record, kReply, 0, fromFb, "142 RECEIVE"},
        // A word cut by the record's end is not taken, nor anything after it.
        {"142 ends inside a word", RangeRecord(0x08, 0x00, {0, 1, 2}), kReply, 0, {0, 0, 3, 0x0105, 1},
         "142 RECEIVE"},
        {"142 words only", RangeRecord(0x08, 0x00, {0, 1, 2, 3}), kReply, 0, {0, 0, 3, 0x0105, 1, 0x0203},
         "142 RECEIVE"},
    });
    UseVersion("2.0As");
    CheckReplies({{"142 below 2.2Fb", record, kReply, 0, below, "142 RECEIVE"}});
}

TEST_F(ColFixture, EachRecordIsJudgedByItsOwnStatus) {
    CheckReplies({
        {"refusal 2", RangeRecord(0x06, 0x02, {}), kReply, 2, {}, "141 RECEIVE"},
        {"refusal 3", RangeRecord(0x08, 0x03, {}), kReply, 3, {}, "142 RECEIVE"},
        {"refusal 4", RangeRecord(0x0A, 0x04, {}), kReply, 4, {}, "143 RECEIVE"},
        {"refusal 5", RangeRecord(0x06, 0x05, {}), kReply, 5, {}, "141 RECEIVE"},
        {"141 written", RangeRecord(0x06, 0x10, {0, 0}), kAck, 0, {}, "141 RECEIVE"},
        {"142 written", RangeRecord(0x08, 0x10, {0, 0}), kAck, 0, {}, "142 RECEIVE"},
        {"143 written", RangeRecord(0x0A, 0x10, {0, 0}), kAck, 0, {}, "143 RECEIVE"},
        {"141 write refused", RangeRecord(0x06, 0x10, {0, 1}), kAck, 18, {0, 0x10, 3, 0x0105, 1}, "141 RECEIVE"},
        // The 142 answer's result is one 16-bit value, whatever the version.
        {"142 write refused", RangeRecord(0x08, 0x10, {0x01, 0x00}), kAck, 18, {0, 0x10, 3, 0x0105, 0x100},
         "142 RECEIVE"},
        {"143 write refused", RangeRecord(0x0A, 0x10, {0, 2}), kAck, 18, {0, 0x10, 3, 0x0105, 2}, "143 RECEIVE"},
        // None of these replies comes in parts: status 1 and 0x0F mean nothing here.
        {"status 1", RangeRecord(0x06, 0x01, {1}), 0, 0, {}, "141 RECEIVE"},
        {"status 0x0F", RangeRecord(0x08, 0x0F, {1}), 0, 0, {}, "142 RECEIVE"},
        {"status 7", RangeRecord(0x0A, 0x07, {1}), 0, 0, {}, "143 RECEIVE"},
    });
}

TEST_F(ColFixture, ShortRecordsAreSkippedUntracedAndTheWalkGoesOn) {
    const Bytes next = RangeRecord(0x0A, 0x00, {5});
    const std::vector<DWORD> nextValues{0, 0, 3, 0x0105, 5};
    CheckReplies({
        {"count 5", {0x23, 0x06, 0x05, 0x00, 0x00, 0x00, 0x03, 0x01}, 0, 0, {}, nullptr},
        {"count beyond the payload", {0x23, 0x08, 0x09, 0x00, 0x00, 0x00, 0x03, 0x01, 0x05, 1}, 0, 0, {}, nullptr},
        {"under three bytes", {0x23, 0x0A}, 0, 0, {}, nullptr},
        // A write answer that ends before its result is skipped, never read into the
        // next record.
        {"answer without its result", Join({0x23, 0x06, 0x06, 0x00, 0x10, 0x00, 0x03, 0x01, 0x05}, next), kReply, 0,
         nextValues, "143 RECEIVE"},
        {"answer with half its result", Join({0x23, 0x08, 0x07, 0x00, 0x10, 0x00, 0x03, 0x01, 0x05, 0x00}, next),
         kReply, 0, nextValues, "143 RECEIVE"},
    });
}

TEST_F(ColFixture, SeveralAttributeIRecordsInOnePayloadAreEachJudgedByTheirOwnStatus) {
    auto messages = Dispatch(Join(Join(RangeRecord(0x06, 0x00, {1, 0}), RangeRecord(0x06, 0x03, {})),
                                  RangeRecord(0x06, 0x10, {0, 1})));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 3, 0x0105, 1, 0}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[1].lParam, 0);
    EXPECT_EQ(messages[2].message, kAck);
    EXPECT_EQ(messages[2].wParam, 18u);
    EXPECT_EQ(messages[2].Values(), (std::vector<DWORD>{0, 0x10, 3, 0x0105, 1}));
}

TEST_F(ColFixture, RingAssignRequestsFollowOperationAndDestinationType) {
    CWordArray stations{0x1000, 0x1010};
    CWordArray stationsAndDelay{0x1000, 0x1010, 65535};
    CWordArray group{7};
    CWordArray message{12, 12};
    CWordArray none;
    CByteArray pair{1, 0};
    CheckRequests({
        {"144 Col Ring Assign Req", [&](CProtocol& p) { return p.SendCOLRingAssignReq(1, 0x00, 3, 5, 2, none); },
         {0x23, 0x0B, 0x08, 0x01, 0x00, 0x00, 0x03, 0x00, 0x05, 0x00, 0x02}},
        {"144 Col Ring Assign Req", [&](CProtocol& p) { return p.SendCOLRingAssignReq(0, 0x00, 3, 5, 0, stations); },
         {0x23, 0x0B, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x00, 0x05, 0x00, 0x00, 0x10, 0x00, 0x10, 0x10}},
        // A delay not assigned travels as its low byte, 255.
        {"144 Col Ring Assign Req",
         [&](CProtocol& p) { return p.SendCOLRingAssignReq(0, 0x10, 3, 5, 0, stationsAndDelay); },
         {0x23, 0x0B, 0x0D, 0x00, 0x10, 0x00, 0x03, 0x00, 0x05, 0x00, 0x00, 0x10, 0x00, 0x10, 0x10, 0xFF}},
        {"144 Col Ring Assign Req", [&](CProtocol& p) { return p.SendCOLRingAssignReq(3, 0x10, 3, 5, 1, group); },
         {0x23, 0x0B, 0x0A, 0x03, 0x10, 0x00, 0x03, 0x00, 0x05, 0x00, 0x01, 0x00, 0x07}},
        {"144 Col Ring Assign Req", [&](CProtocol& p) { return p.SendCOLRingAssignReq(2, 0x10, 3, 5, 2, message); },
         {0x23, 0x0B, 0x0A, 0x02, 0x10, 0x00, 0x03, 0x00, 0x05, 0x00, 0x02, 0x0C, 0x0C}},
        // Values left out go as 0, never as bytes read past the array.
        {"144 Col Ring Assign Req", [&](CProtocol& p) { return p.SendCOLRingAssignReq(0, 0x10, 3, 5, 0, none); },
         {0x23, 0x0B, 0x0D, 0x00, 0x10, 0x00, 0x03, 0x00, 0x05, 0x00, 0x00, 0, 0, 0, 0, 0}},
        {"144 Col Ring Assign Req", [&](CProtocol& p) { return p.SendCOLRingAssignReq(0, 0x11, 3, 5, 0, stations); },
         {0x23, 0x0B}},
        {"145 Col Ring Assign Display Req", [&](CProtocol& p) { return p.SendCOLRingAssignDisplayReq(3, 0x00, 7); },
         {0x23, 0x0D, 0x04, 0x03, 0x00, 0x00, 0x07}},
        {"145 Col Ring Assign Display Req", [&](CProtocol& p) { return p.SendCOLRingAssignDisplayReq(3, 0x10, 7); },
         {0x23, 0x0D}},
        {"146 Col Isdn Attri2 Req", [&](CProtocol& p) { return p.SendCOLISDNAttribute2Req(0, 0x10, 1, 8, pair); },
         {0x23, 0x0F, 0x08, 0x00, 0x10, 0x00, 0x01, 0x00, 0x08, 1, 0}},
        {"149 Col Attri1 Req", [&](CProtocol& p) { return p.SendCOLAC15AttributeReq(0, 0x00, 1, 8, pair); },
         {0x23, 0x11, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 1, 0}},
        {"147 Col Attri1 Req", [&](CProtocol& p) { return p.SendCOLMsnMappingTblReq(0, 0x1F, 1, 8, pair); },
         {0x23, 0x13, 0x08, 0x00, 0x1F, 0x00, 0x01, 0x00, 0x08, 1, 0}},
    });
}

TEST_F(ColFixture, RingAssignRepliesByDestinationTypeAndTheRangeItems) {
    CheckReplies({
        {"144 stations", RangeRecord(0x0C, 0x00, {0, 0, 0x10, 0x00, 0x10, 0x10, 3}), kReply, 0,
         {0, 0, 3, 0x0105, 0, 0x1000, 0x1010, 3}, "144 RECEIVE"},
        {"144 hunt group", RangeRecord(0x0C, 0x00, {0, 1, 0xFF, 0xFF}), kReply, 0, {0, 0, 3, 0x0105, 1, 0xFFFF},
         "144 RECEIVE"},
        {"144 message", RangeRecord(0x0C, 0x00, {0, 2, 12, 255}), kReply, 0, {0, 0, 3, 0x0105, 2, 12, 255},
         "144 RECEIVE"},
        // Fields cut by the record's end are not taken.
        {"144 stations cut short", RangeRecord(0x0C, 0x00, {0, 0, 0x10, 0x00, 0x10}), kReply, 0,
         {0, 0, 3, 0x0105, 0, 0x1000}, "144 RECEIVE"},
        {"144 write refused", RangeRecord(0x0C, 0x10, {0, 1, 0, 4}), kAck, 18, {0, 0x10, 3, 0x0105, 1, 4},
         "144 RECEIVE"},
        {"144 written", RangeRecord(0x0C, 0x10, {0, 1, 0, 0}), kAck, 0, {}, "144 RECEIVE"},
        {"146", RangeRecord(0x10, 0x00, {1, 0, 1, 0, 3, 1, 2, 12, 11}), kReply, 0,
         {0, 0, 3, 0x0105, 1, 0, 1, 0, 3, 1, 2, 12, 11}, "146 RECEIVE"},
        {"149", RangeRecord(0x12, 0x00, {1, 32}), kReply, 0, {0, 0, 3, 0x0105, 1, 32}, "149 RECEIVE"},
        {"147", RangeRecord(0x14, 0x00, {5, 17, 255}), kReply, 0, {0, 0, 3, 0x0105, 5, 17, 255}, "147 RECEIVE"},
        {"147 write refused", RangeRecord(0x14, 0x10, {0, 1}), kAck, 18, {0, 0x10, 3, 0x0105, 1}, "147 RECEIVE"},
        {"149 refused", RangeRecord(0x12, 0x03, {}), kReply, 3, {}, "149 RECEIVE"},
    });
}

// A ring assignment display record: code, count, mode, status, CO line 7, type, entries.
Bytes DisplayRecord(BYTE status, WORD type, const Bytes& entries) {
    Bytes r{0x23, 0x0E, BYTE(entries.size() + 6), 0x01, status, 0x00, 0x07, HIBYTE(type), LOBYTE(type)};
    r.insert(r.end(), entries.begin(), entries.end());
    return r;
}

TEST_F(ColFixture, RingAssignDisplayWholeRepliesAndOneEntryDestinations) {
    CheckReplies({
        {"stations in one record", DisplayRecord(0x00, 0, {0x10, 0x00, 3, 0x10, 0x01, 3}), kReply, 0,
         {1, 0, 7, 0, 0x1000, 3, 0x1001, 3}, "145 RECEIVE"},
        {"a hunt group", DisplayRecord(0x00, 1, {0, 5, 2}), kReply, 0, {1, 0, 7, 1, 5, 2}, "145 RECEIVE"},
        // A last part with nothing open is a whole reply.
        {"last part alone", DisplayRecord(0x0F, 0, {0x10, 0x00, 3}), kReply, 0, {1, 0x0F, 7, 0, 0x1000, 3},
         "145 RECEIVE"},
        // A first part of one entry (not a station list) opens nothing: it is the whole
        // reply, so a page waiting for it is answered.
        {"first part of a hunt group", DisplayRecord(0x01, 1, {0, 5, 2}), kReply, 0, {1, 1, 7, 1, 5, 2},
         "145 RECEIVE"},
        // An entry cut by the record's end is not taken.
        {"entry cut short", DisplayRecord(0x00, 0, {0x10, 0x00, 3, 0x10}), kReply, 0, {1, 0, 7, 0, 0x1000, 3},
         "145 RECEIVE"},
        {"write refused", DisplayRecord(0x10, 0, {0, 1}), kAck, 18, {1, 0x10, 7, 0, 1}, "145 RECEIVE"},
    });
}

TEST_F(ColFixture, RingAssignDisplayInPartsPostsOneArrayAfterTheLastAndOtherRepliesPassAlone) {
    const Bytes first = DisplayRecord(0x01, 0, {0x10, 0x00, 3, 0x10, 0x01, 3});
    const Bytes second = DisplayRecord(0x01, 0, {0x10, 0x02, 3});
    const Bytes last = DisplayRecord(0x0F, 0, {0x10, 0x03, 4});
    // A station group 0x22 reply between the parts: posted at once on its own.
    const Bytes station{0x22, 0x06, 0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 5};
    EXPECT_TRUE(Dispatch(first).empty());
    auto between = Dispatch(station);
    ASSERT_EQ(between.size(), 1u);
    EXPECT_EQ(between[0].message, kReply);
    EXPECT_TRUE(Dispatch(second).empty());
    // A 141 reply meanwhile neither ends the collection nor joins it.
    auto other = Dispatch(RangeRecord(0x06, 0x00, {1}));
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].Values(), (std::vector<DWORD>{0, 0, 3, 0x0105, 1}));
    auto whole = Dispatch(last);
    ASSERT_EQ(whole.size(), 1u) << "the collection must be posted once, after its last part";
    EXPECT_EQ(whole[0].message, kReply);
    EXPECT_EQ(whole[0].wParam, 0u);
    EXPECT_EQ(whole[0].Values(), (std::vector<DWORD>{1, 1, 7, 0, 0x1000, 3, 0x1001, 3, 0x1002, 3, 0x1003, 4}));
    // The collection is over: a next last part alone is whole again.
    auto next = Dispatch(last);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].Values(), (std::vector<DWORD>{1, 0x0F, 7, 0, 0x1003, 4}));
}
