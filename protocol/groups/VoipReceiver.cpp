#include "VoipReceiver.h"

#include <memory>

#include "engine/MpbVersion.h"
#include "engine/RequestLayout.h"
#include "groups/VoipRequests.h"
#include "link/FrameSecrets.h"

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

// The board's trace password is never recorded: the rest of a write, and of a read's
// reply, after the four addresses and, from 2.0Ba, the five settings. A read and a write
// answer end before it.
SecretSpan TracePassword(const BYTE* record, int available) {
    if (available < 3) return {};
    constexpr int kAddresses = 16, kSettings = 5;
    const int first = 5 + kAddresses + (IsMpbVersionAtLeast("2.0Ba") ? kSettings : 0);
    return {first, 3 + record[2]};
}
const bool passwordWritten = RegisterSecretBytes(RecordKind::Request, 0x2D01, TracePassword);
const bool passwordRead = RegisterSecretBytes(RecordKind::Reply, 0x2D02, TracePassword);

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
