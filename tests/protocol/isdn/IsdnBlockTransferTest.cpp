// The ISDN link's block transfer: received blocks sorted into the receive ring, split
// frames put together again, frames read one at a time, blocks written as DATA_PC.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "CapiTestSupport.h"
#include "core/Paths.h"
#include "isdn/IsdnBlockTransfer.h"
#include "isdn/IsdnSession.h"
#include "isdn/ReceivedBytesReader.h"
#include "link/LinkFrame.h"

namespace {
using Bytes = std::vector<BYTE>;

// A DATA_MPB frame around data.
Bytes DataMpb(const Bytes& data) {
    Bytes frame = {0x02, 0x14, 0x11, BYTE(data.size() >> 8), BYTE(data.size())};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0x03);
    return frame;
}
Bytes Counting(int n, BYTE first = 0x40) {
    Bytes data(size_t(n), 0);
    std::iota(data.begin(), data.end(), first);
    return data;
}
Bytes Cut(const Bytes& bytes, size_t from, size_t to) { return Bytes(bytes.begin() + long(from), bytes.begin() + long(to)); }
Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The system's link frame with PGM 162's read answer: code, count, item, status 0, then
// the password 5678.
Bytes PasswordAnswer() {
    const Bytes reply = {0x24, 0x06, 0x06, 0x00, 0x00, '5', '6', '7', '8'};
    Bytes linkFrame;
    LinkFrame::Build(LinkFrame::kSystemAddress, reply.data(), int(reply.size()), linkFrame);
    return linkFrame;
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
}

// Blocks go in as the CAPI layer hands them to the session; no line is needed.
class IsdnBlockTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_session.OpenProtocolFile());
        ASSERT_TRUE(m_session.OpenLogFile());
    }
    void Receive(const Bytes& block) { m_session.OnIsdnBlock(block.data(), block.size(), int(block.size())); }
    // Every queued frame's data, oldest first.
    std::vector<Bytes> ReadAll() {
        std::vector<Bytes> frames;
        BYTE buffer[CIsdnBlockTransfer::kRingEntrySize];
        for (int n; (n = m_transfer.ReadISDNBlock(buffer, int(sizeof buffer))) > 0;) {
            EXPECT_EQ(buffer[n], 0) << "a 0 byte follows the data";
            frames.emplace_back(buffer, buffer + n);
        }
        return frames;
    }
    static std::string ProtocolFile() { return ReadTextFile(platform::MapPath(CIsdnSession::kProtocolFileName).c_str()); }
    static std::string LogFile() { return ReadTextFile(platform::MapPath(CIsdnSession::kLogFileName).c_str()); }
    // Fails the test for every byte of a secret value that a line of either file shows;
    // returns how many bytes they show as "**".
    static int ExpectNoSecretShown();

    CIsdnSession m_session;
    CIsdnBlockTransfer m_transfer{m_session};
};
}  // namespace

TEST_F(IsdnBlockTransferTest, AWholeFrameIsQueuedAndReadWithATrailingZero) {
    Receive(DataMpb({0x20, 0x04, 0x7A}));
    EXPECT_EQ(m_transfer.QueuedFrames(), 1);
    BYTE buffer[CIsdnBlockTransfer::kMinReadBuffer];
    std::fill(std::begin(buffer), std::end(buffer), 0xEE);
    EXPECT_EQ(m_transfer.ReadISDNBlock(buffer, int(sizeof buffer)), 3);
    EXPECT_EQ(Bytes(buffer, buffer + 5), (Bytes{0x20, 0x04, 0x7A, 0x00, 0xEE}));
    EXPECT_EQ(m_transfer.ReadISDNBlock(buffer, int(sizeof buffer)), 0) << "nothing more queued";
    EXPECT_EQ(m_transfer.ReadISDNBlock(buffer, CIsdnBlockTransfer::kMinReadBuffer - 1), ISDN_BLOCK_REFUSED);

    EXPECT_TRUE(Contains(LogFile(), "DATA_MPB      : 02 14 11 00 03 20 04 < z > 03\n"));
    const std::string trace = ProtocolFile();
    EXPECT_TRUE(Contains(trace, "\n Data have been buffered ...\n\n DATA BUFFER... Size : 1, Head : 0, Rear : 1\n"));
    EXPECT_TRUE(Contains(trace, "\nFrom Buffer : 02 14 11 00 03 20 04 < z > 03\n Data have been read ....\n"
                                "\n DATA BUFFER... Size : 0, Head : 1, Rear : 1\n ReadISDNBlock returns 3....\n"))
        << trace;
}

TEST_F(IsdnBlockTransferTest, AFrameSplitOverTwoBlocksIsQueuedOnceAfterTheSecond) {
    const Bytes frame = DataMpb(Counting(40));
    Receive(Cut(frame, 0, 20));
    EXPECT_EQ(m_transfer.QueuedFrames(), 0);
    EXPECT_TRUE(m_transfer.IsIncompleteMode());
    EXPECT_TRUE(Contains(ProtocolFile(), "\nTail does not exist : Buffer length is not enough ..."));
    Receive(Cut(frame, 20, 46));
    EXPECT_FALSE(m_transfer.IsIncompleteMode()) << "the buffer is empty again";
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{Counting(40)}));
    // The pieces are not shown; the block that completed the frame is.
    const std::string log = LogFile();
    EXPECT_EQ(log.rfind("INCOMPLETE    : INCOMPLETE    : ", 0), 0u) << log;
    EXPECT_EQ(log.find("02 14 11"), std::string::npos) << "the first piece is not shown";
}

// The block that completes a split frame holds the password read on PGM 162 but not the
// start of its record: the files show the password as "**" all the same.
TEST_F(IsdnBlockTransferTest, ASecretInTheTailOfASplitFrameIsNotWrittenDown) {
    const Bytes linkFrame = PasswordAnswer();
    const Bytes frame = DataMpb(linkFrame);
    const size_t firstKey = 5 + 4 + 5;  // DATA_MPB header, link frame header, record header
    Receive(Cut(frame, 0, firstKey - 2));
    Receive(Cut(frame, firstKey - 2, frame.size()));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{linkFrame}));
    for (const std::string& file : {LogFile(), ProtocolFile()}) {
        EXPECT_TRUE(Contains(file, "00 00 ** ** ** ** ")) << file;
        EXPECT_FALSE(Contains(file, "5 6 7 8")) << file;
    }
}

