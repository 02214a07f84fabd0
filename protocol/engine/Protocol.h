#pragma once
// Sabrel's whole interface to its host program. A CProtocol holds no state: every
// method acts on the one protocol engine that Create makes, so the host may keep
// several of these objects. Request methods return non-zero when the request left
// on a link; replies arrive as messages posted to the host's main window
// (engine/ProtocolMessages.h), their CReplyArray owned by that window.
#include "core/Collections.h"
#include "core/CString.h"
#include "core/Wnd.h"
#include "engine/ProtocolMessages.h"
#include "groups/ReplyArray.h"

class CWinApp;

class CProtocol : public CObject {
public:
    CProtocol();
    ~CProtocol() override;

    // Call once, after the host's main window exists: replies go to that window.
    int Create(CWinApp* app);
    int Open();
    void Close();
    int Setting();
    int IsConnected();
    int GetConnected();
    int GetConnectType();
    int InternalNegoStart();
    int InternalNegoPassword();
    void SetTrace(int show);
    int IsOpenedTraceDlg();
    // Sends bytes given as hexadecimal text, two characters a byte, untraced. A pair
    // that is not hexadecimal refuses the whole text: nothing is sent, 0 returned.
    int SendPacketFromGUI(CString hex);

    // Command group 0x20: log-on and control (groups/LogReceiver.cpp).
    int LogOnReq(CByteArray& keys);
    int LogOffReq();
    int LogStateReq();
    int SendLogVersionReq();
    int LogOnCommand();
    int SendSysiMpbverLReq();
    int SendSpecialCommand(BYTE first, BYTE op, int value, CByteArray& data);

    // Command group 0x21: system set-up items, PGM 100-109 (groups/PpiReceiver.cpp).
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

    // Command group 0x22: station items, PGM 110-115 (groups/StnReceiver.cpp).
    // No length byte: item, op and the three words, whatever the operation.
    int SendSTNIDSetReq(BYTE item, BYTE op, WORD word1, WORD word2, WORD word3);
    // The host does not use it; its answer is traced under the label of PGM 124.
    int SendSTNIDDetailReq(BYTE item, BYTE op, WORD word1);
    int SendSTNAttribute1Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNAttribute2Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNAttribute3Req(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    // On a write value 11 takes two bytes, every other value its low byte.
    int SendSTNISDNStationAttributeReq(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values);
    // Every operation carries the values as two bytes each; the second form adds the bytes.
    int SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD word1, WORD word2, CWordArray& values);
    int SendSTNFlexBtnAssignReq(BYTE item, BYTE op, WORD word1, WORD word2, CWordArray& values, CByteArray& data);
    // No length byte: item (the destination type), op, the station, the destination.
    int SendSTNPresetCallForwardReq(BYTE item, BYTE op, WORD station, WORD destination);
    // Item (the target kind), op, the range, each value as two bytes.
    int SendSTNHotWarmLineReq(BYTE item, BYTE op, WORD from, WORD to, CWordArray& values);
    // Every operation sends the whole record, the parts of a split write (0x11, 0x1F) too.
    int SendSTNStationCOSReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNCoLineGroupAccessReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNInternalPageZoneReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    int SendSTNConferencePageZoneReq(BYTE item, BYTE op, WORD from, WORD to, CByteArray& data);
    // A write sends value 0 as two bytes and every other value as its low byte; it
    // needs at least one value.
    int SendSTNICMTenancyGroupReq(BYTE item, BYTE op, CWordArray& values);
    // Every operation sends the range and the bytes.
    int SendSTNCTIAttributeReq(BYTE item, BYTE op, WORD word1, WORD word2, CByteArray& data);
    // A read sends the range, a write adds the group byte last.
    int SendSTNSMDRAccountGrpReq(BYTE item, BYTE op, WORD word1, WORD word2, BYTE last);
    // Station, destination type (its low byte), destination, for every operation.
    int SendSTNCopyDSSButtonReq(BYTE item, BYTE op, WORD word1, WORD word2, WORD word3);
    // Reads only: the COS type and level, or the CO group, as low bytes.
    int SendSTNDisplayStnCosReq(BYTE item, BYTE op, WORD word1, WORD word2);
    int SendSTNDisplayCoGroupAccessReq(BYTE item, BYTE op, WORD word1);
    // Command group 0x24: system items, PGM 160-179 and 185-187 (groups/SysReceiver.cpp).
    int SendSYSAttribute1Req(BYTE item, BYTE op, CByteArray& data);
    int SendSYSAttribute2Req(BYTE item, BYTE op, CByteArray& data);

    // Command group 0x23: CO line items, PGM 140-147 and 149 (groups/ColReceiver.cpp).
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

    // Command group 0x31: board attributes, PGM 155 (groups/BoardReceiver.cpp).
    int SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, CByteArray& data);
};
