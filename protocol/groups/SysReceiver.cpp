#include "SysReceiver.h"

#include <algorithm>
#include <memory>

#include "engine/MpbVersion.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/SysRequests.h"
#include "link/FrameSecrets.h"

namespace {
constexpr BYTE kGroup = 0x24;
constexpr WORD kAttendantAssign = 0x2409;
constexpr WORD kDidDisaDest = 0x2411;
constexpr WORD kMusic = 0x2419;
// A music write's leading values, one byte each: the BGM and MOH sources and the ICM box channel.
constexpr int kMusicSources = 3;
constexpr WORD kDcobAttribute = 0x242B;
// A DCOB write's values: one byte each but the R2 ready timer, two bytes.
constexpr int kDcobValues = 7;
constexpr int kDcobReadyTimer = 6;
constexpr WORD kDcobColAttribute = 0x242D;
constexpr WORD kCiduBasic = 0x242F;
constexpr WORD kCiduMap = 0x2431;

constexpr WORD kEntryStation = 0x00EE;
constexpr WORD kEntryText = 0x00EF;
constexpr WORD kEntriesEnd = 0x00ED;
constexpr WORD kEntriesEndAfterText = 0xED00;

// Requests: code, length (the bytes after it), item, operation, the data, alike for
// every operation, unless the row says otherwise.
using enum RequestSends;
constexpr RequestLayout kSysRequests[] = {
    {0x2401, "160 Sys Attri1 Req", true, Data, Data, Data},
    {0x2403, "161 Sys Attri2 Req", true, Data, Data, Data},
    {0x2405, "162 Sys AdminPasswd Req", true, Data, Data, Data},
    {0x2407, "163 Sys Alarm Attri Req", true, Data, Data, Data},
    // The length byte is 2 whatever follows: the values below 2.2Ba, the attendant list from it.
    {kAttendantAssign, "164 Sys Atd Assign Req", true, Data, Data, Data, 2, OwnLength(0, 2), OwnLength(0, 2),
     OwnLength(0, 2)},
    // Item, operation, announcement and usage, no length byte.
    {0x240B, "165 Sys AutoAtdAnnc Req", false, Data, Data, Data},
    // Item, operation and the two classes, no length byte.
    {0x240D, "166 Sys CotoCo Req", false, Data, Data, Data},
    // The system's length byte counts the host's values, not their bytes: 2 but for a
    // write, n + 5 there (one short of what follows with the 13 values from 2.2Fb).
    {kDidDisaDest, "167 Sys DidDisa Req", true, Data, Data, Data, 2, OwnLength(0, 2), OwnLength(1, 5),
     OwnLength(0, 2)},
    {0x2415, "169 Sys Lcd Req", true, Data, Data, Data},
    {0x2417, "170 Sys Modem Req", true, Data, Data, Data},
    // A read is the header alone; a write the three sources as bytes, then 16-bit stations.
    {kMusic, "171 Sys Music Req", true, Header, Data, CodeOnly},
    {0x241B, "172 Sys PBX Req", true, Data, Data, Data},
    {0x241D, "173 Sys Prioriry Req", true, Data, Data, Data},
    {0x2423, "176 Sys Speed Req", true, Data, Data, Data},
    {0x2425, "177 Sys Smdr Attri Req", true, Header, Data, CodeOnly},
    {0x2427, "178 Sys Time/Date Req", true, Data, Data, Data},
    // Item, operation, kind and the value's two bytes, no length byte.
    {0x2413, "168 Sys Ext Ctrl Req", false, Data, Data, Data},
    {0x241F, "174 Sys RS232 Req", true, Data, Data, Data},
    {0x2421, "175 Sys Port Select Req", true, Data, Data, Data},
    // 2n + 2, item, op and the n values as two bytes each.
    {0x2429, "179 Sys LnkStnPair Req", true, Data, Data, Data},
    // A read is the header alone; a write the values, the R2 ready timer as two bytes.
    {kDcobAttribute, "PGM 186 DCOB Attribute Req", true, Header, Data, CodeOnly},
    // A range always; a write adds the line settings after it.
    {kDcobColAttribute, "PGM 187 DCOB COL Attribute Req", true, Data, Data, CodeOnly},
    {kCiduBasic, "185 CIDU Basic Request\n", true, Data, Data, Data},
    // 2n + 2, item, op and the n CO numbers as two bytes each, the parts of a write too.
    {kCiduMap, "185-1 CIDU Attribute Request\n", true, Data, Data, Data},
};

// Most significant byte first.
CByteArray WordBytes(const CWordArray& values, int from = 0) {
    CByteArray bytes;
    for (int i = from; i < values.GetSize(); ++i) {
        bytes.Add(HIBYTE(values[i]));
        bytes.Add(LOBYTE(values[i]));
    }
    return bytes;
}

// The attendant list of a write from 2.2Ba: the system attendant, then entries of 0xEE
// and a station or of 0xEF and characters closed by 0, then the end marker. A list that
// leaves this grammar ends with the last whole entry, and still gets its end marker so
// that the system never reads past the record.
CByteArray AttendantListBytes(const CWordArray& values) {
    const int n = values.GetSize();
    CByteArray bytes;
    if (n == 0) return bytes;
    bytes.Add(HIBYTE(values[0]));
    bytes.Add(LOBYTE(values[0]));
    WORD end = kEntriesEnd;
    for (int i = 1; i < n;) {
        const WORD value = values[i];
        if (value == kEntriesEnd || value == kEntriesEndAfterText) {
            end = value;
            break;
        }
        if (value == kEntryStation && i + 1 < n) {
            bytes.Add(0xEE);
            bytes.Add(HIBYTE(values[i + 1]));
            bytes.Add(LOBYTE(values[i + 1]));
            i += 2;
            end = kEntriesEnd;
            // One value left: the system takes 0x00 0xED after a station, whatever it says.
            if (i == n - 1) break;
            continue;
        }
        int zero = i + 1;
        while (value == kEntryText && zero < n && values[zero] != 0) ++zero;
        if (value != kEntryText || zero == n) break;
        bytes.Add(0xEF);
        for (int k = i + 1; k <= zero; ++k) bytes.Add(LOBYTE(values[k]));
        end = kEntriesEndAfterText;
        i = zero + 1;
    }
    bytes.Add(HIBYTE(end));
    bytes.Add(LOBYTE(end));
    return bytes;
}

// The destinations of PGM 167: a type byte and a 16-bit station group per destination
// (three, four from 2.2Fb), then the five prompt bytes; every other offset starts a
// 16-bit value. A value the record ends inside is not delivered.
void DecodeDidDisaDest(CReplyArray& array, const BYTE* record, int length) {
    const bool fourth = IsMpbVersionAtLeast("2.2Fb");
    const int prompts = fourth ? 17 : 14;
    auto single = [&](int at) {
        return at == 5 || at == 8 || at == 11 || (fourth && at == 14) || (at >= prompts && at < prompts + 5);
    };
    for (int at = 5; at < length;) {
        if (single(at)) {
            array.Add(record[at++]);
        } else if (at + 1 < length) {
            array.Add(WORD(record[at] << 8 | record[at + 1]));
            at += 2;
        } else {
            break;
        }
    }
}

// The attendants of PGM 164: below 2.2Ba 16-bit values; from it the system attendant,
// then a byte each, a marker 0xEE taking the 16-bit station after it. A station the
// record ends inside is not delivered, and the walk stops there.
void DecodeAttendants(CReplyArray& array, const BYTE* record, int length) {
    if (!IsMpbVersionAtLeast("2.2Ba")) {
        for (int at = 5; at + 1 < length; at += 2) array.Add(WORD(record[at] << 8 | record[at + 1]));
        return;
    }
    if (length < 7) return;
    array.Add(WORD(record[5] << 8 | record[6]));
    for (int at = 7; at < length; ++at) {
        array.Add(record[at]);
        if (record[at] != 0xEE) continue;
        if (at + 2 >= length) return;
        array.Add(WORD(record[at + 1] << 8 | record[at + 2]));
        at += 2;
    }
}

// The DCOB attributes of PGM 186: six bytes, the 16-bit R2 ready timer, then a byte
// each; what the record ends inside is not delivered.
void DecodeDcobAttributes(CReplyArray& array, const BYTE* record, int length) {
    for (int at = 5; at <= 10 && at < length; ++at) array.Add(record[at]);
    if (length < 13) return;
    array.Add(WORD(record[11] << 8 | record[12]));
    for (int at = 13; at < length; ++at) array.Add(record[at]);
}

// Replies: counted, at least 5 bytes, one element per data byte from offset 5; a
// write answer carries its result at offset 5.
using namespace reply;
constexpr ReplyParts kCiduMapParts{List(Item, Status, Values(5)), List(Values(5)), List(Values(5))};
constexpr ReplyShape kSysReplies[] = {
    {.code = 0x2402, .label = "160 RECEIVE", .least = 5},
    {.code = 0x2404, .label = "161 RECEIVE", .least = 5},
    {.code = 0x2406, .label = "162 RECEIVE", .least = 5},
    {.code = 0x2408, .label = "163 RECEIVE", .least = 5},
    {.code = 0x240A, .label = "164 RECEIVE", .least = 5, .decode = DecodeAttendants},
    // Six bytes, no count: item, status, announcement and usage, where a write's result stands.
    {.code = 0x240C, .label = "165 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = List(Item, Status, Byte(4), Byte(5)), .resultAt = 4},
    // Six bytes, no count: item, status, the two classes, where a write's result stands.
    {.code = 0x240E, .label = "166 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = List(Item, Status, Byte(4), Byte(5)), .resultAt = 4},
    {.code = 0x2412, .label = "167 RECEIVE", .least = 5, .decode = DecodeDidDisaDest},
    {.code = 0x2416, .label = "169 RECEIVE", .least = 5},
    {.code = 0x2418, .label = "170 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
    // The three sources a byte each, then the SLT MOH stations.
    {.code = 0x241A, .label = "171 RECEIVE", .least = 5,
     .data = List(Item, Status, Byte(5), Byte(6), Byte(7), Values(8))},
    {.code = 0x241C, .label = "172 RECEIVE", .least = 5},
    {.code = 0x241E, .label = "173 RECEIVE", .least = 5},
    {.code = 0x2424, .label = "176 RECEIVE", .least = 5},
    {.code = 0x2426, .label = "177 RECEIVE", .least = 5},
    {.code = 0x2428, .label = "178 RECEIVE", .least = 5},
    // Seven bytes, no count: item, status, kind and the 16-bit value, where a write's
    // result stands after the kind.
    {.code = 0x2414, .label = "168 RECEIVE", .form = ReplyForm::Fixed, .least = 7,
     .data = List(Item, Status, Byte(4), Value(5)), .resultAt = 5, .answer = List(Item, Status, Byte(4), Result)},
    {.code = 0x2420, .label = "174 RECEIVE", .least = 5},
    {.code = 0x2422, .label = "175 RECEIVE", .least = 5},
    // A station and its partner, each a 16-bit value.
    {.code = 0x242A, .label = "179 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
    // Six bytes, the R2 ready timer, five bytes.
    {.code = 0x242C, .label = "186 RECEIVE", .least = 5, .decode = DecodeDcobAttributes},
    // The CO line range at 5 and 7, the line settings from 9; a write's result after the range.
    {.code = 0x242E, .label = "187 RECEIVE", .least = 9, .data = List(Item, Status, Value(5), Value(7), Bytes(9)),
     .resultAt = 9, .answer = List(Item, Status, Value(5), Value(7), Result)},
    // The CIDU's attributes, and a last element the system leaves out, read as 0. The
    // labels of the two CIDU replies are the system's own, each the other's.
    {.code = 0x2430, .label = "185-1 RECEIVE", .least = 5, .data = List(Item, Status, Bytes(5), Zero)},
    // The CIDU map, a 16-bit CO number per port, longer than a frame on the larger
    // models; the answers to the parts of its split write are judged by their own result.
    {.code = 0x2432, .label = "185 RECEIVE", .least = 5, .data = kCiduMapParts.first, .parts = &kCiduMapParts,
     .splitAnswers = true},
    // A record of the system's own that no request asks for.
    {.code = 0x2433, .label = "165 RECEIVE", .form = ReplyForm::Fixed, .least = 6, .tracedOnly = true},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CSysReceiver>(app, mainWnd);
    });

// The administration password is never recorded: the data of its write and of the read's
// reply (a write answer's result is no secret).
constexpr WORD kAdminPassword = 0x2405, kAdminPasswordReply = 0x2406;
const bool passwordWritten =
    RegisterSecretBytes(RecordKind::Request, kAdminPassword, [](const BYTE* record, int available) {
        return available < 3 ? SecretSpan{} : SecretSpan{5, 3 + record[2]};
    });
const bool passwordRead =
    RegisterSecretBytes(RecordKind::Reply, kAdminPasswordReply, [](const BYTE* record, int available) {
        return available < 5 || record[4] != kStatusData ? SecretSpan{} : SecretSpan{5, 3 + record[2]};
    });

}  // namespace

// Builders.

int CSysBuilders::SendSYSAttribute1Req(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2401, item, op, data);
}
int CSysBuilders::SendSYSAttribute2Req(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2403, item, op, data);
}
int CSysBuilders::SendSYSAdminPasswordReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, kAdminPassword, item, op, data);
}
int CSysBuilders::SendSYSAlarmAttributeReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2407, item, op, data);
}
int CSysBuilders::SendSYSAttendantAssignReq(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    if (!IsMpbVersionAtLeast("2.2Ba")) {
        for (WORD value : values) {
            data.Add(HIBYTE(value));
            data.Add(LOBYTE(value));
        }
    } else if (op == kOperationWrite) {
        data = AttendantListBytes(values);
    }
    return SendRecord(kSysRequests, kAttendantAssign, item, op, data);
}
int CSysBuilders::SendSYSAutoAttdDVUAnncReq(BYTE item, BYTE op, BYTE first, BYTE second) {
    return SendRecord(kSysRequests, 0x240B, item, op, CByteArray{first, second});
}
int CSysBuilders::SendSYSCoToCoCosReq(BYTE item, BYTE op, BYTE first, BYTE second) {
    return SendRecord(kSysRequests, 0x240D, item, op, CByteArray{first, second});
}
int CSysBuilders::SendSYSDIDDISADestReq(BYTE item, BYTE op, const CWordArray& values) {
    // The destinations alternate a type (its low byte) and a 16-bit group; the last five
    // values, the prompts, are one byte each.
    const int n = values.GetSize();
    const int pairs = std::max(0, n - 5);
    CByteArray data;
    for (int i = 0; i < n; ++i) {
        if (i < pairs && i % 2 == 1) {
            data.Add(HIBYTE(values[i]));
            data.Add(LOBYTE(values[i]));
        } else {
            data.Add(LOBYTE(values[i]));
        }
    }
    return SendRecord(kSysRequests, kDidDisaDest, item, op, data, n);
}

