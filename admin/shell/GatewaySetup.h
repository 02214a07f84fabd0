#pragma once
// Gateway methods of the system set-up items (command group 0x21, PGM 100 to 109, and
// 0x31, PGM 155): 0 sent (a write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewaySetup : public virtual CGatewayCommon {
public:
    // System set-up items, PGM 100 to 109 and 155. Most send any operation but a read
    // as a write, and only operation 16 waits for the answer.
    int RequestPPILocationInfo(int op, WORD nationCode, const CString& siteName);
    // item: the slot of a write, 1 for a read (answered by every slot).
    int RequestPPISlotAssignment(int op, int item, int boardType, int port);
    int RequestPPIWTIBPortNumAssign(int op, int port);
    // A read asks for the three groups; a write sends each group that has slots.
    int RequestPPILogicSlotAssign(int op, CByteArray& colSlots, CByteArray& staSlots, CByteArray& vmibSlots);
    int RequestPPINOPlanType(int op, int item);
    // Two values write one port, five a range (item 1); a read is answered by every port.
    int RequestPPIFlexNumberPlan(int op, CWordArray& values);
    int RequestPPIFlexNumberA(int op, int item, CByteArray& data);
    int RequestPPIFlexNumberB(int op, int item, CByteArray& data);
    int RequestPPIFlexNumberC(int op, int item, CByteArray& data);
    // Items 1 to 5, one frame each.
    int RequestPPINetworkSet(int op, CByteArray& name, CByteArray& address2, CByteArray& address3,
                             CByteArray& address4, CByteArray& address5);
    int RequestBoardAttribute(int op, int slot, CByteArray& attributes);
};