// The link manager reads the DATA_MPB frames' data as one stream: a link frame whose
// pieces travel in several DATA_MPB frames has its secret shown as "**" in every line of
// the files, wherever the frame is cut. Any of the frames might be stray bytes that look
// like one, and in that reading a few bytes after the keys may be secret too.
TEST_F(IsdnBlockTransferTest, ASecretInALinkFrameSplitOverDataMpbFramesIsNotWrittenDown) {
    const Bytes linkFrame = PasswordAnswer();
    for (size_t piece = 1; piece < linkFrame.size(); ++piece) {
        SCOPED_TRACE(testing::Message() << "pieces of " << piece);
        ASSERT_TRUE(m_session.OpenProtocolFile());
        ASSERT_TRUE(m_session.OpenLogFile());
        for (size_t at = 0; at < linkFrame.size(); at += piece)
            Receive(DataMpb(Cut(linkFrame, at, std::min(linkFrame.size(), at + piece))));
        Bytes read;
        for (const Bytes& data : ReadAll()) read = Join(read, data);
        EXPECT_EQ(read, linkFrame) << "the reader gets the bytes as sent";
        // Each key in the LOG file; in the protocol file as received and as read.
        EXPECT_GE(ExpectNoSecretShown(), 4 + 8) << LogFile();
    }
}

// A block of 2048 bytes or more is dropped, and the LOG file shows its first 2047: a link
// frame there is masked as the bytes come, though it runs on past the cut, and as the
// reading stands, though it began in a frame queued before. The files read on over the
// dropped bytes, all of them, as if they had been taken: a frame begun there and ended in
// the next DATA_MPB frame is masked in that frame's lines. The link manager never gets the
// dropped bytes, and a frame it reads whole after one begun there and never ended is masked
// all the same: a link frame is looked for at every frame start.
TEST_F(IsdnBlockTransferTest, ASecretInAnIgnoredBlockIsNotWrittenDown) {
    const Bytes linkFrame = PasswordAnswer();
    const size_t beforeKeys = 4 + 5;  // link frame header, record header
    const Bytes filler(1000, 0x00);
    // After two filler frames and a header, the keys end at byte 2046 and the frame's check
    // byte is the first one cut.
    const size_t lead = 2047 - 2 * (filler.size() + 6) - 5 - (beforeKeys + 4);
    // A block of 2060 bytes whose last bytes, past the cut, are the start of a link frame.
    const auto endingWith = [&](const Bytes& start) {
        const size_t leadBefore = 2060 - 2 * (filler.size() + 6) - 6 - start.size();
        return Join(Join(DataMpb(filler), DataMpb(filler)), DataMpb(Join(Counting(int(leadBefore)), start)));
    };
    const size_t address = 3;  // BA EC and the system's address
    // A frame header that announces two bytes, and nothing after it.
    const Bytes abandoned = {LinkFrame::kStart1, LinkFrame::kStart2, linkFrame[2], LinkFrame::ControlByte(2)};
    const struct {
        const char* name;
        Bytes queuedBefore;
        Bytes block;
        Bytes queuedAfter;
        int maskedInTheBlock = 4;
    } cases[] = {
        {"a frame across the cut", {},
         Join(Join(DataMpb(filler), DataMpb(filler)), DataMpb(Join(Counting(int(lead)), linkFrame))), {}},
        // Should the frame with the keys be stray bytes, the keys' place is in the first
        // filler frame.
        {"a frame begun before", DataMpb(Cut(linkFrame, 0, beforeKeys - 2)),
         Join(Join(DataMpb(Cut(linkFrame, beforeKeys - 2, linkFrame.size())), DataMpb(filler)),
              Join(DataMpb(filler), DataMpb(filler))),
         {}, 8},
        {"a frame begun past the cut and ended after", {}, endingWith(Cut(linkFrame, 0, address)),
         DataMpb(Cut(linkFrame, address, linkFrame.size()))},
        {"a frame begun past the cut, then a whole one", {}, endingWith(abandoned), DataMpb(linkFrame)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_session.OpenProtocolFile());
        ASSERT_TRUE(m_session.OpenLogFile());
        if (!c.queuedBefore.empty()) Receive(c.queuedBefore);
        ASSERT_GE(c.block.size(), 2048u);
        Receive(c.block);
        EXPECT_EQ(m_transfer.QueuedFrames(), c.queuedBefore.empty() ? 0 : 1) << "the block is dropped";
        if (!c.queuedAfter.empty()) Receive(c.queuedAfter);
        ReadAll();
        const std::string log = LogFile(), protocol = ProtocolFile();
        const size_t ignored = log.find("IGNORED BLOCK : ");
        ASSERT_NE(ignored, std::string::npos) << log;
        EXPECT_EQ(Count(log.substr(ignored), "**"), c.maskedInTheBlock) << log.substr(ignored);
        EXPECT_FALSE(Contains(log, "5 6 7 8")) << log;
        // The frame after: once as received, once as read.
        EXPECT_EQ(Count(protocol, "**"), c.queuedAfter.empty() ? 0 : 8) << protocol;
        EXPECT_FALSE(Contains(protocol, "5 6 7 8")) << protocol;
    }
}

TEST_F(IsdnBlockTransferTest, EveryFrameABlockCompletesIsHandedOn) {
    const Bytes a = DataMpb(Counting(12, 0x10)), b = DataMpb(Counting(5, 0x60)), c = DataMpb({0x20, 0x07});
    Receive(Cut(a, 0, 7));
    Receive(Join(Join(Cut(a, 7, a.size()), b), c));
    EXPECT_EQ(m_transfer.QueuedFrames(), 3);
    EXPECT_FALSE(m_transfer.IsIncompleteMode());
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{Counting(12, 0x10), Counting(5, 0x60), {0x20, 0x07}}));
}

