/*
 * Sends the requests of command group 0x2E and decodes their replies, both by table. An export
 * makes a temporary builder, which turns the caller's 16-bit values into bytes and passes them to
 * SendRecord with the request table and a code. The row for that code decides whether the values
 * go out, so the builders do not look at op. Replies go from Receive to ReceiveFrom, which works
 * from the reply table. One request, 0x2E25, breaks the pattern: its values are single bytes in
 * both directions.
 */
#include "NsReceiver.h"

#include <memory>

#include "engine/RequestLayout.h"
#include "groups/NsRequests.h"

namespace {
constexpr BYTE kGroup = 0x2E;

// Requests: a read is length 2, item, op; a write length, item, op and the values; any
// other op the code alone.
using enum RequestSends;
// The last three columns say what a read, a write and any other operation send, in that order.
// Each request code is odd and its reply is the next even one, so 0x2E01 is answered by 0x2E02.
// Codes and label numbers do not run in step: 0x2E17 is 411, 0x2E19 is 418, and 412 comes last at
// 0x2E25.
constexpr RequestLayout kNsRequests[] = {
    {0x2E01, "400 NS DTIBRx Req", true, Header, Data, CodeOnly},
    {0x2E03, "401 NS SlibRx Req", true, Header, Data, CodeOnly},
    {0x2E05, "402 NS Slib12Rx Req", true, Header, Data, CodeOnly},
    {0x2E07, "403 NS WtibRx Req", true, Header, Data, CodeOnly},
    {0x2E09, "404 NS COBRx Req", true, Header, Data, CodeOnly},
    {0x2E0B, "405 NS LCOBRx Req", true, Header, Data, CodeOnly},
    {0x2E0D, "406 NS DCOBRx Req", true, Header, Data, CodeOnly},
    {0x2E0F, "407 NS VMIBRx Req", true, Header, Data, CodeOnly},
    {0x2E11, "408 NS DTMFRx Req", true, Header, Data, CodeOnly},
    {0x2E13, "409 NS ExtPageRx Req", true, Header, Data, CodeOnly},
    {0x2E15, "410 NS CPTRx Req", true, Header, Data, CodeOnly},
    {0x2E17, "411 NS ModemRx Req", true, Header, Data, CodeOnly},
    {0x2E19, "418 NS PTRPRx Req", true, Header, Data, CodeOnly},
    {0x2E1B, "419 NS PTRPTx Req", true, Header, Data, CodeOnly},
    {0x2E1D, "420 NS SysTone Req", true, Header, Data, CodeOnly},
    {0x2E1F, "421 NS DiffRing Req", true, Header, Data, CodeOnly},
    {0x2E21, "422 NS DistRing Req", true, Header, Data, CodeOnly},
    {0x2E23, "423 NS AcnrTone Req", true, Header, Data, CodeOnly},
    {0x2E25, "412 NS DTIBRx Req", true, Header, Data, CodeOnly},
};

// Replies: counted, at least 5 bytes; one element per 16-bit value from offset 5, the
// other gain table one per byte; a write answer carries its result at offset 5.
using namespace reply;
// The item and the status come first, then the values, the first from offsets 5 and 6, the next
// from 7 and 8. This mirrors the write, whose data also starts at offset 5, after code, length,
// item and op.
constexpr ReplyElements kWords = List(Item, Status, Values(5));
// The last row has no data list and so takes the default shape of one element per byte. Giving it
// kWords would join its neighbouring single-byte values into pairs.
constexpr ReplyShape kNsReplies[] = {
    {.code = 0x2E02, .label = "400 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E04, .label = "401 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E06, .label = "402 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E08, .label = "403 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E0A, .label = "404 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E0C, .label = "405 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E0E, .label = "406 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E10, .label = "407 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E12, .label = "408 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E14, .label = "409 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E16, .label = "410 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E18, .label = "411 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E1A, .label = "418 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E1C, .label = "419 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E1E, .label = "420 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E20, .label = "421 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E22, .label = "422 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E24, .label = "423 RECEIVE", .least = 5, .data = kWords},
    {.code = 0x2E26, .label = "412_416 RECEIVE", .least = 5},
};

// Initialising this constant is what registers the factory, though nothing else here reads it.
// Without it the group would have no receiver from this code. The unnamed namespace lets the other
// groups use the same name for theirs.
const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CNsReceiver>(app, mainWnd);
    });

// Lays out the values high byte first, two bytes for each, in the caller's order: 0x0102 and
// 0x0003 become 01 02 00 03. An empty array gives no bytes, so a write then carries its header
// alone. The order has to agree with how the reply table joins two bytes into a value.
CByteArray WordBytes(const CWordArray& values) {
    CByteArray data;
    for (WORD w : values) {
        data.Add(HIBYTE(w));
        data.Add(LOBYTE(w));
    }
    return data;
}
}  // namespace

// Builders: the values of a write as the record's data; a read and any other op send
// none, whatever the caller passed.

