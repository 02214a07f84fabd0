/*
 * Sends the requests of command group 0x2C and decodes their replies, both by table. An export
 * makes a temporary builder, which packs its separate arguments into one run of data bytes and
 * passes it to SendRecord with the request table and a code. The table then settles how much of
 * that data goes out for the operation, so most builders pack it without looking at op. Replies go
 * from Receive to ReceiveFrom, and the offsets in their table have to fit the packing done here.
 */
#include "NetworkReceiver.h"

#include <memory>

#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/NetworkRequests.h"

namespace {
constexpr BYTE kGroup = 0x2C;

// Requests: a read is length 2, item and op (the CO line attributes add their range), a
// write length, item, op and the data; any other operation sends the code alone.
using enum RequestSends;
constexpr RequestLayout kNetworkRequests[] = {
    {0x2C01, "320 Network Basic Attri req", true, Header, Data, CodeOnly},
    {0x2C03, "321 Network Sup Attri req", true, Header, Data, CodeOnly},
    {0x2C05, "322 NETWORK Col Attribte req", true, Data, Data, CodeOnly},
    {0x2C07, "323 NETWORK Attendant VPN Assignment req", true, Header, Data, CodeOnly},
    {0x2C09, "324 Network Numbering Plan Req", true, Header, Data, CodeOnly},
    {0x2C0B, "325 Network Routing Tbl req", true, Header, Data, CodeOnly},
};

// Replies: counted, at least 5 bytes, a write's result at 5; the supplementary
// attributes join their two ports, the CO line attributes lead with their range and
// answer a write after it.
using namespace reply;
// Offsets count from the reply's code: the code is at 0, the length at 2, the item at 3, and the
// data starts at 5. In 0x2C04 the single byte is at 5, the two values at 6 and 8, and the rest
// from 10. In 0x2C06 the two range values fill 5 to 8, which is why its minimum is 9 and a write's
// result is at 9.
constexpr ReplyShape kNetworkReplies[] = {
    {.code = 0x2C02, .label = "320 RECEIVE", .least = 5},
    {.code = 0x2C04, .label = "321 RECEIVE", .least = 5, .data = List(Item, Status, Byte(5), Value(6), Value(8), Bytes(10))},
    {.code = 0x2C06, .label = "322 RECEIVE", .least = 9, .data = List(Item, Status, Value(5), Value(7), Bytes(9)),
     .resultAt = 9, .answer = List(Item, Status, Value(5), Value(7), Result)},
    {.code = 0x2C08, .label = "323 RECEIVE", .least = 5},
    {.code = 0x2C0A, .label = "324 RECEIVE", .least = 5, .data = List(Item, Status, Byte(5), Value(6), Bytes(8))},
    // The routing table's reply is traced under the numbering plan's label.
    {.code = 0x2C0C, .label = "324 RECEIVE", .least = 5, .data = List(Item, Status, Value(5), Bytes(7))},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CNetworkReceiver>(app, mainWnd);
    });

// High byte first: 0x1234 becomes 0x12, 0x34.
CByteArray Word(WORD value) { return CByteArray{HIBYTE(value), LOBYTE(value)}; }

// sub and word1, then the bytes: what a numbering plan or routing write carries.
CByteArray SubWordThen(BYTE sub, WORD word1, const CByteArray& data) {
    // A sub of 1 and a word1 of 0x0203 give 01 02 03 ahead of the data.
    CByteArray record{sub};
    record.Append(Word(word1));
    record.Append(data);
    return record;
}

}  // namespace

// Builders.

int CNetworkBuilders::SendNetworkBasicAttriReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kNetworkRequests, 0x2C01, item, op, data);
}
int CNetworkBuilders::SendNetworkSuppAttriReq(BYTE item, BYTE op, BYTE sub, WORD word1, WORD word2,
                                              const CByteArray& data) {
    // The order matches the offsets at which reply 0x2C04 is read: sub at 5, word1 at 6, word2 at
    // 8, the bytes from 10. The record is packed for a read too, but the Header layout leaves it
    // out.
    CByteArray record{sub};
    record.Append(Word(word1));
    record.Append(Word(word2));
    record.Append(data);
    return SendRecord(kNetworkRequests, 0x2C03, item, op, record);
}
int CNetworkBuilders::SendNetworkColAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data) {
    // The layout of 0x2C05 sends data on a read as well, because the range travels there. The
    // caller's bytes therefore have to be dropped here for anything but a write, or a read would
    // carry them after the range.
    return SendRecord(kNetworkRequests, 0x2C05, item, op,
                      RangeBytes(word1, word2, op == kOperationWrite ? data : CByteArray()));
}
int CNetworkBuilders::SendNetworkAtdAssignReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kNetworkRequests, 0x2C07, item, op, data);
}
int CNetworkBuilders::SendNetworkNumberPlan(BYTE item, BYTE op, BYTE sub, WORD word1, const CByteArray& data) {
    // The numbering plan and the routing table share this packing and differ in the code alone.
    return SendRecord(kNetworkRequests, 0x2C09, item, op, SubWordThen(sub, word1, data));
}
int CNetworkBuilders::SendNetworkRoutingReq(BYTE item, BYTE op, BYTE sub, WORD word1, const CByteArray& data) {
    return SendRecord(kNetworkRequests, 0x2C0B, item, op, SubWordThen(sub, word1, data));
}

// Exports.

int CNetworkExports::SendNetworkBasicAttriReq(BYTE item, BYTE op, CByteArray& data) {
    return CNetworkBuilders().SendNetworkBasicAttriReq(item, op, data);
}
int CNetworkExports::SendNetworkSuppAttriReq(BYTE item, BYTE op, BYTE sub, WORD word1, WORD word2, CByteArray& data) {
    // The caller's array is passed on as const, so it comes back unchanged.
    return CNetworkBuilders().SendNetworkSuppAttriReq(item, op, sub, word1, word2, data);
}
int CNetworkExports::SendNetworkColAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data) {
    return CNetworkBuilders().SendNetworkColAttriReq(item, op, word1, word2, data);
}
int CNetworkExports::SendNetworkAtdAssignReq(BYTE item, BYTE op, CByteArray& data) {
    return CNetworkBuilders().SendNetworkAtdAssignReq(item, op, data);
}
int CNetworkExports::SendNetworkNumberPlan(BYTE item, BYTE op, BYTE sub, WORD word1, CByteArray& data) {
    return CNetworkBuilders().SendNetworkNumberPlan(item, op, sub, word1, data);
}
int CNetworkExports::SendNetworkRoutingReq(BYTE item, BYTE op, BYTE sub, WORD word1, CByteArray& data) {
    return CNetworkBuilders().SendNetworkRoutingReq(item, op, sub, word1, data);
}

int CNetworkReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    // A new reply needs a row in kNetworkReplies; this method stays as it is.
    return ReceiveFrom(kNetworkReplies, code, payload, pos);
}
