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

// The frames of the stream read in one piece, with the parser's own bound held.
std::vector<Frame> ParseWhole(const std::vector<BYTE>& stream) {
    std::vector<Frame> frames;
    CLinkFrameParser parser([&](WORD address, const BYTE* payload, int length) {
        if (length < 0 || length > LinkFrame::kMaxPayload || address > LinkFrame::kMaxAddress) std::abort();
        frames.push_back({address, std::vector<BYTE>(payload, payload + length)});
    });
    parser.Feed(stream.data(), int(stream.size()));
    if (parser.BufferedCount() > LinkFrame::kMaxFrame) std::abort();
    return frames;
}

// Stands between the link manager and the engine and keeps what the manager handed up,
// so that the manager's run over the pieces is also the check that the split changes
// nothing (one parse of the pieces instead of two).
class RecordingSink : public CFrameSink {
public:
    explicit RecordingSink(CProtocolEngine& engine) : m_engine(engine) {}
    void OnFrameReceived(const BYTE* payload, int length) override {
        frames.emplace_back(payload, payload + length);
        m_engine.OnFrameReceived(payload, length);
    }
    void ResetReplyAssembly() override { m_engine.ResetReplyAssembly(); }
    void SetConnected(int connected) override { m_engine.SetConnected(connected); }
    std::vector<std::vector<BYTE>> frames;

private:
    CProtocolEngine& m_engine;
};

struct Manager : SabrelFuzzEngine {
    Manager() : sink(engine), manager(&sink, &host.app) {
        auto link = std::make_unique<NullLink>();
        lan = link.get();
        manager.SetLink(kLinkLan, std::move(link));
    }
    RecordingSink sink;
    CLinkManager manager;
    NullLink* lan;
};
}  // namespace

// Input: a mode byte, eight split lengths, then the stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const BYTE mode = in.Byte();
    const std::vector<BYTE> splits = in.Take(8);
    const std::vector<BYTE> stream = in.Rest();

    static Manager* m = new Manager;
    CLinkManager& manager = m->manager;
    manager.ResetReceiveState();
    m->FreshReceivers();
    m->sink.frames.clear();
    // The console step first when asked: the first read is the console's answer.
    if (mode & 1) manager.NegoStart(kLinkLan);
    const auto pieces = fuzz::Split(stream, splits);
    for (const auto& piece : pieces) manager.OnReceive(m->lan, piece.data(), int(piece.size()));
    if (!stream.empty() && manager.IsRawConsole()) std::abort();
    // A console that never answered: the line goes, as it would, so that the next input
    // does not begin with its answer awaited.
    if (manager.IsRawConsole()) manager.OnLineLost(m->lan);

    // However the line cuts the stream, the same frames come out: those for the host as
    // the manager handed them up, after the console's answer when it was awaited.
    std::vector<BYTE> afterConsole = stream;
    if ((mode & 1) && !pieces.empty())
        afterConsole.erase(afterConsole.begin(), afterConsole.begin() + long(pieces.front().size()));
    std::vector<std::vector<BYTE>> expected;
    for (auto& frame : ParseWhole(afterConsole))
        if (frame.address == LinkFrame::kHostAddress || frame.address == LinkFrame::kSystemAddress)
            expected.push_back(std::move(frame.payload));
    if (m->sink.frames != expected) std::abort();
    m->Settle();
    return 0;
}
