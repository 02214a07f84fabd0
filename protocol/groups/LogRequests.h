#pragma once
// Command group 0x20, log-on and control: the builders (a base of CPacketBuffer) and
// the exports (a base of CProtocol) of its requests, defined in LogReceiver.cpp.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CLogBuilders : public virtual CRequestEncoder {
public:
    int LogOnReq(const CByteArray& keys);
    int LogOffReq();
    int LogStateReq();
    int SendLogVersionReq();
    int LogOnCommand();
    int SendSysiMpbverLReq();
    int SendSpecialCommand(BYTE first, BYTE op, int value, const CByteArray& data);
};

class CLogExports {
public:
    int LogOnReq(CByteArray& keys);
    int LogOffReq();
    int LogStateReq();
    int SendLogVersionReq();
    int LogOnCommand();
    int SendSysiMpbverLReq();
    int SendSpecialCommand(BYTE first, BYTE op, int value, CByteArray& data);
};
