// Gateway methods of the station groups (command group 0x25, PGM 190 and 191).
#include "GatewayStationGroup.h"

int CGatewayStationGroup::RequestSTNGGeneralSet(int op, int groupIndex, int type, int pickup,
                                                const CWordArray& members, int expectedReplies) {
    int replies = 0;
    bool wait = false;
    switch (op) {
    case kOperationRead: replies = 1; break;
    case kOperationSplitPart: replies = expectedReplies; break;
    case kOperationSplitLast: wait = true; break;
    case kOperationWrite: replies = 1, wait = true; break;
    default: return 0;
    }
    CWordArray values{WORD(type), WORD(pickup)};
    values.Append(members);
    return SendRequest(replies, wait, [&] {
        return m_protocol.SendSTNGGeneralSetReq(0, BYTE(op), WORD(groupIndex), values);
    });
}
