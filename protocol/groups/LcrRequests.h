#pragma once
// Command group 0x28, least-cost routing, PGM 220-223: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// LcrReceiver.cpp beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CLcrBuilders : public virtual CRequestEncoder {
public:
    int SendLCRTableReq(BYTE item, BYTE op, const CByteArray& data);
    int SendLCRLeadDigitTblReq(BYTE item, BYTE op, const CByteArray& data);
    int SendLCRDigitModTblReq(BYTE item, BYTE op, const CByteArray& data);
    int SendLCRPgmReq(BYTE item, BYTE op, const CByteArray& data);
};

// Every request is length, item, op and the bytes, whatever the operation.
class CLcrExports {
public:
    int SendLCRTableReq(BYTE item, BYTE op, CByteArray& data);
    int SendLCRLeadDigitTblReq(BYTE item, BYTE op, CByteArray& data);
    int SendLCRDigitModTblReq(BYTE item, BYTE op, CByteArray& data);
    int SendLCRPgmReq(BYTE item, BYTE op, CByteArray& data);
};
