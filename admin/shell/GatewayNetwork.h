#pragma once
// Gateway methods of the networking and VoIP items (command groups 0x2C and 0x2D, PGM
// 320 to 340): 0 sent (a write also answered with success), -1 otherwise. The item is
// passed as the caller gives it; the networking methods take it first, the VoIP ones
// after the operation.
#include <vector>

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
    // The net CO group and the alternate dial bin travel before the bytes on a write only.
    int RequestNetworkNumberPlan(int item, int op, int netCoGroup, int alternateDialBin, CByteArray& bytes) {
        return SendCommon(op, [&] {
            return m_protocol.SendNetworkNumberPlan(BYTE(item), BYTE(op), BYTE(netCoGroup), WORD(alternateDialBin), bytes);
        });
    }

    // The address, gateway and mask, as many DNS bytes as the address has, then the
    // password (VoipSettings2: the settings before it). A DNS part shorter than the
    // address is refused: nothing sent, the pending count unchanged, -1.
    int RequestVoipNetSetting(int op, int item, const CByteArray& address, const CByteArray& gateway,
                              const CByteArray& mask, const CByteArray& dns, const CByteArray& password);
    int RequestVoipNetSetting2(int op, int item, const CByteArray& address, const CByteArray& gateway,
                               const CByteArray& mask, const CByteArray& dns, const CByteArray& settings,
                               const CByteArray& password);

private:
    int SendVoipNetSetting(int op, int item, const std::vector<const CByteArray*>& before, const CByteArray& dns,
                           const std::vector<const CByteArray*>& after);
};
