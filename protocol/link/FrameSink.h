#pragma once
// What the link manager hands up, and to whom: the protocol engine implements it, so
// the links know nothing of the engine above them.
#include "core/WinTypes.h"

class CFrameSink {
public:
    // A frame for the host (address 31 or 64); the payload lies in the link manager's
    // receive buffer and is valid only during the call. Runs under the receive lock.
    virtual void OnFrameReceived(const BYTE* payload, int length) = 0;
    // A reply being assembled from parts must go (a closed or lost line, a log-on).
    virtual void ResetReplyAssembly() = 0;
    // The second console step went out: the session counts as connected.
    virtual void SetConnected(int connected) = 0;

protected:
    ~CFrameSink() = default;
};
