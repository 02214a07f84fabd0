#pragma once
// Gateway methods of the CO line items (command group 0x23, PGM 140 to 149): 0 sent
// (a write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewayCoLine : public virtual CGatewayCommon {
public:
    // CO line items, PGM 140 to 147 and 149, for the CO lines from to to (item 0 unless named).
    // PGM 140: the service type code (a read sends 0).
    int RequestCOLSVCType(int op, WORD from, WORD to, WORD type);
    // PGM 140: item: the service type whose sub-attributes (0 Normal CO, 1 Analog DID, 5 TIE).
    int RequestCOLSVCSubAtt(int op, WORD from, WORD to, int item, CByteArray& data);
    int RequestCOLAttribute1(int op, WORD from, WORD to, CByteArray& data);
    int RequestCOLAttribute2(int op, WORD from, WORD to, CWordArray& values);
    int RequestCOLISDNAttribute(int op, WORD from, WORD to, CByteArray& data);
    // PGM 144: the item is the ring mode, type the destination (0 stations, 1 hunt
    // group, 2 VMIB message).
    int RequestCOLRingAssign(int op, WORD from, WORD to, int item, WORD type, CWordArray& values);
    // PGM 145: one ring mode (the item) of one CO line.
    int RequestCOLRingAssignDisplay(int item, int op, WORD line);
    int RequestCOLISDNAttribute2(int op, WORD from, WORD to, CByteArray& data);
    int RequestCOLMsnMappingTbl(int op, WORD from, WORD to, CByteArray& data);
    int RequestCOLAC15Attribute(int op, WORD from, WORD to, CByteArray& data);
};