TEST_F(IsdnBlockTransferTest, TwoFramesInOneBlockAreTwoFramesNotOne) {
    // The block begins like a DATA_MPB frame and ends in ETX, yet its length field says
    // it holds more than one.
    Receive(Join(DataMpb({0x20, 0x04}), DataMpb({0x20, 0x14, 0x00})));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x20, 0x04}, {0x20, 0x14, 0x00}}));
}

TEST_F(IsdnBlockTransferTest, TheStartOfTheNextFrameWaitsForItsRest) {
    const Bytes a = DataMpb(Counting(8)), b = DataMpb(Counting(9, 0x50));
    Receive(Cut(a, 0, 4));
    Receive(Join(Cut(a, 4, a.size()), Cut(b, 0, 6)));
    EXPECT_EQ(m_transfer.QueuedFrames(), 1);
    EXPECT_TRUE(m_transfer.IsIncompleteMode());
    Receive(Cut(b, 6, b.size()));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{Counting(8), Counting(9, 0x50)}));
    EXPECT_FALSE(m_transfer.IsIncompleteMode());
}

TEST_F(IsdnBlockTransferTest, GarbageBeforeAHeaderIsSkippedOneByteAtATime) {
    Receive({0x55, 0x02, 0x14, 0x77});
    Receive(DataMpb({0x20, 0x0A}));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x20, 0x0A}}));
    EXPECT_FALSE(m_transfer.IsIncompleteMode());
    const std::string trace = ProtocolFile();
    size_t skips = 0;
    for (size_t at = 0; (at = trace.find("\nSkipping one character ...", at)) != std::string::npos; ++at) ++skips;
    EXPECT_EQ(skips, 4u);
}

TEST_F(IsdnBlockTransferTest, ALengthThatCanNeverFitIsAFalseHeaderAndNeverStallsTheBuffer) {
    // 0xFFF0 data bytes could never be whole in a 2048-byte buffer.
    Receive({0x02, 0x14, 0x11, 0xFF, 0xF0, 0x01});
    Receive(DataMpb({0x20, 0x04}));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x20, 0x04}}));
    EXPECT_FALSE(m_transfer.IsIncompleteMode());
    EXPECT_TRUE(Contains(ProtocolFile(), "\nThe length of data field in the packet is 65520 ..."));
}

TEST_F(IsdnBlockTransferTest, AWrongEndByteSkipsTheFalseHeader) {
    Bytes broken = DataMpb({0x20, 0x04});
    broken.back() = 0x7F;
    Receive(Join(broken, DataMpb({0x20, 0x07})));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x20, 0x07}}));
    EXPECT_TRUE(Contains(ProtocolFile(), "\nTail does not exist : Invalid End flag ...\nSkipping one character for the next processing ..."));
}

TEST_F(IsdnBlockTransferTest, APacketFailShapedPieceOfASplitFrameBelongsToTheFrame) {
    const Bytes frame = DataMpb({0x02, 0xEE, 0x10, 0x11});
    Receive(Cut(frame, 0, 5));
    Receive(Cut(frame, 5, frame.size()));  // 02 EE 10 11 03
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x02, 0xEE, 0x10, 0x11}}));
    EXPECT_FALSE(Contains(LogFile(), "PACKET_FAIL"));
    Receive({0x02, 0xEE, 0x10, 0x03});
    EXPECT_TRUE(Contains(LogFile(), "PACKET_FAIL   : 02 ee 10 03\n")) << "outside a split frame it is one";
}

TEST_F(IsdnBlockTransferTest, AFullRingDropsAWholeFrameAndKeepsAReassembledOneInTheBuffer) {
    for (int i = 0; i < CIsdnBlockTransfer::kRingEntries; ++i) Receive(DataMpb({0x20, BYTE(i)}));
    Receive(DataMpb({0x20, 0xFF}));
    EXPECT_EQ(m_transfer.QueuedFrames(), CIsdnBlockTransfer::kRingEntries) << "the 129th is dropped";
    EXPECT_TRUE(Contains(ProtocolFile(), "!! ... Data buffer overflow .... !!\n!! ... Received Data ignored .... !!\n\n"));

    const Bytes split = DataMpb({0x21, 0x04, 0x01});
    Receive(Cut(split, 0, 4));
    Receive(Cut(split, 4, split.size()));
    EXPECT_TRUE(m_transfer.IsIncompleteMode()) << "the whole frame waits for room";
    EXPECT_EQ(m_transfer.IncompleteBytes(), int(split.size()));

    BYTE buffer[CIsdnBlockTransfer::kMinReadBuffer];
    for (BYTE oldest : {0x00, 0x01}) {
        ASSERT_EQ(m_transfer.ReadISDNBlock(buffer, int(sizeof buffer)), 2);
        EXPECT_EQ(buffer[1], oldest) << "the oldest frame first";
    }
    // Reading makes no room for the waiting frame by itself; the next block fetches it,
    // then its own.
    EXPECT_TRUE(m_transfer.IsIncompleteMode());
    Receive(DataMpb({0x20, 0x07}));
    EXPECT_FALSE(m_transfer.IsIncompleteMode());
    const std::vector<Bytes> frames = ReadAll();
    ASSERT_EQ(frames.size(), size_t(CIsdnBlockTransfer::kRingEntries));
    EXPECT_EQ(frames[frames.size() - 3], (Bytes{0x20, 0x7F}));
    EXPECT_EQ(frames[frames.size() - 2], (Bytes{0x21, 0x04, 0x01}));
    EXPECT_EQ(frames.back(), (Bytes{0x20, 0x07}));
}

