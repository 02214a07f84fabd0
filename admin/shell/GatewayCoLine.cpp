// Gateway methods of the CO line items (PGM 140 to 147, 149).
#include "CaldraApp.h"

int CCaldraApp::RequestCOLSVCType(int op, WORD from, WORD to, WORD type) {
    return SendCommon(op, [&] { return m_protocol.SendCOLSVCTypeReq(0, BYTE(op), from, to, type); });
}

int CCaldraApp::RequestCOLSVCSubAtt(int op, WORD from, WORD to, int item, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLSVCSubAttReq(BYTE(item), BYTE(op), from, to, data); });
}

int CCaldraApp::RequestCOLAttribute1(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLAttribute1Req(0, BYTE(op), from, to, data); });
}

int CCaldraApp::RequestCOLAttribute2(int op, WORD from, WORD to, CWordArray& values) {
    return SendCommon(op, [&] { return m_protocol.SendCOLAttribute2Req(0, BYTE(op), from, to, values); });
}

int CCaldraApp::RequestCOLISDNAttribute(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLISDNAttributeReq(0, BYTE(op), from, to, data); });
}

int CCaldraApp::RequestCOLRingAssign(int op, WORD from, WORD to, int item, WORD type, CWordArray& values) {
    return SendCommon(op, [&] { return m_protocol.SendCOLRingAssignReq(BYTE(item), BYTE(op), from, to, type, values); });
}

int CCaldraApp::RequestCOLRingAssignDisplay(int item, int op, WORD line) {
    return SendCommon(op, [&] { return m_protocol.SendCOLRingAssignDisplayReq(BYTE(item), BYTE(op), line); });
}

int CCaldraApp::RequestCOLISDNAttribute2(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLISDNAttribute2Req(0, BYTE(op), from, to, data); });
}

int CCaldraApp::RequestCOLMsnMappingTbl(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLMsnMappingTblReq(0, BYTE(op), from, to, data); });
}

int CCaldraApp::RequestCOLAC15Attribute(int op, WORD from, WORD to, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendCOLAC15AttributeReq(0, BYTE(op), from, to, data); });
}