int CSysBuilders::SendSYSLcdDisplayModeReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2415, item, op, data);
}
int CSysBuilders::SendSYSModemReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kSysRequests, 0x2417, item, op, WordBytes(values));
}
int CSysBuilders::SendSYSMusicReq(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    if (op == kOperationWrite) {
        // Without its three sources the record is no music item the system can read.
        if (values.GetSize() < kMusicSources) {
            SendTraceLine(CString::Formatted("[PROGRAM Number %s]==> not sent: a write needs %d values, %d given",
                                             "171 Sys Music Req", kMusicSources, values.GetSize()));
            return 0;
        }
        for (int i = 0; i < kMusicSources; ++i) data.Add(LOBYTE(values[i]));
        data.Append(WordBytes(values, kMusicSources));
    }
    return SendRecord(kSysRequests, kMusic, item, op, data);
}
int CSysBuilders::SendSYSExtCtrlContactReq(BYTE item, BYTE op, BYTE kind, WORD value) {
    const bool station = kind == 1;
    return SendRecord(kSysRequests, 0x2413, item, op,
                      CByteArray{kind, station ? HIBYTE(value) : LOBYTE(value), station ? LOBYTE(value) : BYTE(0)});
}
int CSysBuilders::SendSYSPBXAccessCodeReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x241B, item, op, data);
}
int CSysBuilders::SendSYSPLAPrioritySetReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x241D, item, op, data);
}
int CSysBuilders::SendSYSPDSpeedRationReq(BYTE item, BYTE op, BYTE value) {
    return SendRecord(kSysRequests, 0x2423, item, op, CByteArray{value});
}
int CSysBuilders::SendSYSSMDRAttriReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2425, item, op, data);
}
int CSysBuilders::SendSYSTimeDateSetReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2427, item, op, data);
}
int CSysBuilders::SenSYSRS232SetReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x241F, item, op, data);
}
int CSysBuilders::SendSYSPortSelectReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x2421, item, op, data);
}
int CSysBuilders::SendSYSLnkStnPairTableReq(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    for (WORD value : values) data.Append(CByteArray{HIBYTE(value), LOBYTE(value)});
    return SendRecord(kSysRequests, 0x2429, item, op, data);
}
int CSysBuilders::SendSYSDcobAttribute(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    if (op == kOperationWrite) {
        // Without the R2 ready timer the record is no DCOB item the system can read.
        if (values.GetSize() < kDcobValues) {
            SendTraceLine(CString::Formatted("[PROGRAM Number %s]==> not sent: a write needs %d values, %d given",
                                             "PGM 186 DCOB Attribute Req", kDcobValues, values.GetSize()));
            return 0;
        }
        for (int i = 0; i < values.GetSize(); ++i) {
            if (i == kDcobReadyTimer) data.Add(HIBYTE(values[i]));
            data.Add(LOBYTE(values[i]));
        }
    }
    return SendRecord(kSysRequests, kDcobAttribute, item, op, data);
}
int CSysBuilders::SendSYSDcobColAttribute(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data) {
    return SendRecord(kSysRequests, kDcobColAttribute, item, op,
                      RangeBytes(word1, word2, op == kOperationWrite ? data : CByteArray{}));
}
int CSysBuilders::SendSysDCiduBasicReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, kCiduBasic, item, op, data);
}
int CSysBuilders::SendSysDCiduAttriReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kSysRequests, kCiduMap, item, op, WordBytes(values));
}

