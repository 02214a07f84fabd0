#pragma once
// One request record on its way out: the builder of an exported request appends the
// record's bytes, SendRequest traces it and sends it in one link frame.
#include <span>

#include "core/Collections.h"
#include "core/CString.h"

struct RequestLayout;

class CPacketBuffer : public CByteArray {
public:
    // Most significant byte first.
    void AppendWord(WORD value);
    void AppendBytes(const CByteArray& bytes);
    // Traces the record under label and sends it; on failure the host gets
    // WM_PROTOCOL_LINE_LOST. Non-zero when the frame was written to a link. A record
    // longer than a frame's payload is not sent: its refusal is traced, 0 returned.
    int SendRequest(CString label);
    // Appends the record of layout for the operation op (item and data as its row
    // says) and sends it with the row's label.
    int SendRecord(const RequestLayout& layout, BYTE item, BYTE op, const CByteArray& data);
    // The same for the row of code in a group's table; 0, nothing sent, when it has none.
    int SendRecord(std::span<const RequestLayout> layouts, WORD code, BYTE item, BYTE op, const CByteArray& data);

    // Builders, one per exported request, in the file of their command group.

    // Command group 0x20, log-on and control (groups/LogReceiver.cpp).
    int LogOnReq(const CByteArray& keys);
    int LogOffReq();
    int LogStateReq();
    int SendLogVersionReq();
    int LogOnCommand();
    int SendSysiMpbverLReq();
    int SendSpecialCommand(BYTE first, BYTE op, int value, const CByteArray& data);

    // Command group 0x21, system set-up items (groups/PpiReceiver.cpp).
    int SendPPILocationInfoReq(BYTE item, BYTE op, WORD value, const CString& text);
    int SendPPISlotAssignment(BYTE item, BYTE op, BYTE first, BYTE second);
    int SendPPIWTIBPortNumAssign(BYTE item, BYTE op, WORD value);
    int SendPPILogicSlotAssignReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPINOPlanType(BYTE item, BYTE op);
    int SendPPIFlexNumberPlan(BYTE item, BYTE op, const CWordArray& values);
    int SendPPIFlexNumberAReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPIFlexNumberBReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPINetworkSetReq(BYTE item, BYTE op, const CByteArray& data);
    int SendPPIFlexNumberCReq(BYTE item, BYTE op, const CByteArray& data);

    // Command group 0x22, station items (groups/StnReceiver.cpp).
    int SendSTNIDSetReq(BYTE item, BYTE op, WORD from, WORD to, WORD associated);
    int SendSTNIDDetailReq(BYTE item, BYTE op, WORD station);
    int SendSTNAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNAttribute3Req(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNISDNStationAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values);
    int SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values,
                                const CByteArray& data = {});
    int SendSTNPresetCallForwardReq(BYTE item, BYTE op, WORD station, WORD destination);
    int SendSTNHotWarmLineReq(BYTE item, BYTE op, WORD from, WORD to, const CWordArray& values);
    int SendSTNStationCOSReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNCoLineGroupAccessReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNInternalPageZoneReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNConferencePageZoneReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNICMTenancyGroupReq(BYTE item, BYTE op, const CWordArray& values);
    int SendSTNCTIAttributeReq(BYTE item, BYTE op, WORD from, WORD to, const CByteArray& data);
    int SendSTNSMDRAccountGrpReq(BYTE item, BYTE op, WORD from, WORD to, BYTE last);
    int SendSTNCopyDSSButtonReq(BYTE item, BYTE op, WORD station, WORD type, WORD destination);
    int SendSTNDisplayStnCosReq(BYTE item, BYTE op, WORD type, WORD level);
    int SendSTNDisplayCoGroupAccessReq(BYTE item, BYTE op, WORD group);
    // Command group 0x24, system items (groups/SysReceiver.cpp).
    int SendSYSAttribute1Req(BYTE item, BYTE op, const CByteArray& data);
    int SendSYSAttribute2Req(BYTE item, BYTE op, const CByteArray& data);

    // Command group 0x23, CO line items (groups/ColReceiver.cpp).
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

    // Command group 0x31, board attributes (groups/BoardReceiver.cpp).
    int SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, const CByteArray& data);
};

// Hands payload to the engine as it is (no trace); posts WM_PROTOCOL_LINE_LOST when
// it was not written.
int SendPayloadOrReportLost(const CByteArray& payload);