// A frame the full ring drops never reaches the link manager: a link frame begun there
// and ended in the next DATA_MPB frame has its password masked all the same.
TEST_F(IsdnBlockTransferTest, ASecretAfterAFrameTheFullRingDropsIsNotWrittenDown) {
    const Bytes linkFrame = PasswordAnswer();
    const size_t address = 3;  // BA EC and the system's address
    for (int i = 0; i < CIsdnBlockTransfer::kRingEntries; ++i) Receive(DataMpb({0x20, BYTE(i)}));
    Receive(DataMpb(Cut(linkFrame, 0, address)));
    ASSERT_EQ(m_transfer.QueuedFrames(), CIsdnBlockTransfer::kRingEntries) << "the 129th is dropped";
    ReadAll();
    Receive(DataMpb(Cut(linkFrame, address, linkFrame.size())));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{Cut(linkFrame, address, linkFrame.size())}));
    for (const std::string& file : {LogFile(), ProtocolFile()}) {
        EXPECT_TRUE(Contains(file, "00 00 ** ** ** ** ")) << file;
        EXPECT_FALSE(Contains(file, "5 6 7 8")) << file;
    }
}

namespace {
// Values that only secret bytes take in the streams below: a file that shows one, as two
// hex digits or as a character, shows a secret.
constexpr BYTE kSecretValues[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0xF1, 0xF3, 0xF5, 0xF7, 0xF9};
bool IsSecretValue(BYTE b) { return std::ranges::find(kSecretValues, b) != std::end(kSecretValues); }
bool HasSecret(const RecordedBytes& recorded) {
    return std::find(recorded.begin(), recorded.end(), std::nullopt) != recorded.end();
}

// The codes of every reply record the recorder keeps a secret of, as its rules find them
// in a record long enough for any secret.
const std::vector<WORD>& SecretReplyCodes() {
    static const std::vector<WORD> codes = [] {
        std::vector<WORD> found;
        for (int code = 0; code <= 0xFFFF; ++code) {
            Bytes record = {HIBYTE(code), LOBYTE(code), 60, 0x01, 0x00};
            record.resize(63, 0x41);
            if (HasSecret(RecordedReplies(record.data(), int(record.size())))) found.push_back(WORD(code));
        }
        return found;
    }();
    return codes;
}

// Received bytes that hold secret records: the system's link frames, every third with a
// record of a code the recorder keeps secret, the secret bytes of secret values only; the
// frames cut into DATA_MPB frames of random sizes, with faults mixed in between them:
// stray bytes (a link frame among them at times), false frame headers, frames and pieces
// with a wrong end flag, and, between link frames, long frames and runs of frames that
// fill the receive ring.
class SecretStream {
public:
    explicit SecretStream(std::mt19937& random) : m_random(random) {}

    Bytes Make(int linkFrames) {
        Bytes link;
        std::vector<size_t> ends;
        const std::vector<WORD>& codes = SecretReplyCodes();
        for (int i = 0; i < linkFrames; ++i) {
            link = Join(link, i % 3 == 0 ? SecretLinkFrame(codes[size_t(i / 3) % codes.size()]) : PlainLinkFrame());
            ends.push_back(link.size());
        }
        Bytes stream;
        for (size_t at = 0; at < link.size();) {
            int size = Chance(60) ? 1 + Below(24) : Chance(75) ? 25 + Below(176) : 200 + Below(1843);
            size = std::min(size, int(link.size() - at));
            // Often a piece ends with a link frame.
            const auto end = std::upper_bound(ends.begin(), ends.end(), at);
            if (end != ends.end() && *end < at + size_t(size) && Chance(50)) size = int(*end - at);
            while (IsSecretValue(BYTE(size))) --size;
            stream = Join(stream, DataMpb(Cut(link, at, at + size_t(size))));
            at += size_t(size);

            if (Chance(6)) stream.back() = NotEtx();
            if (Chance(6)) stream = Join(stream, Plain(1 + Below(8)));
            if (Chance(3)) stream = Join(stream, SecretLinkFrame(codes[size_t(Below(int(codes.size())))]));
            if (Chance(5)) {
                const Bytes falseHeader = {0x02, 0x14, 0x11, BYTE(Below(8)), PlainByte()};
                stream = Join(Join(stream, falseHeader), Plain(Below(4)));
            }
            if (Chance(5)) {
                Bytes frame = DataMpb(Plain(1 + Below(30)));
                frame.back() = NotEtx();
                stream = Join(stream, frame);
            }
            if (!std::binary_search(ends.begin(), ends.end(), at)) continue;
            if (Chance(10)) {
                int longest = 1000 + Below(1043);
                while (IsSecretValue(BYTE(longest))) --longest;
                stream = Join(stream, DataMpb(Plain(longest)));
            }
            if (Chance(8))
                for (int i = 0; i < CIsdnBlockTransfer::kRingEntries + 40; ++i)
                    stream = Join(stream, DataMpb(Plain(1 + Below(8))));
        }
        return stream;
    }

