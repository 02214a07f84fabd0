/*
 * Sends the four requests of command group 0x28 and takes in their replies, both by table. A
 * caller enters through an export, which makes a temporary builder; that passes the request table,
 * a request code and the caller's bytes to SendRecord. Replies enter through Receive, which gives
 * the reply table to ReceiveFrom. A request and its reply are paired by code, the reply one
 * higher: 0x2801 is answered by 0x2802.
 */
#include "LcrReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/LcrRequests.h"

namespace {
constexpr BYTE kGroup = 0x28;

// Requests: length, item, op and the bytes, for every operation.
using enum RequestSends;
constexpr RequestLayout kLcrRequests[] = {
    {0x2801, "220 LCR TBL Req", true, Data, Data, Data},
    {0x2803, "221 LCR LDT Req", true, Data, Data, Data},
    {0x2805, "222 LCR DMT TBL Req", true, Data, Data, Data},
    {0x2807, "223 LCR PGM Req", true, Data, Data, Data},
};

// Replies: counted, at least 5 bytes; one element per data byte from offset 5; a write
// answer carries its result at offset 5, and one too short to hold it is skipped.
constexpr ReplyShape kLcrReplies[] = {
    {.code = 0x2802, .label = "220 RECEIVE", .least = 5},
    {.code = 0x2804, .label = "221 RECEIVE", .least = 5},
    {.code = 0x2806, .label = "222 RECEIVE", .least = 5},
    {.code = 0x2808, .label = "223 RECEIVE", .least = 5},
};

// Runs while static objects are initialised, so the group's receiver factory is registered without
// a call from elsewhere.
const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CLcrReceiver>(app, mainWnd);
    });

}  // namespace

// Builders.

int CLcrBuilders::SendLCRTableReq(BYTE item, BYTE op, const CByteArray& data) {
    // The code must be that of a row in kLcrRequests, which holds the trace label and what is
    // sent.
    return SendRecord(kLcrRequests, 0x2801, item, op, data);
}
int CLcrBuilders::SendLCRLeadDigitTblReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kLcrRequests, 0x2803, item, op, data);
}
int CLcrBuilders::SendLCRDigitModTblReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kLcrRequests, 0x2805, item, op, data);
}
int CLcrBuilders::SendLCRPgmReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kLcrRequests, 0x2807, item, op, data);
}

// Exports.

int CLcrExports::SendLCRTableReq(BYTE item, BYTE op, CByteArray& data) {
    // The builder lives for this one call, so the request starts on a fresh encoder.
    return CLcrBuilders().SendLCRTableReq(item, op, data);
}
int CLcrExports::SendLCRLeadDigitTblReq(BYTE item, BYTE op, CByteArray& data) {
    return CLcrBuilders().SendLCRLeadDigitTblReq(item, op, data);
}
int CLcrExports::SendLCRDigitModTblReq(BYTE item, BYTE op, CByteArray& data) {
    return CLcrBuilders().SendLCRDigitModTblReq(item, op, data);
}
int CLcrExports::SendLCRPgmReq(BYTE item, BYTE op, CByteArray& data) {
    return CLcrBuilders().SendLCRPgmReq(item, op, data);
}

int CLcrReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kLcrReplies, code, payload, pos);
}
