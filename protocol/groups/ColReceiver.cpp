#include "ColReceiver.h"

#include <memory>

#include "engine/MpbVersion.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/ColRequests.h"

namespace {
constexpr BYTE kGroup = 0x23;

// Every row: length, item, op, the first and last CO line, then the data; 0x2307 picks
// its data by operation in its builder, and sends the code alone for any other op.
using enum RequestSends;
constexpr RequestLayout kColRequests[] = {
    // The service type has no length byte: item, op, the range, then the type (a read
    // sends 0 in its place).
    {0x2301, "140-1 Col Svc Type Req", false, Data, Data, CodeOnly, 6},
    {0x2303, "140-2 Col Svc Sub Req", true, Data, Data, Data},
    {0x2305, "141 Col Attri1 Req", true, Data, Data, Data},
    {0x2307, "142 Col Attri2 Req", true, Data, Data, CodeOnly},
    {0x2309, "143 Col Isdn Attri Req", true, Data, Data, Data},
    {0x230B, "144 Col Ring Assign Req", true, Data, Data, CodeOnly},
    {0x230D, "145 Col Ring Assign Display Req", true, Data, CodeOnly, CodeOnly},
    {0x230F, "146 Col Isdn Attri2 Req", true, Data, Data, Data},
    {0x2311, "149 Col Attri1 Req", true, Data, Data, Data},
    {0x2313, "147 Col Attri1 Req", true, Data, Data, Data},
};

// The ring assignment's destination types: a station range, a hunt group, else a
// VMIB message.
constexpr WORD kRingStations = 0, kRingHuntGroup = 1;

// From "2.2Fb" on the system keeps fourteen of the attribute II values as 16-bit
// values, before it thirteen; the rest (the name's characters) are single bytes.
// The version is asked at every record: a log-on to another system may change it.
int WordValuesOfAttribute2() { return IsMpbVersionAtLeast("2.2Fb") ? 14 : 13; }

// Attribute II: the range, 16-bit values from 9 while the offset is below 9 plus two
// per word value, then one element per byte.
void DecodeAttribute2(CReplyArray& array, const BYTE* record, int length) {
    for (int at : {5, 7})
        if (at + 1 < length) array.Add(WORD(record[at] << 8 | record[at + 1]));
    const int wordsEnd = 9 + 2 * WordValuesOfAttribute2();
    int at = 9;
    for (; at < wordsEnd && at + 1 < length; at += 2) array.Add(WORD(record[at] << 8 | record[at + 1]));
    // A value cut by the record's end is not taken, nor read as a byte.
    if (at < wordsEnd) return;
    for (; at < length; ++at) array.Add(record[at]);
}

// Ring assignment: the range, the destination type at 9, then by type the first and
// last station and the delay, the hunt group, or the message number and marker.
void DecodeRingAssign(CReplyArray& array, const BYTE* record, int length) {
    auto value = [&](int at) {
        if (at + 1 < length) array.Add(WORD(record[at] << 8 | record[at + 1]));
    };
    auto byte = [&](int at) {
        if (at < length) array.Add(record[at]);
    };
    value(5);
    value(7);
    if (length < 11) return;
    const WORD type = WORD(record[9] << 8 | record[10]);
    array.Add(type);
    if (type == kRingStations) {
        value(11);
        value(13);
        byte(15);
    } else if (type == kRingHuntGroup) {
        value(11);
    } else {
        byte(11);
        byte(12);
    }
}

// Ring assignment display: a list of stations (type 0 at 7) may come in parts; any
// other destination is one entry, whatever the status says, and never opens one.
bool OpensRingDisplay(const BYTE* record, int length) { return length >= 9 && record[7] == 0 && record[8] == 0; }

// Replies: counted, at least 9 bytes; data from 9 after the two CO line numbers; a
// write's result at 9, answered with item, status, the CO line numbers and the result.
using namespace reply;
constexpr ReplyElements kRangeData = List(Item, Status, Value(5), Value(7), Bytes(9));
constexpr ReplyElements kRangeAnswer = List(Item, Status, Value(5), Value(7), Result);
constexpr ReplyElements kRingDisplay = List(Item, Status, Value(5), Value(7), Entries(9));
// A last part with no list under way is a whole reply of this row.
constexpr ReplyParts kRingDisplayParts{kRingDisplay, List(Entries(9)), List(Entries(9)), OpensRingDisplay, true};
constexpr ReplyShape kColReplies[] = {
    // Fixed, 10 bytes: the range and the service type.
    {.code = 0x2302, .label = "140-1 RECEIVE", .form = ReplyForm::Fixed, .least = 10,
     .data = List(Item, Status, Value(4), Value(6), Value(8)), .resultAt = 8,
     .answer = List(Item, Status, Value(4), Value(6), Result)},
    {.code = 0x2304, .label = "140-2 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2306, .label = "141 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2308, .label = "142 RECEIVE", .least = 9, .resultAt = 9, .answer = kRangeAnswer,
     .decode = DecodeAttribute2},
    {.code = 0x230A, .label = "143 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x230C, .label = "144 RECEIVE", .least = 9, .resultAt = 11,
     .answer = List(Item, Status, Value(5), Value(7), Value(9), Result), .decode = DecodeRingAssign},
    {.code = 0x230E, .label = "145 RECEIVE", .least = 9, .data = kRingDisplay, .resultAt = 9, .answer = kRangeAnswer,
     .parts = &kRingDisplayParts},
    {.code = 0x2310, .label = "146 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2312, .label = "149 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2314, .label = "147 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CColReceiver>(app, mainWnd);
    });

}  // namespace

