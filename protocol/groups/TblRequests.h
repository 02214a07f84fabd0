#pragma once
// Command group 0x2A, tables, PGM 227 to 235: the builders (a base of CPacketBuffer) and
// the exports (a base of CProtocol) of its requests, defined in TblReceiver.cpp beside
// the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CTblBuilders : public virtual CRequestEncoder {
public:
    int SendTBLAuthCodTblReq(BYTE item, BYTE op, WORD word1, const CByteArray& data);
    int SendTBLCCRCodTblReq(BYTE item, BYTE op, const CWordArray& values);
    int SendTBLExeSecTblReq(BYTE item, BYTE op, const CWordArray& values);
    int SendTBLDIDDigitTblReq(BYTE item, BYTE op, const CByteArray& data);
    int SendTBLFlxDIDTblReq(BYTE item, BYTE op, const CWordArray& values, const CByteArray& data);
    int SendTBLFlxDIDTblReq(BYTE item, BYTE op, const CByteArray& data);
    int SendTBLSysSpdZonTblReq(BYTE item, BYTE op, const CWordArray& values);
    int SendTBLSysSpdZonAccessZoneReq(BYTE item, BYTE op, const CWordArray& values);
    int SendTBLWeekTimeTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data);
    int SendTBLVMTblReq(BYTE item, BYTE op, BYTE sub, const CByteArray& data);
    int SendTBLTieRoutTblReq(BYTE item, BYTE op, const CWordArray& values);
};

class CTblExports {
public:
    // Length n + 4, item, op, the code number, the n bytes.
    int SendTBLAuthCodTblReq(BYTE item, BYTE op, WORD word1, CByteArray& data);
    // Length 4 x (m div 3) + 2 whatever follows; a write is the entry and kind bytes, then
    // the digits as bytes (kind 9) or the value as two bytes; needs two values.
    int SendTBLCCRCodTblReq(BYTE item, BYTE op, CWordArray& values);
    // Length 2 x (m + 1), item, op, the m values as two bytes each.
    int SendTBLExeSecTblReq(BYTE item, BYTE op, CWordArray& values);
    // Length n + 2, item, op, the n bytes.
    int SendTBLDIDDigitTblReq(BYTE item, BYTE op, CByteArray& data);
    // Length 2 x (m + 1) + n, item, op, the m values as two bytes each, the n bytes.
    int SendTBLFlxDIDTblReq(BYTE item, BYTE op, CWordArray& values, CByteArray& data);
    // Length n + 2, item, op, the n bytes.
    int SendTBLFlxDIDTblReq(BYTE item, BYTE op, CByteArray& data);
    // Length 2 x (m + 1), item (the zone), op, the m values as two bytes each.
    int SendTBLSysSpdZonTblReq(BYTE item, BYTE op, CWordArray& values);
    // The same for the zone's access list: its stations, or none for a read.
    int SendTBLSysSpdZonAccessZoneReq(BYTE item, BYTE op, CWordArray& values);
    // Length n + 3, item (the table), op, sub (the weekday), the n bytes.
    int SendTBLWeekTimeTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data);
    // Length n + 3, item (the table), op, sub (0 prefix, 1 suffix), the n bytes.
    int SendTBLVMTblReq(BYTE item, BYTE op, BYTE sub, CByteArray& data);
    // Length 2 x (m + 1), item (the table), op, the m values as two bytes each.
    int SendTBLTieRoutTblReq(BYTE item, BYTE op, CWordArray& values);
};
