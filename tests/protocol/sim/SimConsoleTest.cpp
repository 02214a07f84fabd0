/*
 * Drives the simulated system through a fake transport, from text console to framed link. Typed
 * text gets prompts until the login word arrives; after it, bytes are taken as link frames and
 * answered by records. Output piles up in the transport, so a test clears it before checking what
 * one step wrote.
 */
#include <gtest/gtest.h>

#include "SimSessionFixture.h"

TEST_F(SimSessionFixture, EveryCarriageReturnAtTheConsoleGetsThePrompt) {
    Type("\r");
    EXPECT_EQ(transport.Text(), SimSession::kPrompt);
    // Two carriage returns, so two more prompts; neither the word nor the line feed adds output.
    Type("hello\r\n\r");
    EXPECT_EQ(transport.Text(), std::string(SimSession::kPrompt) + SimSession::kPrompt + SimSession::kPrompt);
    EXPECT_TRUE(session.AtConsole());
}

TEST_F(SimSessionFixture, LoginWordLeadsToLinkFramesAndTheLogOnIsAnswered) {
    Type("\r");
    transport.written.clear();
    Type("tovrek\r");
    EXPECT_FALSE(session.AtConsole());
    // The login word itself is answered by nothing, not even a prompt.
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
    // Without the 0x20 0x01 record before it, this request gets 0x0B, not 0x0A.
    EXPECT_EQ(answers[0].second, (Bytes{0x20, 0x0B}));
}

TEST_F(SimSessionFixture, FramesForOtherAddressesAreNotAnswered) {
    Type("tovrek\r");
    // 31 is the address the system's own answers carry.
    SendFrame({0x20, 0x09}, 31);
    EXPECT_TRUE(transport.written.empty());
}

TEST_F(SimSessionFixture, SpecialCommandDataAreKeptByFirstAndValueAndReadBack) {
    Type("tovrek\r");
    SendFrame({0x20, 0x15, 0x05, 2, 0x10, 7, 0xAB, 0xCD});
    SendFrame({0x20, 0x15, 0x03, 2, 0x00, 7});
    SendFrame({0x20, 0x15, 0x03, 2, 0x00, 8});
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].second, (Bytes{0x20, 0x16, 0x04, 2, 0x00, 0x10, 7}));
    // The length grows from 4 to 6 by the two kept bytes.
    EXPECT_EQ(answers[1].second, (Bytes{0x20, 0x16, 0x06, 2, 0x00, 0x00, 7, 0xAB, 0xCD}));
    EXPECT_EQ(answers[2].second, (Bytes{0x20, 0x16, 0x04, 2, 0x00, 0x00, 8})) << "another value keeps its own";
    system.ResetStores();
    transport.written.clear();
    SendFrame({0x20, 0x15, 0x03, 2, 0x00, 7});
    EXPECT_EQ(Answers().at(0).second, (Bytes{0x20, 0x16, 0x04, 2, 0x00, 0x00, 7})) << "forgotten with the rest";
}