// Exports.

int CSysExports::SendSYSAttribute1Req(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSAttribute1Req(item, op, data);
}
int CSysExports::SendSYSAttribute2Req(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSAttribute2Req(item, op, data);
}
int CSysExports::SendSYSAdminPasswordReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSAdminPasswordReq(item, op, data);
}
int CSysExports::SendSYSAlarmAttributeReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSAlarmAttributeReq(item, op, data);
}
int CSysExports::SendSYSAttendantAssignReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSAttendantAssignReq(item, op, values);
}
int CSysExports::SendSYSAutoAttdDVUAnncReq(BYTE item, BYTE op, BYTE first, BYTE second) {
    return CSysBuilders().SendSYSAutoAttdDVUAnncReq(item, op, first, second);
}
int CSysExports::SendSYSCoToCoCosReq(BYTE item, BYTE op, BYTE first, BYTE second) {
    return CSysBuilders().SendSYSCoToCoCosReq(item, op, first, second);
}
int CSysExports::SendSYSDIDDISADestReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSDIDDISADestReq(item, op, values);
}
int CSysExports::SendSYSLcdDisplayModeReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSLcdDisplayModeReq(item, op, data);
}
int CSysExports::SendSYSModemReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSModemReq(item, op, values);
}
int CSysExports::SendSYSMusicReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSMusicReq(item, op, values);
}
int CSysExports::SendSYSExtCtrlContactReq(BYTE item, BYTE op, BYTE kind, WORD value) {
    return CSysBuilders().SendSYSExtCtrlContactReq(item, op, kind, value);
}
int CSysExports::SendSYSPBXAccessCodeReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSPBXAccessCodeReq(item, op, data);
}
int CSysExports::SendSYSPLAPrioritySetReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSPLAPrioritySetReq(item, op, data);
}
int CSysExports::SendSYSPDSpeedRationReq(BYTE item, BYTE op, BYTE value) {
    return CSysBuilders().SendSYSPDSpeedRationReq(item, op, value);
}
int CSysExports::SendSYSSMDRAttriReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSSMDRAttriReq(item, op, data);
}
int CSysExports::SendSYSTimeDateSetReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSTimeDateSetReq(item, op, data);
}
int CSysExports::SenSYSRS232SetReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SenSYSRS232SetReq(item, op, data);
}
int CSysExports::SendSYSPortSelectReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSPortSelectReq(item, op, data);
}
int CSysExports::SendSYSLnkStnPairTableReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSLnkStnPairTableReq(item, op, values);
}
int CSysExports::SendSYSDcobAttribute(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSDcobAttribute(item, op, values);
}
int CSysExports::SendSYSDcobColAttribute(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data) {
    return CSysBuilders().SendSYSDcobColAttribute(item, op, word1, word2, data);
}
int CSysExports::SendSysDCiduBasicReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSysDCiduBasicReq(item, op, data);
}
int CSysExports::SendSysDCiduAttriReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSysDCiduAttriReq(item, op, values);
}

int CSysReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kSysReplies, code, payload, pos);
}
