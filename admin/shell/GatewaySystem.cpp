// Gateway methods of the system items (command group 0x24, PGM 160 to 179 and 185 to
// 187). Each sends item 0 unless its line passes a selector.
#include "GatewaySystem.h"

int CGatewaySystem::RequestSYSAttribute1(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAttribute1Req(0, BYTE(op), bytes); });
}

int CGatewaySystem::RequestSYSAttribute2(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendSYSAttribute2Req(0, BYTE(op), bytes); });
}
