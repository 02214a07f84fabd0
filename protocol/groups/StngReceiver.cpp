#include "StngReceiver.h"

#include <memory>

#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/StngRequests.h"

namespace {
constexpr BYTE kGroup = 0x25;
constexpr WORD kGeneralSet = 0x2503;
constexpr WORD kCircularTerminal = 0x2505, kUcd = 0x2507, kRing = 0x2509, kPickup = 0x250B, kVoiceMail = 0x250D,
               kUcdPriority = 0x250F;
// The group type whose "members" are the characters of a net number, one byte each.
constexpr WORD kNetVoiceMail = 7;

// The group state is length 2, item and op for every operation. The general setting's
// read is the group index alone; its other operations count 2n + 2 over the host's n
// values, whatever width the values travel in. The attribute items carry the group
// index and their data for every operation, the length counting what follows.
using enum RequestSends;
constexpr RequestLayout kStngRequests[] = {
    {0x2501, "190-1 StnG Grp Req", true, Header, Header, Header},
    {kGeneralSet, "190-2 StnG General Req", true, Data, Data, Data, 2, {}, OwnLength(2, 2), OwnLength(2, 2)},
    {kCircularTerminal, "191 StnG C/T Grp Req", true, Data, Data, Data},
    {kUcd, "191-2-1 StnG UCD Grp Req", true, Data, Data, Data},
    {kRing, "191-3 StnG Ring Grp Req", true, Data, Data, Data},
    {kPickup, "191-4 StnG Picup Grp Req", true, Data, Data, Data},
    {kVoiceMail, "191-5 StnG VM Grp Req", true, Data, Data, Data},
    {kUcdPriority, "191-2-2 StnG UCD Grp priority Req", true, Data, Data, Data},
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
// carry the group index and the result at 7. The attribute replies give the group index,
// then 16-bit values (the pick-up item bytes, the priorities a station and a byte each).
constexpr ReplyElements kIndexAnswer = List(Item, Status, Value(5), Result);
constexpr ReplyElements kAttributeValues = List(Item, Status, Value(5), Values(7));
constexpr ReplyShape kStngReplies[] = {
    {.code = 0x2502, .label = "190-1 RECEIVE", .least = 5, .silentAnswers = true},
    {.code = 0x2504, .label = "190-2 RECEIVE", .least = 7, .resultAt = 7, .answer = kIndexAnswer,
     .parts = &kGeneralParts, .decode = DecodeGeneral, .splitAnswers = true},
    {.code = 0x2506, .label = "191-1 RECEIVE", .data = kAttributeValues, .resultAt = 7, .answer = kIndexAnswer},
    {.code = 0x2508, .label = "191-2-1 RECEIVE", .data = kAttributeValues, .resultAt = 7, .answer = kIndexAnswer},
    {.code = 0x250A, .label = "191-3 RECEIVE", .data = kAttributeValues, .resultAt = 7, .answer = kIndexAnswer},
    {.code = 0x250C, .label = "191-4 RECEIVE", .data = List(Item, Status, Value(5), Bytes(7)), .resultAt = 7,
     .answer = kIndexAnswer},
    {.code = 0x250E, .label = "191-5 RECEIVE", .data = kAttributeValues, .resultAt = 7, .answer = kIndexAnswer},
    {.code = 0x2510, .label = "191-2-2 RECEIVE", .data = List(Item, Status, Value(5), Entries(7)), .resultAt = 7,
     .answer = kIndexAnswer},
};

// The group index, then each value as two bytes.
CByteArray IndexThenWords(WORD index, const CWordArray& values) {
    CByteArray data{HIBYTE(index), LOBYTE(index)};
    for (WORD value : values) {
        data.Add(HIBYTE(value));
        data.Add(LOBYTE(value));
    }
    return data;
}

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
int CStngBuilders::SendSTNGCircularTerminalGroupReq(BYTE item, BYTE op, WORD word, const CWordArray& values) {
    return SendRecord(kStngRequests, kCircularTerminal, item, op, IndexThenWords(word, values));
}
int CStngBuilders::SendSTNGUCDGroupAttributeReq(BYTE item, BYTE op, WORD word, const CWordArray& values) {
    return SendRecord(kStngRequests, kUcd, item, op, IndexThenWords(word, values));
}
int CStngBuilders::SendSTNGRingGroupAttributeReq(BYTE item, BYTE op, WORD word, const CWordArray& values) {
    return SendRecord(kStngRequests, kRing, item, op, IndexThenWords(word, values));
}
int CStngBuilders::SendSTNGPickupGroupAttributeReq(BYTE item, BYTE op, WORD word, const CByteArray& data) {
    CByteArray bytes{HIBYTE(word), LOBYTE(word)};
    bytes.Append(data);
    return SendRecord(kStngRequests, kPickup, item, op, bytes);
}
int CStngBuilders::SendSTNGVMGroupAttributeReq(BYTE item, BYTE op, WORD word, const CWordArray& values) {
    return SendRecord(kStngRequests, kVoiceMail, item, op, IndexThenWords(word, values));
}
int CStngBuilders::SendSTNGUCDGroupAttriPriorityReq(BYTE item, BYTE op, WORD word, const CWordArray& values) {
    // Pairs only: a station left without its priority would shift every byte after it.
    if (values.GetSize() % 2 != 0) {
        SendTraceLine(CString::Formatted("[PROGRAM Number %s]==> not sent: %d values, not pairs",
                                         FindRequestLayout(kStngRequests, kUcdPriority)->label, values.GetSize()));
        return 0;
    }
    CByteArray data{HIBYTE(word), LOBYTE(word)};
    for (int i = 0; i + 1 < values.GetSize(); i += 2) {
        data.Add(HIBYTE(values[i]));
        data.Add(LOBYTE(values[i]));
        data.Add(LOBYTE(values[i + 1]));
    }
    return SendRecord(kStngRequests, kUcdPriority, item, op, data);
}

// Exports.

int CStngExports::SendSTNGGroupStateReq(BYTE item, BYTE op) { return CStngBuilders().SendSTNGGroupStateReq(item, op); }
int CStngExports::SendSTNGGeneralSetReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGGeneralSetReq(item, op, word, values);
}
int CStngExports::SendSTNGCircularTerminalGroupReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGCircularTerminalGroupReq(item, op, word, values);
}
int CStngExports::SendSTNGUCDGroupAttributeReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGUCDGroupAttributeReq(item, op, word, values);
}
int CStngExports::SendSTNGRingGroupAttributeReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGRingGroupAttributeReq(item, op, word, values);
}
int CStngExports::SendSTNGPickupGroupAttributeReq(BYTE item, BYTE op, WORD word, CByteArray& data) {
    return CStngBuilders().SendSTNGPickupGroupAttributeReq(item, op, word, data);
}
int CStngExports::SendSTNGVMGroupAttributeReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGVMGroupAttributeReq(item, op, word, values);
}
int CStngExports::SendSTNGUCDGroupAttriPriorityReq(BYTE item, BYTE op, WORD word, CWordArray& values) {
    return CStngBuilders().SendSTNGUCDGroupAttriPriorityReq(item, op, word, values);
}

int CStngReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kStngReplies, code, payload, pos);
}
