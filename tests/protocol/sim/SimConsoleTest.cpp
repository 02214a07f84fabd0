#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SimLinkFrameStream.h"
#include "core/SimSession.h"
#include "link/LinkFrame.h"
#include "link/LinkFrameParser.h"

namespace {
using Bytes = std::vector<BYTE>;

// A transport that keeps what the system wrote.
struct RecordingTransport : SimTransport {
    void Write(const BYTE* bytes, int count) override { written.insert(written.end(), bytes, bytes + count); }
    void Drop() override { dropped = true; }
    std::string Text() const { return std::string(written.begin(), written.end()); }
    Bytes written;
    bool dropped = false;
};

struct SimSessionFixture : ::testing::Test {
    void Type(const std::string& text) { session.Receive(reinterpret_cast<const BYTE*>(text.data()), int(text.size())); }
    void SendFrame(const Bytes& payload, WORD address = 64) {
        Bytes frame;
        ASSERT_TRUE(LinkFrame::Build(address, payload.data(), int(payload.size()), frame));
        session.Receive(frame.data(), int(frame.size()));
    }
    // The payloads of the frames the system wrote, with their address.
    std::vector<std::pair<WORD, Bytes>> Answers() {
        std::vector<std::pair<WORD, Bytes>> out;
        CLinkFrameParser parser([&](WORD a, const BYTE* p, int n) { out.push_back({a, Bytes(p, p + n)}); });
        parser.Feed(transport.written.data(), int(transport.written.size()));
        return out;
    }

    SimSystem system;
    RecordingTransport transport;
    SimSession session{system, transport};
};
}  // namespace

TEST_F(SimSessionFixture, EveryCarriageReturnAtTheConsoleGetsThePrompt) {
    Type("\r");
    EXPECT_EQ(transport.Text(), SimSession::kPrompt);
    Type("hello\r\n\r");
    EXPECT_EQ(transport.Text(), std::string(SimSession::kPrompt) + SimSession::kPrompt + SimSession::kPrompt);
    EXPECT_TRUE(session.AtConsole());
}

TEST_F(SimSessionFixture, LoginWordLeadsToLinkFramesAndTheLogOnIsAnswered) {
    Type("\r");
    transport.written.clear();
    Type("tovrek\r");
    EXPECT_FALSE(session.AtConsole());
    EXPECT_TRUE(transport.written.empty());
    SendFrame({0x20, 0x01, 0x04, 1, 2, 3, 4});
    SendFrame({0x20, 0x09});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], (std::pair<WORD, Bytes>{31, {0x20, 0x04}}));
    EXPECT_EQ(answers[1], (std::pair<WORD, Bytes>{31, {0x20, 0x0A}}));
    EXPECT_EQ(system.RequestCount(), 2u);
}

TEST_F(SimSessionFixture, LoginWordAndFrameInOneBlockAreBothTaken) {
    Bytes frame;
    ASSERT_TRUE(LinkFrame::Build(64, std::vector<BYTE>{0x20, 0x09}.data(), 2, frame));
    std::string block = "tovrek\r" + std::string(frame.begin(), frame.end());
    Type(block);
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].second, (Bytes{0x20, 0x0B}));
}

TEST_F(SimSessionFixture, FramesForOtherAddressesAreNotAnswered) {
    Type("tovrek\r");
    SendFrame({0x20, 0x09}, 31);
    EXPECT_TRUE(transport.written.empty());
}
