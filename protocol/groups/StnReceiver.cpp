#include "StnReceiver.h"

#include <memory>

#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/StnRequests.h"

namespace {
constexpr BYTE kGroup = 0x22;

// Counted rows: length, item, op, then the data (the two station numbers first but for
// 110-1); the ID set has no length byte and the same six bytes for every operation.
using enum RequestSends;
constexpr RequestLayout kStnRequests[] = {
    {0x2201, "110 ID Set Req", false, Data, Data, Data, 6},
    {0x221F, "110-1 Stn Detail ID Info Req", true, Data, Data, CodeOnly},
    {0x2203, "111 STN Attri1 Req", true, Data, Data, CodeOnly},
    {0x2205, "112 STN Attri2 Req", true, Data, Data, CodeOnly},
    {0x2207, "113 STN Attri3 Req", true, Data, Data, CodeOnly},
    {0x2209, "114 ISDN Stn Attri Req", true, Data, Data, CodeOnly},
    {0x220B, "115 Flex Btn Req", true, Data, Data, Data},
    // Station and destination with no length byte, whatever the operation.
    {0x2217, "121 Stn Prefoward Req", false, Data, Data, Data, 4},
    {0x2219, "122 Stn Hot/Warm Req", true, Data, Data, Data},
    {0x220D, "116 Stn Cos Req", true, Data, Data, Data},
    {0x220F, "117 Stn CoG Access Req", true, Data, Data, Data},
    {0x2211, "118 Stn InPage Req", true, Data, Data, Data},
    {0x2213, "119 Stn Cofpage Req", true, Data, Data, Data},
    {0x2215, "120 Stn ICM tenancy Req", true, Header, Data, CodeOnly},
    {0x221B, "123 Stn CTI Attri Req", true, Data, Data, Data},
    {0x221D, "124 Stn Smdr Req", true, Data, Data, CodeOnly},
    // The system's own label for the DSS copy is that of PGM 121.
    {0x2221, "125 Stn Prefoward Req", true, Data, Data, Data},
    {0x2223, "130 Col Ring Assign Display Req", true, Data, CodeOnly, CodeOnly},
    {0x2225, "131 CO Group Access Req", true, Data, CodeOnly, CodeOnly},
};

// The ISDN attributes: eleven one-byte values, the 16-bit value at 20, then the name.
void DecodeIsdnAttributes(CReplyArray& array, const BYTE* record, int length) {
    for (int at : {5, 7})
        if (at + 1 < length) array.Add(WORD(record[at] << 8 | record[at + 1]));
    for (int at = 9; at <= 19 && at < length; ++at) array.Add(record[at]);
    if (21 < length) array.Add(WORD(record[20] << 8 | record[21]));
    for (int at = 22; at < length; ++at) array.Add(record[at]);
}

// A flexible button: the range and the type code, then text (types 10 and 11) byte by
// byte, any other type's data as 16-bit values.
void DecodeFlexButton(CReplyArray& array, const BYTE* record, int length) {
    for (int at : {5, 7, 9})
        if (at + 1 < length) array.Add(WORD(record[at] << 8 | record[at + 1]));
    if (length < 11) return;
    const WORD type = WORD(record[9] << 8 | record[10]);
    if (type == 10 || type == 11) {
        for (int at = 11; at < length; ++at) array.Add(record[at]);
    } else {
        for (int at = 11; at + 1 < length; at += 2) array.Add(WORD(record[at] << 8 | record[at + 1]));
    }
}

// Replies: counted, at least 9 bytes; data from 9 after the two station numbers; a
// write's result at 9, answered with item, status, the station numbers and the result.
using namespace reply;
constexpr ReplyElements kRangeData = List(Item, Status, Value(5), Value(7), Bytes(9));
constexpr ReplyElements kRangeAnswer = List(Item, Status, Value(5), Value(7), Result);
// The CO line group access flags of many groups come in parts; every part repeats the
// range, and its flags start at 9.
constexpr ReplyParts kGroupAccessParts{kRangeData, List(Bytes(9)), List(Bytes(9))};
// The stations of a COS: every part repeats the COS type and level at 5 and 6, so the
// stations of every part start at 7.
constexpr ReplyParts kStnCosParts{List(Item, Status, Byte(5), Byte(6), Values(7)), List(Values(7)),
                                  List(Values(7))};
// The stations of a CO group: the group at 5 in the first part only; later parts carry
// stations right after the status.
constexpr ReplyParts kCoGroupParts{List(Item, Status, Byte(5), Values(6)), List(Values(5)), List(Values(5))};
constexpr ReplyShape kStnReplies[] = {
    // Fixed, 10 bytes: the ID type as item, the range and the associated station.
    {.code = 0x2202, .label = "110 RECEIVE", .form = ReplyForm::Fixed, .least = 10,
     .data = List(Item, Status, Value(4), Value(6), Value(8)), .resultAt = 8,
     .answer = List(Item, Status, Value(4), Value(6), Result)},
    // No page reads the detail; the system's own label is that of PGM 124.
    {.code = 0x2220, .label = "124 RECEIVE", .least = 7, .data = List(Item, Status, Value(5), Bytes(7)),
     .resultAt = 7, .answer = List(Item, Status, Value(5), Result)},
    {.code = 0x2204, .label = "111 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2206, .label = "112 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2208, .label = "113 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x220A, .label = "114 RECEIVE", .least = 9, .resultAt = 9, .answer = kRangeAnswer,
     .decode = DecodeIsdnAttributes},
    {.code = 0x220C, .label = "115 RECEIVE", .least = 9, .resultAt = 9, .answer = kRangeAnswer,
     .decode = DecodeFlexButton},
    // Eight bytes, no count: the station at 4, the destination at 6, where a write's
    // result stands.
    {.code = 0x2218, .label = "121 RECEIVE", .form = ReplyForm::Fixed, .least = 8,
     .data = List(Item, Status, Value(4), Value(6)), .resultAt = 6, .answer = List(Item, Status, Value(4), Result)},
    {.code = 0x221A, .label = "122 RECEIVE", .least = 9, .data = List(Item, Status, Value(5), Value(7), Values(9)),
     .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x220E, .label = "116 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    // The answers to the parts of the split write of the flags are judged by their own
    // result, so that a refused part fails the write.
    {.code = 0x2210, .label = "117 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer,
     .parts = &kGroupAccessParts, .splitAnswers = true},
    {.code = 0x2212, .label = "118 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2214, .label = "119 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x2216, .label = "120 RECEIVE", .least = 5, .data = List(Item, Status, Value(5), Bytes(7)), .resultAt = 5},
    {.code = 0x221C, .label = "123 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    {.code = 0x221E, .label = "124 RECEIVE", .least = 9, .data = kRangeData, .resultAt = 9, .answer = kRangeAnswer},
    // Byte 8 (the destination's high byte, always 0) is not delivered.
    {.code = 0x2222, .label = "125 RECEIVE", .least = 9, .data = List(Item, Status, Value(5), Byte(7), Bytes(9)),
     .resultAt = 7, .answer = List(Item, Status, Value(5), Result)},
    {.code = 0x2224, .label = "130 RECEIVE", .least = 7, .data = kStnCosParts.first, .parts = &kStnCosParts},
    {.code = 0x2226, .label = "131 RECEIVE", .least = 6, .data = kCoGroupParts.first, .parts = &kCoGroupParts},
    {.code = 0x2227, .label = "118_V3 RECEIVE", .least = 9, .tracedOnly = true},
    {.code = 0x2228, .label = "119_V3 RECEIVE", .least = 9, .tracedOnly = true},
    {.code = 0x2229, .label = "120_V3 RECEIVE", .least = 9, .tracedOnly = true},
    {.code = 0x2230, .label = "124_V3 RECEIVE", .least = 9, .tracedOnly = true},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CStnReceiver>(app, mainWnd);
    });


// The one 16-bit field among the ISDN attributes' values: the station number's codes.
constexpr int kIsdnWordValue = 11;
}  // namespace

// Builders.

int CStnBuilders::SendSTNIDSetReq(BYTE item, BYTE op, WORD from, WORD to, WORD associated) {
    return SendRecord(kStnRequests, 0x2201, item, op,
                      RangeBytes(from, to, CByteArray{HIBYTE(associated), LOBYTE(associated)}));
}
int CStnBuilders::SendSTNIDDetailReq(BYTE item, BYTE op, WORD station) {
    return SendRecord(kStnRequests, 0x221F, item, op, CByteArray{HIBYTE(station), LOBYTE(station)});
}
int CStnBuilders::SendSTNAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x2203, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x2205, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNAttribute3Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x2207, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNISDNStationAttributeReq(BYTE item, BYTE op, WORD from, WORD to,
                                                  const CWordArray& values) {
    CByteArray data = RangeBytes(from, to);
    // A read carries the range alone, whatever values come with it.
    if (op == kOperationWrite) {
        for (int i = 0; i < values.GetSize(); ++i) {
            if (i == kIsdnWordValue) data.Add(HIBYTE(values[i]));
            data.Add(LOBYTE(values[i]));
        }
    }
    return SendRecord(kStnRequests, 0x2209, item, op, data);
}
int CStnBuilders::SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values,
                                           const CByteArray& bytes) {
    CByteArray data = RangeBytes(from, to);
    for (int i = 0; i < values.GetSize(); ++i) {
        data.Add(HIBYTE(values[i]));
        data.Add(LOBYTE(values[i]));
    }
    for (int i = 0; i < bytes.GetSize(); ++i) data.Add(bytes[i]);
    return SendRecord(kStnRequests, 0x220B, item, op, data);
}
int CStnBuilders::SendSTNPresetCallForwardReq(BYTE item, BYTE op, WORD station, WORD destination) {
    return SendRecord(kStnRequests, 0x2217, item, op, RangeBytes(station, destination));
}
int CStnBuilders::SendSTNHotWarmLineReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values) {
    CByteArray data = RangeBytes(from, to);
    for (WORD v : values) data.Append(CByteArray{HIBYTE(v), LOBYTE(v)});
    return SendRecord(kStnRequests, 0x2219, item, op, data);
}

