// Gateway methods of the system set-up items (PGM 100 to 109 and 155).
#include "GatewaySetup.h"

#include <vector>

#include "ConnectedSystem.h"
#include "engine/ProtocolMessages.h"

namespace {
// The set-up items send any operation but a read as a write; only a write asked as
// such (16) waits for its answer.
BYTE SetupOperation(int op) { return op ? kOperationWrite : kOperationRead; }
// An op of 1 therefore leaves as 16 but returns 0 once sent, which does not tell whether the
// system accepted it.
bool WaitsForAnswer(int op) { return op == kOperationWrite; }
}  // namespace

int CGatewaySetup::RequestPPILocationInfo(int op, WORD nationCode, const CString& siteName) {
    const BYTE sent = SetupOperation(op);
    return SendRequest(1, WaitsForAnswer(op), [&] {
        // A read replaces the caller's nation code and name by 0 and an empty string, so the
        // arguments matter for writes only.
        return sent ? m_protocol.SendPPILocationInfoReq(0, sent, nationCode, siteName)
                    : m_protocol.SendPPILocationInfoReq(0, sent, 0, CString());
    });
}

int CGatewaySetup::RequestPPISlotAssignment(int op, int item, int boardType, int port) {
    const BYTE sent = SetupOperation(op);
    // A read is answered by as many replies as the model's capacity entry says. Too low a count
    // would close the wait window early, too high a one would leave it open after the last reply.
    const int replies = sent ? 1 : GetModelCapacity(ConnectedCategory()).rackSlotReplies;
    return SendRequest(replies, WaitsForAnswer(op), [&] {
        return sent ? m_protocol.SendPPISlotAssignment(BYTE(item), sent, BYTE(boardType), BYTE(port))
                    : m_protocol.SendPPISlotAssignment(BYTE(item), sent, 0, 0);
    });
}

int CGatewaySetup::RequestPPIWTIBPortNumAssign(int op, int port) {
    const BYTE sent = SetupOperation(op);
    // The port is cut to its low byte, so 300 would go out as 44; a read sends 0.
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIWTIBPortNumAssign(0, sent, sent ? WORD(port & 0xFF) : 0); });
}

int CGatewaySetup::RequestPPILogicSlotAssign(int op, CByteArray& colSlots, CByteArray& staSlots, CByteArray& vmibSlots) {
    struct Group {
        BYTE item;
        CByteArray& members;
    };
    const Group groups[] = {{2, colSlots}, {4, staSlots}, {8, vmibSlots}};
    if (!op) {
        // A read asks for the three groups at once.
        return SendFrames(int(std::size(groups)), false, [&](int i) {
            // The item alone (2, 4, 8) tells the three reads apart; colSlots is passed with each
            // of them.
            return m_protocol.SendPPILogicSlotAssignReq(groups[i].item, kOperationRead, colSlots);
        });
    }
    // Only the groups that have members are written.
    std::vector<const Group*> written;
    // The pointers refer to the local groups array, which outlives the sends. With staSlots empty
    // and the others filled, items 2 and 8 go out as two frames with two replies due.
    for (const Group& group : groups)
        if (!group.members.IsEmpty()) written.push_back(&group);
    // With all groups empty, zero frames are sent and the result is 0 without a wait, unless the
    // write was refused beforehand.
    return SendFrames(int(written.size()), WaitsForAnswer(op), [&](int i) {
        return m_protocol.SendPPILogicSlotAssignReq(written[size_t(i)]->item, kOperationWrite, written[size_t(i)]->members);
    });
}

int CGatewaySetup::RequestPPINOPlanType(int op, int item) {
    const BYTE sent = SetupOperation(op);
    return SendRequest(1, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPINOPlanType(sent ? BYTE(item) : 0, sent); });
}

int CGatewaySetup::RequestPPIFlexNumberPlan(int op, CWordArray& values) {
    const BYTE sent = SetupOperation(op);
    // A range (five values) goes as item 1, a single port as item 0.
    const BYTE item = sent && values.GetSize() > 3 ? 1 : 0;
    const int replies = sent ? 1 : GetModelCapacity(ConnectedCategory()).flexPlanReplies;
    return SendRequest(replies, WaitsForAnswer(op),
                       [&] { return m_protocol.SendPPIFlexNumberPlan(item, sent, values); });
}

// The three methods A, B and C send op as given, without SetupOperation.
int CGatewaySetup::RequestPPIFlexNumberA(int op, int item, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendPPIFlexNumberAReq(BYTE(item), BYTE(op), data); });
}

int CGatewaySetup::RequestPPIFlexNumberB(int op, int item, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendPPIFlexNumberBReq(BYTE(item), BYTE(op), data); });
}

int CGatewaySetup::RequestPPIFlexNumberC(int op, int item, CByteArray& data) {
    return SendCommon(op, [&] { return m_protocol.SendPPIFlexNumberCReq(BYTE(item), BYTE(op), data); });
}

int CGatewaySetup::RequestPPINetworkSet(int op, CByteArray& name, CByteArray& address2, CByteArray& address3,
                                     CByteArray& address4, CByteArray& address5) {
    // The position sets the item: name goes as 1, address2 as 2, up to address5 as 5, so the order
    // must stay. If the third send fails, i is 2 and 2 - 5 takes back three counts, leaving the
    // two sent frames due.
    CByteArray* items[] = {&name, &address2, &address3, &address4, &address5};
    return SendFrames(int(std::size(items)), WaitsForAnswer(op),
                      [&](int i) { return m_protocol.SendPPINetworkSetReq(BYTE(i + 1), BYTE(op), *items[i]); });
}

int CGatewaySetup::RequestBoardAttribute(int op, int slot, CByteArray& attributes) {
    // The send works on a copy, so the caller's array stays as it was.
    CByteArray copy(attributes);
    return SendCommon(op, [&] { return m_protocol.SendBoardAttributeReq(0, BYTE(op), BYTE(slot), copy); });
}
