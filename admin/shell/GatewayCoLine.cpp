// Gateway methods of the CO line items (PGM 140 to 147, 149).
#include "GatewayCoLine.h"

// Capturing by reference holds because SendCommon runs the lambda before it returns and keeps no
// copy. With op 16 the result is 0 only after the answer has ended the wait with OK; with another
// op it is 0 once sent, before the reply is in. type is passed on unchanged for reads too.
int CGatewayCoLine::RequestCOLSVCType(int op, WORD from, WORD to, WORD type) {
    return SendCommon(op, [&] { return m_protocol.SendCOLSVCTypeReq(0, BYTE(op), from, to, type); });
}

// item comes after the range here but goes first in the protocol call, cut to a byte.
int CGatewayCoLine::RequestCOLSVCSubAtt(int op, WORD from, WORD to, int item, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLSVCSubAttReq(BYTE(item), BYTE(op), from, to, data); });
}

int CGatewayCoLine::RequestCOLAttribute1(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLAttribute1Req(0, BYTE(op), from, to, data); });
}

int CGatewayCoLine::RequestCOLAttribute2(int op, WORD from, WORD to, CWordArray& values) {
    return SendCommon(op, [&] { return m_protocol.SendCOLAttribute2Req(0, BYTE(op), from, to, values); });
}

int CGatewayCoLine::RequestCOLISDNAttribute(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLISDNAttributeReq(0, BYTE(op), from, to, data); });
}

int CGatewayCoLine::RequestCOLRingAssign(int op, WORD from, WORD to, int item, WORD type, CWordArray& values) {
    return SendCommon(op, [&] { return m_protocol.SendCOLRingAssignReq(BYTE(item), BYTE(op), from, to, type, values); });
}

int CGatewayCoLine::RequestCOLRingAssignDisplay(int item, int op, WORD line) {
    return SendCommon(op, [&] { return m_protocol.SendCOLRingAssignDisplayReq(BYTE(item), BYTE(op), line); });
}

int CGatewayCoLine::RequestCOLISDNAttribute2(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLISDNAttribute2Req(0, BYTE(op), from, to, data); });
}

int CGatewayCoLine::RequestCOLMsnMappingTbl(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLMsnMappingTblReq(0, BYTE(op), from, to, data); });
}

int CGatewayCoLine::RequestCOLAC15Attribute(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLAC15AttributeReq(0, BYTE(op), from, to, data); });
}
