// Gateway methods of the ISDN tables (command group 0x26, PGM 200 to 202). The
// attributes send item 0; the COLP and MSN tables the entry's index as the item.
#include "GatewayIsdn.h"

int CGatewayIsdn::RequestISDNAttribute1(int op, CByteArray& bytes) {
    return SendCommon(op, [&] { return m_protocol.SendISDNAttribute1Req(0, BYTE(op), bytes); });
}

int CGatewayIsdn::RequestISDNCOLPTable(int op, int item, const CByteArray& bytes) {
    CByteArray data = bytes;
    return SendCommon(op, [&] { return m_protocol.SendISDNCOLPTableReq(BYTE(item), BYTE(op), data); });
}

int CGatewayIsdn::RequestISDNMSNTable(int op, int item, CWordArray& values) {
    return SendCommon(op, [&] { return m_protocol.SendISDNMSNTableReq(BYTE(item), BYTE(op), values); });
}
