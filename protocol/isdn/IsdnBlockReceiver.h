#pragma once
// What the ISDN session hands its data blocks to: the receive ring and the reassembly of
// split frames of the ISDN link's block transfer. Called under Capi().Lock(), on
// whichever thread handles CAPI messages.
#include "core/WinTypes.h"
#include "link/FrameSecrets.h"

class IIsdnBlockReceiver {
public:
    virtual ~IIsdnBlockReceiver() = default;
    // A DATA_MPB frame, a piece of a split frame, or, while a split frame is being put
    // together, any block that is not a handshake answer; shown is the block as the
    // session's files may show it, byte for byte, in its lines and in those of its frames.
    virtual void OnDataBlock(const BYTE* block, int length, RecordedSpan shown) = 0;
    // True while a split frame is being put together: a block shaped like PACKET_FAIL
    // then belongs to that frame.
    virtual bool IsIncompleteMode() const = 0;
    // A new session begins: nothing queued, nothing half-assembled.
    virtual void ResetReceive() = 0;
};
