// Gateway methods of the station groups (command group 0x25, PGM 190 and 191).
#include "GatewayStationGroup.h"

#include "core/MessageBox.h"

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

int CGatewayStationGroup::RequestSTNGUCDGroupAttriPriority(int op, int groupIndex, CWordArray words) {
    // Sabrel would refuse the longer record with a trace line only; the operator is told.
    const int members = words.GetSize() / 2;
    if (op == kOperationWrite && members > kUcdPrioritiesPerWrite) {
        AfxMessageBox(CString::Formatted(kUcdPrioritiesTooMany, members, kUcdPrioritiesPerWrite));
        return -1;
    }
    return SendCommon(op, [&] {
        return m_protocol.SendSTNGUCDGroupAttriPriorityReq(0, BYTE(op), BYTE(groupIndex), words);
    });
}
