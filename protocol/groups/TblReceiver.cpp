#include "TblReceiver.h"

#include <memory>

#include "engine/MpbVersion.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/TblRequests.h"

namespace {
constexpr BYTE kGroup = 0x2A;
constexpr WORD kAuthCodes = 0x2A01;
constexpr WORD kCcrCodes = 0x2A03;
constexpr WORD kExecSecPairs = 0x2A05;
constexpr WORD kDidDigits = 0x2A07;
constexpr WORD kFlexDid = 0x2A09;
constexpr WORD kSpeedZones = 0x2A0B;
constexpr WORD kSpeedAccessZones = 0x2A13;
constexpr WORD kWeekTimes = 0x2A0D;
constexpr WORD kVoiceMailDigits = 0x2A0F;
constexpr WORD kTieRouting = 0x2A11;

constexpr BYTE kNetNumberKind = 9;

// Requests: code, length (the bytes after it), item, operation, the data, alike for
// every operation, unless the row says otherwise.
using enum RequestSends;
constexpr RequestLayout kTblRequests[] = {
    {kAuthCodes, "227 TBL Auth Code Tbl Req", true, Data, Data, Data},
    // The length byte is 4 x (m div 3) + 2 over the host's values, whatever goes out; a
    // read carries no data, another operation the command code alone.
    {kCcrCodes, "228 TBL CCR Cod Tbl Req", true, Header, Data, CodeOnly, 2, OwnLength(4, 2, 3), OwnLength(4, 2, 3)},
    {kExecSecPairs, "229 TBL EXE Sec Tbl Req", true, Data, Data, Data},
    {kDidDigits, "230 TBL DID Digit Tbl Req", true, Data, Data, Data},
    {kFlexDid, "231 TBL Flx DID Tbl Req", true, Data, Data, Data},
    {kSpeedZones, "232 TBL SYS Spd Zone Tbl Req", true, Data, Data, Data},
    {kSpeedAccessZones, "232_2 TBL SYS Spd Zone Tbl 2 Req", true, Data, Data, Data},
    // The weekday or the prefix/suffix code (sub) leads the data and is counted: n + 3.
    {kWeekTimes, "233 TBL Week Time Tbl Req", true, Data, Data, Data},
    {kVoiceMailDigits, "234 TBL VM Tbl Req", true, Data, Data, Data},
    {kTieRouting, "235 TBL Tie Rout Tbl Req", true, Data, Data, Data},
};

// The CCR entries of PGM 228. From 2.2Ca one entry a record: its number, its kind, then
// a Net Number's digits after their count (the count not delivered) or the 16-bit value.
// Below it every entry of the table in groups of four bytes: number, kind, 16-bit value.
// Nothing past the record is read: digits the record ends inside are not delivered.
void DecodeCcrEntries(CReplyArray& array, const BYTE* record, int length) {
    if (!IsMpbVersionAtLeast("2.2Ca")) {
        for (int at = 5; at + 3 < length; at += 4) {
            array.Add(record[at]);
            array.Add(record[at + 1]);
            array.Add(WORD(record[at + 2] << 8 | record[at + 3]));
        }
        return;
    }
    if (length > 5) array.Add(record[5]);
    if (length <= 6) return;
    const BYTE kind = record[6];
    array.Add(kind);
    if (kind != kNetNumberKind) {
        if (length > 8) array.Add(WORD(record[7] << 8 | record[8]));
        return;
    }
    if (length <= 7) return;
    const int digits = record[7];
    for (int at = 8; at < 8 + digits && at < length; ++at) array.Add(record[at]);
}

// The flexible DID entry of PGM 231, by the record's own item. Item 0 (the layout below
// MPB 2.0Ba): the index, the eight 16-bit kinds and values after it, each while it lies
// inside the record, then the name one element a byte. Any other item (the two halves of
// an entry from 2.0Ba): the index, then one element a byte.
void DecodeFlexDidEntry(CReplyArray& array, const BYTE* record, int length) {
    constexpr int kIndexAt = 5, kValuesAt = 7, kNameAt = 23;
    if (kIndexAt + 1 < length) array.Add(WORD(record[kIndexAt] << 8 | record[kIndexAt + 1]));
    int bytesAt = kValuesAt;
    if (record[3] == 0) {
        for (int at = kValuesAt; at < kNameAt && at + 1 < length; at += 2)
            array.Add(WORD(record[at] << 8 | record[at + 1]));
        bytesAt = kNameAt;
    }
    for (int at = bytesAt; at < length; ++at) array.Add(record[at]);
}

// Replies: counted, at least 5 bytes, one element per data byte from offset 5; a write
// answer carries its result at offset 5, and one too short to hold it is skipped.
using namespace reply;
// A zone's access list may come in parts: status 1 opens or continues it, 0x0F ends it;
// each part's stations, one 16-bit element each, after the first part's item and status.
constexpr ReplyParts kSpeedAccessParts{List(Item, Status, Values(5)), List(Values(5)), List(Values(5))};
constexpr ReplyShape kTblReplies[] = {
    // The code number as one element, then its digits.
    {.code = 0x2A02, .label = "227 RECEIVE", .least = 7, .data = List(Item, Status, Value(5), Bytes(7)),
     .resultAt = 7, .answer = List(Item, Status, Value(5), Result)},
    {.code = 0x2A04, .label = "228 RECEIVE", .least = 5, .decode = DecodeCcrEntries},
    // The executive and the secretary, one 16-bit element each.
    {.code = 0x2A06, .label = "229 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
    {.code = 0x2A08, .label = "230 RECEIVE", .least = 5},
    // The index as one element; a write's result at 7, after it.
    {.code = 0x2A0A, .label = "231 RECEIVE", .least = 7, .resultAt = 7,
     .answer = List(Item, Status, Value(5), Result), .decode = DecodeFlexDidEntry},
    // A speed zone's bins, stations, toll and auth by MPB version, one 16-bit element each.
    {.code = 0x2A0C, .label = "232 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
    // The answers to the parts of a split write of the access list carry their own result,
    // so that a refused part fails the write.
    {.code = 0x2A14, .label = "232-2 RECEIVE", .least = 5, .data = kSpeedAccessParts.first,
     .parts = &kSpeedAccessParts, .splitAnswers = true},
    // The weekday or the prefix/suffix code at 5 before the data, and before a write's
    // result, which is at 6: a write answer of 6 or 7 bytes is skipped.
    {.code = 0x2A0E, .label = "233 RECEIVE", .least = 6, .data = List(Item, Status, Byte(5), Values(6)),
     .resultAt = 6, .answer = List(Item, Status, Byte(5), Result)},
    {.code = 0x2A10, .label = "234 RECEIVE", .least = 6, .data = List(Item, Status, Byte(5), Bytes(6)),
     .resultAt = 6, .answer = List(Item, Status, Byte(5), Result)},
    // The six CO lines of a tie routing table, one 16-bit element each.
    {.code = 0x2A12, .label = "235 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CTblReceiver>(app, mainWnd);
    });

CByteArray WordBytes(const CWordArray& values, int from = 0) {
    CByteArray bytes;
    for (int i = from; i < values.GetSize(); ++i) {
        bytes.Add(HIBYTE(values[i]));
        bytes.Add(LOBYTE(values[i]));
    }
    return bytes;
}

// The sub byte (a weekday, or prefix and suffix) first, then the bytes.
CByteArray WithSub(BYTE sub, const CByteArray& data) {
    CByteArray bytes{sub};
    bytes.Append(data);
    return bytes;
}
}  // namespace

// Builders.

int CTblBuilders::SendTBLAuthCodTblReq(BYTE item, BYTE op, WORD word1, const CByteArray& data) {
    CByteArray bytes{HIBYTE(word1), LOBYTE(word1)};
    bytes.Append(data);
    return SendRecord(kTblRequests, kAuthCodes, item, op, bytes);
}
int CTblBuilders::SendTBLCCRCodTblReq(BYTE item, BYTE op, const CWordArray& values) {
    const int m = values.GetSize();
    CByteArray data;
    if (op == kOperationWrite) {
        // Without its entry and kind the system could not tell where the entry goes.
        if (m < 2) {
            SendTraceLine(CString::Formatted("[PROGRAM Number 228 TBL CCR Cod Tbl Req]==> not sent: %d values", m));
            return 0;
        }
        data.Add(LOBYTE(values[0]));
        data.Add(LOBYTE(values[1]));
        if (values[1] == kNetNumberKind)
            for (int i = 2; i < m; ++i) data.Add(LOBYTE(values[i]));
        else
            data.Append(WordBytes(values, 2));
    }
    return SendRecord(kTblRequests, kCcrCodes, item, op, data, m);
}
int CTblBuilders::SendTBLExeSecTblReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kTblRequests, kExecSecPairs, item, op, WordBytes(values));
}
int CTblBuilders::SendTBLDIDDigitTblReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kTblRequests, kDidDigits, item, op, data);
}
int CTblBuilders::SendTBLFlxDIDTblReq(BYTE item, BYTE op, const CWordArray& values, const CByteArray& data) {
    CByteArray bytes = WordBytes(values);
    bytes.Append(data);
    return SendRecord(kTblRequests, kFlexDid, item, op, bytes);
}
int CTblBuilders::SendTBLFlxDIDTblReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kTblRequests, kFlexDid, item, op, data);
}