// Builders.

int CColBuilders::SendCOLSVCTypeReq(BYTE item, BYTE op, WORD from, WORD to, WORD value) {
    const WORD sent = op == kOperationWrite ? value : 0;
    return SendRecord(kColRequests, 0x2301, item, op, RangeBytes(from, to, CByteArray{HIBYTE(sent), LOBYTE(sent)}));
}
int CColBuilders::SendCOLSVCSubAttReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kColRequests, 0x2303, item, op, RangeBytes(from, to, data));
}
int CColBuilders::SendCOLAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kColRequests, 0x2305, item, op, RangeBytes(from, to, data));
}
int CColBuilders::SendCOLAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values) {
    CByteArray data = RangeBytes(from, to);
    if (op == kOperationWrite) {
        const int words = WordValuesOfAttribute2();
        for (int i = 0; i < values.GetSize(); ++i) {
            if (i < words) data.Add(HIBYTE(values[i]));
            data.Add(LOBYTE(values[i]));
        }
    }
    // A read carries the range alone, whatever values come with it.
    return SendRecord(kColRequests, 0x2307, item, op, data);
}
int CColBuilders::SendCOLISDNAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kColRequests, 0x2309, item, op, RangeBytes(from, to, data));
}
int CColBuilders::SendCOLRingAssignReq(BYTE item, BYTE op, WORD from, WORD to, WORD type, const CWordArray& values) {
    // A value the caller left out goes as 0.
    auto value = [&](int i) { return i < values.GetSize() ? values[i] : WORD(0); };
    CByteArray data = RangeBytes(from, to);
    auto addWord = [&](WORD w) {
        data.Add(HIBYTE(w));
        data.Add(LOBYTE(w));
    };
    if (op == kOperationRead) {
        addWord(type);
        // A station read names the range asked for; the other types only their type.
        if (type == kRingStations)
            for (int i = 0; i < values.GetSize(); ++i) addWord(values[i]);
    } else if (op == kOperationWrite) {
        if (type == kRingStations) {
            addWord(kRingStations);
            addWord(value(0));
            addWord(value(1));
            data.Add(LOBYTE(value(2)));
        } else if (type == kRingHuntGroup) {
            addWord(kRingHuntGroup);
            addWord(value(0));
        } else {
            addWord(type);
            data.Add(LOBYTE(value(0)));
            data.Add(LOBYTE(value(1)));
        }
    }
    return SendRecord(kColRequests, 0x230B, item, op, data);
}
int CColBuilders::SendCOLRingAssignDisplayReq(BYTE item, BYTE op, WORD line) {
    CByteArray data;
    data.Add(HIBYTE(line));
    data.Add(LOBYTE(line));
    return SendRecord(kColRequests, 0x230D, item, op, data);
}
int CColBuilders::SendCOLISDNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kColRequests, 0x230F, item, op, RangeBytes(from, to, data));
}
int CColBuilders::SendCOLAC15AttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kColRequests, 0x2311, item, op, RangeBytes(from, to, data));
}
int CColBuilders::SendCOLMsnMappingTblReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kColRequests, 0x2313, item, op, RangeBytes(from, to, data));
}

// Exports.

int CColExports::SendCOLSVCTypeReq(BYTE item, BYTE op, WORD from, WORD to, WORD value) {
    return CColBuilders().SendCOLSVCTypeReq(item, op, from, to, value);
}
int CColExports::SendCOLSVCSubAttReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CColBuilders().SendCOLSVCSubAttReq(item, op, from, to, data);
}
int CColExports::SendCOLAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CColBuilders().SendCOLAttribute1Req(item, op, from, to, data);
}
int CColExports::SendCOLAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values) {
    return CColBuilders().SendCOLAttribute2Req(item, op, from, to, values);
}
int CColExports::SendCOLISDNAttributeReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CColBuilders().SendCOLISDNAttributeReq(item, op, from, to, data);
}
int CColExports::SendCOLRingAssignReq(BYTE item, BYTE op, WORD from, WORD to, WORD type, CWordArray& values) {
    return CColBuilders().SendCOLRingAssignReq(item, op, from, to, type, values);
}
int CColExports::SendCOLRingAssignDisplayReq(BYTE item, BYTE op, WORD line) {
    return CColBuilders().SendCOLRingAssignDisplayReq(item, op, line);
}
int CColExports::SendCOLISDNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CColBuilders().SendCOLISDNAttribute2Req(item, op, from, to, data);
}
int CColExports::SendCOLAC15AttributeReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CColBuilders().SendCOLAC15AttributeReq(item, op, from, to, data);
}
int CColExports::SendCOLMsnMappingTblReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CColBuilders().SendCOLMsnMappingTblReq(item, op, from, to, data);
}

// Receiver.

int CColReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kColReplies, code, payload, pos);
}
