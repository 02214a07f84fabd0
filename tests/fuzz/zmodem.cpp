// The ZMODEM framing layer's readers: header search (hex and binary headers, CRC-16 and
// CRC-32), sub-packets of any length, and the escaped and stripped byte readers, on a
// line that delivers the input and then times out.
#include <cstdlib>
#include <deque>
#include <vector>

#include "FuzzSupport.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemEngine.h"
#include "core/Sync.h"

namespace {
class InputEngine : public CZmodemEngine {
public:
    int WriteLink(const BYTE*, int) override { return 1; }
    int readline() override {
        if (input.empty()) return -1;
        int b = input.front();
        input.pop_front();
        return b;
    }
    // Purging drops nothing: the whole input stays for the readers that follow.
    int ClearRxBuffer() override { return 0; }
    std::deque<BYTE> input;
};
}  // namespace

// Input: a byte of choices, then the line's bytes. Each choice bit picks the next read:
// a header, or a sub-packet whose length comes from the line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::FakeClock clock;
    static const bool clockSet = (platform::SetClock(&clock), true);
    (void)clockSet;
    fuzz::Input in(data, size);
    const BYTE choices = in.Byte();
    const std::vector<BYTE> line = in.Rest();
    InputEngine e;
    e.input.assign(line.begin(), line.end());
    e.State().headerCrc = choices >> 7;
    for (int step = 0; step < 64 && !e.input.empty(); ++step) {
        const size_t before = e.input.size();
        switch ((choices >> (step % 3 * 2)) & 3) {
        case 0:
        case 1: {
            BYTE header[4] = {};
            e.ReceiveHeader(header);
            break;
        }
        case 2: {
            const int length = e.input.front() * 4 + 1;
            e.input.pop_front();
            std::vector<BYTE> buffer(size_t(length) + 1);
            // A sub-packet that ends well holds at most length bytes.
            const int r = e.ReceiveSubPacket(buffer.data(), length);
            if (r >= GOTCRCE && r <= GOTCRCW && e.State().dataCount > length) std::abort();
            break;
        }
        default:
            e.ReadEscaped();
            e.ReadStripped();
            e.ReadHexByte();
            break;
        }
        // Every read takes at least one byte of a line that still has some.
        if (e.input.size() >= before) std::abort();
    }
    return 0;
}
