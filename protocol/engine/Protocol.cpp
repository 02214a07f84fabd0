#include "Protocol.h"

#include <optional>

#include "engine/RequestEncoder.h"
#include "engine/ProtocolEngine.h"

namespace {
std::optional<BYTE> HexDigit(char c) {
    if (c >= '0' && c <= '9') return BYTE(c - '0');
    if (c >= 'a' && c <= 'f') return BYTE(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return BYTE(c - 'A' + 10);
    return std::nullopt;
}
}  // namespace

CProtocol::CProtocol() = default;
CProtocol::~CProtocol() = default;

int CProtocol::Create(CWinApp* app) {
    CProtocolEngine::SetInstance(std::make_unique<CProtocolEngine>(app));
    return CProtocolEngine::Get()->Create();
}

int CProtocol::Open() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->Open() : 0;
}

void CProtocol::Close() {
    if (CProtocolEngine* e = CProtocolEngine::Get()) e->Close();
}

int CProtocol::Setting() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->Setting() : 0;
}

int CProtocol::IsConnected() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->IsConnected() : 0;
}

int CProtocol::GetConnected() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->GetConnected() : 0;
}

int CProtocol::GetConnectType() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->GetConnectType() : 0;
}

int CProtocol::InternalNegoStart() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->InternalNegoStart() : 0;
}

int CProtocol::InternalNegoPassword() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->InternalNegoPassword() : 0;
}

void CProtocol::SetTrace(int show) {
    if (CProtocolEngine* e = CProtocolEngine::Get()) e->SetTrace(show);
}

int CProtocol::IsOpenedTraceDlg() {
    CProtocolEngine* e = CProtocolEngine::Get();
    return e ? e->IsOpenedTraceDlg() : 0;
}

int CProtocol::SendPacketFromGUI(CString hex) {
    CByteArray bytes;
    for (int i = 0; i + 1 < hex.GetLength(); i += 2) {
        auto high = HexDigit(hex[i]);
        auto low = HexDigit(hex[i + 1]);
        if (!high || !low) return 0;
        bytes.Add(BYTE(*high << 4 | *low));
    }
    if (!FitsOneFrame(bytes, "[Packet from GUI]==>")) return 0;
    return SendPayloadOrReportLost(bytes);
}
