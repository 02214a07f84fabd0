#pragma once
// Command group 0x29, toll tables, PGM 224-226: the builders (a base of CPacketBuffer)
// and the exports (a base of CProtocol) of its requests, defined in TtReceiver.cpp
// beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CTtBuilders : public virtual CRequestEncoder {
public:
    int SendTTExceptTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data);
    int SendTTCanedTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data);
    int SendTTEmergencyCdTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data);
};

// Every request is length, item, op, sub and the bytes, whatever the operation.
class CTtExports {
public:
    int SendTTExceptTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data);
    int SendTTCanedTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data);
    int SendTTEmergencyCdTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data);
};
