/*
 * Checks the framing of link data in both directions: payloads are built into frames and compared
 * byte by byte, and byte streams are fed to a parser whose callback collects what it accepts. A
 * frame is BA EC, an address of one or two bytes, a control byte holding the length, the payload,
 * a check byte and BC. Some streams are written out by hand, so that building and parsing are not
 * tested only against each other. The last test feeds random bytes and then checks that a reset
 * parser takes a good frame.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "link/LinkFrame.h"
#include "link/LinkFrameParser.h"

namespace {
using Bytes = std::vector<BYTE>;

struct ParsedFrame {
    WORD address;
    Bytes payload;
    bool operator==(const ParsedFrame&) const = default;
};

// Uses a fresh parser for each stream, so no state carries over between cases. The payload is
// copied inside the callback, which is handed only a pointer and a length.
std::vector<ParsedFrame> ParseAll(const Bytes& wire) {
    std::vector<ParsedFrame> frames;
    CLinkFrameParser parser([&](WORD address, const BYTE* p, int n) { frames.push_back({address, Bytes(p, p + n)}); });
    parser.Feed(wire.data(), int(wire.size()));
    return frames;
}

Bytes Frame(WORD address, const Bytes& payload) {
    Bytes out;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(LinkFrame::Build(address, payload.data(), int(payload.size()), out));
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
}  // namespace

TEST(LinkFrameTest, LogStateRequestToAddress64IsFramedByteExact) {
    // C0 is address 64 with the top bit set, the mark of a one-byte address. The check byte is the
    // XOR of address, control and payload, started at FF: FF^C0^C2^20^09 = D4.
    EXPECT_EQ(Frame(64, {0x20, 0x09}), (Bytes{0xBA, 0xEC, 0xC0, 0xC2, 0x20, 0x09, 0xD4, 0xBC}));
}

// The low six bits are the length, bit 6 is the complement of bit 0 and bit 7 that of bit 5. For
// 33, binary 100001, bits 0 and 5 are set, so bits 6 and 7 stay clear and the byte is 0x21.
TEST(LinkFrameTest, ControlByteCarriesLengthAndComplementBits) {
    const struct { int length; BYTE control; } cases[] = {
        {0, 0xC0}, {1, 0x81}, {2, 0xC2}, {32, 0x60}, {33, 0x21}, {63, 0x3F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkFrame::ControlByte(c.length), c.control) << "length " << c.length;
        EXPECT_TRUE(LinkFrame::IsValidControlByte(c.control)) << "length " << c.length;
        Bytes payload(size_t(c.length), 0x11);
        Bytes frame = Frame(64, payload);
        // The six bytes are the start pair, a one-byte address, control, check and end; the
        // control byte is therefore at index 3.
        EXPECT_EQ(frame.size(), size_t(c.length + 6));
        EXPECT_EQ(frame[3], c.control);
    }
    EXPECT_FALSE(LinkFrame::IsValidControlByte(0x02));  // bits 0 and 6 both clear
    EXPECT_FALSE(LinkFrame::IsValidControlByte(0xA0));  // bits 5 and 7 both set
}

TEST(LinkFrameTest, AddressesAbove126TakeTwoBytesHighFirst) {
    // 200 is sent as 00 C8. The clear top bit of the first byte tells this form from the one-byte
    // form, where 126 becomes FE.
    Bytes frame = Frame(200, {});
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame[2], 0x00);
    EXPECT_EQ(frame[3], 0xC8);
    EXPECT_EQ(Frame(126, {})[2], 0xFE);
    // The largest frame has 63 payload bytes and 7 of framing, 70 in all.
    EXPECT_EQ(Frame(0x7FFF, Bytes(63, 0)).size(), size_t(LinkFrame::kMaxFrame));
}

// 0x8000 would need the top bit that marks a one-byte address, and 64 does not fit the six length
// bits. The 0x99 shows that a refused call leaves the caller's buffer as it was.
TEST(LinkFrameTest, OversizedAddressOrPayloadIsRefusedAndNothingBuilt) {
    Bytes out{0x99};
    BYTE payload[64] = {};
    EXPECT_FALSE(LinkFrame::Build(0x8000, payload, 2, out));
    EXPECT_FALSE(LinkFrame::Build(64, payload, 64, out));
    EXPECT_EQ(out, Bytes{0x99});
}

TEST(LinkFrameTest, ComputeFrameCheckSkipsStartPairAndShortFrames) {
    BYTE frame[] = {0xBA, 0xEC, 0xC0, 0xC2, 0x20, 0x09};
    // The third argument is the value the XOR starts from; with only the start pair, or nothing,
    // it comes back unchanged.
    EXPECT_EQ(ComputeFrameCheck(frame, 6, 0xFF), 0xD4);
    EXPECT_EQ(ComputeFrameCheck(frame, 2, 0x5A), 0x5A);
    EXPECT_EQ(ComputeFrameCheck(frame, 0, 0x5A), 0x5A);
}

// An empty expected list means the stream yields no frame. The payload of 63 BC bytes shows that
// the length, not the first BC, decides where a frame ends; the cases with a broken frame show
// that the BA which breaks it is not lost but starts the next one.
TEST(LinkFrameParserTest, ReceivedFramesByTable) {
    const Bytes from31{0xBA, 0xEC, 0x9F, 0xC2, 0x20, 0x04, 0x86, 0xBC};
    const struct {
        const char* name;
        Bytes wire;
        std::vector<ParsedFrame> expected;
    } cases[] = {
        {"address 31", from31, {{31, {0x20, 0x04}}}},
        {"address 64", Frame(64, {0x20, 0x04}), {{64, {0x20, 0x04}}}},
        {"address 14", Frame(14, {0x20, 0x04}), {{14, {0x20, 0x04}}}},
        {"two-byte address", Frame(200, {0x01}), {{200, {0x01}}}},
        {"empty payload", Frame(31, {}), {{31, {}}}},
        {"largest payload", Frame(31, Bytes(63, 0xBC)), {{31, Bytes(63, 0xBC)}}},
        {"wrong check byte", {0xBA, 0xEC, 0x9F, 0xC2, 0x20, 0x04, 0x87, 0xBC}, {}},
        {"missing end byte", {0xBA, 0xEC, 0x9F, 0xC2, 0x20, 0x04, 0x86, 0xBD}, {}},
        {"invalid control byte", {0xBA, 0xEC, 0x9F, 0x02, 0x20, 0x04, 0x86, 0xBC}, {}},
        {"one-byte address 127", {0xBA, 0xEC, 0xFF, 0xC0, 0x3F, 0xBC}, {}},
        {"noise before the first frame", Concat({{0x00, 0x13, 0xEC, 0xBC}, from31}), {{31, {0x20, 0x04}}}},
        {"0xBA breaking a frame starts the next one",
         Concat({{0xBA, 0xEC, 0x9F}, from31}), {{31, {0x20, 0x04}}}},
        {"0xBA as a wrong end byte starts the next one",
         Concat({{0xBA, 0xEC, 0x9F, 0xC2, 0x20, 0x04, 0x86}, from31}), {{31, {0x20, 0x04}}}},
        {"stray start byte in noise", Concat({{0xBA, 0x55}, from31}), {{31, {0x20, 0x04}}}},
        {"back to back", Concat({from31, Frame(64, {0x20, 0x07})}), {{31, {0x20, 0x04}}, {64, {0x20, 0x07}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseAll(c.wire), c.expected) << c.name;
}

TEST(LinkFrameParserTest, FrameSplitAcrossFeedsIsReassembled) {
    Bytes wire = Frame(31, {0x20, 0x14, 0x03, 'a', 'b', 'c'});
    std::vector<ParsedFrame> frames;
    CLinkFrameParser parser([&](WORD a, const BYTE* p, int n) { frames.push_back({a, Bytes(p, p + n)}); });
    for (BYTE b : wire) parser.Feed(&b, 1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, (Bytes{0x20, 0x14, 0x03, 'a', 'b', 'c'}));
    // State 0 with nothing buffered is the idle state, waiting for a start byte.
    EXPECT_EQ(parser.State(), 0);
    EXPECT_EQ(parser.BufferedCount(), 0);
}

// Random input must never crash the parser, over-run its buffer or hand on more
// than a frame can hold; the sanitizers watch the buffer.
TEST(LinkFrameParserTest, RandomBytesNeverOverrunAndParsingRecovers) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    // Start bytes are made common so that the deeper states are reached often.
    std::discrete_distribution<int> kind({6, 1, 1, 1});
    int frames = 0;
    CLinkFrameParser parser([&](WORD address, const BYTE*, int n) {
        ++frames;
        EXPECT_LE(n, LinkFrame::kMaxPayload);
        EXPECT_LE(address, LinkFrame::kMaxAddress);
        EXPECT_NE(address, 127);
    });
    for (int i = 0; i < 400000; ++i) {
        BYTE b;
        switch (kind(rng)) {
        case 1: b = 0xBA; break;
        case 2: b = 0xEC; break;
        case 3: b = 0xBC; break;
        default: b = BYTE(byte(rng)); break;
        }
        parser.ParseFrameByte(b);
        // Checked after every byte, so a failure stops at the byte that caused it.
        ASSERT_LE(parser.BufferedCount(), LinkFrame::kMaxFrame);
    }
    // Whatever state the noise left, a reset parser takes the next frame whole.
    parser.ResetReceiveState();
    // Noise may have formed valid frames by chance, so only the increase is checked.
    int before = frames;
    Bytes good = Frame(31, {0x20, 0x04});
    parser.Feed(good.data(), int(good.size()));
    EXPECT_EQ(frames, before + 1);
}