int CNsBuilders::SendNSDTIBRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    // The values are converted whatever op is, and the Header and CodeOnly layouts then leave them
    // out. A read may therefore be called with an empty array or with old values still in it.
    return SendRecord(kNsRequests, 0x2E01, item, op, WordBytes(values));
}
int CNsBuilders::SendNSSlibRxGainControlReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E03, item, op, WordBytes(values));
}
int CNsBuilders::SendNSSlib12RxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E05, item, op, WordBytes(values));
}
int CNsBuilders::SendNSWTIBRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E07, item, op, WordBytes(values));
}
int CNsBuilders::SendNSACOBRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    // Traced as "404 NS COBRx Req", so the label lacks the A of the method's name.
    return SendRecord(kNsRequests, 0x2E09, item, op, WordBytes(values));
}
int CNsBuilders::SendNSLCOB8RxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    // Traced as "405 NS LCOBRx Req", without the 8 of the method's name.
    return SendRecord(kNsRequests, 0x2E0B, item, op, WordBytes(values));
}
int CNsBuilders::SendNSDCOBRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E0D, item, op, WordBytes(values));
}
int CNsBuilders::SendNSVMIBRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E0F, item, op, WordBytes(values));
}
int CNsBuilders::SendNSDTMFRcvrRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E11, item, op, WordBytes(values));
}
int CNsBuilders::SendNSExtPageRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E13, item, op, WordBytes(values));
}
int CNsBuilders::SendNSCPTRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E15, item, op, WordBytes(values));
}
int CNsBuilders::SendNSModemRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E17, item, op, WordBytes(values));
}
int CNsBuilders::SendNSOtherRxGainReq(BYTE item, BYTE op, const CByteArray& values) {
    // The bytes go in as they are, without WordBytes, since this table holds one byte per value.
    // Its label names DTIBRx just as that of 0x2E01 does, so in a trace the number 412 tells it
    // from 400. The reply is labelled 412_416.
    return SendRecord(kNsRequests, 0x2E25, item, op, values);
}
int CNsBuilders::SendNSPTRPRxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    // From here the codes fall back to 0x2E19: the methods follow the label numbers less closely
    // than the table does, so take the code from the table and not from the neighbouring method.
    return SendRecord(kNsRequests, 0x2E19, item, op, WordBytes(values));
}
int CNsBuilders::SendNSPTRPTxGainReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E1B, item, op, WordBytes(values));
}
int CNsBuilders::SendNSSysToneFreqReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E1D, item, op, WordBytes(values));
}
int CNsBuilders::SendNSDiffRingFreqReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E1F, item, op, WordBytes(values));
}
int CNsBuilders::SendNSDistRingFreqReq(BYTE item, BYTE op, const CWordArray& values) {
    return SendRecord(kNsRequests, 0x2E21, item, op, WordBytes(values));
}
int CNsBuilders::SendNSAcnrToneCadenceReq(BYTE item, BYTE op, const CWordArray& values) {
    // The last of the word tables by code; the next request code, 0x2E25, is the byte table above.
    return SendRecord(kNsRequests, 0x2E23, item, op, WordBytes(values));
}

// Exports.

int CNsExports::SendNSDTIBRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    // The export takes a non-const array but passes it on as const, so the caller's values are
    // unchanged afterwards. The temporary builder is gone when the call returns, and its result is
    // handed straight back.
    return CNsBuilders().SendNSDTIBRxGainReq(item, op, values);
}
int CNsExports::SendNSSlibRxGainControlReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSSlibRxGainControlReq(item, op, values);
}
int CNsExports::SendNSSlib12RxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSSlib12RxGainReq(item, op, values);
}
int CNsExports::SendNSWTIBRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSWTIBRxGainReq(item, op, values);
}
int CNsExports::SendNSACOBRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSACOBRxGainReq(item, op, values);
}
int CNsExports::SendNSLCOB8RxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSLCOB8RxGainReq(item, op, values);
}
int CNsExports::SendNSDCOBRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSDCOBRxGainReq(item, op, values);
}
int CNsExports::SendNSVMIBRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSVMIBRxGainReq(item, op, values);
}
int CNsExports::SendNSDTMFRcvrRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSDTMFRcvrRxGainReq(item, op, values);
}
int CNsExports::SendNSExtPageRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSExtPageRxGainReq(item, op, values);
}
int CNsExports::SendNSCPTRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSCPTRxGainReq(item, op, values);
}
int CNsExports::SendNSModemRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSModemRxGainReq(item, op, values);
}
int CNsExports::SendNSOtherRxGainReq(BYTE item, BYTE op, CByteArray& values) {
    // Takes a byte array where the other exports of this class take words, so a caller must not
    // pack two values into one element.
    return CNsBuilders().SendNSOtherRxGainReq(item, op, values);
}
int CNsExports::SendNSPTRPRxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSPTRPRxGainReq(item, op, values);
}
int CNsExports::SendNSPTRPTxGainReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSPTRPTxGainReq(item, op, values);
}
int CNsExports::SendNSSysToneFreqReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSSysToneFreqReq(item, op, values);
}
int CNsExports::SendNSDiffRingFreqReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSDiffRingFreqReq(item, op, values);
}
int CNsExports::SendNSDistRingFreqReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSDistRingFreqReq(item, op, values);
}
int CNsExports::SendNSAcnrToneCadenceReq(BYTE item, BYTE op, CWordArray& values) {
    return CNsBuilders().SendNSAcnrToneCadenceReq(item, op, values);
}

// Adding a reply means adding a row to kNsReplies, with kWords if its data is 16-bit values and
// without a data list if it is bytes. The return value is that of ReceiveFrom, unchanged.
int CNsReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kNsReplies, code, payload, pos);
}
