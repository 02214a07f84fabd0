/*
 * Declares ten requests twice: as builders that derive from the encoder, and as exports without a
 * base that offer the same calls. Small requests have typed arguments, while the larger items take
 * arrays whose contents the caller has already arranged.
 */
#pragma once
// Command group 0x21, system set-up items, PGM 100-109: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// PpiReceiver.cpp beside the group's tables.
#include "core/Collections.h"
#include "core/CString.h"
#include "engine/RequestEncoder.h"

// The virtual base lets a class join several builder groups around one encoder object.
class CPpiBuilders : public virtual CRequestEncoder {
public:
    int SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, const CString& text);
    int SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value);
    int SendPPILogicSlotAssignReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPINOPlanType(BYTE item, BYTE op);
    // Takes words, which the builder splits into bytes; the A, B and C requests take bytes, so
    // their callers split any wider value themselves.
    int SendPPIFlexNumberPlan(BYTE item, BYTE op, const CWordArray& values);
    int SendPPIFlexNumberAReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPIFlexNumberBReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPINetworkSetReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPIFlexNumberCReq(BYTE item, BYTE op, const CByteArray& data);
};

class CPpiExports {
public:
    // The text comes by value here and by const reference in the builder, so the export works on
    // its own copy.
    int SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, CString text);
    int SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value);
    int SendPPILogicSlotAssignReq(BYTE item, BYTE op, CByteArray& data);
    int SendPPINOPlanType(BYTE item, BYTE op);
    int SendPPIFlexNumberPlan(BYTE item, BYTE op, CWordArray& values);
    int SendPPIFlexNumberAReq(BYTE item, BYTE op, CByteArray& data);
    int SendPPIFlexNumberBReq(BYTE item, BYTE op, CByteArray& data);
    int SendPPINetworkSetReq(BYTE item, BYTE op, CByteArray& data);
    int SendPPIFlexNumberCReq(BYTE item, BYTE op, CByteArray& data);
};