int CStnBuilders::SendSTNStationCOSReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x220D, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNCoLineGroupAccessReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x220F, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNInternalPageZoneReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x2211, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNConferencePageZoneReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x2213, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNICMTenancyGroupReq(BYTE item, BYTE op, const CWordArray& values) {
    // The attendant station travels as two bytes, each access flag as one.
    CByteArray data;
    if (op == kOperationWrite) {
        if (values.GetSize() == 0) return 0;
        data.Add(HIBYTE(values[0]));
        for (int i = 0; i < values.GetSize(); ++i) data.Add(LOBYTE(values[i]));
    }
    return SendRecord(kStnRequests, 0x2215, item, op, data);
}
int CStnBuilders::SendSTNCTIAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data) {
    return SendRecord(kStnRequests, 0x221B, item, op, RangeBytes(from, to, data));
}
int CStnBuilders::SendSTNSMDRAccountGrpReq(BYTE item, BYTE op, WORD from, WORD to, BYTE last) {
    // Only a write carries the group.
    const CByteArray group = op == kOperationWrite ? CByteArray{last} : CByteArray{};
    return SendRecord(kStnRequests, 0x221D, item, op, RangeBytes(from, to, group));
}
int CStnBuilders::SendSTNCopyDSSButtonReq(BYTE item, BYTE op, WORD station, WORD type, WORD destination) {
    return SendRecord(kStnRequests, 0x2221, item, op,
                      CByteArray{HIBYTE(station), LOBYTE(station), LOBYTE(type), HIBYTE(destination),
                                 LOBYTE(destination)});
}
int CStnBuilders::SendSTNDisplayStnCosReq(BYTE item, BYTE op, WORD type, WORD level) {
    return SendRecord(kStnRequests, 0x2223, item, op, CByteArray{LOBYTE(type), LOBYTE(level)});
}
int CStnBuilders::SendSTNDisplayCoGroupAccessReq(BYTE item, BYTE op, WORD group) {
    return SendRecord(kStnRequests, 0x2225, item, op, CByteArray{LOBYTE(group)});
}

