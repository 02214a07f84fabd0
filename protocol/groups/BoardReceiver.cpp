#include "BoardReceiver.h"

#include <memory>

#include "engine/PacketBuffer.h"
#include "engine/Protocol.h"

namespace {
constexpr BYTE kGroup = 0x31;

// Request 0x3101, alike for every operation: code, length (bytes after it), first
// byte, operation, board, attribute bytes.
constexpr WORD kAttributeRequest = 0x3101;
constexpr const char* kAttributeLabel = "155 BRD Attribute Req";

// Reply 0x3102: count, first byte, status, board, then the attribute bytes, or the
// write answer's result after the board.
constexpr ReplyShape kBoardReplies[] = {
    {0x3102, "155 RECEIVE", nullptr, 6},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CBoardReceiver>(app, mainWnd);
    });
}  // namespace

int CPacketBuffer::SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, const CByteArray& data) {
    AppendWord(kAttributeRequest);
    Add(BYTE(data.GetSize() + 3));
    Add(first);
    Add(op);
    Add(board);
    AppendBytes(data);
    return SendRequest(kAttributeLabel);
}

int CProtocol::SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, CByteArray& data) {
    return CPacketBuffer().SendBoardAttributeReq(first, op, board, data);
}

int CBoardReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    const ReplyShape* shape = FindShape(kBoardReplies, code);
    return shape ? ReceiveRecord(*shape, payload, pos) : kEndOfWalk;
}
