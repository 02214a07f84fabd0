// Command group 0x22, the station attribute rows: every request's bytes and label,
// every reply code's array, each record judged by its own status.
#include "protocol/GroupFixture.h"

namespace {
constexpr UINT kReply = WM_PROTOCOL_REPLY;
constexpr UINT kAck = WM_PROTOCOL_WRITE_ACK;

using StnFixture = GroupFixture;
using Bytes = GroupFixture::Bytes;

// A counted reply record: code, count, item, status, the range 100 to 110, data.
Bytes RangeRecord(BYTE code, BYTE status, const Bytes& data) {
    Bytes r{0x22, code, BYTE(data.size() + 6), 0x00, status, 0x00, 0x64, 0x00, 0x6E};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST_F(StnFixture, EveryRequestIsSentByteExactForEachOperationUnderItsLabel) {
    CByteArray none;
    CByteArray three{1, 0, 3};
    // Fourteen values: value 0 goes as its low byte, value 11 as two bytes.
    CWordArray fourteen{0x0102, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1, 0x1A2A, 1, 0};
    CWordArray noValues;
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
    lan->sendResult = 0;
    CByteArray none;
    EXPECT_EQ(host.protocol.SendSTNAttribute2Req(0, 0, 100, 110, none), 0);
    EXPECT_TRUE(DrainPosted());
    ASSERT_EQ(host.mainWnd.Take(WM_PROTOCOL_LINE_LOST).size(), 1u);
}

TEST_F(StnFixture, DataRepliesOfTheThreeAttributePages) {
    CheckReplies({
        {"111", RangeRecord(0x04, 0x00, {1, 0, 3}), kReply, 0, {0, 0, 100, 110, 1, 0, 3}, "111 RECEIVE"},
        {"112", RangeRecord(0x06, 0x00, {2, 7}), kReply, 0, {0, 0, 100, 110, 2, 7}, "112 RECEIVE"},
        {"113 no values", RangeRecord(0x08, 0x00, {}), kReply, 0, {0, 0, 100, 110}, "113 RECEIVE"},
        // The bytes after the record belong to no element.
        {"111 count shorter than the payload", Join({0x22, 0x04, 0x07, 0x00, 0x00, 0, 100, 0, 110, 1}, {9, 9}), kReply,
         0, {0, 0, 100, 110, 1}, "111 RECEIVE"},
    });
}

TEST_F(StnFixture, IsdnAttributesTakeElevenBytesAWordAndTheRest) {
    Bytes eleven{1, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1};
    Bytes rest{1, 0, 1, 0, 1, 1, 'A', 'B'};
    std::vector<DWORD> full{0, 0, 100, 110, 1, 0, 1, 0, 1, 0, 1, 5, 7, 0, 1, 0x1A2A, 1, 0, 1, 0, 1, 1, 'A', 'B'};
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

TEST_F(StnFixture, EachRecordIsJudgedByItsOwnStatus) {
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
    const Bytes next = RangeRecord(0x06, 0x00, {5});
    const std::vector<DWORD> nextValues{0, 0, 100, 110, 5};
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
    auto messages = Dispatch(Join(RangeRecord(0x04, 0x00, {1, 0}), RangeRecord(0x04, 0x03, {})));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, kReply);
    EXPECT_EQ(messages[0].wParam, 0u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{0, 0, 100, 110, 1, 0}));
    EXPECT_EQ(messages[1].message, kReply);
    EXPECT_EQ(messages[1].wParam, 3u);
    EXPECT_EQ(messages[1].lParam, 0);
}