    // The system's frames only, with DATA_MPB header bytes in the link bytes: in the
    // payloads of link frames, every third of which holds a secret record.
    // The DATA_MPB frames often end within or just after such bytes, so that the last bytes
    // of a frame's data and its end flag, or the bytes on both sides of its bounds, look
    // like a frame header; PACKET_FAIL blocks and stray bytes at times between the frames.
    Bytes MakeWithHeaderBytes(int linkFrames) {
        Bytes link;
        const std::vector<WORD>& codes = SecretReplyCodes();
        for (int i = 0; i < linkFrames; ++i)
            link = Join(link, i % 3 == 0  ? SecretLinkFrame(codes[size_t(i / 3) % codes.size()], Chance(50))
                              : Chance(25) ? PlainLinkFrameWithHeaderBytes()
                                           : PlainLinkFrame());
        std::vector<size_t> headers;
        for (size_t i = 0; i + 2 < link.size(); ++i)
            if (link[i] == 0x02 && link[i + 1] == 0x14 && link[i + 2] == 0x11) headers.push_back(i);
        Bytes stream;
        for (size_t at = 0; at < link.size();) {
            size_t size = 1 + size_t(Below(Chance(50) ? 24 : 200));
            const auto next = std::lower_bound(headers.begin(), headers.end(), at);
            // Most often the frame's data ends in STX, service, command and a length byte,
            // which with the end flag read as a header.
            if (next != headers.end() && Chance(60)) size = *next + (Chance(50) ? 4 : 1 + size_t(Below(6))) - at;
            size = std::min({size, link.size() - at, size_t(1000)});
            while (IsSecretValue(BYTE(size))) --size;
            stream = Join(stream, DataMpb(Cut(link, at, at + size)));
            at += size;
            if (Chance(15)) stream = Join(stream, {0x02, 0xEE, 0x10, 0x03});
            if (Chance(8)) {
                Bytes stray = Plain(1 + Below(6));
                if (Chance(50)) stray.back() = 0x03;
                stream = Join(stream, stray);
            }
        }
        return stream;
    }

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    BYTE PlainByte() {
        for (;;)
            if (const BYTE b = BYTE(Below(256)); !IsSecretValue(b)) return b;
    }
    Bytes Plain(int n) {
        Bytes bytes(size_t(n), 0);
        for (BYTE& b : bytes) b = PlainByte();
        return bytes;
    }
    BYTE NotEtx() {
        for (;;)
            if (const BYTE b = PlainByte(); b != 0x03) return b;
    }
    // The system's frame around the payload; none when a byte outside the payload's
    // secrets would take a secret value.
    static std::optional<Bytes> LinkFrameOf(const Bytes& payload, const RecordedBytes& recorded) {
        Bytes frame;
        EXPECT_TRUE(LinkFrame::Build(LinkFrame::kSystemAddress, payload.data(), int(payload.size()), frame));
        const size_t payloadAt = 4;  // BA EC, the system's address, the control byte
        for (size_t i = 0; i < frame.size(); ++i) {
            const bool secret = i >= payloadAt && i - payloadAt < recorded.size() && !recorded[i - payloadAt];
            if (!secret && IsSecretValue(frame[i])) return std::nullopt;
        }
        return frame;
    }
    Bytes PlainLinkFrame() {
        for (;;) {
            const Bytes payload = Plain(Below(LinkFrame::kMaxPayload + 1));
            if (auto frame = LinkFrameOf(payload, RecordedAsTheyAre(payload.data(), int(payload.size()))))
                return *frame;
        }
    }
    // Bytes among which no record of a secret can begin.
    Bytes NoRecord(int n) {
        const auto beginsRecord = [](BYTE b) {
            return std::ranges::any_of(SecretReplyCodes(), [b](WORD code) { return HIBYTE(code) == b; });
        };
        Bytes bytes(size_t(n), 0);
        for (BYTE& b : bytes)
            do b = PlainByte();
            while (beginsRecord(b));
        return bytes;
    }
    // DATA_MPB header bytes: STX, service, command and a length that fits, no secret value.
    // Short lengths often, so that a false frame may end on a true end flag.
    Bytes HeaderBytes() {
        return {0x02, 0x14, 0x11, BYTE(Chance(50) ? 0 : Below(8)), Chance(50) ? BYTE(Below(12)) : PlainByte()};
    }
    Bytes PlainLinkFrameWithHeaderBytes() {
        for (;;) {
            const int before = Below(20);
            const Bytes payload =
                Join(Join(NoRecord(before), HeaderBytes()), NoRecord(Below(LinkFrame::kMaxPayload - 5 - before + 1)));
            if (auto frame = LinkFrameOf(payload, RecordedAsTheyAre(payload.data(), int(payload.size()))))
                return *frame;
        }
    }
    // A record of the code, at times after another record (or header bytes), its secret
    // bytes of secret values.
    Bytes SecretLinkFrame(WORD code, bool headerBytes = false) {
        for (;;) {
            Bytes payload = NoRecord(Chance(30) ? 1 + Below(6) : 0);
            if (headerBytes) payload = Join(Join(payload, HeaderBytes()), NoRecord(Below(4)));
            const int count = 2 + Below(LinkFrame::kMaxPayload - int(payload.size()) - 4);
            const size_t at = payload.size();
            payload = Join(Join(payload, {HIBYTE(code), LOBYTE(code), BYTE(count)}), NoRecord(count));
            payload[at + 4] = 0x00;  // the record's status: data
            const RecordedBytes recorded = RecordedReplies(payload.data(), int(payload.size()));
            if (!HasSecret(recorded)) continue;
            for (size_t i = 0; i < payload.size(); ++i)
                if (!recorded[i]) payload[i] = kSecretValues[size_t(Below(int(std::size(kSecretValues))))];
            if (RecordedReplies(payload.data(), int(payload.size())) != recorded) continue;
            if (auto frame = LinkFrameOf(payload, recorded)) return *frame;
        }
    }

    std::mt19937& m_random;
};

// The LOG file's labels. A label whose block is held back has no bytes, and the next
// runs on in the same line.
constexpr const char* kLogLabels[] = {"NEGO_START    : ", "SERVICE_ACK   : ", "SERVICE_NACK  : ", "VERSION_INF   : ",
                                      "START_ACK     : ", "DATA_MPB      : ", "PACKET_FAIL   : ", "INCOMPLETE    : ",
                                      "IGNORED BLOCK : ", "DATA_PC       : "};
}  // namespace

int IsdnBlockTransferTest::ExpectNoSecretShown() {
    const std::string protocol = ProtocolFile();
    std::string log = LogFile();
    for (const char* label : kLogLabels)
        for (size_t at = 0; (at = log.find(label, at)) != std::string::npos; at += 2) log.insert(at, "\n");
    const struct {
        const char* file;
        const std::string& text;
        std::vector<const char*> labels;
    } files[] = {{"LOG", log, {std::begin(kLogLabels), std::end(kLogLabels)}},
                 {"protocol", protocol, {"\nData block : ", "\nFrom Buffer : "}}};
    int masked = 0;
    for (const auto& f : files)
        for (const char* label : f.labels)
            for (const auto& line : ShownByteLines(f.text, label)) {
                masked += int(std::count(line.begin(), line.end(), std::nullopt));
                const auto shown = std::ranges::find_if(line, [](auto b) { return b && IsSecretValue(*b); });
                if (shown != line.end())
                    ADD_FAILURE() << "the " << f.file << " file shows the secret byte "
                                  << RecordedByteText(*shown, "%02x") << " in a line " << label
                                  << RecordedBytesText(line, "%02x ");
            }
    return masked;
}