int CTblBuilders::SendTBLSysSpdZonTblReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kTblRequests, kSpeedZones, item, op, WordBytes(values));
}
int CTblBuilders::SendTBLSysSpdZonAccessZoneReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kTblRequests, kSpeedAccessZones, item, op, WordBytes(values));
}

int CTblBuilders::SendTBLWeekTimeTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data) {
    return SendRecord(kTblRequests, kWeekTimes, item, op, WithSub(sub, data));
}
int CTblBuilders::SendTBLVMTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data) {
    return SendRecord(kTblRequests, kVoiceMailDigits, item, op, WithSub(sub, data));
}
int CTblBuilders::SendTBLTieRoutTblReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kTblRequests, kTieRouting, item, op, WordBytes(values));
}

// Exports.

int CTblExports::SendTBLAuthCodTblReq(BYTE item, BYTE op, WORD word1, CByteArray& data) {
    return CTblBuilders().SendTBLAuthCodTblReq(item, op, word1, data);
}
int CTblExports::SendTBLCCRCodTblReq(BYTE item, BYTE op, CWordArray& values) {
    return CTblBuilders().SendTBLCCRCodTblReq(item, op, values);
}
int CTblExports::SendTBLExeSecTblReq(BYTE item, BYTE op, CWordArray& values) {
    return CTblBuilders().SendTBLExeSecTblReq(item, op, values);
}
int CTblExports::SendTBLDIDDigitTblReq(BYTE item, BYTE op, CByteArray& data) {
    return CTblBuilders().SendTBLDIDDigitTblReq(item, op, data);
}
int CTblExports::SendTBLFlxDIDTblReq(BYTE item, BYTE op, CWordArray& values, CByteArray& data) {
    return CTblBuilders().SendTBLFlxDIDTblReq(item, op, values, data);
}
int CTblExports::SendTBLFlxDIDTblReq(BYTE item, BYTE op, CByteArray& data) {
    return CTblBuilders().SendTBLFlxDIDTblReq(item, op, data);
}

int CTblExports::SendTBLSysSpdZonTblReq(BYTE item, BYTE op, CWordArray& values) {
    return CTblBuilders().SendTBLSysSpdZonTblReq(item, op, values);
}
int CTblExports::SendTBLSysSpdZonAccessZoneReq(BYTE item, BYTE op, CWordArray& values) {
    return CTblBuilders().SendTBLSysSpdZonAccessZoneReq(item, op, values);
}

int CTblExports::SendTBLWeekTimeTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data) {
    return CTblBuilders().SendTBLWeekTimeTblReq(item, op, sub, data);
}
int CTblExports::SendTBLVMTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data) {
    return CTblBuilders().SendTBLVMTblReq(item, op, sub, data);
}
int CTblExports::SendTBLTieRoutTblReq(BYTE item, BYTE op, CWordArray& values) {
    return CTblBuilders().SendTBLTieRoutTblReq(item, op, values);
}

int CTblReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kTblReplies, code, payload, pos);
}
