#pragma once
// Gateway methods of the system items (command group 0x24, PGM 160 to 179 and 185 to
// 187): 0 sent (a write also answered with success), -1 otherwise.
#include "GatewayCommon.h"

class CGatewaySystem : public virtual CGatewayCommon {
public:
    // System items, PGM 160 to 187 (GatewaySystem.cpp): the common shape, item 0.
    int RequestSYSAttribute1(int op, CByteArray& bytes);
    int RequestSYSAttribute2(int op, CByteArray& bytes);
    // A write sends each character as a DigitCode; any other than 0 to 9, '*' and '#'
    // is refused with a message, nothing sent. A read sends no data.
    int RequestSYSAdminPassword(int op, const CString& text);
    int RequestSYSAlarmAttribute(int op, CByteArray& bytes);
    int RequestSYSCoToCoCos(int op, int dayClass, int nightClass);
    int RequestSYSDIDDISADest(int op, CWordArray& words);
};
