#include "PacketBuffer.h"

#include "core/Wnd.h"
#include "engine/PacketTrace.h"
#include "engine/ProtocolEngine.h"
#include "engine/ProtocolMessages.h"

void CPacketBuffer::AppendWord(WORD value) {
    Add(HIBYTE(value));
    Add(LOBYTE(value));
}

void CPacketBuffer::AppendBytes(const CByteArray& bytes) {
    for (BYTE b : bytes) Add(b);
}

int CPacketBuffer::SendRequest(CString label) {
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
