#pragma once
// The far end of one ISDN data call: what the simulated VARO system does with the
// B channel once the network has put the call through.
#include <vector>

#include "core/WinTypes.h"

// The network side of one call, as the far end sees it. Safe from any thread; after the
// call has ended every operation does nothing.
class IBChannelLink {
public:
    virtual ~IBChannelLink() = default;
    // One B3 data block to the calling application (a DATA_B3_IND).
    virtual void SendBlock(const std::vector<BYTE>& block) = 0;
    // The far end clears the call, as when its line drops.
    virtual void HangUp() = 0;
};

// Called on the network's thread, one call at a time.
class IBChannelPeer {
public:
    virtual ~IBChannelPeer() = default;
    // The B3 connection is up and the caller has acknowledged it.
    virtual void OnCallUp(IBChannelLink& /*link*/) {}
    // One block the caller sent (a DATA_B3_REQ's data), after the network confirmed it.
    virtual void OnBlock(IBChannelLink& link, const std::vector<BYTE>& block) = 0;
    virtual void OnCallDown() {}
};
