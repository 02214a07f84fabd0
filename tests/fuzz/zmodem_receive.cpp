// A whole ZMODEM receive session, as Mertok's worker runs it on a download, on a line that
// delivers the input in reads of any size, then times out a few times and goes.
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "common/zmodem/ZmodemTransfer.h"
#include "common/zmodem/ZmodemTransport.h"
#include "core/Sync.h"

namespace {
class ScriptedLine : public CZmodemTransport {
public:
    bool Write(const BYTE*, int) override { return true; }
    int Read(BYTE* buffer, int count, int timeoutMs) override {
        if (pieces.empty()) {
            if (timeoutsLeft-- <= 0) return -1;
            platform::GetClock().SleepMs(timeoutMs);
            return 0;
        }
        std::vector<BYTE>& piece = pieces.front();
        const int n = std::min(count, int(piece.size()));
        std::copy(piece.begin(), piece.begin() + n, buffer);
        piece.erase(piece.begin(), piece.begin() + n);
        if (piece.empty()) pieces.pop_front();
        return n;
    }
    int Pending() override { return pieces.empty() ? 0 : int(pieces.front().size()); }
    // Purging drops nothing: the input is the far end's whole say.
    void PurgeRx() override {}
    void PurgeTx() override {}
    bool IsLost() override { return pieces.empty() && timeoutsLeft < 0; }
    std::deque<std::vector<BYTE>> pieces;
    int timeoutsLeft = 0;
};
}  // namespace

// Input: the link kind and time-outs, the block's offset and size, eight split lengths,
// then what the sender says.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::FakeClock clock;
    static const bool clockSet = (platform::SetClock(&clock), true);
    (void)clockSet;
    static const std::string path = std::string(fuzz::WorkDir()) + "/download.usr";
    fuzz::Input in(data, size);
    const BYTE choice = in.Byte();
    const std::int32_t offset = std::int32_t(in.Byte()) << 4;
    const std::int32_t blockSize = std::int32_t(in.Byte()) << 4 | in.Byte();
    const std::vector<BYTE> splits = in.Take(8);
    ScriptedLine line;
    for (auto& piece : fuzz::Split(in.Rest(), splits)) line.pieces.push_back(std::move(piece));
    line.timeoutsLeft = choice & 7;

    CZmodemTransfer transfer;
    transfer.SetBlock(offset, blockSize);
    // On this thread: a worker started and joined for every input cost more than the session.
    if (transfer.RunReceive(&line, path.c_str(), (choice & 8) ? TRANSPORT_LAN : TRANSPORT_SERIAL) > 0) std::abort();
    return 0;
}
