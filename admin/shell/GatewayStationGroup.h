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
};