// Whatever becomes of the received bytes (queued whole, held for reassembly, dropped by a
// full ring or a full reassembly buffer, skipped for a wrong end flag, cut off or ignored
// in a block too long), no line of the LOG or protocol file shows a byte of a secret
// record, in hex or as a character: not in streams that hold one of every secret record
// the recorder knows, cut at random into blocks below and above 2048 bytes, with the ring
// read now and then; nor in the three ways found to show a password.
TEST_F(IsdnBlockTransferTest, NoSecretByteOfAnyReceivedStreamReachesTheFiles) {
    ASSERT_GE(SecretReplyCodes().size(), 2u) << "PGM 162's and PGM 340's read answers at least";
    struct Step {
        Bytes block;
        int reads = 0;
    };
    struct Row {
        std::string name;
        std::vector<Step> steps;
    };
    const Bytes passwordHead = {0xBA, 0xEC, 0x9F, 0x89, 0x24, 0x06, 0x06, 0x00, 0x00};
    const Bytes passwordTail = {0x02, 0x14, 0x11, 0x00, 0x06, 0x35, 0x36, 0x37, 0x38, 0xC1, 0xBC, 0x03};
    std::vector<Row> rows = {
        {"a frame's head held, then a block of 2060 bytes",
         {{Cut(DataMpb(Join(passwordHead, {0x35, 0x36, 0x37, 0x38, 0xC1, 0xBC})), 0, 14)},
          {Join(Join(Cut(passwordTail, 5, 12), DataMpb(Bytes(1000, 0x00))),
                Join(DataMpb(Bytes(1000, 0x00)), DataMpb(Bytes(35, 0x00))))}}},
        {"an invalid end flag", {{Join(Cut(DataMpb(passwordHead), 0, 14), {0x99})}, {passwordTail}}},
        // The held frame takes two bytes of the next block; the rest does not fit.
        {"an overfull reassembly buffer",
         {{Cut(DataMpb(Bytes(2042, 0x00)), 0, 2046)}, {Join({0x00, 0x03}, DataMpb(passwordHead))}, {passwordTail}}},
    };
    ASSERT_EQ(rows[0].steps[1].block.size(), 2060u);
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        SecretStream stream(random);
        const Bytes bytes = stream.Make(60);
        Row& row = rows.emplace_back(Row{"seed " + std::to_string(seed), {}});
        for (size_t at = 0; at < bytes.size();) {
            const int size = stream.Chance(55)   ? 1 + stream.Below(150)
                             : stream.Chance(65) ? 150 + stream.Below(1898)
                                                 : 2048 + stream.Below(350);
            const size_t end = std::min(at + size_t(size), bytes.size());
            row.steps.push_back({Cut(bytes, at, end), stream.Chance(12) ? 1 + stream.Below(30) : 0});
            at = end;
        }
    }

    int ignored = 0, overfull = 0, fullRing = 0, wrongEndFlag = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_session.OpenProtocolFile());
        ASSERT_TRUE(m_session.OpenLogFile());
        BYTE buffer[CIsdnBlockTransfer::kMinReadBuffer];
        for (const Step& step : row.steps) {
            const int size = int(step.block.size());
            if (size >= CIsdnSession::kMaxBlock) ++ignored;
            else if (m_transfer.IncompleteBytes() + size > CIsdnBlockTransfer::kIncompleteBufferSize) ++overfull;
            Receive(step.block);
            for (int i = 0; i < step.reads; ++i) m_transfer.ReadISDNBlock(buffer, int(sizeof buffer));
        }
        ReadAll();

        const std::string protocol = ProtocolFile();
        fullRing += Count(protocol, "Data buffer overflow");
        wrongEndFlag += Count(protocol, "Invalid End flag");
        EXPECT_GT(ExpectNoSecretShown(), 0) << "the secrets show as **";
    }
    // The streams hold every fault named.
    EXPECT_GT(ignored, 0);
    EXPECT_GT(overfull, 0);
    EXPECT_GT(fullRing, 0);
    EXPECT_GT(wrongEndFlag, 0);
}

// The link bytes of the system's frames may hold the bytes of a DATA_MPB frame header
// anywhere: at the end of a frame's data, where with the end flag they look like a header,
// across the bounds of two frames, across two blocks. A header counts only where all its
// bytes lie between frames: no line of either file shows a secret byte, and an answer
// with no secret is shown whole.
TEST_F(IsdnBlockTransferTest, HeaderBytesInTheLinkBytesHideNoSecret) {
    for (const bool secret : {true, false}) {
        // PGM 162's answer with the password 5678, or another answer, in a link frame whose
        // first piece ends in 02 14 11 00.
        const Bytes reply = secret ? Bytes{0x24, 0x06, 0x06, 0x00, 0x00, '5', '6', '7', '8'}
                                   : Bytes{0x24, 0x02, 0x06, 0x00, 0x00, 'A', 'B', 'C', 'D'};
        Bytes linkFrame;
        ASSERT_TRUE(LinkFrame::Build(LinkFrame::kSystemAddress, Join({0x02, 0x14, 0x11, 0x00}, reply).data(),
                                     int(reply.size() + 4), linkFrame));
        const Bytes first = DataMpb(Cut(linkFrame, 0, 8)), second = DataMpb(Cut(linkFrame, 8, linkFrame.size()));
        ASSERT_EQ(Cut(first, 9, 14), (Bytes{0x02, 0x14, 0x11, 0x00, 0x03}));
        Bytes longerData = Cut(linkFrame, 8, linkFrame.size());
        longerData.resize(0x340, 0x00);
        const struct {
            const char* name;
            std::vector<Bytes> blocks;
        } rows[] = {
            {"two frames", {first, second}},
            {"a PACKET_FAIL between", {first, {0x02, 0xEE, 0x10, 0x03}, second}},
            {"stray bytes ending in ETX between", {first, {0x41, 0x7E, 0x03}, second}},
            {"stray bytes ending in ETX in the second frame's block", {first, Join({0x41, 0x03}, second)}},
            {"a longer second frame", {first, DataMpb(longerData)}},
            {"both frames in one block", {Join(first, second)}},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(testing::Message() << row.name << (secret ? ", the password" : ", no secret"));
            ASSERT_TRUE(m_session.OpenProtocolFile());
            ASSERT_TRUE(m_session.OpenLogFile());
            for (const Bytes& block : row.blocks) Receive(block);
            Bytes read;
            for (const Bytes& data : ReadAll()) read = Join(read, data);
            EXPECT_EQ(Cut(read, 0, linkFrame.size()), linkFrame) << "the link manager reads the answer";
            // Each key as received in both files, and as read.
            EXPECT_EQ(ExpectNoSecretShown(), secret ? 12 : 0);
        }
    }

    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        SecretStream stream(random);
        const Bytes bytes = stream.MakeWithHeaderBytes(60);
        ASSERT_TRUE(m_session.OpenProtocolFile());
        ASSERT_TRUE(m_session.OpenLogFile());
        BYTE buffer[CIsdnBlockTransfer::kMinReadBuffer];
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = std::min(at + 1 + size_t(stream.Below(400)), bytes.size());
            Receive(Cut(bytes, at, end));
            at = end;
            if (stream.Chance(20)) m_transfer.ReadISDNBlock(buffer, int(sizeof buffer));
        }
        ReadAll();
        EXPECT_GT(ExpectNoSecretShown(), 0) << "the secrets show as **";
    }
}

