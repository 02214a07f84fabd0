// The reply walk: payloads handed to CProtocolEngine::DispatchReplies, where every
// registered group receiver decodes its records and posts to the host. Several
// payloads in a row carry replies in several parts and interleave codes.
#include <vector>

#include "FuzzSupport.h"
#include "ReplySink.h"

// Input: eight payload lengths, then the payloads' bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static SabrelFuzzEngine* s = new SabrelFuzzEngine;
    s->FreshReceivers();
    fuzz::Input in(data, size);
    const std::vector<BYTE> splits = in.Take(8);
    for (const auto& payload : fuzz::Split(in.Rest(), splits)) {
        s->engine.DispatchReplies(CByteArray(payload));
        // What a link delivers goes through the frame hand-over, bounded to one frame.
        s->engine.OnFrameReceived(payload.data(), int(payload.size()));
    }
    s->Settle();
    return 0;
}
