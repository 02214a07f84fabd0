#pragma once
// Command group 0x2F, database initialisation, PGM 450: the builder (a base of
// CPacketBuffer) and the export (a base of CProtocol) of its one request, defined in
// InitReceiver.cpp. The same request orders the system's software reset.
#include "core/Collections.h"
#include "engine/RequestEncoder.h"

class CInitBuilders : public virtual CRequestEncoder {
public:
    int SendINITReq(BYTE item, BYTE op);
};

class CInitExports {
public:
    int SendINITReq(BYTE item, BYTE op);
};
