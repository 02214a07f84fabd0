#pragma once
// Gateway methods of the station groups (command group 0x25, PGM 190 and 191): 0 sent
// (a write also answered with success), -1 otherwise. Every method sends item 0.
#include "GatewayCommon.h"

class CGatewayStationGroup : public virtual CGatewayCommon {
public:
    // The state of every group: one reply, no wait.
    int RequestSTNGGroupState() {
        return SendRequest(1, false, [&] { return m_protocol.SendSTNGGroupStateReq(0, kOperationRead); });
    }
    // The general setting of group index: the type and pick-up attribute before the
    // members. A split write's first part (0x11) counts the answers of all its parts
    // (expectedReplies) and goes on at once; a later 0x11 counts none; the last part
    // (0x1F) waits for them all. Another operation sends nothing and returns 0.
    int RequestSTNGGeneralSet(int op, int groupIndex, int type, int pickup, const CWordArray& members,
                              int expectedReplies);

    // The attribute item of a group type (PGM 191), for the low 8 bits of the group index.
    int RequestSTNGCircularTerminalGroup(int op, int groupIndex, CWordArray words) {
        return SendCommon(op, [&] {
            return m_protocol.SendSTNGCircularTerminalGroupReq(0, BYTE(op), BYTE(groupIndex), words);
        });
    }
    int RequestSTNGUCDGroupAttribute(int op, int groupIndex, CWordArray words) {
        return SendCommon(op, [&] {
            return m_protocol.SendSTNGUCDGroupAttributeReq(0, BYTE(op), BYTE(groupIndex), words);
        });
    }
    // The UCD members' priorities: (station, priority) pairs.
    int RequestSTNGUCDGroupAttriPriority(int op, int groupIndex, CWordArray words) {
        return SendCommon(op, [&] {
            return m_protocol.SendSTNGUCDGroupAttriPriorityReq(0, BYTE(op), BYTE(groupIndex), words);
        });
    }
    int RequestSTNGRingGroupAttribute(int op, int groupIndex, CWordArray words) {
        return SendCommon(op, [&] {
            return m_protocol.SendSTNGRingGroupAttributeReq(0, BYTE(op), BYTE(groupIndex), words);
        });
    }
    int RequestSTNGPickupGroupAttribute(int op, int groupIndex, CByteArray bytes) {
        return SendCommon(op, [&] {
            return m_protocol.SendSTNGPickupGroupAttributeReq(0, BYTE(op), BYTE(groupIndex), bytes);
        });
    }
    int RequestSTNGVMGroupAttribute(int op, int groupIndex, CWordArray words) {
        return SendCommon(op, [&] {
            return m_protocol.SendSTNGVMGroupAttributeReq(0, BYTE(op), BYTE(groupIndex), words);
        });
    }
};
