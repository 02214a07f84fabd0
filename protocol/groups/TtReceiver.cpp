#include "TtReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/TtRequests.h"

namespace {
constexpr BYTE kGroup = 0x29;

// Requests: length, item, op, then the entry byte (sub) and the bytes, for every
// operation; the length counts the entry byte.
using enum RequestSends;
constexpr RequestLayout kTtRequests[] = {
    {0x2901, "224 TT Except Tbl Req", true, Data, Data, Data},
    {0x2903, "225 TT Canned Tbl Req", true, Data, Data, Data},
    {0x2905, "226 TT Emergency Tbl Req", true, Data, Data, Data},
};

// Replies: counted, at least 6 bytes; one element per data byte from offset 5. A write
// answer carries the entry byte at 5 and its result at 6; one of 6 or 7 bytes has no
// room for the result and is skipped.
using namespace reply;
constexpr ReplyShape kTtReplies[] = {
    {.code = 0x2902, .label = "224 RECEIVE", .least = 6, .resultAt = 6, .answer = List(Item, Status, Byte(5), Result)},
    {.code = 0x2904, .label = "225 RECEIVE", .least = 6, .resultAt = 6, .answer = List(Item, Status, Byte(5), Result)},
    {.code = 0x2906, .label = "226 RECEIVE", .least = 6, .resultAt = 6, .answer = List(Item, Status, Byte(5), Result)},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CTtReceiver>(app, mainWnd);
    });

// The entry byte first, then the bytes.
CByteArray WithEntry(BYTE sub, const CByteArray& data) {
    CByteArray bytes;
    bytes.Add(sub);
    bytes.Append(data);
    return bytes;
}
}  // namespace

// Builders.

int CTtBuilders::SendTTExceptTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data) {
    return SendRecord(kTtRequests, 0x2901, item, op, WithEntry(sub, data));
}
int CTtBuilders::SendTTCanedTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data) {
    return SendRecord(kTtRequests, 0x2903, item, op, WithEntry(sub, data));
}
int CTtBuilders::SendTTEmergencyCdTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data) {
    return SendRecord(kTtRequests, 0x2905, item, op, WithEntry(sub, data));
}

// Exports.

int CTtExports::SendTTExceptTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data) {
    return CTtBuilders().SendTTExceptTblReq(item, op, sub, data);
}
int CTtExports::SendTTCanedTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data) {
    return CTtBuilders().SendTTCanedTblReq(item, op, sub, data);
}
int CTtExports::SendTTEmergencyCdTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data) {
    return CTtBuilders().SendTTEmergencyCdTblReq(item, op, sub, data);
}

int CTtReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kTtReplies, code, payload, pos);
}
