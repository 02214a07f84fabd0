#pragma once
// Command group 0x2C, networking, PGM 320-325: the builders (a base of CPacketBuffer) and
// the exports (a base of CProtocol) of its requests, defined in NetworkReceiver.cpp
// beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CNetworkBuilders : public virtual CRequestEncoder {
public:
    int SendNetworkBasicAttriReq(BYTE item, BYTE op, const CByteArray& data);
    int SendNetworkSuppAttriReq(BYTE item, BYTE op, BYTE sub, WORD word1, WORD word2, const CByteArray& data);
    int SendNetworkColAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data);
    int SendNetworkAtdAssignReq(BYTE item, BYTE op, const CByteArray& data);
    int SendNetworkNumberPlan(BYTE item, BYTE op, BYTE sub, WORD word1, const CByteArray& data);
    int SendNetworkRoutingReq(BYTE item, BYTE op, BYTE sub, WORD word1, const CByteArray& data);
};

class CNetworkExports {
public:
    int SendNetworkBasicAttriReq(BYTE item, BYTE op, CByteArray& data);
    // A read carries item and op alone; a write sub, word1 and word2 before the bytes.
    int SendNetworkSuppAttriReq(BYTE item, BYTE op, BYTE sub, WORD word1, WORD word2, CByteArray& data);
    // The two CO lines of the range go with a read as with a write.
    int SendNetworkColAttriReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    int SendNetworkAtdAssignReq(BYTE item, BYTE op, CByteArray& data);
    // A read carries item and op alone; a write sub and word1 before the bytes.
    int SendNetworkNumberPlan(BYTE item, BYTE op, BYTE sub, WORD word1, CByteArray& data);
    int SendNetworkRoutingReq(BYTE item, BYTE op, BYTE sub, WORD word1, CByteArray& data);
};
