#pragma once
// Command group 0x31, board attributes, PGM 155: the builder (a base of CPacketBuffer)
// and the export (a base of CProtocol) of its request, defined in BoardReceiver.cpp.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CBoardBuilders : public virtual CRequestEncoder {
public:
    int SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, const CByteArray& data);
};

class CBoardExports {
public:
    int SendBoardAttributeReq(BYTE first, BYTE op, BYTE board, CByteArray& data);
};
