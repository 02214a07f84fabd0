#include "VoipReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/VoipRequests.h"

namespace {
constexpr BYTE kGroup = 0x2D;

// A read is length 2, item and op, a write length, item, op and the bytes; any other
// operation sends the code alone.
using enum RequestSends;
constexpr RequestLayout kVoipRequests[] = {
    {0x2D01, "340 VOIP Network Setting req", true, Header, Data, CodeOnly},
};

// Counted, at least 5 bytes, one element per data byte; a write's result at 5. The reply
// is traced under the label the system's tools have always shown for it.
using namespace reply;
constexpr ReplyShape kVoipReplies[] = {
    {.code = 0x2D02, .label = "400 RECEIVE", .least = 5},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CVoipReceiver>(app, mainWnd);
    });

}  // namespace

int CVoipBuilders::SendVoipNetSettingReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kVoipRequests, 0x2D01, item, op, data);
}

int CVoipExports::SendVoipNetSettingReq(BYTE item, BYTE op, CByteArray& data) {
    return CVoipBuilders().SendVoipNetSettingReq(item, op, data);
}

int CVoipReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kVoipReplies, code, payload, pos);
}
