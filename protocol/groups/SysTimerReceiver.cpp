/*
 * Sends three kinds of timer request and takes in their replies, with the wire layouts held in two
 * constant tables. An export forwards to a temporary builder, which flattens the 16-bit values to
 * bytes and sends them under its request code. Replies come in separately through the receiver,
 * which is registered for the group during static initialization.
 */
#include "SysTimerReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/SysTimerRequests.h"

namespace {
constexpr BYTE kGroup = 0x27;

// Requests: length 2n + 2, item, op and the n values as two bytes each, for every op.
using enum RequestSends;
// A read is laid out like a write, so values passed with it go out too; an empty array gives the
// bare length 2.
constexpr RequestLayout kSysTimerRequests[] = {
    {0x2701, "180 SysT Timer1 Req", true, Data, Data, Data},
    {0x2703, "181 SysT Timer2 Req", true, Data, Data, Data},
    {0x2705, "182 SysT Timer3 Req", true, Data, Data, Data},
};

// Replies: counted, at least 5 bytes, one element per 16-bit value from offset 5; a
// write answer carries its result at offset 5.
using namespace reply;
constexpr ReplyElements kTimers = List(Item, Status, Values(5));
// Each reply code is its request's code plus one: 0x2701 is answered by 0x2702.
constexpr ReplyShape kSysTimerReplies[] = {
    {.code = 0x2702, .label = "180 RECEIVE", .least = 5, .data = kTimers},
    {.code = 0x2704, .label = "181 RECEIVE", .least = 5, .data = kTimers},
    {.code = 0x2706, .label = "182 RECEIVE", .least = 5, .data = kTimers},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        // Each call makes a new receiver, owned by the caller.
        return std::make_unique<CSysTimerReceiver>(app, mainWnd);
    });

// High byte first, whatever the host's byte order: 300 (0x012C) becomes 0x01, 0x2C. An empty array
// gives no bytes.
CByteArray TimerBytes(const CWordArray& values) {
    CByteArray data;
    for (WORD w : values) {
        data.Add(HIBYTE(w));
        data.Add(LOBYTE(w));
    }
    return data;
}
}  // namespace

// Builders.

int CSysTimerBuilders::SendSYSTTimer1Req(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kSysTimerRequests, 0x2701, item, op, TimerBytes(values));
}
int CSysTimerBuilders::SendSYSTTimer2Req(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kSysTimerRequests, 0x2703, item, op, TimerBytes(values));
}
int CSysTimerBuilders::SendSYSTTimer3Req(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kSysTimerRequests, 0x2705, item, op, TimerBytes(values));
}

// Exports.

int CSysTimerExports::SendSYSTTimer1Req(BYTE item, BYTE op, CWordArray& values) {
    return CSysTimerBuilders().SendSYSTTimer1Req(item, op, values);
}
int CSysTimerExports::SendSYSTTimer2Req(BYTE item, BYTE op, CWordArray& values) {
    return CSysTimerBuilders().SendSYSTTimer2Req(item, op, values);
}
int CSysTimerExports::SendSYSTTimer3Req(BYTE item, BYTE op, CWordArray& values) {
    return CSysTimerBuilders().SendSYSTTimer3Req(item, op, values);
}

int CSysTimerReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kSysTimerReplies, code, payload, pos);
}
