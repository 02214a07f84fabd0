#include "PpiReceiver.h"

#include <algorithm>
#include <memory>

#include "engine/PacketBuffer.h"
#include "engine/Protocol.h"
#include "engine/ProtocolMessages.h"

namespace {
constexpr BYTE kGroup = 0x21;

// Requests. A counted record is code, length (bytes after it), item, operation,
// data; a fixed record is code, item, operation and two bytes. What goes out
// depends on the operation: read (0), write (0x10) or any other.
enum class Sends {
    CodeOnly,      // the command code alone
    Header,        // counted: length 2, item, op; fixed: item, op, 0, 0
    HeaderNoItem,  // fixed: 0, op, 0, 0
    Data,          // counted: length, item, op, data; fixed: item, op, the two data bytes
};
struct PpiRequest {
    WORD code;
    const char* label;
    bool counted;
    Sends read;
    Sends write;
    Sends other;
};
constexpr PpiRequest kPpiRequests[] = {
    {0x2101, "100 Location Info Req", true, Sends::Header, Sends::Data, Sends::CodeOnly},
    {0x2103, "101 Slog Assign Req", false, Sends::Header, Sends::Data, Sends::CodeOnly},
    {0x2105, "102 WTIB Port Req", false, Sends::Header, Sends::Data, Sends::CodeOnly},
    {0x2107, "103 Logic Assign Req", true, Sends::Header, Sends::Data, Sends::CodeOnly},
    {0x2109, "104 No Play Req", false, Sends::HeaderNoItem, Sends::Header, Sends::CodeOnly},
    {0x210B, "105 Flex No Req", true, Sends::Data, Sends::Data, Sends::Data},
    {0x210D, "106 Flex No Plan-A Req", true, Sends::Data, Sends::Data, Sends::Data},
    {0x210F, "107 Flex No Plan-C Req", true, Sends::Data, Sends::Data, Sends::Data},
    {0x2111, "108 NetWork Req", true, Sends::Data, Sends::Data, Sends::CodeOnly},
    {0x2113, "109 Flex No Plan-C Req", true, Sends::Data, Sends::Data, Sends::Data},
};

// Replies. Counted: code, count c, item, status, data; c + 3 bytes. Short: code,
// item, status, two data bytes; always 6 bytes. The data elements follow item and
// status in a data reply; a write answer whose result is not 0 carries its own.
enum class PpiShape { Counted, Short };
enum class PpiData {
    Bytes,           // one element per byte
    Words,           // one element per 16-bit value
    Value,           // one 16-bit value
    ValueThenBytes,  // one 16-bit value, then one element per byte
};
enum class PpiAnswer {
    ItemStatusResult,
    CountItemResult,
    ItemStatusBytes,      // the result's bytes and any after them, one element each
    ItemStatusGapResult,  // element 2 left 0
};
struct PpiReply {
    WORD code;
    const char* label;
    PpiShape shape;
    PpiData data;
    PpiAnswer answer;
};
constexpr PpiReply kPpiReplies[] = {
    {0x2102, "100 RECEIVE", PpiShape::Counted, PpiData::ValueThenBytes, PpiAnswer::CountItemResult},
    {0x2104, "101 RECEIVE", PpiShape::Short, PpiData::Bytes, PpiAnswer::ItemStatusResult},
    {0x2106, "102 RECEIVE", PpiShape::Short, PpiData::Value, PpiAnswer::ItemStatusResult},
    {0x2108, "103 RECEIVE", PpiShape::Counted, PpiData::Bytes, PpiAnswer::ItemStatusBytes},
    {0x210A, "104 RECEIVE", PpiShape::Short, PpiData::Bytes, PpiAnswer::ItemStatusGapResult},
    {0x210C, "105 RECEIVE", PpiShape::Counted, PpiData::Words, PpiAnswer::ItemStatusResult},
    {0x210E, "106 RECEIVE", PpiShape::Counted, PpiData::Bytes, PpiAnswer::ItemStatusResult},
    {0x2110, "107 RECEIVE", PpiShape::Counted, PpiData::Bytes, PpiAnswer::ItemStatusResult},
    {0x2112, "108 RECEIVE", PpiShape::Counted, PpiData::Bytes, PpiAnswer::ItemStatusResult},
    {0x2114, "109 RECEIVE", PpiShape::Counted, PpiData::Bytes, PpiAnswer::ItemStatusResult},
};
constexpr int kShortLength = 6;
// Code, count, item and status: what a counted record needs before its data.
constexpr int kCountedHeader = 5;

const bool registered = RegisterReplyReceiver(
    kGroup, [](CWinApp* app, CWnd* mainWnd) -> std::unique_ptr<CReplyReceiver> {
        return std::make_unique<CPpiReceiver>(app, mainWnd);
    });

const PpiRequest& FindRequest(WORD code) {
    return *std::find_if(std::begin(kPpiRequests), std::end(kPpiRequests),
                         [code](const PpiRequest& r) { return r.code == code; });
}

int SendPpi(CPacketBuffer& buffer, WORD code, BYTE item, BYTE op, const CByteArray& data) {
    const PpiRequest& request = FindRequest(code);
    buffer.AppendWord(request.code);
    const Sends sends = op == kOperationRead ? request.read : op == kOperationWrite ? request.write : request.other;
    if (sends != Sends::CodeOnly) {
        const bool withData = sends == Sends::Data;
        if (request.counted) buffer.Add(BYTE((withData ? data.GetSize() : 0) + 2));
        buffer.Add(sends == Sends::HeaderNoItem ? BYTE(0) : item);
        buffer.Add(op);
        if (withData) buffer.AppendBytes(data);
        else if (!request.counted) buffer.AppendWord(0);
    }
    return buffer.SendRequest(request.label);
}

CByteArray WordBytes(WORD value) { return CByteArray{HIBYTE(value), LOBYTE(value)}; }

WORD WordAt(const BYTE* record, int at) { return WORD(record[at] << 8 | record[at + 1]); }

void AddBytes(CReplyArray& array, const BYTE* record, int from, int length) {
    for (int i = from; i < length; ++i) array.Add(record[i]);
}

// A 16-bit value is taken only where both its bytes lie inside the record.
void AddData(CReplyArray& array, PpiData kind, const BYTE* record, int dataAt, int length) {
    switch (kind) {
    case PpiData::Bytes: AddBytes(array, record, dataAt, length); break;
    case PpiData::Words:
        for (int i = dataAt; i + 1 < length; i += 2) array.Add(WordAt(record, i));
        break;
    case PpiData::Value:
    case PpiData::ValueThenBytes:
        if (dataAt + 1 < length) array.Add(WordAt(record, dataAt));
        if (kind == PpiData::ValueThenBytes) AddBytes(array, record, dataAt + 2, length);
        break;
    }
}
}  // namespace

