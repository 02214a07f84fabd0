#pragma once
// What the CAPI application layer tells the session above it. The layer calls these while
// it handles a message, under its lock, on whichever thread polls it.
#include <cstddef>

#include "CapiCoding.h"
#include "core/WinTypes.h"

class ICapiEvents {
public:
    virtual ~ICapiEvents() = default;
    // Any LISTEN_CONF, whatever its Info.
    virtual void OnListenConf() {}
    // Any DATA_B3_CONF: the driver took (or refused) the block with that handle.
    virtual void OnDataB3Conf(WORD /*dataHandle*/, WORD /*info*/) {}
    // CONNECT_B3_ACTIVE_IND of a known connection: data may flow.
    virtual void OnConnectionUp() {}
    // DISCONNECT_IND: the call is gone.
    virtual void OnLineLost() {}
    // One received B3 block of non-zero length. available bytes of data may be read;
    // length is what the driver claimed, which may be more.
    virtual void OnDataBlock(const BYTE* /*data*/, std::size_t /*available*/, WORD /*length*/) {}
    // CONNECT_IND, before the layer looks for a session slot for the call.
    virtual void OnIncomingCall(int /*slot*/, const CapiStruct& /*callingPartyNumber*/) {}
    virtual void OnConnectionState(int /*slot*/, int /*state*/) {}
    // Whether optional detail (the Reason_B3 of a cleared B3 connection) is traced.
    virtual bool IsVerbose() const { return true; }
};