// Stray bytes between the system's frames may begin like a frame, make a whole frame or
// hold a link frame of their own: each header met between frames is read as a frame and
// as stray bytes, a frame ends at its end flag only in the reading that took it, and a
// link frame is looked for among the bytes any reading has between frames. Neither file
// shows the password of PGM 162's answer, wherever such bytes lie.
TEST_F(IsdnBlockTransferTest, StrayBytesBetweenFramesHideNoSecret) {
    // The answer's link frame up to the password, the password, and its check and end.
    const Bytes head = {0xBA, 0xEC, 0x9F, 0x89, 0x24, 0x06, 0x06, 0x00, 0x00};
    const Bytes rest = {0x35, 0x36, 0x37, 0x38, 0xC1, 0xBC};
    // 0x300 data bytes that end in the head: the next header's fourth byte is ETX.
    const Bytes longFrame = Join(Join({0x02, 0x14, 0x11, 0x03, 0x00}, Bytes(0x2F7, 0x41)), Join(head, {0x03}));
    const struct {
        const char* name;
        std::vector<Bytes> blocks;
    } rows[] = {
        {"a stray header whose frame ends on the next header's fourth byte",
         {{0x02, 0x14, 0x11, 0x00, 0x03}, longFrame, DataMpb(rest)}},
        {"a stray header's first four bytes", {{0x02, 0x14, 0x11, 0x00}, longFrame, DataMpb(rest)}},
        {"a stray frame cut off", {{0x02, 0x14, 0x11, 0x00, 0x05, 0x41, 0x42}, longFrame, DataMpb(rest)}},
        {"a whole stray frame between the link frame's pieces",
         {DataMpb(Cut(head, 0, 4)), DataMpb({0x41, 0x41}), DataMpb(Join(Cut(head, 4, head.size()), rest))}},
        {"a link frame between frames, a frame header in its payload",
         {DataMpb({0x20, 0x04}),
          Join({0xBA, 0xEC, 0x9F, 0xCE, 0x02, 0x14, 0x11, 0x00, 0x0B, 0x24, 0x06, 0x06, 0x00, 0x00, 0x35, 0x36, 0x37,
                0x38, 0x8A, 0xBC},
               DataMpb({0x20, 0x04}))}},
        {"a link frame after a frame whose data end in header bytes",
         {DataMpb({0x41, 0x42, 0x02, 0x14, 0x11, 0x00, 0x0A}), Join(PasswordAnswer(), DataMpb({0x20, 0x04}))}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_session.OpenProtocolFile());
        ASSERT_TRUE(m_session.OpenLogFile());
        for (const Bytes& block : row.blocks) Receive(block);
        ReadAll();
        EXPECT_GE(ExpectNoSecretShown(), 4) << "the password shows as **";
    }
}

// More frame headers in doubt at once than the files follow: from then on they show no
// received byte, until the next session.
TEST_F(IsdnBlockTransferTest, BytesMadeToLookLikeManyFrameHeadersHideEveryLaterByte) {
    Bytes headers;
    for (int i = 0; i < 17; ++i) headers = Join(headers, {0x02, 0x14, 0x11, 0x00, 0x64});
    headers.resize(2048, 0x00);
    Receive(headers);
    Receive(DataMpb({0x20, 0x04, 0x7A}));
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x20, 0x04, 0x7A}})) << "the frame itself goes on";
    EXPECT_TRUE(Contains(LogFile(), "DATA_MPB      : ** ** ** ** ** ** ** ** **\n")) << LogFile();
    EXPECT_TRUE(Contains(ProtocolFile(), "\nFrom Buffer : ** ** ** ** ** ** ** ** **\n"));
    ASSERT_TRUE(m_session.OpenLogFile());
    Receive(DataMpb({0x20, 0x04, 0x7A}));
    EXPECT_EQ(LogFile(), "DATA_MPB      : 02 14 11 00 03 20 04 < z > 03\n");
}

// More link frames begun at once than the files follow: the link bytes are hidden until
// the last of them would have ended, and shown again after.
TEST_F(IsdnBlockTransferTest, BytesMadeToLookLikeManyLinkFrameStartsHideTheLinkBytesForAWhile) {
    Bytes starts;
    for (size_t i = 0; i <= CReceivedBytesReader::kMostLinkFrames; ++i)
        starts = Join(starts, {LinkFrame::kStart1, LinkFrame::kStart2, 0x9F, LinkFrame::ControlByte(60)});
    Receive(DataMpb(starts));
    // Longer than any link frame, and than the farthest its pieces are followed apart,
    // should this frame be stray bytes.
    Receive(DataMpb(Bytes(size_t(CReceivedBytesReader::kFarthestPieces) + 1, 0x20)));
    Receive(DataMpb({0x20, 0x04, 0x7A}));
    const std::string log = LogFile();
    EXPECT_TRUE(Contains(log, "DATA_MPB      : 02 14 11 00 < D > ba ec 9f 7c ba ec")) << "the starts themselves show" << log;
    EXPECT_TRUE(Contains(log, "** ** **")) << log;
    EXPECT_TRUE(Contains(log, "DATA_MPB      : 02 14 11 00 03 20 04 < z > 03\n")) << log;
}