// Exports.

int CStnExports::SendSTNIDSetReq(BYTE item, BYTE op, WORD word1, WORD word2, WORD word3) {
    return CStnBuilders().SendSTNIDSetReq(item, op, word1, word2, word3);
}
int CStnExports::SendSTNIDDetailReq(BYTE item, BYTE op, WORD word1) {
    return CStnBuilders().SendSTNIDDetailReq(item, op, word1);
}
int CStnExports::SendSTNAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNAttribute1Req(item, op, from, to, data);
}
int CStnExports::SendSTNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNAttribute2Req(item, op, from, to, data);
}
int CStnExports::SendSTNAttribute3Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNAttribute3Req(item, op, from, to, data);
}
int CStnExports::SendSTNISDNStationAttributeReq(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values) {
    return CStnBuilders().SendSTNISDNStationAttributeReq(item, op, from, to, values);
}
int CStnExports::SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD word1, WORD word2, CWordArray& values) {
    return CStnBuilders().SendSTNFlexBtnAssignReq(item, op, word1, word2, values);
}
int CStnExports::SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD word1, WORD word2, CWordArray& values,
                                       CByteArray& data) {
    return CStnBuilders().SendSTNFlexBtnAssignReq(item, op, word1, word2, values, data);
}
int CStnExports::SendSTNPresetCallForwardReq(BYTE item, BYTE op, WORD station, WORD destination) {
    return CStnBuilders().SendSTNPresetCallForwardReq(item, op, station, destination);
}
int CStnExports::SendSTNHotWarmLineReq(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values) {
    return CStnBuilders().SendSTNHotWarmLineReq(item, op, from, to, values);
}