// Builders.

int CPacketBuffer::SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, const CString& text) {
    CByteArray data = WordBytes(value);
    for (int i = 0; i < text.GetLength(); ++i) data.Add(BYTE(text.c_str()[i]));
    return SendPpi(*this, 0x2101, item, op, data);
}
int CPacketBuffer::SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second) {
    return SendPpi(*this, 0x2103, item, op, CByteArray{first, second});
}
int CPacketBuffer::SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value) {
    return SendPpi(*this, 0x2105, item, op, WordBytes(value));
}
int CPacketBuffer::SendPPILogicSlotAssignReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendPpi(*this, 0x2107, item, op, data);
}
int CPacketBuffer::SendPPINOPlanType(BYTE item, BYTE op) { return SendPpi(*this, 0x2109, item, op, CByteArray()); }
int CPacketBuffer::SendPPIFlexNumberPlan(BYTE item, BYTE op, const CWordArray& values) {
    CByteArray data;
    for (WORD v : values) data.Append(WordBytes(v));
    return SendPpi(*this, 0x210B, item, op, data);
}
int CPacketBuffer::SendPPIFlexNumberAReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendPpi(*this, 0x210D, item, op, data);
}
int CPacketBuffer::SendPPIFlexNumberBReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendPpi(*this, 0x210F, item, op, data);
}
int CPacketBuffer::SendPPINetworkSetReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendPpi(*this, 0x2111, item, op, data);
}
int CPacketBuffer::SendPPIFlexNumberCReq(BYTE item, BYTE op, const CByteArray& data) {
    return SendPpi(*this, 0x2113, item, op, data);
}

// Exports.

