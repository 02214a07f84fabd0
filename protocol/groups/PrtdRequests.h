#pragma once
// Command group 0x30, database print, PGM 451: the builders (a base of CPacketBuffer)
// and the exports (a base of CProtocol) of its fifteen print requests, defined in
// PrtdReceiver.cpp. One print job runs at a time: a print request while an earlier one
// is unanswered is refused with a message and sends nothing (0).
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CPrtdBuilders : public virtual CRequestEncoder {
public:
    int SendPRTDFlexNumPlanReq(BYTE item, BYTE op);
    int SendPRTDStationDBReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendPRTDColDBReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendPRTDSysFeatDBReq(BYTE item, BYTE op);
    int SendPRTDStnGrpDBReq(BYTE item, BYTE op);
    int SendPRTDISDNTblDBReq(BYTE item, BYTE op);
    int SendPRTDSysTmrDBReq(BYTE item, BYTE op);
    int SendPRTDTollTblDBReq(BYTE item, BYTE op);
    int SendPRTDLcrDBReq(BYTE item, BYTE op);
    int SendPRTDOtherDBReq(BYTE item, BYTE op);
    int SendPRTDNSDBReq(BYTE item, BYTE op);
    int SendPRTDFlexBtnDBReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendPRTDAllDBReq(BYTE item, BYTE op);
    int SendPRTDLCDMsgDBReq(BYTE item, BYTE op);
    int SendPRTDNetAdmReq(BYTE item, BYTE op);

private:
    // The interlock, then the record of code with the range bytes (none for most).
    int SendPrint(WORD code, BYTE item, BYTE op, const CByteArray& range);
};

class CPrtdExports {
public:
    int SendPRTDFlexNumPlanReq(BYTE item, BYTE op);
    int SendPRTDStationDBReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendPRTDColDBReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendPRTDSysFeatDBReq(BYTE item, BYTE op);
    int SendPRTDStnGrpDBReq(BYTE item, BYTE op);
    int SendPRTDISDNTblDBReq(BYTE item, BYTE op);
    int SendPRTDSysTmrDBReq(BYTE item, BYTE op);
    int SendPRTDTollTblDBReq(BYTE item, BYTE op);
    int SendPRTDLcrDBReq(BYTE item, BYTE op);
    int SendPRTDOtherDBReq(BYTE item, BYTE op);
    int SendPRTDNSDBReq(BYTE item, BYTE op);
    int SendPRTDFlexBtnDBReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendPRTDAllDBReq(BYTE item, BYTE op);
    int SendPRTDLCDMsgDBReq(BYTE item, BYTE op);
    int SendPRTDNetAdmReq(BYTE item, BYTE op);
};
