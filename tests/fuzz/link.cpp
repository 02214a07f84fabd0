// The link frame receiver: CLinkFrameParser fed a byte stream in reads of any size, and
// the link manager's path from a link's bytes (console answer or frames) to the engine.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "ReplySink.h"
#include "engine/ProtocolEngine.h"
#include "link/Link.h"
#include "link/LinkFrame.h"
#include "link/LinkFrameParser.h"
#include "link/LinkManager.h"

namespace {
struct Frame {
    WORD address;
    std::vector<BYTE> payload;
    bool operator==(const Frame&) const = default;
};

class NullLink : public CLink {
public:
    int Open() override { return 1; }
    void Close() override {}
    int Send(const BYTE*, int) override { return 1; }
    int IsConnected() override { return 0; }
    int Setting() override { return 1; }
};

std::vector<Frame> Parse(const std::vector<std::vector<BYTE>>& pieces) {
    std::vector<Frame> frames;
    CLinkFrameParser parser([&](WORD address, const BYTE* payload, int length) {
        if (length < 0 || length > LinkFrame::kMaxPayload || address > LinkFrame::kMaxAddress) std::abort();
        frames.push_back({address, std::vector<BYTE>(payload, payload + length)});
    });
    for (const auto& piece : pieces) parser.Feed(piece.data(), int(piece.size()));
    if (parser.BufferedCount() > LinkFrame::kMaxFrame) std::abort();
    return frames;
}

struct Manager : SabrelFuzzEngine {
    Manager() {
        auto link = std::make_unique<NullLink>();
        lan = link.get();
        engine.GetLinkManager().SetLink(kLinkLan, std::move(link));
    }
    NullLink* lan;
};
}  // namespace

// Input: a mode byte, eight split lengths, then the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const BYTE mode = in.Byte();
    const std::vector<BYTE> splits = in.Take(8);
    const std::vector<BYTE> stream = in.Rest();

    // However the line cuts the stream, the same frames come out.
    const std::vector<Frame> whole = Parse({stream});
    if (Parse(fuzz::Split(stream, splits)) != whole) std::abort();

    static Manager* m = new Manager;
    CLinkManager& manager = m->engine.GetLinkManager();
    manager.ResetReceiveState();
    m->FreshReceivers();
    // The console step first when asked: the first read is the console's answer.
    if (mode & 1) manager.NegoStart(kLinkLan);
    for (const auto& piece : fuzz::Split(stream, splits)) manager.OnReceive(m->lan, piece.data(), int(piece.size()));
    if (!stream.empty() && manager.IsRawConsole()) std::abort();
    m->Settle();
    return 0;
}
