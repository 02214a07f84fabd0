// The sender's output path: sub-packets gathered into fewer writes leave the same bytes
// in the same order as one write per frame, the run-copying escaper writes what the byte
// rules write, and the transfer object writes what it gathered before it waits.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "ScriptedEngine.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemTransfer.h"
#include "core/Sync.h"

namespace {

// The same n and seed give the same bytes, so a failure can be repeated.
std::vector<BYTE> RandomData(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<BYTE> data(n);
    for (BYTE& b : data) b = BYTE(random());
    return data;
}

// What the escaper writes for data, after the frame's bytes `before`, one byte at a time
// or in runs.
std::vector<BYTE> Escaped(const std::vector<BYTE>& before, const std::vector<BYTE>& data, bool all, bool inRuns) {
    ScriptedEngine e;
    e.State().escapeAllControls = all ? 1 : 0;
    // These bytes go through PutEscaped in both ways, so the two runs start the block with the
    // same previous byte and can differ only in how they treat data.
    for (BYTE b : before) e.PutEscaped(b);
    if (inRuns)
        e.PutEscapedBlock(data.data(), int(data.size()));
    else
        for (BYTE b : data) e.PutEscaped(b);
    e.FlushOutput(1);
    return e.Take();
}

TEST(ZmodemBlockEscaper, WritesWhatTheByteRulesWrite) {
    struct Case {
        std::string what;
        std::vector<BYTE> before;  // already in the frame
        std::vector<BYTE> data;
    };
    std::vector<Case> cases;
    std::vector<BYTE> every(256);
    std::iota(every.begin(), every.end(), 0);
    cases.push_back({"every byte value", {}, every});
    // The reversed order gives each byte another predecessor, which matters because the escaping
    // of a CR depends on the byte before it.
    cases.push_back({"every byte value, backwards", {}, std::vector<BYTE>(every.rbegin(), every.rend())});
    // Each byte that may need an escape, and its neighbours in value, at every place of a
    // word and of the run before it.
    for (int b : {0x00, 0x0D, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x17, 0x18, 0x19, 0x1F, 0x40, 0x7F, 0x8D, 0x90, 0x91,
                  0x92, 0x93, 0x98, 0xC0, 0xFF})
        for (int at = 0; at < 18; ++at) {
            // With 26 bytes and positions 0 to 17, at least eight plain bytes follow the special
            // one, so the copying of runs has to resume after it.
            std::vector<BYTE> data(26, 'A');
            data[std::size_t(at)] = BYTE(b);
            cases.push_back({"byte " + std::to_string(b) + " at " + std::to_string(at), {}, data});
        }
    // The rule looks at the low seven bits: 0xC0 is '@' and 0x8D is CR with the high bit set, so
    // all four pairings of the two must come out alike.
    cases.push_back({"CR and its high form after '@' and 0xC0",
                     {},
                     {'@', 0x0D, 0xC0, 0x8D, '@', '@', 0x0D, 0x0D, 'A', 0x0D, 0x8D, '@', 0x8D, 0xC0, 0x0D, 0x40, 0x40}});
    cases.push_back({"a CR first in the block after '@' in the frame", {'@'}, {0x0D, 'B', 0x8D}});
    cases.push_back({"a CR first in the block after another byte", {'A'}, {0x0D, 'B'}});
    cases.push_back({"a CR first in the frame", {}, {0x8D, 'B'}});
    cases.push_back({"a run of ZDLEs", {}, std::vector<BYTE>(40, BYTE(ZDLE))});
    cases.push_back({"a run of XONs and XOFFs", {}, {0x11, 0x13, 0x91, 0x93, 0x11, 0x13, 0x91, 0x93, 0x11, 0x13}});
    cases.push_back({"random bytes", {}, RandomData(4096, 9)});
    // An empty block after an '@' must add nothing to the frame.
    cases.push_back({"nothing", {'@'}, {}});
    for (const Case& c : cases)
        for (bool all : {false, true}) {
            EXPECT_EQ(Escaped(c.before, c.data, all, true), Escaped(c.before, c.data, all, false))
                << c.what << (all ? ", escaping all controls" : "");
        }
}

// Data for a sub-packet whose last byte on the wire is '@', so that a CR beginning the
// next frame would be escaped if the frame before it counted.
std::vector<BYTE> DataEndingInAt() {
    // Tries the 65536 two-byte contents until the last CRC byte comes out as '@' or 0xC0. The
    // bytes depend on the kind of CRC, so headerCrc is set here by hand to match what the
    // sub-packets get in Send after a ZDATA header. The result is empty if no pair fits.
    for (int x = 0; x < 65536; ++x) {
        ScriptedEngine e;
        e.State().headerCrc = 1;
        const BYTE data[2] = {BYTE(x >> 8), BYTE(x)};
        e.WriteSubPacket(data, 2, ZCRCG);
        if ((e.written.back() & 0x7F) == '@') return {data[0], data[1]};
    }
    return {};
}

struct Frame {
    int end;  // a sub-packet's end, or ZDATA / ZEOF for a header
    std::vector<BYTE> data;
};

struct Sent {
    std::vector<BYTE> written;
    std::vector<int> writeSizes;
};

// The frames sent through an engine with the given gather limit: the bytes written and
// the size of each write.
Sent Send(const std::vector<Frame>& frames, int gather) {
    ScriptedEngine e;
    e.gather = gather;
    e.State().agreedCrc = 1;
    e.State().nulCount = 10;
    const BYTE position[4] = {};
    for (const Frame& f : frames) {
        if (f.end == ZDATA || f.end == ZEOF)
            e.SendBinaryHeader(4, f.end, position);
        else
            e.WriteSubPacket(f.data.data(), int(f.data.size()), f.end);
    }
    return {e.written, e.writeSizes};
}

// framesPerWrite says how many frames each gathered write should hold. In the first case {1, 4, 2,
// 1} means the ZDATA alone, four sub-packets up to the ZCRCQ, two up to the ZCRCE, then the ZEOF.
// The ZCRCE must end its write too, since a header joins whatever is still held, as the {2, 2}
// case shows. At a limit of 3000, two plain sub-packets make about 2060 bytes and stay held, and
// the third brings about 3090 and sends all three; no frame is cut at the limit.
TEST(ZmodemOutputBuffer, GatheredFramesLeaveTheSameBytesInFewerWrites) {
    const std::vector<BYTE> plain(1024, 'A');  // 1030 bytes on the wire at most
    const std::vector<BYTE> noisy = RandomData(1024, 3);
    const std::vector<BYTE> cr = {0x0D, 'x', 0x8D};
    struct Case {
        const char* what;
        int gather;
        std::vector<Frame> frames;
        std::vector<int> framesPerWrite;
    };
    const Case cases[] = {
        {"a ZCRCQ ends the write",
         1 << 16,
         {{ZDATA, {}}, {ZCRCG, noisy}, {ZCRCG, plain}, {ZCRCG, noisy}, {ZCRCQ, plain}, {ZCRCG, noisy}, {ZCRCE, plain}, {ZEOF, {}}},
         {1, 4, 2, 1}},
        {"a ZCRCW ends the write", 1 << 16, {{ZDATA, {}}, {ZCRCG, noisy}, {ZCRCW, plain}, {ZCRCG, plain}, {ZCRCE, noisy}}, {1, 2, 2}},
        {"a full buffer is written", 3000,
         {{ZDATA, {}}, {ZCRCG, plain}, {ZCRCG, plain}, {ZCRCG, plain}, {ZCRCG, plain}, {ZCRCG, plain}, {ZCRCG, plain},
          {ZCRCG, plain}, {ZCRCQ, plain}},
         {1, 3, 3, 2}},
        {"a header is never held", 1 << 16, {{ZCRCG, plain}, {ZDATA, {}}, {ZCRCG, plain}, {ZEOF, {}}}, {2, 2}},
        {"a CR beginning a frame after one that ends in '@'", 1 << 16,
         {{ZDATA, {}}, {ZCRCG, DataEndingInAt()}, {ZCRCG, cr}, {ZCRCQ, cr}},
         {1, 3}},
        {"without a limit every frame is a write", 0, {{ZDATA, {}}, {ZCRCG, noisy}, {ZCRCG, plain}, {ZCRCQ, plain}}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const Sent one = Send(c.frames, 0);
        const Sent gathered = Send(c.frames, c.gather);
        EXPECT_EQ(gathered.written, one.written) << c.what << ": the bytes on the wire changed";
        // The sums below index one.writeSizes by frame, which holds only if the ungathered run
        // made one write per frame.
        ASSERT_EQ(one.writeSizes.size(), c.frames.size()) << c.what;
        std::vector<int> expected;
        std::size_t next = 0;
        for (int n : c.framesPerWrite) {
            // The expected size of a gathered write is the sum of the sizes its frames had when
            // written singly; next is the first frame not yet accounted for.
            expected.push_back(std::accumulate(one.writeSizes.begin() + long(next), one.writeSizes.begin() + long(next + n), 0));
            next += std::size_t(n);
        }
        EXPECT_EQ(gathered.writeSizes, expected) << c.what;
    }
}

TEST(ZmodemOutputBuffer, WhatWasGatheredGoesBeforeAnyWaitAndAnyCancel) {
    const std::vector<BYTE> data = RandomData(1000, 4);
    for (int block : {0, 64}) {
        ScriptedEngine e;
        e.gather = 1 << 16;
        e.block = block;
        e.State().agreedCrc = 1;
        e.SendZdata(0);
        e.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
        e.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
        // Only the ZDATA header has gone out so far, so anything beyond this size at the first
        // read must be the gathered sub-packets.
        const std::size_t header = e.written.size();
        EXPECT_EQ(e.writeSizes.size(), 1u) << "the sub-packets were written before anything waited";
        BYTE h[4];
        EXPECT_EQ(e.ReceiveHeader(h), ZM_TIMEOUT);
        ASSERT_FALSE(e.writtenAtRead.empty());
        EXPECT_GT(e.writtenAtRead.front(), header) << "the reader waited for an answer to sub-packets never sent";
        // Nothing may be written after the first read either: all that was held had to go before
        // it.
        EXPECT_EQ(e.writtenAtRead.front(), e.written.size());
    }
    for (bool sending : {true, false}) {
        ScriptedEngine e;
        e.gather = 1 << 16;
        e.sending = sending;
        e.State().agreedCrc = 1;
        e.State().headerCrc = 1;
        e.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
        // The reference engine is given no gather limit, so its data go out before its cancel.
        // Equal bytes show that the gathering engine neither drops the held sub-packet nor sends
        // it behind the cancel.
        ScriptedEngine one;
        one.sending = sending;
        one.State().headerCrc = 1;
        one.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
        e.Cancel();
        one.Cancel();
        EXPECT_EQ(e.written, one.written) << (sending ? "sender" : "receiver") << ": the cancel overtook the data";
    }
}

// A line that counts how often it is asked what waits.
class CountingLine : public CZmodemTransport {
public:
    bool Write(const BYTE* data, int count) override {
        written.insert(written.end(), data, data + count);
        ++writes;
        return true;
    }
    int Read(BYTE*, int, int) override { return 0; }
    int Pending() override {
        ++asked;
        return waiting;
    }
    void PurgeRx() override {}
    // Notes how much had been written when the purge came; a purge ahead of the gathered bytes
    // would leave 0 here.
    void PurgeTx() override { purgedAt = written.size(); }
    std::vector<BYTE> written;
    int writes = 0;
    int asked = 0;
    int waiting = 0;
    std::size_t purgedAt = 0;
};

TEST(ZmodemTransferOutput, GatheredSubPacketsGoBeforeEveryPause) {
    platform::FakeClock clock;
    platform::SetClock(&clock);
    const std::vector<BYTE> data = RandomData(256, 6);
    for (int way = 0; way < 3; ++way) {
        CountingLine line;
        CZmodemTransfer t;
        t.UseLink(&line, TRANSPORT_SERIAL);
        // No header is sent in this test, so the CRC kind of the sub-packets is set directly.
        t.State().headerCrc = 1;
        t.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
        t.WriteSubPacket(data.data(), int(data.size()), ZCRCG);
        EXPECT_EQ(line.writes, 0) << "a serial line gathers sub-packets";
        // Each round makes one of the three calls on a fresh line and transfer, so the single
        // write counted below was caused by that call alone.
        if (way == 0) t.PacketPause(3);
        if (way == 1) t.Pause(3);
        if (way == 2) t.PurgeTx();
        EXPECT_EQ(line.writes, 1) << "way " << way;
        // Two sub-packets hold 2 * 256 = 512 data bytes, and their ends and CRCs come on top, so
        // more than 512 shows that both went out.
        EXPECT_GT(line.written.size(), 2 * data.size()) << "way " << way;
        if (way == 2) { EXPECT_EQ(line.purgedAt, line.written.size()) << "purged before the gathered bytes went"; }
    }
    platform::SetClock(nullptr);
}

// PeekLink may reuse an answer of 0 for a moment, but not past a write or kPeekEveryMs. The line's
// asked counter tells a remembered 0 from a fresh one, and the fake clock holds time still between
// the peeks.
TEST(ZmodemTransferOutput, APeekThatFoundNothingAsksAgainAfterAWriteOrAMillisecond) {
    platform::FakeClock clock;
    platform::SetClock(&clock);
    CountingLine line;
    CZmodemTransfer t;
    t.UseLink(&line, TRANSPORT_SERIAL);
    EXPECT_EQ(t.PeekLink(0), 0);
    EXPECT_EQ(t.PeekLink(0), 0);
    EXPECT_EQ(line.asked, 1) << "asked the line again with nothing written and no time gone";
    line.waiting = 7;
    const BYTE ack[2] = {'*', '*'};
    t.WriteLink(ack, 2);
    EXPECT_EQ(t.PeekLink(0), 7) << "what came after a write is seen at the next peek";
    EXPECT_EQ(t.PeekLink(0), 7) << "bytes that wait are reported every time";
    // The last peek found bytes, so nothing is remembered and this one asks the line again; its 0
    // is the one the next peek reuses.
    line.waiting = 0;
    EXPECT_EQ(t.PeekLink(0), 0);
    const int asked = line.asked;
    line.waiting = 3;
    // Three bytes already wait, but no write and no time has passed since the last 0, so that
    // answer stands and the line is not asked.
    EXPECT_EQ(t.PeekLink(0), 0);
    clock.Advance(CZmodemTransfer::kPeekEveryMs);
    EXPECT_EQ(t.PeekLink(0), 3) << "an answer to nothing new is seen within a millisecond";
    EXPECT_EQ(line.asked, asked + 1);
    platform::SetClock(nullptr);
}

}  // namespace
