#include "InitReceiver.h"

#include <memory>

#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/InitRequests.h"

namespace {
constexpr BYTE kGroup = 0x2F;
constexpr WORD kInitReply = 0x2F02;
// Code, item, 16-bit result: no count and no status.
constexpr int kInitReplyBytes = 5;

// Request 0x2F01: code, item, op, nothing more, whatever the op. Its trace label names
// the item ("450-%d INIT Req"), so the builder gives the row its label.
using enum RequestSends;
constexpr RequestLayout kInitRequest{0x2F01, nullptr, false, Header, Header, Header, 0};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CInitReceiver>(app, mainWnd);
    });
}  // namespace

int CInitBuilders::SendINITReq(BYTE item, BYTE op) {
    const CString label = CString::Formatted("450-%u INIT Req", unsigned(item));
    RequestLayout layout = kInitRequest;
    layout.label = label.c_str();
    return SendRecord(layout, item, op, {});
}

int CInitExports::SendINITReq(BYTE item, BYTE op) { return CInitBuilders().SendINITReq(item, op); }

int CInitReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    if (code != kInitReply) return kEndOfWalk;
    // A short record is skipped unread; stepping past it ends the walk.
    if (payload.GetSize() - pos < kInitReplyBytes) return kInitReplyBytes;
    const BYTE* record = payload.GetData() + pos;
    const BYTE item = record[2];
    const WORD result = WORD(record[3] << 8 | record[4]);
    TraceReply(CString::Formatted("450-%u RECEIVE", unsigned(item)), payload);
    auto array = std::make_unique<CReplyArray>();
    array->Add(item);
    array->Add(result);
    // Whatever the result: the host tells it from a refusal by the array that comes with it.
    Post(WM_PROTOCOL_REPLY, result, std::move(array));
    return kInitReplyBytes;
}
