#pragma once
// Command group 0x25, station groups, PGM 190-191: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// StngReceiver.cpp beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CStngBuilders : public virtual CRequestEncoder {
public:
    int SendSTNGGroupStateReq(BYTE item, BYTE op);
    int SendSTNGGeneralSetReq(BYTE item, BYTE op, WORD word, const CWordArray& values);
    int SendSTNGCircularTerminalGroupReq(BYTE item, BYTE op, WORD word, const CWordArray& values);
    int SendSTNGUCDGroupAttributeReq(BYTE item, BYTE op, WORD word, const CWordArray& values);
    int SendSTNGRingGroupAttributeReq(BYTE item, BYTE op, WORD word, const CWordArray& values);
    int SendSTNGPickupGroupAttributeReq(BYTE item, BYTE op, WORD word, const CByteArray& data);
    int SendSTNGVMGroupAttributeReq(BYTE item, BYTE op, WORD word, const CWordArray& values);
    int SendSTNGUCDGroupAttriPriorityReq(BYTE item, BYTE op, WORD word, const CWordArray& values);
};

class CStngExports {
public:
    // Length 2, item and op, for every op.
    int SendSTNGGroupStateReq(BYTE item, BYTE op);
    // A read sends the group index alone; any other op the index, then the type and
    // pick-up attribute as bytes and the members as two bytes each, or, when the type
    // (value 0) is 7, every value as a byte; the length byte is 2n + 2 either way.
    int SendSTNGGeneralSetReq(BYTE item, BYTE op, WORD word, CWordArray& values);
    // The attribute items of the group types (PGM 191): for every op the group index,
    // then the values as two bytes each (the pick-up item's bytes as they are).
    int SendSTNGCircularTerminalGroupReq(BYTE item, BYTE op, WORD word, CWordArray& values);
    int SendSTNGUCDGroupAttributeReq(BYTE item, BYTE op, WORD word, CWordArray& values);
    int SendSTNGRingGroupAttributeReq(BYTE item, BYTE op, WORD word, CWordArray& values);
    int SendSTNGPickupGroupAttributeReq(BYTE item, BYTE op, WORD word, CByteArray& data);
    int SendSTNGVMGroupAttributeReq(BYTE item, BYTE op, WORD word, CWordArray& values);
    // The UCD members' priorities: the values in pairs, a station as two bytes and its
    // priority as its low byte. An odd number of values has no layout: nothing is sent,
    // the refusal is traced and 0 returned.
    int SendSTNGUCDGroupAttriPriorityReq(BYTE item, BYTE op, WORD word, CWordArray& values);
};
