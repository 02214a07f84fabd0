#include "BoardReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/BoardRequests.h"

namespace {
constexpr BYTE kGroup = 0x31;

// Request 0x3101, alike for every operation: code, length (bytes after it), first
// byte, operation, then board and attribute bytes as the record's data.
constexpr RequestLayout kAttributeRequest{0x3101, "155 BRD Attribute Req", true, RequestSends::Data,
                                          RequestSends::Data, RequestSends::Data};

// Reply 0x3102: count, first byte, status, board, then the attribute bytes, or the
// write answer's result after the board.
using namespace reply;
constexpr ReplyShape kBoardReplies[] = {
    {.code = 0x3102, .label = "155 RECEIVE", .resultAt = 6, .answer = List(Item, Status, Byte(5), Result)},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CBoardReceiver>(app, mainWnd);
    });
}  // namespace

int CBoardBuilders::SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, const CByteArray& data) {
    CByteArray record{board};
    record.Append(data);
    return SendRecord(kAttributeRequest, first, op, record);
}

int CBoardExports::SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, CByteArray& data) {
    return CBoardBuilders().SendBoardAttributeReq(first, op, board, data);
}

int CBoardReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kBoardReplies, code, payload, pos);
}
