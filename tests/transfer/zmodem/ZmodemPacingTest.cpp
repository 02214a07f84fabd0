// The send sessions' pacing: the tuning chosen by tool, model, link and baud rate, its
// adaptation while data flow, Pellan's paced sender and its end, and the region checks of
// both directions.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "transfer/LinkPair.h"
#include "ScriptedEngine.h"
#include "common/zmodem/FdTransport.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemTransfer.h"
#include "common/zmodem/ZmodemTuning.h"
#include "core/Sync.h"

namespace {

using Sender = ZmodemTuning::Sender;
using Adaptation = ZmodemTuning::Adaptation;

// Each row is looked up once and compared field by field, with the row's name in the failure
// message. The rows pin two numberings that are easy to mix up: baudIndex runs from 0 for 1200 to
// 6 for 57600, while systemType depends on the tool, so 1 is VARO-MX for Mertok but VARO-S for
// Pellan.
TEST(ZmodemTuningLookup, ChoosesThePacingByToolModelLinkAndBaudRate) {
    struct Case {
        const char* what;
        Sender tool;
        int systemType;
        TransportCode transport;
        int baudIndex;
        int interval, delay, length;
        Adaptation adaptation;
        int modemMaximum;  // checked on the modem only
        bool traced;
    };
    const Case cases[] = {
        // Mertok: 0 VARO-M, 1 VARO-MX, 2 VARO-S.
        {"Mertok VARO-M serial 57600", Sender::Mertok, 0, TRANSPORT_SERIAL, 6, 25, 0, 1024, Adaptation::None, 0, false},
        {"Mertok VARO-M serial 9600", Sender::Mertok, 0, TRANSPORT_SERIAL, 3, 25, 0, 256, Adaptation::None, 0, false},
        {"Mertok VARO-MX serial 19200", Sender::Mertok, 1, TRANSPORT_SERIAL, 4, 200, 0, 1024, Adaptation::None, 0, true},
        {"Mertok VARO-S serial 38400", Sender::Mertok, 2, TRANSPORT_SERIAL, 5, 100, 40, 256, Adaptation::None, 0, true},
        {"Mertok VARO-S serial 1200", Sender::Mertok, 2, TRANSPORT_SERIAL, 0, 1600, 0, 32, Adaptation::None, 0, true},
        {"Mertok VARO-S serial 57600", Sender::Mertok, 2, TRANSPORT_SERIAL, 6, 200, 30, 256, Adaptation::None, 0, true},
        {"Mertok VARO-M LAN", Sender::Mertok, 0, TRANSPORT_LAN, 6, 100, 1, 256, Adaptation::Lan, 0, false},
        {"Mertok VARO-MX LAN", Sender::Mertok, 1, TRANSPORT_LAN, 6, 100000, 60, 256, Adaptation::Lan, 0, false},
        {"Mertok VARO-S LAN", Sender::Mertok, 2, TRANSPORT_LAN, 6, 100000, 60, 1024, Adaptation::None, 0, false},
        {"Mertok VARO-M modem", Sender::Mertok, 0, TRANSPORT_MODEM, 6, 4, 10, 512, Adaptation::Modem, 4, false},
        {"Mertok VARO-MX modem", Sender::Mertok, 1, TRANSPORT_MODEM, 2, 50, 10, 512, Adaptation::Modem, 4, false},
        {"Mertok VARO-S modem", Sender::Mertok, 2, TRANSPORT_MODEM, 2, 50, 10, 512, Adaptation::Modem, 50, false},
        // Pellan: 0 VARO-M, 1 VARO-S, 2 VARO-MX.
        {"Pellan VARO-M serial 57600", Sender::Pellan, 0, TRANSPORT_SERIAL, 6, 25, 1, 1024, Adaptation::None, 0, false},
        {"Pellan VARO-MX serial 4800", Sender::Pellan, 2, TRANSPORT_SERIAL, 2, 25, 1, 256, Adaptation::None, 0, false},
        {"Pellan VARO-S serial 2400", Sender::Pellan, 1, TRANSPORT_SERIAL, 1, 800, 0, 64, Adaptation::None, 0, true},
        {"Pellan VARO-M LAN", Sender::Pellan, 0, TRANSPORT_LAN, 6, 100, 1, 256, Adaptation::Lan, 0, false},
        {"Pellan VARO-MX LAN", Sender::Pellan, 2, TRANSPORT_LAN, 6, 10000, 40, 256, Adaptation::Lan, 0, true},
        {"Pellan VARO-S LAN", Sender::Pellan, 1, TRANSPORT_LAN, 6, 100000, 60, 1024, Adaptation::None, 0, true},
        {"Pellan VARO-MX modem", Sender::Pellan, 2, TRANSPORT_MODEM, 6, 4, 10, 512, Adaptation::Modem, 4, false},
        {"Pellan VARO-S modem", Sender::Pellan, 1, TRANSPORT_MODEM, 6, 70, 10, 512, Adaptation::Modem, 70, false},
    };
    for (const Case& c : cases) {
        const ZmodemTuning t = LookUpZmodemTuning(c.tool, c.systemType, c.transport, c.baudIndex);
        EXPECT_EQ(t.zcrcqInterval, c.interval) << c.what;
        EXPECT_EQ(t.packetDelay, c.delay) << c.what;
        EXPECT_EQ(t.subPacketLength, c.length) << c.what;
        EXPECT_EQ(t.adaptation, c.adaptation) << c.what;
        // Rows that do not adapt as a modem hold 0 here as a filler, not as an expected value, so
        // the field is compared for modem rows alone. The maximum need not equal the starting
        // interval: Mertok's VARO-MX starts at 50 with a maximum of 4.
        if (c.adaptation == Adaptation::Modem) { EXPECT_EQ(t.modemMaximum, c.modemMaximum) << c.what; }
        EXPECT_EQ(t.traced, c.traced) << c.what;
        EXPECT_EQ(t.sender, c.tool) << c.what;
    }
}

// Our sender and our receiver on the two ends of a socket pair; the sender's line may
// spoil one byte of what it writes, once.
class SpoilingLink : public CFdTransport {
public:
    // spoilAt counts bytes from the start of the stream, across Write calls. A value of -1 spoils
    // nothing, because m_offset starts at 0 and grows from there.
    SpoilingLink(int fd, long spoilAt) : CFdTransport(fd), m_spoilAt(spoilAt) {}
    bool Write(const BYTE* data, int count) override {
        {
            // The lock covers the record alone, which another thread may ask for through
            // Written(). The bytes go in before the damage is done, so the record shows what the
            // sender meant to send.
            std::lock_guard lock(m_lock);
            written.insert(written.end(), data, data + count);
        }
        std::vector<BYTE> out(data, data + count);
        // With m_offset 1000, count 600 and spoilAt 1400, byte 400 of the copy is changed; XOR
        // with a nonzero value cannot leave it as it was. Afterwards m_offset is past spoilAt for
        // good, so when the sender repeats the data the repeat goes out undamaged.
        if (m_spoilAt >= m_offset && m_spoilAt < m_offset + count) out[size_t(m_spoilAt - m_offset)] ^= 0x5A;
        m_offset += count;
        return CFdTransport::Write(out.data(), count);
    }
    std::vector<BYTE> Written() {
        std::lock_guard lock(m_lock);
        return written;
    }

private:
    long m_spoilAt;
    long m_offset = 0;
    std::mutex m_lock;
    std::vector<BYTE> written;
};

// Filled by RunPair. The pacing lines are also in trace, in the same order, so a test can look at
// the pacing without the lines in between.
struct RunResult {
    int sendResult = 1;
    int receiveResult = 1;
    std::vector<std::string> pacing;  // the sender's "nPacketDelay" trace lines
    std::vector<std::string> trace;
    std::vector<BYTE> wire;           // what the sender wrote
    bool identical = false;
};

// Sends size random bytes through a real socket pair, with one worker at each end, and returns
// both results, the sender's trace, its raw output and whether the file arrived unchanged. The
// caller's tuning goes to the sender alone. A failed check in here is recorded but does not stop
// the run.
RunResult RunPair(const ZmodemTuning& tuning, TransportCode transport, std::size_t size, long spoilAt = -1) {
    platform::FakeClock clock;  // pauses pass at once
    platform::SetClock(&clock);
    zmtest::ScratchDir dir;
    const auto data = zmtest::RandomBytes(size, 11);
    const auto source = dir.Path() / "image.bin";
    const auto target = dir.Path() / "received.bin";
    zmtest::WriteFile(source, data);
    zmtest::WriteFile(target, {});
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    RunResult r;
    {
        // The enclosing block exists for its end: locals die in reverse order, so the transfers go
        // before the links they use, and both are gone when the descriptors are closed.
        SpoilingLink senderLink(fds[0], spoilAt);
        CFdTransport receiverLink(fds[1]);
        CZmodemTransfer sender;
        CZmodemTransfer receiver;
        std::mutex lock;
        sender.SetTraceSink([&](const CString& text) {
            std::lock_guard guard(lock);
            r.trace.push_back(text.str());
            // Searching backwards from position 0 can match at the very start and nowhere else,
            // which makes this a prefix test.
            if (text.str().rfind("nPacketDelay", 0) == 0) r.pacing.push_back(text.str());
        });
        sender.SetTuning(tuning);
        sender.SetReadTries(CZmodemTransfer::kSerialReadTries);
        receiver.SetReadTries(CZmodemTransfer::kSerialReadTries);
        // Pellan's sender is given -1 in place of a length, Mertok's the exact size. The callers
        // expect an identical file either way, so -1 has to carry the file to its end.
        sender.SetBlock(0, tuning.sender == Sender::Pellan ? -1 : std::int32_t(size));
        receiver.SetBlock(0, std::int32_t(size));
        // StartReceive must return while its worker is still running, since this same thread
        // starts the sender next. The waits therefore come after both starts.
        receiver.StartReceive(&receiverLink, target.c_str(), transport);
        sender.StartSend(&senderLink, source.c_str(), transport);
        EXPECT_TRUE(sender.WaitForEnd(120000));
        EXPECT_TRUE(receiver.WaitForEnd(120000));
        r.sendResult = sender.Result();
        r.receiveResult = receiver.Result();
        // Read after both ends have finished, so the record is complete, and inside the block,
        // because senderLink ends with it.
        r.wire = senderLink.Written();
    }
    ::close(fds[0]);
    ::close(fds[1]);
    r.identical = zmtest::ReadFile(target) == data;
    // The installed clock is a local of this function. It has to be taken out before the return,
    // or later code would use a clock that no longer exists.
    platform::SetClock(nullptr);
    return r;
}

// The tuning is looked up, the file is sent with or without a spoilt byte, and the first pacing
// lines traced are compared with the row. Lines after those are ignored, as their number depends
// on how the run goes on.
TEST(ZmodemAdaptation, PacingFollowsTheAnswersOnlyWhereTheLinkAdapts) {
    struct Case {
        const char* what;
        Sender tool;
        int systemType;
        TransportCode transport;
        std::size_t size;
        long spoilAt;
        std::vector<std::string> firstChanges;  // the first pacing lines traced, in order
        bool noChange;                           // nothing at all traced
        int interval = 0;                        // the looked-up interval unless set
    };
    // Mertok's VARO-M modem tuning starts at a delay of 10 and an interval of 4, so one clean
    // answer gives 10 - 5 = 5. The spoilt row starts from the same values and expects 10 + 5 = 15
    // and 4 / 2 = 2. Its byte 1400 lies before the end of the fourth 512-byte sub-packet (2048
    // bytes), so the damage comes ahead of the first interval's end.
    const std::string kModemAck = "nPacketDelay = 5 msec, nCountOfSendingZCRCQ = 4";
    const Case cases[] = {
        // A clean ZACK: the delay falls by 5 to its floor, the interval stays at the maximum 4.
        {"modem, clean", Sender::Mertok, 0, TRANSPORT_MODEM, 512 * 9, -1, {kModemAck}, false},
        // A ZRPOS halves the interval and adds 5 ms.
        {"modem, spoilt", Sender::Mertok, 0, TRANSPORT_MODEM, 512 * 12, 1400,
         {"nPacketDelay = 15 msec, nCountOfSendingZCRCQ = 2"}, false},
        // LAN for VARO-M: a clean ZACK after 100 sub-packets adds 10 to the interval.
        {"LAN VARO-M, clean", Sender::Mertok, 0, TRANSPORT_LAN, 256 * 105, -1,
         {"nPacketDelay = 1 msec, nCountOfSendingZCRCQ = 110"}, false},
        // LAN: a ZRPOS adds 3 ms and takes 5 from the interval, not below 5.
        {"LAN VARO-M, spoilt", Sender::Mertok, 0, TRANSPORT_LAN, 256 * 12, 1400,
         {"nPacketDelay = 4 msec, nCountOfSendingZCRCQ = 5"}, false, 4},
        {"LAN VARO-S, spoilt", Sender::Mertok, 2, TRANSPORT_LAN, 1024 * 8, 1400, {}, true},
        {"serial VARO-M, spoilt", Sender::Mertok, 0, TRANSPORT_SERIAL, 1024 * 8, 1400, {}, true},
    };
    for (const Case& c : cases) {
        // An override changes the starting point of the sums: the spoilt LAN row begins with
        // interval 4 and delay 1. The ZRPOS makes the delay 1 + 3 = 4, and 4 - 5 = -1 is raised to
        // the lower limit of 5, so here the interval grows by one.
        ZmodemTuning tuning = LookUpZmodemTuning(c.tool, c.systemType, c.transport, 6);
        // A short interval keeps the far end's ZRPOS from arriving after the whole stream.
        if (c.interval) tuning.zcrcqInterval = c.interval;
        const RunResult r = RunPair(tuning, c.transport, c.size, c.spoilAt);
        EXPECT_EQ(r.sendResult, ZMODEM_SUCCESS) << c.what;
        EXPECT_EQ(r.receiveResult, ZMODEM_SUCCESS) << c.what;
        // Holds for the spoilt rows too: the damaged sub-packet must be noticed and sent again,
        // whether or not the pacing reacts to it.
        EXPECT_TRUE(r.identical) << c.what << ": the file arrived changed";
        if (c.noChange) {
            // The streamed message is evaluated when the check fails, and then pacing has at least
            // one entry, so front() is not reached on an empty vector.
            EXPECT_TRUE(r.pacing.empty()) << c.what << ": pacing changed to " << r.pacing.front();
            continue;
        }
        // Stops the test when there are too few lines, because the loop below indexes pacing by
        // the length of firstChanges.
        ASSERT_GE(r.pacing.size(), c.firstChanges.size()) << c.what;
        for (std::size_t i = 0; i < c.firstChanges.size(); ++i) EXPECT_EQ(r.pacing[i], c.firstChanges[i]) << c.what;
    }
}

// The sub-packets of the data phase as the receiver sees them on the wire: length and end.
std::vector<std::pair<int, int>> SubPackets(const std::vector<BYTE>& wire) {
    // The recorded bytes are fed to an engine that parses them as a receiver would. The outer loop
    // looks for the first ZDATA header and the inner one collects sub-packets until the frame
    // ends, so a second ZDATA frame would not be reported.
    ScriptedEngine reader;
    reader.Feed(wire);
    std::vector<std::pair<int, int>> packets;
    BYTE header[4];
    BYTE buffer[1025];
    for (;;) {
        const int h = reader.ReceiveHeader(header);
        // Without this exit the loop would not end on a stream that holds no ZDATA, since other
        // header results are skipped.
        if (h == ZM_TIMEOUT) return packets;
        if (h != ZDATA) continue;
        for (;;) {
            const int r = reader.ReceiveSubPacket(buffer, 1024);
            // Results outside the range GOTCRCE to GOTCRCW are not complete sub-packets. The walk
            // stops there and returns what it has, which may be an empty list. Within the range,
            // the low byte is the end code itself, as with ZCRCE below.
            if (r < GOTCRCE || r > GOTCRCW) return packets;
            packets.emplace_back(reader.State().dataCount, r & 0xFF);
            if ((r & 0xFF) == ZCRCE) return packets;
        }
    }
}

// For 1536 bytes, which is 6 x 256, Mertok closes its sixth full sub-packet with ZCRCE, while
// Pellan sends six full ones and then an empty one to carry it. With 1539 bytes the remainder of 3
// goes into the last sub-packet and no empty one is needed.
TEST(ZmodemPacedSender, AnImageOfWholeSubPacketsEndsWithAnEmptyZcrce) {
    struct Case {
        Sender tool;
        std::size_t size;
        int lastLength;
        const char* lastTrace;  // Pellan's dump of the last sub-packet
    };
    for (const Case c : {Case{Sender::Pellan, 256 * 6, 0, "Last sent 0 bytes :"},
                         Case{Sender::Mertok, 256 * 6, 256, nullptr},
                         Case{Sender::Pellan, 256 * 6 + 3, 3, "Last sent 3 bytes :"}}) {
        const char* who = c.tool == Sender::Pellan ? "Pellan" : "Mertok";
        const ZmodemTuning tuning = LookUpZmodemTuning(c.tool, 0, TRANSPORT_SERIAL, 3);  // 256-byte sub-packets
        const RunResult r = RunPair(tuning, TRANSPORT_SERIAL, c.size);
        EXPECT_EQ(r.sendResult, ZMODEM_SUCCESS) << who;
        EXPECT_TRUE(r.identical) << who;
        const auto packets = SubPackets(r.wire);
        ASSERT_FALSE(packets.empty()) << who;
        EXPECT_EQ(packets.back(), std::make_pair(c.lastLength, ZCRCE)) << who << " " << c.size;
        // Writing the bound as i + 1 < size leaves out the last sub-packet, whose length was
        // checked above.
        for (std::size_t i = 0; i + 1 < packets.size(); ++i) EXPECT_EQ(packets[i].first, 256) << who;
        const bool dumped = std::any_of(r.trace.begin(), r.trace.end(), [&](const std::string& line) {
            // The null test has to come first: Mertok's row has no lastTrace, and rfind must not
            // be given a null pointer.
            return c.lastTrace && line.rfind(c.lastTrace, 0) == 0;
        });
        EXPECT_EQ(dumped, c.lastTrace != nullptr) << who;
        const bool curr = std::any_of(r.trace.begin(), r.trace.end(),
                                      [](const std::string& line) { return line.rfind("> Curr[", 0) == 0; });
        EXPECT_EQ(curr, c.tool == Sender::Mertok) << who << ": only Mertok traces each read";
    }
}

// Both blocks start at offset 0, so senderBlock and receiverBlock are lengths in bytes.
struct RegionCase {
    const char* what;
    std::size_t fileSize;        // of the file sent
    std::int32_t senderBlock;
    std::int32_t receiverBlock;
    const char* senderLine;      // a log line the sender must show, or null
};

// In each row the file, the sender's block and the receiver's block disagree, and neither end may
// report success: 3000 bytes cannot fill 4096, 4096 bytes do not fit in 2048, and an end at 1024
// leaves a block of 2048 half filled.
TEST(ZmodemRegion, BothEndsHoldToTheBlock) {
    const RegionCase cases[] = {
        {"the file is shorter than the block", 3000, 4096, 4096, "  Cannot read the file to send..."},
        {"the sender goes past the receiver's block", 4096, 4096, 2048, nullptr},
        {"the ZEOF comes before the block's end", 1024, 1024, 2048, nullptr},
    };
    for (const RegionCase& c : cases) {
        platform::FakeClock clock;
        platform::SetClock(&clock);
        zmtest::ScratchDir dir;
        const auto data = zmtest::RandomBytes(c.fileSize, 5);
        const auto source = dir.Path() / "db.usr";
        const auto target = dir.Path() / "received.usr";
        zmtest::WriteFile(source, data);
        // The target is larger than the largest block, 8192 bytes against 4096, and filled with
        // one value. That leaves a tail in every row where a stray write would show.
        const std::vector<BYTE> before(8192, 0xEE);
        zmtest::WriteFile(target, before);
        int fds[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        std::vector<std::string> lines;
        std::mutex lock;
        int sendResult = 0, receiveResult = 0;
        {
            CFdTransport senderLink(fds[0]);
            CFdTransport receiverLink(fds[1]);
            CZmodemTransfer sender;
            CZmodemTransfer receiver;
            sender.SetTraceSink([&](const CString& text) {
                std::lock_guard guard(lock);
                lines.push_back(text.str());
            });
            sender.SetTuning(LookUpZmodemTuning(Sender::Mertok, 0, TRANSPORT_SERIAL, 3));
            sender.SetBlock(0, c.senderBlock);
            receiver.SetBlock(0, c.receiverBlock);
            receiver.StartReceive(&receiverLink, target.c_str(), TRANSPORT_SERIAL);
            sender.StartSend(&senderLink, source.c_str(), TRANSPORT_SERIAL);
            ASSERT_TRUE(receiver.WaitForEnd(120000)) << c.what;
            ASSERT_TRUE(sender.WaitForEnd(120000)) << c.what;
            sendResult = sender.Result();
            receiveResult = receiver.Result();
        }
        ::close(fds[0]);
        ::close(fds[1]);
        platform::SetClock(nullptr);
        EXPECT_NE(receiveResult, ZMODEM_SUCCESS) << c.what << ": the receiver took a region that is not its block";
        EXPECT_NE(sendResult, ZMODEM_SUCCESS) << c.what;
        if (c.senderLine) {
            // The whole line is compared, so the two leading spaces in the row's text matter.
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.senderLine), lines.end()) << c.what;
        }
        const auto after = zmtest::ReadFile(target);
        // The size must be neither cut nor grown by the failed receive. This also guards the next
        // check, which steps receiverBlock bytes into the vector.
        ASSERT_EQ(after.size(), before.size()) << c.what;
        // Bytes below receiverBlock are left unchecked, because a receive that fails part of the
        // way may have written some of them.
        EXPECT_TRUE(std::all_of(after.begin() + c.receiverBlock, after.end(), [](BYTE b) { return b == 0xEE; }))
            << c.what << ": the receiver wrote past its block";
    }
}

}  // namespace
