#include "SysReceiver.h"

#include <algorithm>
#include <memory>

#include "engine/MpbVersion.h"
#include "engine/RequestLayout.h"
#include "groups/SysRequests.h"

namespace {
constexpr BYTE kGroup = 0x24;
constexpr WORD kDidDisaDest = 0x2411;

// Requests: code, length (the bytes after it), item, operation, the data, alike for
// every operation, unless the row says otherwise.
using enum RequestSends;
constexpr RequestLayout kSysRequests[] = {
    {0x2401, "160 Sys Attri1 Req", true, Data, Data, Data},
    {0x2403, "161 Sys Attri2 Req", true, Data, Data, Data},
    {0x2405, "162 Sys AdminPasswd Req", true, Data, Data, Data},
    {0x2407, "163 Sys Alarm Attri Req", true, Data, Data, Data},
    // Item, operation and the two classes, no length byte.
    {0x240D, "166 Sys CotoCo Req", false, Data, Data, Data},
    // The system's length byte counts the host's values, not their bytes: 2 but for a
    // write, n + 5 there (one short of what follows with the 13 values from 2.2Fb).
    {kDidDisaDest, "167 Sys DidDisa Req", true, Data, Data, Data, 2, OwnLength(0, 2), OwnLength(1, 5),
     OwnLength(0, 2)},
};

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

// Replies: counted, at least 5 bytes, one element per data byte from offset 5; a
// write answer carries its result at offset 5.
using namespace reply;
constexpr ReplyShape kSysReplies[] = {
    {.code = 0x2402, .label = "160 RECEIVE", .least = 5},
    {.code = 0x2404, .label = "161 RECEIVE", .least = 5},
    {.code = 0x2406, .label = "162 RECEIVE", .least = 5},
    {.code = 0x2408, .label = "163 RECEIVE", .least = 5},
    // Six bytes, no count: item, status, the two classes, where a write's result stands.
    {.code = 0x240E, .label = "166 RECEIVE", .form = ReplyForm::Fixed, .least = 6,
     .data = List(Item, Status, Byte(4), Byte(5)), .resultAt = 4},
    {.code = 0x2412, .label = "167 RECEIVE", .least = 5, .decode = DecodeDidDisaDest},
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
int CSysExports::SendSYSCoToCoCosReq(BYTE item, BYTE op, BYTE first, BYTE second) {
    return CSysBuilders().SendSYSCoToCoCosReq(item, op, first, second);
}
int CSysExports::SendSYSDIDDISADestReq(BYTE item, BYTE op, CWordArray& values) {
    return CSysBuilders().SendSYSDIDDISADestReq(item, op, values);
}

int CSysReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kSysReplies, code, payload, pos);
}
