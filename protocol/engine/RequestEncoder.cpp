#include "RequestEncoder.h"

#include "core/Wnd.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"
#include "engine/RequestLayout.h"
#include "link/LinkFrame.h"

const RequestLayout* FindRequestLayout(std::span<const RequestLayout> layouts, WORD code) {
    for (const RequestLayout& layout : layouts)
        if (layout.code == code) return &layout;
    return nullptr;
}

void CRequestEncoder::AppendWord(WORD value) {
    Add(HIBYTE(value));
    Add(LOBYTE(value));
}

void CRequestEncoder::AppendBytes(const CByteArray& bytes) {
    for (BYTE b : bytes) Add(b);
}

CByteArray RangeBytes(WORD from, WORD to, const CByteArray& then) {
    CByteArray bytes{HIBYTE(from), LOBYTE(from), HIBYTE(to), LOBYTE(to)};
    bytes.Append(then);
    return bytes;
}

int CRequestEncoder::SendRecord(std::span<const RequestLayout> layouts, WORD code, BYTE item, BYTE op,
                              const CByteArray& data, int counted) {
    const RequestLayout* layout = FindRequestLayout(layouts, code);
    return layout ? SendRecord(*layout, item, op, data, counted) : 0;
}

int CRequestEncoder::SendRecord(const RequestLayout& layout, BYTE item, BYTE op, const CByteArray& data,
                                int counted) {
    AppendWord(layout.code);
    const bool read = op == kOperationRead, write = op == kOperationWrite;
    const RequestSends sends = read ? layout.read : write ? layout.write : layout.other;
    const LengthRule& length = read ? layout.readLength : write ? layout.writeLength : layout.otherLength;
    if (sends != RequestSends::CodeOnly) {
        const bool withData = sends == RequestSends::Data;
        if (layout.counted && length.own)
            Add(BYTE(length.times * ((counted < 0 ? data.GetSize() : counted) / length.per) + length.plus));
        else if (layout.counted)
            Add(BYTE((withData ? data.GetSize() : 0) + 2));
        Add(sends == RequestSends::HeaderNoItem ? BYTE(0) : item);
        Add(op);
        if (withData) AppendBytes(data);
        else if (!layout.counted)
            for (int i = 0; i < layout.fixedWidth; ++i) Add(0);
    }
    return SendRequest(layout.label);
}

bool FitsOneFrame(const CByteArray& payload, const CString& header) {
    // Sent, it would reach the link manager only to be refused, and the host would
    // take a payload too long for a frame for a lost line.
    if (payload.GetSize() <= LinkFrame::kMaxPayload) return true;
    SendTraceLine(CString::Formatted("%s not sent: %d bytes, a frame holds %d", header.c_str(), payload.GetSize(),
                                     LinkFrame::kMaxPayload));
    return false;
}

int CRequestEncoder::SendRequest(CString label) {
    if (!FitsOneFrame(*this, CString::Formatted("[PROGRAM Number %s]==>", label.c_str()))) return 0;
    TraceRequest(label, *this);
    return SendPayloadOrReportLost(*this);
}

int SendPayloadOrReportLost(const CByteArray& payload) {
    CProtocolEngine* engine = CProtocolEngine::Get();
    if (!engine) return 0;
    int sent = engine->SendPacket(payload);
    if (!sent) ::PostMessage(engine->GetMainWindow(), WM_PROTOCOL_LINE_LOST, 0, 0);
    return sent;
}
