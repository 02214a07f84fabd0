#pragma once
// Gateway methods of the ISDN tables (command group 0x26, PGM 200 to 202): 0 sent (a
// write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewayIsdn : public virtual CGatewayCommon {
public:
    // The common shape: the attributes send item 0, the tables the entry's index.
    int RequestISDNAttribute1(int op, CByteArray& bytes);
    int RequestISDNCOLPTable(int op, int item, const CByteArray& bytes);
    int RequestISDNMSNTable(int op, int item, CWordArray& values);
};
