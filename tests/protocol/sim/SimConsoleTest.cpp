#include <gtest/gtest.h>

#include "SimSessionFixture.h"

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
