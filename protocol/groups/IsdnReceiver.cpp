#include "IsdnReceiver.h"

#include <memory>

#include "engine/PacketTrace.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "groups/IsdnRequests.h"

namespace {
constexpr BYTE kGroup = 0x26;

// Requests: the attributes and the COLP table send length, item, op and the bytes for
// every operation; the MSN table's read is item and op alone, its write the packed
// values, and any other op the code alone.
using enum RequestSends;
constexpr RequestLayout kIsdnRequests[] = {
    {0x2601, "200 ISDN Attri Req", true, Data, Data, Data},
    {0x2603, "201 ISDN COLP Req", true, Data, Data, Data},
    {0x2605, "202 ISDN MSN Req", true, Header, Data, CodeOnly},
};

// CO line, DID index and sub number travel as 16-bit values; the same-MSN flag and the
// digits that follow as single bytes.
constexpr int kMsnWordValues = 3;

// Replies: counted, at least 5 bytes; one element per data byte from offset 5, the MSN
// record's three values first; a write answer carries its result at offset 5.
using namespace reply;
constexpr ReplyShape kIsdnReplies[] = {
    {.code = 0x2602, .label = "200 RECEIVE", .least = 5},
    {.code = 0x2604, .label = "201 RECEIVE", .least = 5},
    {.code = 0x2606, .label = "202 RECEIVE", .least = 5,
     .data = List(Item, Status, Value(5), Value(7), Value(9), Bytes(11))},
};

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CIsdnReceiver>(app, mainWnd);
    });

}  // namespace

// Builders.

int CIsdnBuilders::SendISDNAttribute1Req(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kIsdnRequests, 0x2601, item, op, data);
}
int CIsdnBuilders::SendISDNCOLPTableReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendRecord(kIsdnRequests, 0x2603, item, op, data);
}
int CIsdnBuilders::SendISDNMSNTableReq(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    if (op == kOperationWrite) {
        // A record short of its three values is no MSN entry the system can read:
        // refused here, with a trace line saying why.
        if (values.GetSize() < kMsnWordValues) {
            SendTraceLine(CString::Formatted("[PROGRAM Number %s]==> not sent: a write needs %d values, %d given",
                                             "202 ISDN MSN Req", kMsnWordValues, values.GetSize()));
            return 0;
        }
        for (int i = 0; i < values.GetSize(); ++i) {
            if (i < kMsnWordValues) data.Add(HIBYTE(values[i]));
            data.Add(LOBYTE(values[i]));
        }
    }
    return SendRecord(kIsdnRequests, 0x2605, item, op, data);
}

// Exports.

int CIsdnExports::SendISDNAttribute1Req(BYTE item, BYTE op, CByteArray& data) {
    return CIsdnBuilders().SendISDNAttribute1Req(item, op, data);
}
int CIsdnExports::SendISDNCOLPTableReq(BYTE item, BYTE op, CByteArray& data) {
    return CIsdnBuilders().SendISDNCOLPTableReq(item, op, data);
}
int CIsdnExports::SendISDNMSNTableReq(BYTE item, BYTE op, CWordArray& values) {
    return CIsdnBuilders().SendISDNMSNTableReq(item, op, values);
}

int CIsdnReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    return ReceiveFrom(kIsdnReplies, code, payload, pos);
}
