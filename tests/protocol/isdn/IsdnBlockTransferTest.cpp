// The ISDN link's block transfer: received blocks sorted into the receive ring, split
// frames put together again, frames read one at a time, blocks written as DATA_PC.
#include <gtest/gtest.h>

#include <numeric>

#include "CapiTestSupport.h"
#include "core/Paths.h"
#include "isdn/IsdnBlockTransfer.h"
#include "isdn/IsdnSession.h"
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
// the files, wherever the frame is cut.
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
        // Each key once in the LOG file; in the protocol file as received and as read.
        EXPECT_EQ(Count(LogFile(), "**"), 4) << LogFile();
        EXPECT_EQ(Count(ProtocolFile(), "**"), 8) << ProtocolFile();
    }
}

// A block of 2048 bytes or more is dropped, and the LOG file shows its first 2047: a link
// frame there is masked as the bytes come, though it runs on past the cut, and as the
// reading stands, though it began in a frame queued before. The files read on over the
// dropped bytes, all of them, as if they had been taken: a frame begun there and ended in
// the next DATA_MPB frame is masked in that frame's lines. The link manager never gets the
// dropped bytes, and a frame it reads whole is masked as it reads it.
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
    } cases[] = {
        {"a frame across the cut", {},
         Join(Join(DataMpb(filler), DataMpb(filler)), DataMpb(Join(Counting(int(lead)), linkFrame))), {}},
        {"a frame begun before", DataMpb(Cut(linkFrame, 0, beforeKeys - 2)),
         Join(Join(DataMpb(Cut(linkFrame, beforeKeys - 2, linkFrame.size())), DataMpb(filler)),
              Join(DataMpb(filler), DataMpb(filler))),
         {}},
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
        EXPECT_EQ(Count(log.substr(ignored), "**"), 4) << log.substr(ignored);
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
    for (int i = 0; i < 2000 && result == 0; ++i) {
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