int CStnExports::SendSTNStationCOSReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNStationCOSReq(item, op, from, to, data);
}
int CStnExports::SendSTNCoLineGroupAccessReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNCoLineGroupAccessReq(item, op, from, to, data);
}
int CStnExports::SendSTNInternalPageZoneReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNInternalPageZoneReq(item, op, from, to, data);
}
int CStnExports::SendSTNConferencePageZoneReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data) {
    return CStnBuilders().SendSTNConferencePageZoneReq(item, op, from, to, data);
}
int CStnExports::SendSTNICMTenancyGroupReq(BYTE item, BYTE op, CWordArray& values) {
    return CStnBuilders().SendSTNICMTenancyGroupReq(item, op, values);
}
int CStnExports::SendSTNCTIAttributeReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data) {
    return CStnBuilders().SendSTNCTIAttributeReq(item, op, word1, word2, data);
}
int CStnExports::SendSTNSMDRAccountGrpReq(BYTE item, BYTE op, WORD word1, WORD word2, BYTE last) {
    return CStnBuilders().SendSTNSMDRAccountGrpReq(item, op, word1, word2, last);
}
int CStnExports::SendSTNCopyDSSButtonReq(BYTE item, BYTE op, WORD word1, WORD word2, WORD word3) {
    return CStnBuilders().SendSTNCopyDSSButtonReq(item, op, word1, word2, word3);
}
int CStnExports::SendSTNDisplayStnCosReq(BYTE item, BYTE op, WORD word1, WORD word2) {
    return CStnBuilders().SendSTNDisplayStnCosReq(item, op, word1, word2);
}
int CStnExports::SendSTNDisplayCoGroupAccessReq(BYTE item, BYTE op, WORD word1) {
    return CStnBuilders().SendSTNDisplayCoGroupAccessReq(item, op, word1);
}

// Receiver.

int CStnReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kStnReplies, code, payload, pos);
}
