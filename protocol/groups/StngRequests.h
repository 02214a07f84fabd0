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
};

class CStngExports {
public:
    // Length 2, item and op, for every op.
    int SendSTNGGroupStateReq(BYTE item, BYTE op);
    // A read sends the group index alone; any other op the index, then the type and
    // pick-up attribute as bytes and the members as two bytes each, or, when the type
    // (value 0) is 7, every value as a byte; the length byte is 2n + 2 either way.
    int SendSTNGGeneralSetReq(BYTE item, BYTE op, WORD word, CWordArray& values);
};
