#pragma once
// Command group 0x2D, VoIP, PGM 340: the builder (a base of CPacketBuffer) and the export
// (a base of CProtocol) of its request, defined in VoipReceiver.cpp beside the group's
// tables.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CVoipBuilders : public virtual CRequestEncoder {
public:
    int SendVoipNetSettingReq(BYTE item, BYTE op, const CByteArray& data);
};

class CVoipExports {
public:
    int SendVoipNetSettingReq(BYTE item, BYTE op, CByteArray& data);
};
