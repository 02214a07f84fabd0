#pragma once
// Gateway methods of the station groups (command group 0x25, PGM 190 and 191): 0 sent
// (a write also answered with success), -1 otherwise. Every method sends item 0.
#include "GatewayCommon.h"

// The most members whose priorities one write (0x250F) carries: a frame holds 63 bytes,
// of which code, length, item, operation and group index take 7, and each member 3.
inline constexpr int kUcdPrioritiesPerWrite = 18;
// Told when a UCD group has more members than that: the members, then that most.
inline constexpr const char* kUcdPrioritiesTooMany =
    "The priorities of %d members cannot be written in one request (%d members at most).\n"
    "Nothing was sent to VARO System; its priorities are unchanged.";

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
    // The UCD members' priorities: (station, priority) pairs. A write of more members than
    // one request carries (kUcdPrioritiesPerWrite) tells the operator so, sends nothing and
    // returns -1.
    int RequestSTNGUCDGroupAttriPriority(int op, int groupIndex, CWordArray words);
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
