/*
 * Turns calls for the system set-up items into request records, and incoming records into window
 * messages, both steered by constant tables. An export makes a temporary builder, the builder
 * flattens its arguments into bytes, and SendRecord receives them with the request table and the
 * code that names the row. In the other direction the factory registered here makes the receiver,
 * whose Receive hands the reply table to the common decoder. Each reply code is its request code
 * plus one, as with 0x2101 and 0x2102.
 */
#include "PpiReceiver.h"

#include <memory>

#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/PpiRequests.h"

namespace {
constexpr BYTE kGroup = 0x21;

using enum RequestSends;
// The builders name a row by the literal code they pass, not by position, so a code changed here
// must change in its builder as well.
constexpr RequestLayout kPpiRequests[] = {
    {0x2101, "100 Location Info Req", true, Header, Data, CodeOnly},
    {0x2103, "101 Slog Assign Req", false, Header, Data, CodeOnly},
    {0x2105, "102 WTIB Port Req", false, Header, Data, CodeOnly},
    {0x2107, "103 Logic Assign Req", true, Header, Data, CodeOnly},
    {0x2109, "104 No Play Req", false, HeaderNoItem, Header, CodeOnly},
    {0x210B, "105 Flex No Req", true, Data, Data, Data},
    {0x210D, "106 Flex No Plan-A Req", true, Data, Data, Data},
    {0x210F, "107 Flex No Plan-C Req", true, Data, Data, Data},
    {0x2111, "108 NetWork Req", true, Data, Data, CodeOnly},
    {0x2113, "109 Flex No Plan-C Req", true, Data, Data, Data},
};

// Replies. Counted from offset 5, at least 5 bytes; fixed records are 6 bytes, their
// data and result at offset 4. A refused write carries item, status and the result,
// except where a row says otherwise.
using namespace reply;
// Worked example for 0x210C: the record 21 0C 06 01 ss 12 34 56 78 has count 6, hence 9 bytes.
// Item gives 1, Status gives ss, and Values(5) reads pairs from offset 5, adding 0x1234 and
// 0x5678. In the fixed rows offsets 4 and 5 hold data in a read reply and the result in a write
// answer, so the status decides their meaning.
constexpr ReplyShape kPpiReplies[] = {
    {.code = 0x2102, .label = "100 RECEIVE", .least = 5, .data = List(Item, Status, Value(5), Bytes(7)),
     .answer = List(Count, Item, Result)},
    {.code = 0x2104, .label = "101 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = List(Item, Status, Bytes(4)), .resultAt = 4},
    {.code = 0x2106, .label = "102 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = List(Item, Status, Value(4)), .resultAt = 4},
    {.code = 0x2108, .label = "103 RECEIVE", .least = 5, .answer = List(Item, Status, Bytes(5))},
    {.code = 0x210A, .label = "104 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = List(Item, Status, Bytes(4)), .resultAt = 4, .answer = List(Item, Status, Zero, Result)},
    {.code = 0x210C, .label = "105 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
    {.code = 0x210E, .label = "106 RECEIVE", .least = 5},
    {.code = 0x2110, .label = "107 RECEIVE", .least = 5},
    {.code = 0x2112, .label = "108 RECEIVE", .least = 5},
    {.code = 0x2114, .label = "109 RECEIVE", .least = 5},
};

// The initialiser is there for its side effect, entering the factory for this group. Static
// initialisers run in no fixed order across files, which the registry allows for by being built on
// first use.
const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CPpiReceiver>(app, mainWnd);
    });

// High byte first, the order in which the reply decoder reads words back: 0x0123 becomes 01 23.
CByteArray WordBytes(WORD value) { return CByteArray{HIBYTE(value), LOBYTE(value)}; }
}  // namespace

// Builders.

int CPpiBuilders::SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, const CString& text) {
    CByteArray data = WordBytes(value);
    // The text follows the word with neither length nor terminator: value 0x0031 with "AB" gives
    // 00 31 41 42, and an empty text leaves the two word bytes alone.
    for (int i = 0; i < text.GetLength(); ++i) data.Add(BYTE(text.c_str()[i]));
    return SendRecord(kPpiRequests, 0x2101, item, op, data);
}
int CPpiBuilders::SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second) {
    return SendRecord(kPpiRequests, 0x2103, item, op, CByteArray{first, second});
}
int CPpiBuilders::SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value) {
    return SendRecord(kPpiRequests, 0x2105, item, op, WordBytes(value));
}
int CPpiBuilders::SendPPILogicSlotAssignReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kPpiRequests, 0x2107, item, op, data);
}
// An empty array stands for the data, as this request has none in any of its forms.
int CPpiBuilders::SendPPINOPlanType(BYTE item, BYTE op) { return SendRecord(kPpiRequests, 0x2109, item, op, CByteArray()); }
int CPpiBuilders::SendPPIFlexNumberPlan(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    // {0x0102, 0x0304} becomes 01 02 03 04, the layout that Values(5) reads in reply 0x210C. An
    // empty array gives no data bytes.
    for (WORD v : values) data.Append(WordBytes(v));
    return SendRecord(kPpiRequests, 0x210B, item, op, data);
}
int CPpiBuilders::SendPPIFlexNumberAReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kPpiRequests, 0x210D, item, op, data);
}
int CPpiBuilders::SendPPIFlexNumberBReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kPpiRequests, 0x210F, item, op, data);
}
int CPpiBuilders::SendPPINetworkSetReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kPpiRequests, 0x2111, item, op, data);
}
int CPpiBuilders::SendPPIFlexNumberCReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kPpiRequests, 0x2113, item, op, data);
}

// Exports.

int CPpiExports::SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, CString text) {
    // The builder lives for this one call, so nothing set in it carries over to the next request.
    return CPpiBuilders().SendPPILocationInfoReq(item, op, value, text);
}
int CPpiExports::SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second) {
    return CPpiBuilders().SendPPISlotAssignment(item, op, first, second);
}
int CPpiExports::SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value) {
    return CPpiBuilders().SendPPIWTIBPortNumAssign(item, op, value);
}
int CPpiExports::SendPPILogicSlotAssignReq(BYTE item, BYTE op, CByteArray& data) {
    return CPpiBuilders().SendPPILogicSlotAssignReq(item, op, data);
}
int CPpiExports::SendPPINOPlanType(BYTE item, BYTE op) { return CPpiBuilders().SendPPINOPlanType(item, op); }
int CPpiExports::SendPPIFlexNumberPlan(BYTE item, BYTE op, CWordArray& values) {
    return CPpiBuilders().SendPPIFlexNumberPlan(item, op, values);
}
int CPpiExports::SendPPIFlexNumberAReq(BYTE item, BYTE op, CByteArray& data) {
    return CPpiBuilders().SendPPIFlexNumberAReq(item, op, data);
}
int CPpiExports::SendPPIFlexNumberBReq(BYTE item, BYTE op, CByteArray& data) {
    return CPpiBuilders().SendPPIFlexNumberBReq(item, op, data);
}
int CPpiExports::SendPPINetworkSetReq(BYTE item, BYTE op, CByteArray& data) {
    return CPpiBuilders().SendPPINetworkSetReq(item, op, data);
}
int CPpiExports::SendPPIFlexNumberCReq(BYTE item, BYTE op, CByteArray& data) {
    return CPpiBuilders().SendPPIFlexNumberCReq(item, op, data);
}

// Receiver.

int CPpiReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    // A code without a row in the table gives kEndOfWalk and posts nothing.
    return ReceiveFrom(kPpiReplies, code, payload, pos);
}