int CProtocol::SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, CString text) {
    return CPacketBuffer().SendPPILocationInfoReq(item, op, value, text);
}
int CProtocol::SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second) {
    return CPacketBuffer().SendPPISlotAssignment(item, op, first, second);
}
int CProtocol::SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value) {
    return CPacketBuffer().SendPPIWTIBPortNumAssign(item, op, value);
}
int CProtocol::SendPPILogicSlotAssignReq(BYTE item, BYTE op, CByteArray& data) {
    return CPacketBuffer().SendPPILogicSlotAssignReq(item, op, data);
}
int CProtocol::SendPPINOPlanType(BYTE item, BYTE op) { return CPacketBuffer().SendPPINOPlanType(item, op); }
int CProtocol::SendPPIFlexNumberPlan(BYTE item, BYTE op, CWordArray& values) {
    return CPacketBuffer().SendPPIFlexNumberPlan(item, op, values);
}
int CProtocol::SendPPIFlexNumberAReq(BYTE item, BYTE op, CByteArray& data) {
    return CPacketBuffer().SendPPIFlexNumberAReq(item, op, data);
}
int CProtocol::SendPPIFlexNumberBReq(BYTE item, BYTE op, CByteArray& data) {
    return CPacketBuffer().SendPPIFlexNumberBReq(item, op, data);
}
int CProtocol::SendPPINetworkSetReq(BYTE item, BYTE op, CByteArray& data) {
    return CPacketBuffer().SendPPINetworkSetReq(item, op, data);
}
int CProtocol::SendPPIFlexNumberCReq(BYTE item, BYTE op, CByteArray& data) {
    return CPacketBuffer().SendPPIFlexNumberCReq(item, op, data);
}

// Receiver.

int CPpiReceiver::Receive(WORD code, const CByteArray& payload, int pos) {
    const auto reply = std::find_if(std::begin(kPpiReplies), std::end(kPpiReplies),
                                    [code](const PpiReply& r) { return r.code == code; });
    if (reply == std::end(kPpiReplies)) return kEndOfWalk;

    const int remaining = payload.GetSize() - pos;
    const bool counted = reply->shape == PpiShape::Counted;
    int length = kShortLength;
    if (counted) {
        if (remaining < 3) return kEndOfWalk;
        length = payload[pos + 2] + 3;
        // A count too small for the item and status would take them from the next record.
        if (remaining < std::max(length, kCountedHeader) || length < kCountedHeader) return length;
    } else if (remaining < kShortLength) {
        return kShortLength;
    }
    const BYTE* record = payload.GetData() + pos;
    const int itemAt = counted ? 3 : 2;
    const int dataAt = itemAt + 2;
    const BYTE item = record[itemAt];
    const BYTE status = record[itemAt + 1];
    // A write answer's result must lie inside its own record.
    if (status == kStatusWriteAnswer && length < dataAt + 2) return length;

    TraceReply(reply->label, payload);

    if (status == kStatusData) {
        auto array = std::make_unique<CReplyArray>();
        array->AddByte(0, item);
        array->AddByte(1, status);
        AddData(*array, reply->data, record, dataAt, length);
        Post(WM_PROTOCOL_REPLY, 0, std::move(array));
    } else if (IsRefusalStatus(status)) {
        Post(WM_PROTOCOL_REPLY, status);
    } else if (status == kStatusWriteAnswer) {
        const WORD result = WordAt(record, dataAt);
        if (result == 0) {
            Post(WM_PROTOCOL_WRITE_ACK, 0);
            return length;
        }
        auto array = std::make_unique<CReplyArray>();
        array->AddByte(0, reply->answer == PpiAnswer::CountItemResult ? record[2] : item);
        array->AddByte(1, reply->answer == PpiAnswer::CountItemResult ? item : status);
        switch (reply->answer) {
        case PpiAnswer::ItemStatusResult:
        case PpiAnswer::CountItemResult: array->AddWord(2, result); break;
        case PpiAnswer::ItemStatusBytes: AddBytes(*array, record, dataAt, length); break;
        case PpiAnswer::ItemStatusGapResult: array->AddWord(3, result); break;
        }
        Post(WM_PROTOCOL_WRITE_ACK, kWriteRefused, std::move(array));
    }
    return length;
}
