// Gateway methods of the CO line items (PGM 140 to 143).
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
