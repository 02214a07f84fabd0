#include "StngReceiver.h"

#include <memory>

#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/StngRequests.h"

namespace {
constexpr BYTE kGroup = 0x25;
constexpr WORD kGeneralSet = 0x2503;
// The group type whose "members" are the characters of a net number, one byte each.
constexpr WORD kNetVoiceMail = 7;

// The group state is length 2, item and op for every operation. The general setting's
// read is the group index alone; its other operations count 2n + 2 over the host's n
// values, whatever width the values travel in.
using enum RequestSends;
constexpr RequestLayout kStngRequests[] = {
    {0x2501, "190-1 StnG Grp Req", true, Header, Header, Header},
    {kGeneralSet, "190-2 StnG General Req", true, Data, Data, Data, 2, {}, OwnLength(2, 2), OwnLength(2, 2)},
};

// Index, type and pick-up, then the members as 16-bit values, or a net number's
// characters byte by byte when the type at 7 is 7.
void DecodeGeneral(CReplyArray& array, const BYTE* record, int length) {
    if (6 < length) array.Add(WORD(record[5] << 8 | record[6]));
    if (length <= 7) return;
    if (record[7] == kNetVoiceMail) {
        for (int at = 7; at < length; ++at) array.Add(record[at]);
        return;
    }
    array.Add(record[7]);
    if (8 < length) array.Add(record[8]);
    for (int at = 9; at + 1 < length; at += 2) array.Add(WORD(record[at] << 8 | record[at + 1]));
}

using namespace reply;
// A general reply in parts: the first part carries index, type and pick-up before its
// members; later parts the index and further members. A net number in parts is taken
// byte by byte, as a whole one is.
constexpr ReplyParts kNetVoiceMailParts{List(Item, Status, Value(5), Bytes(7)), List(Bytes(7)), List(Bytes(7))};
const ReplyParts* PartsOfType(const BYTE* record, int length) {
    return length > 7 && record[7] == kNetVoiceMail ? &kNetVoiceMailParts : nullptr;
}
constexpr ReplyParts kGeneralParts{List(Item, Status, Value(5), Byte(7), Byte(8), Values(9)), List(Values(7)),
                                   List(Values(7)), nullptr, false, PartsOfType};

// Replies: counted. The group state is one byte per group and its write answers post
// nothing; the general reply's write answers, also those of a split write's parts,
// carry the group index and the result at 7.
constexpr ReplyShape kStngReplies[] = {
    {.code = 0x2502, .label = "190-1 RECEIVE", .least = 5, .silentAnswers = true},
    {.code = 0x2504, .label = "190-2 RECEIVE", .least = 7, .resultAt = 7,
     .answer = List(Item, Status, Value(5), Result), .parts = &kGeneralParts, .decode = DecodeGeneral,
     .splitAnswers = true},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CStngReceiver>(app, mainWnd);
    });

}  // namespace

// Builders.

int CStngBuilders::SendSTNGGroupStateReq(BYTE item, BYTE op) {
    return SendRecord(kStngRequests, 0x2501, item, op, {});
}
int CStngBuilders::SendSTNGGeneralSetReq(BYTE item, BYTE op, WORD word, const CWordArray& values) {
    CByteArray data{HIBYTE(word), LOBYTE(word)};
    if (op != kOperationRead) {
        const bool bytesOnly = !values.IsEmpty() && values[0] == kNetVoiceMail;
        for (int i = 0; i < values.GetSize(); ++i) {
            if (!bytesOnly && i >= 2) data.Add(HIBYTE(values[i]));
            data.Add(LOBYTE(values[i]));
        }
    }
    return SendRecord(kStngRequests, kGeneralSet, item, op, data, values.GetSize());
}

// Exports.

int CStngExports::SendSTNGGroupStateReq(BYTE item, BYTE op) { return CStngBuilders().SendSTNGGroupStateReq(item, op); }
int CStngExports::SendSTNGGeneralSetReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGGeneralSetReq(item, op, word, values);
}

int CStngReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kStngReplies, code, payload, pos);
}
