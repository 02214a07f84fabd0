#pragma once
// Command group 0x27, the system timers, PGM 180 to 182: the builders (a base of
// CPacketBuffer) and the exports (a base of CProtocol) of its requests, defined in
// SysTimerReceiver.cpp beside the group's tables. Each table travels as 16-bit values.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CSysTimerBuilders : public virtual CRequestEncoder {
public:
    int SendSYSTTimer1Req(BYTE item, BYTE op, const CWordArray& values);
    int SendSYSTTimer2Req(BYTE item, BYTE op, const CWordArray& values);
    int SendSYSTTimer3Req(BYTE item, BYTE op, const CWordArray& values);
};

class CSysTimerExports {
public:
    int SendSYSTTimer1Req(BYTE item, BYTE op, CWordArray& values);
    int SendSYSTTimer2Req(BYTE item, BYTE op, CWordArray& values);
    int SendSYSTTimer3Req(BYTE item, BYTE op, CWordArray& values);
};
