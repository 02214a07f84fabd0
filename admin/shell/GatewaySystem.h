#pragma once
// Gateway methods of the system items (command group 0x24, PGM 160 to 179 and 185 to
// 187): 0 sent (a write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewaySystem : public virtual CGatewayCommon {
public:
    // System items, PGM 160 to 187 (GatewaySystem.cpp): the common shape, item 0.
    int RequestSYSAttribute1(int op, CByteArray& bytes);
    int RequestSYSAttribute2(int op, CByteArray& bytes);
};
