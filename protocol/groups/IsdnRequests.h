#pragma once
// Command group 0x26, ISDN tables, PGM 200-202: the builders (a base of CPacketBuffer)
// and the exports (a base of CProtocol) of its requests, defined in IsdnReceiver.cpp
// beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CIsdnBuilders : public virtual CRequestEncoder {
public:
    int SendISDNAttribute1Req(BYTE item, BYTE op, const CByteArray& data);
    int SendISDNCOLPTableReq(BYTE item, BYTE op, const CByteArray& data);
    int SendISDNMSNTableReq(BYTE item, BYTE op, const CWordArray& values);
};

class CIsdnExports {
public:
    int SendISDNAttribute1Req(BYTE item, BYTE op, CByteArray& data);
    int SendISDNCOLPTableReq(BYTE item, BYTE op, CByteArray& data);
    // A read sends item and op alone; a write the first three values as two bytes
    // each and the rest as their low byte, and needs those three (else 0, nothing
    // sent); any other op sends the code alone.
    int SendISDNMSNTableReq(BYTE item, BYTE op, CWordArray& values);
};
