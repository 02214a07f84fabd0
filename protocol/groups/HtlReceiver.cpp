#include "HtlReceiver.h"

#include <memory>

#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/HtlRequests.h"

namespace {
constexpr BYTE kGroup = 0x2B;
constexpr WORD kRoomAttribute = 0x2B03, kServiceStation = 0x2B05, kRoomRateClass = 0x2B07;
constexpr WORD kRoomRate = 0x2B09, kCallChargeRate = 0x2B0B, kBarProduct = 0x2B0D, kTaxRate = 0x2B0F,
               kPartTimeFee = 0x2B11;

// Requests. The system's length byte counts the host's data bytes whatever the
// operation, although the data go out with a write only: n + 2 for the attributes,
// n + 6 for the per-room items, whose station range always follows the operation.
// The billing tables count what follows, but for the room rate's write, whose length
// is n + 4 though only item, operation and the n bytes follow; any other operation
// sends their code alone.
using enum RequestSends;
constexpr LengthRule kAttributeLength = OwnLength(1, 2);
constexpr LengthRule kRoomLength = OwnLength(1, 6);
constexpr RequestLayout kHtlRequests[] = {
    {0x2B01, "300 Hotel Attribute Req", true, Header, Data, Header, 2, kAttributeLength, kAttributeLength,
     kAttributeLength},
    {kRoomAttribute, "301 HOtel Room Attri Req", true, Data, Data, Data, 2, kRoomLength, kRoomLength, kRoomLength},
    {kServiceStation, "302 HOTEL SVC Stn Req", true, Data, Data, Data, 2, kRoomLength, kRoomLength, kRoomLength},
    {kRoomRateClass, "303 Hotel COR req", true, Data, Data, Data, 2, kRoomLength, kRoomLength, kRoomLength},
    {kRoomRate, "304 HOtel Room Rate Attri Req", true, Header, Data, CodeOnly, 2, {}, OwnLength(1, 4)},
    {kCallChargeRate, "305 Hotel CCR Attri Req", true, Header, Data, CodeOnly},
    {kBarProduct, "306 Hotel Bar Product Name Req", true, Header, Data, CodeOnly},
    {kTaxRate, "307 Hotel Tax Rate req", true, Header, Data, CodeOnly},
    {kPartTimeFee, "308 Hotel Fee For Part Time", true, Header, Data, CodeOnly},
};

// Replies: counted. The per-room replies echo the range as two 16-bit values before
// their data, and a write answer its range before the result; the room attribute
// always delivers its two switches, whatever the count says beyond them. The call
// charge rate gives its percent as one value; the bar product's write answer delivers
// item and status alone, its result deciding the message; the part-time fee is always
// its three fields, as far as the record holds them.
using namespace reply;
constexpr ReplyElements kRoomAnswer = List(Item, Status, Value(5), Value(7), Result);
constexpr ReplyShape kHtlReplies[] = {
    {.code = 0x2B02, .label = "300 RECEIVE", .least = 5},
    {.code = 0x2B04, .label = "301 RECEIVE", .least = 9,
     .data = List(Item, Status, Value(5), Value(7), Byte(9), Byte(10)), .resultAt = 9, .answer = kRoomAnswer},
    {.code = 0x2B06, .label = "302 RECEIVE", .least = 9, .data = List(Item, Status, Value(5), Value(7), Bytes(9)),
     .resultAt = 9, .answer = kRoomAnswer},
    {.code = 0x2B08, .label = "303 RECEIVE", .least = 9, .data = List(Item, Status, Value(5), Value(7), Bytes(9)),
     .resultAt = 9, .answer = kRoomAnswer},
    {.code = 0x2B0A, .label = "304 RECEIVE", .least = 5},
    {.code = 0x2B0C, .label = "305 RECEIVE", .least = 5, .data = List(Item, Status, Value(5), Bytes(7))},
    {.code = 0x2B0E, .label = "306 RECEIVE", .least = 5, .answer = List(Item, Status)},
    {.code = 0x2B10, .label = "307 RECEIVE", .least = 5},
    {.code = 0x2B12, .label = "308 RECEIVE", .least = 5, .data = List(Item, Status, Byte(5), Byte(6), Byte(7))},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CHtlReceiver>(app, mainWnd);
    });

}  // namespace

// Builders.

int CHtlBuilders::SendHtlAttriReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kHtlRequests, 0x2B01, item, op, data);
}
int CHtlBuilders::SendStationRange(WORD code, BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data) {
    const CByteArray sent = RangeBytes(word1, word2, op == kOperationWrite ? data : CByteArray());
    return SendRecord(kHtlRequests, code, item, op, sent, data.GetSize());
}
int CHtlBuilders::SendHtlRoomAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data) {
    return SendStationRange(kRoomAttribute, item, op, word1, word2, data);
}
int CHtlBuilders::SendHtlSvcStnReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data) {
    return SendStationRange(kServiceStation, item, op, word1, word2, data);
}
int CHtlBuilders::SendHtlCorReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data) {
    return SendStationRange(kRoomRateClass, item, op, word1, word2, data);
}
int CHtlBuilders::SendHtlRoomRateAttriReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kHtlRequests, kRoomRate, item, op, data);
}
int CHtlBuilders::SendHtlCcrAttriReq(BYTE item, BYTE op, WORD word1, const CByteArray& data) {
    CByteArray sent{BYTE(word1 >> 8), BYTE(word1)};
    sent.Append(data);
    return SendRecord(kHtlRequests, kCallChargeRate, item, op, sent);
}
int CHtlBuilders::SendHtlBarProductNameReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kHtlRequests, kBarProduct, item, op, data);
}
int CHtlBuilders::SendHtlTaxRateReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kHtlRequests, kTaxRate, item, op, data);
}
int CHtlBuilders::SendHtlFeeForPartTimeReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kHtlRequests, kPartTimeFee, item, op, data);
}

// Exports.

int CHtlExports::SendHtlAttriReq(BYTE item, BYTE op, CByteArray& data) {
    return CHtlBuilders().SendHtlAttriReq(item, op, data);
}
int CHtlExports::SendHtlRoomAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data) {
    return CHtlBuilders().SendHtlRoomAttriReq(item, op, word1, word2, data);
}
int CHtlExports::SendHtlSvcStnReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data) {
    return CHtlBuilders().SendHtlSvcStnReq(item, op, word1, word2, data);
}
int CHtlExports::SendHtlCorReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data) {
    return CHtlBuilders().SendHtlCorReq(item, op, word1, word2, data);
}
int CHtlExports::SendHtlRoomRateAttriReq(BYTE item, BYTE op, CByteArray& data) {
    return CHtlBuilders().SendHtlRoomRateAttriReq(item, op, data);
}
int CHtlExports::SendHtlCcrAttriReq(BYTE item, BYTE op, WORD word1, CByteArray& data) {
    return CHtlBuilders().SendHtlCcrAttriReq(item, op, word1, data);
}
int CHtlExports::SendHtlBarProductNameReq(BYTE item, BYTE op, CByteArray& data) {
    return CHtlBuilders().SendHtlBarProductNameReq(item, op, data);
}
int CHtlExports::SendHtlTaxRateReq(BYTE item, BYTE op, CByteArray& data) {
    return CHtlBuilders().SendHtlTaxRateReq(item, op, data);
}
int CHtlExports::SendHtlFeeForPartTimeReq(BYTE item, BYTE op, CByteArray& data) {
    return CHtlBuilders().SendHtlFeeForPartTimeReq(item, op, data);
}

int CHtlReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kHtlReplies, code, payload, pos);
}
