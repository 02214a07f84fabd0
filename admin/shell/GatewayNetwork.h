#pragma once
// Gateway methods of the networking items (command group 0x2C, PGM 320 to 325): 0 sent
// (a write also answered with success), -1 otherwise. The item comes first and is
// passed as the caller gives it.
#include "GatewayCommon.h"

class CGatewayNetwork : public virtual CGatewayCommon {
public:
    int RequestNetworkBasicAttri(int item, int op, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendNetworkBasicAttriReq(BYTE(item), BYTE(op), bytes); });
    }
    // mode, the TCP and the UDP port travel before the bytes on a write only.
    int RequestNetworkSuppAttri(int item, int op, int mode, int tcpPort, int udpPort, CByteArray& bytes) {
        return SendCommon(op, [&] {
            return m_protocol.SendNetworkSuppAttriReq(BYTE(item), BYTE(op), BYTE(mode), WORD(tcpPort), WORD(udpPort), bytes);
        });
    }
    int RequestNetworkColAttri(int item, int op, int first, int last, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendNetworkColAttriReq(BYTE(item), BYTE(op), WORD(first), WORD(last), bytes); });
    }
    int RequestNetworkAtdAssign(int item, int op, CByteArray& bytes) {
        return SendCommon(op, [&] { return m_protocol.SendNetworkAtdAssignReq(BYTE(item), BYTE(op), bytes); });
    }
};
