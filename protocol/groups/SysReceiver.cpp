#include "SysReceiver.h"

#include <algorithm>
#include <memory>

#include "engine/MpbVersion.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/SysRequests.h"

namespace {
constexpr BYTE kGroup = 0x24;
constexpr WORD kAttendantAssign = 0x2409;
constexpr WORD kDidDisaDest = 0x2411;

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
    {0x241B, "172 Sys PBX Req", true, Data, Data, Data},
    {0x241D, "173 Sys Prioriry Req", true, Data, Data, Data},
    // 2n + 2, item, op and the n values as two bytes each.
    {0x2429, "179 Sys LnkStnPair Req", true, Data, Data, Data},
};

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

// Replies: counted, at least 5 bytes, one element per data byte from offset 5; a
// write answer carries its result at offset 5.
using namespace reply;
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
    {.code = 0x241C, .label = "172 RECEIVE", .least = 5},
    {.code = 0x241E, .label = "173 RECEIVE", .least = 5},
    // A station and its partner, each a 16-bit value.
    {.code = 0x242A, .label = "179 RECEIVE", .least = 5, .data = List(Item, Status, Values(5))},
    // A record of the system's own that no request asks for.
    {.code = 0x2433, .label = "165 RECEIVE", .form = ReplyForm::Fixed, .least = 6, .tracedOnly = true},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CSysReceiver>(app, mainWnd);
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
    return SendRecord(kSysRequests, 0x2405, item, op, data);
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

int CSysBuilders::SendSYSPBXAccessCodeReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x241B, item, op, data);
}
int CSysBuilders::SendSYSPLAPrioritySetReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kSysRequests, 0x241D, item, op, data);
}
int CSysBuilders::SendSYSLnkStnPairTableReq(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    for (WORD value : values) data.Append(CByteArray{HIBYTE(value), LOBYTE(value)});
    return SendRecord(kSysRequests, 0x2429, item, op, data);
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
int CSysExports::SendSYSPBXAccessCodeReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSPBXAccessCodeReq(item, op, data);
}
int CSysExports::SendSYSPLAPrioritySetReq(BYTE item, BYTE op, CByteArray& data) {
    return CSysBuilders().SendSYSPLAPrioritySetReq(item, op, data);
}
int CSysExports::SendSYSLnkStnPairTableReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSLnkStnPairTableReq(item, op, values);
}

int CSysReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kSysReplies, code, payload, pos);
}
