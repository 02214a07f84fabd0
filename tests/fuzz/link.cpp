// The link frame receiver: CLinkFrameParser fed a byte stream in reads of any size, and
// the link manager's path from a link's bytes (console answer or frames) to the engine.
#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <sanitizer/asan_interface.h>
#include <vector>

#include "FuzzSupport.h"
#include "ReplySink.h"
#include "engine/ProtocolEngine.h"
#include "link/Link.h"
#include "link/LinkFrame.h"
#include "link/LinkFrameParser.h"
#include "link/LinkManager.h"

namespace {
// Frames as they came, all in one buffer reused from input to input: a long stream holds
// dozens, and a vector for each cost more than parsing them.
struct FrameLog {
    void Clear() {
        bytes.clear();
        ends.clear();
    }
    void Add(const BYTE* payload, int length) {
        bytes.insert(bytes.end(), payload, payload + length);
        ends.push_back(bytes.size());
    }
    bool operator==(const FrameLog&) const = default;
    std::vector<BYTE> bytes;
    std::vector<size_t> ends;
};

class NullLink : public CLink {
public:
    int Open() override { return 1; }
    void Close() override {}
    int Send(const BYTE*, int) override { return 1; }
    int IsConnected() override { return 0; }
    int Setting() override { return 1; }
};

// The frames for the host in the stream read in one piece, with the parser's own bound
// held.
void ParseWhole(const BYTE* stream, size_t size, FrameLog& forHost) {
    CLinkFrameParser parser([&](WORD address, const BYTE* payload, int length) {
        if (length < 0 || length > LinkFrame::kMaxPayload || address > LinkFrame::kMaxAddress) std::abort();
        if (address == LinkFrame::kHostAddress || address == LinkFrame::kSystemAddress) forHost.Add(payload, length);
    });
    parser.Feed(stream, int(size));
    if (parser.BufferedCount() > LinkFrame::kMaxFrame) std::abort();
}

// Hands the stream over in pieces of 1 to 64 bytes as the split bytes choose, as a line
// delivers it. Each piece lies at the start of one buffer whose rest is poisoned, so that
// a read before or past the piece is caught as it would be in an allocation of its own
// (without the cost of one per piece). Returns the first piece's length.
template <typename Take>
size_t ForEachPiece(const std::vector<BYTE>& stream, const std::vector<BYTE>& splits, Take take) {
    constexpr size_t kLongest = 64;
    static BYTE* const piece = new BYTE[kLongest];
    size_t first = 0;
    for (size_t pos = 0, s = 0; pos < stream.size(); ++s) {
        const size_t chosen = splits.empty() ? kLongest : size_t(splits[s % splits.size()] % kLongest) + 1;
        const size_t length = std::min(chosen, stream.size() - pos);
        if (s == 0) first = length;
        ASAN_UNPOISON_MEMORY_REGION(piece, kLongest);
        std::memcpy(piece, stream.data() + pos, length);
        ASAN_POISON_MEMORY_REGION(piece + length, kLongest - length);
        take(piece, length);
        pos += length;
    }
    ASAN_UNPOISON_MEMORY_REGION(piece, kLongest);
    return first;
}

// Stands between the link manager and the engine and keeps what the manager handed up,
// so that the manager's run over the pieces is also the check that the split changes
// nothing (one parse of the pieces instead of two).
class RecordingSink : public CFrameSink {
public:
    explicit RecordingSink(CProtocolEngine& engine) : m_engine(engine) {}
    void OnFrameReceived(const BYTE* payload, int length) override {
        frames.Add(payload, length);
        // A receiver is handed only records that begin with its group's byte.
        for (int i = 0; i < length; ++i)
            if (payload[i] >= kFirstCommandGroup && payload[i] < kFirstCommandGroup + kCommandGroupCount)
                reached.set(size_t(payload[i] - kFirstCommandGroup));
        m_engine.OnFrameReceived(payload, length);
    }
    void ResetReplyAssembly() override { m_engine.ResetReplyAssembly(); }
    void SetConnected(int connected) override { m_engine.SetConnected(connected); }
    FrameLog frames;
    // The groups whose receivers may have been handed a record since they were made.
    std::bitset<kCommandGroupCount> reached;

private:
    CProtocolEngine& m_engine;
};

struct Manager : SabrelFuzzEngine {
    Manager() : sink(engine), manager(&sink, &host.app) {
        auto link = std::make_unique<NullLink>();
        lan = link.get();
        manager.SetLink(kLinkLan, std::move(link));
    }
    // Every receiver an input may have reached made afresh: making all eighteen for
    // every input cost more than most inputs' frames.
    void FreshReachedReceivers() {
        for (size_t i = 0; i < sink.reached.size(); ++i)
            if (sink.reached[i]) {
                const BYTE group = BYTE(kFirstCommandGroup + i);
                engine.SetReceiver(group, CreateReplyReceiver(group, &host.app, &host.mainWnd));
            }
        sink.reached.reset();
    }
    RecordingSink sink;
    CLinkManager manager;
    NullLink* lan;
    FrameLog expected;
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
    m->FreshReachedReceivers();
    m->sink.frames.Clear();
    // The console step first when asked: the first read is the console's answer.
    if (mode & 1) manager.NegoStart(kLinkLan);
    const size_t first =
        ForEachPiece(stream, splits, [&](const BYTE* piece, size_t length) { manager.OnReceive(m->lan, piece, int(length)); });
    if (!stream.empty() && manager.IsRawConsole()) std::abort();
    // A console that never answered: the line goes, as it would, so that the next input
    // does not begin with its answer awaited.
    if (manager.IsRawConsole()) manager.OnLineLost(m->lan);

    // However the line cuts the stream, the same frames come out: those for the host as
    // the manager handed them up, after the console's answer when it was awaited.
    const size_t skipped = (mode & 1) ? first : 0;
    m->expected.Clear();
    ParseWhole(stream.data() + skipped, stream.size() - skipped, m->expected);
    if (!(m->sink.frames == m->expected)) std::abort();
    m->Settle();
    return 0;
}
