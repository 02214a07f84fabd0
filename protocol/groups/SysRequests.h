#pragma once
// Command group 0x24, system items, PGM 160-179 and 185-187: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// SysReceiver.cpp beside the group's tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CSysBuilders : public virtual CRequestEncoder {
public:
    int SendSYSAttribute1Req(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSAttribute2Req(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSAdminPasswordReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSAlarmAttributeReq(BYTE item, BYTE op, const CByteArray& data);
    // Below MPB 2.2Ba every value as two bytes; from it a write's attendant list.
    int SendSYSAttendantAssignReq(BYTE item, BYTE op, const CWordArray& values);
    int SendSYSAutoAttdDVUAnncReq(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendSYSCoToCoCosReq(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendSYSDIDDISADestReq(BYTE item, BYTE op, const CWordArray& values);
    int SendSYSLcdDisplayModeReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSModemReq(BYTE item, BYTE op, const CWordArray& values);
    // A write needs the three sources (else nothing is sent, 0); a read carries no data.
    int SendSYSMusicReq(BYTE item, BYTE op, const CWordArray& values);
    int SendSYSPBXAccessCodeReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSPLAPrioritySetReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSPDSpeedRationReq(BYTE item, BYTE op, BYTE value);
    int SendSYSSMDRAttriReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSTimeDateSetReq(BYTE item, BYTE op, const CByteArray& data);
    // The value as two bytes when the kind is 1 (a station), else its low byte and 0.
    int SendSYSExtCtrlContactReq(BYTE item, BYTE op, BYTE kind, WORD value);
    int SenSYSRS232SetReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSPortSelectReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSLnkStnPairTableReq(BYTE item, BYTE op, const CWordArray& values);
    // A write needs the seven values up to the R2 ready timer (else nothing is sent, 0).
    int SendSYSDcobAttribute(BYTE item, BYTE op, const CWordArray& values);
    // The range for every operation; a write's bytes after it.
    int SendSYSDcobColAttribute(BYTE item, BYTE op, WORD word1, WORD word2, const CByteArray& data);
    int SendSysDCiduBasicReq(BYTE item, BYTE op, const CByteArray& data);
    int SendSysDCiduAttriReq(BYTE item, BYTE op, const CWordArray& values);
};

class CSysExports {
public:
    int SendSYSAttribute1Req(BYTE item, BYTE op, CByteArray& data);
    int SendSYSAttribute2Req(BYTE item, BYTE op, CByteArray& data);
    int SendSYSAdminPasswordReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSAlarmAttributeReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSAttendantAssignReq(BYTE item, BYTE op, CWordArray& values);
    int SendSYSAutoAttdDVUAnncReq(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendSYSCoToCoCosReq(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendSYSDIDDISADestReq(BYTE item, BYTE op, CWordArray& values);
    int SendSYSLcdDisplayModeReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSModemReq(BYTE item, BYTE op, CWordArray& values);
    int SendSYSMusicReq(BYTE item, BYTE op, CWordArray& values);
    int SendSYSPBXAccessCodeReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSPLAPrioritySetReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSPDSpeedRationReq(BYTE item, BYTE op, BYTE value);
    int SendSYSSMDRAttriReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSTimeDateSetReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSExtCtrlContactReq(BYTE item, BYTE op, BYTE kind, WORD value);
    int SenSYSRS232SetReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSPortSelectReq(BYTE item, BYTE op, CByteArray& data);
    int SendSYSLnkStnPairTableReq(BYTE item, BYTE op, CWordArray& values);
    int SendSYSDcobAttribute(BYTE item, BYTE op, CWordArray& values);
    int SendSYSDcobColAttribute(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    int SendSysDCiduBasicReq(BYTE item, BYTE op, CByteArray& data);
    int SendSysDCiduAttriReq(BYTE item, BYTE op, CWordArray& values);
};
