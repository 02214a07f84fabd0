#pragma once
// Command group 0x23, CO line items, PGM 140-147 and 149: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// ColReceiver.cpp beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CColBuilders : public virtual CRequestEncoder {
public:
    int SendCOLSVCTypeReq(BYTE item, BYTE op, WORD from, WORD to, WORD value);
    int SendCOLSVCSubAttReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendCOLAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendCOLAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values);
    int SendCOLISDNAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendCOLRingAssignReq(BYTE item, BYTE op, WORD from, WORD to, WORD type, const CWordArray& values);
    int SendCOLRingAssignDisplayReq(BYTE item, BYTE op, WORD line);
    int SendCOLISDNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendCOLMsnMappingTblReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendCOLAC15AttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
};

class CColExports {
public:
    // The service type: a read sends 0 in place of the value.
    int SendCOLSVCTypeReq(BYTE item, BYTE op, WORD from, WORD to, WORD value);
    int SendCOLSVCSubAttReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendCOLAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    // On a write the first 14 values (13 below MPB "2.2Fb") take two bytes, the rest
    // their low byte.
    int SendCOLAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values);
    int SendCOLISDNAttributeReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendCOLRingAssignReq(BYTE item, BYTE op, WORD from, WORD to, WORD type, CWordArray& values);
    int SendCOLRingAssignDisplayReq(BYTE item, BYTE op, WORD line);
    int SendCOLISDNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendCOLMsnMappingTblReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendCOLAC15AttributeReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
};
