#include "SysReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/SysRequests.h"

namespace {
constexpr BYTE kGroup = 0x24;

// Requests: code, length (the bytes after it), item, operation, the data, alike for
// every operation.
using enum RequestSends;
constexpr RequestLayout kSysRequests[] = {
    {0x2401, "160 Sys Attri1 Req", true, Data, Data, Data},
    {0x2403, "161 Sys Attri2 Req", true, Data, Data, Data},
};

// Replies: counted, at least 5 bytes, one element per data byte from offset 5; a
// write answer carries its result at offset 5.
using namespace reply;
constexpr ReplyShape kSysReplies[] = {
    {.code = 0x2402, .label = "160 RECEIVE", .least = 5},
    {.code = 0x2404, .label = "161 RECEIVE", .least = 5},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CSysReceiver>(app, mainWnd);
    });

}  // namespace

// Builders.

int CSysBuilders::SendSYSAttribute1Req(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2401, item, op, data);
}
int CSysBuilders::SendSYSAttribute2Req(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2403, item, op, data);
}

// Exports.

int CSysExports::SendSYSAttribute1Req(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSAttribute1Req(item, op, data);
}
int CSysExports::SendSYSAttribute2Req(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSAttribute2Req(item, op, data);
}

int CSysReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kSysReplies, code, payload, pos);
}