TEST_F(IsdnBlockTransferTest, ANewSessionStartsWithNothingQueuedOrHalfAssembled) {
    Receive(DataMpb({0x20, 0x04}));
    Receive({0x02, 0x14, 0x11, 0x00});
    ASSERT_TRUE(m_transfer.IsIncompleteMode());
    ASSERT_TRUE(m_session.OpenLogFile());
    EXPECT_EQ(m_transfer.QueuedFrames(), 0);
    EXPECT_FALSE(m_transfer.IsIncompleteMode());
    EXPECT_EQ(m_transfer.IncompleteBytes(), 0);
}

TEST(IsdnBlockTransferTextTest, SentAndReadFramesAsTheProtocolFileShowsThem) {
    const Bytes frame = {0x02, 0x14, 0x10, 0x00, 0x03, 'A', '1', 0x0D, 0x03};
    const RecordedBytes recorded = RecordedAsTheyAre(frame.data(), int(frame.size()));
    EXPECT_EQ(CIsdnBlockTransfer::FormatSentBytes(recorded), "02 14 10 00 03 < A 1>0d 03 ");
    EXPECT_EQ(CIsdnBlockTransfer::FormatReadBytes(recorded), "02 14 10 00 03 < A 1 > 0d 03\n");
    const Bytes endsInLetter = {0x02, 'x'};
    EXPECT_EQ(CIsdnBlockTransfer::FormatReadBytes(RecordedAsTheyAre(endsInLetter.data(), 2)), "02 < x\n");
    // A secret letter is shown as another byte.
    const RecordedBytes secret = {BYTE(0x02), std::nullopt, BYTE('b')};
    EXPECT_EQ(CIsdnBlockTransfer::FormatSentBytes(secret), "02 ** < b");
    EXPECT_EQ(CIsdnBlockTransfer::FormatReadBytes(secret), "02 ** < b\n");
}

// Writing needs a line: the simulated network with a far end that answers the handshake.
class IsdnBlockWriteTest : public CapiNetworkTest {
protected:
    void SetUp() override {
        CapiNetworkTest::SetUp();
        m_script = UseAdminServicePeer();
        m_session = std::make_unique<CIsdnSession>();
        m_transfer = std::make_unique<CIsdnBlockTransfer>(*m_session);
        ASSERT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_OK);
    }
    void TearDown() override {
        m_transfer.reset();
        m_session.reset();
        CapiNetworkTest::TearDown();
    }
    std::vector<Bytes> Received() {
        std::vector<Bytes> all;
        m_server.WaitUntil([&] { return all = m_script->received, true; }, 0);
        return all;
    }
    std::shared_ptr<AdminServiceScript> m_script;
    std::unique_ptr<CIsdnSession> m_session;
    std::unique_ptr<CIsdnBlockTransfer> m_transfer;
};

TEST_F(IsdnBlockWriteTest, TenBytesGoOutAsASixteenByteDataPcFrame) {
    const Bytes data = Counting(10, 0x30);
    EXPECT_EQ(m_transfer->WriteISDNBlock(data.data(), int(data.size())), ISDN_BLOCK_OK);
    const Bytes expected = Join(Join({0x02, 0x14, 0x10, 0x00, 0x0A}, data), {0x03});
    ASSERT_EQ(expected.size(), 16u);
    EXPECT_TRUE(m_server.WaitUntil([&] { return m_script->CountReceived(expected) == 1; }));
    EXPECT_EQ(m_session->SendRingIndex(), 4) << "the handshake's three buffers and this one";
    const std::string trace = ReadTextFile(platform::MapPath(CIsdnSession::kProtocolFileName).c_str());
    EXPECT_TRUE(Contains(trace, "\n -----------------\n --- Send data ---\n -----------------\n"));
    EXPECT_TRUE(Contains(trace, "     Data = 02 14 10 00 0a < 0 1 2 3 4 5 6 7 8 9>03 \n"
                                " WriteISDNBlock returns \"SUCCESS\"....\n"))
        << trace;
    EXPECT_TRUE(Contains(ReadTextFile(platform::MapPath(CIsdnSession::kLogFileName).c_str()),
                         "DATA_PC       : 02 14 10 00 0a 30 31 32 33 34 35 36 37 38 39 03 \n"));
    EXPECT_EQ(m_transfer->WriteISDNBlock(data.data(), CIsdnBlockTransfer::kMaxWriteData + 1), ISDN_BLOCK_REFUSED);
}

TEST_F(IsdnBlockWriteTest, ALostLineIsReportedByTheNextReadOnceInTheFile) {
    m_server.HangUpAll();
    BYTE buffer[CIsdnBlockTransfer::kMinReadBuffer];
    int result = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
    while (result == 0 && std::chrono::steady_clock::now() < until) {
        result = m_transfer->ReadISDNBlock(buffer, int(sizeof buffer));
        if (result == 0) m_session->Capi().WaitForMessage(5);
    }
    EXPECT_EQ(result, ISDN_BLOCK_LINE_LOST);
    EXPECT_EQ(m_transfer->ReadISDNBlock(buffer, int(sizeof buffer)), ISDN_BLOCK_LINE_LOST) << "and every read after";
    const std::string trace = ReadTextFile(platform::MapPath(CIsdnSession::kProtocolFileName).c_str());
    const size_t first = trace.find(" ReadISDNBlock returns ERROR_DIS_EXCHANGE\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(trace.find(" ReadISDNBlock returns ERROR_DIS_EXCHANGE\n", first + 1), std::string::npos)
        << "a reader polling a dead line does not fill the file";
}
