// The session's send and receive buffers and the full send buffer's refusal.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"

namespace {

std::mutex g_linesLock;
std::vector<std::string> g_lines;

void Collect(const char* text) {
    // Serialises the appends, should lines be logged from more than one thread.
    std::lock_guard lock(g_linesLock);
    g_lines.emplace_back(text);
}

class SessionBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is global and outlives each test, so it starts empty here.
        g_lines.clear();
        // Both sinks lead to Collect, so a line is seen whichever of them it goes to.
        SetControlLogSinks(Collect, Collect);
    }
    void TearDown() override { SetControlLogSinks(nullptr, nullptr); }
};

TEST_F(SessionBufferTest, AppendKeepsTheSendBufferBelowItsCapacity) {
    struct Case {
        ControlFrame::Tool tool;
        int sendCapacity;
        int receiveCapacity;
    };
    for (const Case c : {Case{ControlFrame::Tool::Mertok, 20480, 32768}, Case{ControlFrame::Tool::Pellan, 8192, 1024}}) {
        ResetSessionBuffers(c.tool);
        EXPECT_EQ(SessionSendBuffer().Capacity(), c.sendCapacity);
        EXPECT_EQ(SessionReceiveBuffer().Capacity(), c.receiveCapacity);
        const std::vector<BYTE> bytes(size_t(c.sendCapacity), 0x41);
        // Emptied so that the line checked below can only come from the refused append.
        g_lines.clear();
        // An append that would bring the count up to the capacity is refused whole, storing
        // nothing: for Mertok 20480 bytes fail and 20479 pass.
        EXPECT_EQ(AppendSendBuffer(bytes.data(), c.sendCapacity), 0) << "a whole capacity was taken";
        EXPECT_EQ(SessionSendBuffer().Count(), 0);
        ASSERT_FALSE(g_lines.empty());
        EXPECT_EQ(g_lines.back(), "SendBuffer is full!");
        EXPECT_EQ(AppendSendBuffer(bytes.data(), c.sendCapacity - 1), 1);
        EXPECT_EQ(SessionSendBuffer().Count(), c.sendCapacity - 1);
        EXPECT_EQ(AppendSendBuffer(bytes.data(), 1), 0) << "the last byte of the capacity was filled";
    }
    // Pellan also traces the new count.
    ResetSessionBuffers(ControlFrame::Tool::Pellan);
    g_lines.clear();
    const BYTE cr = 0x0D;
    ASSERT_EQ(AppendSendBuffer(&cr, 1), 1);
    // The second append tells the running total, 2, from the number of bytes just added, 1.
    ASSERT_EQ(AppendSendBuffer(&cr, 1), 1);
    EXPECT_EQ(g_lines.back(), "g_nCountSendBuffer is 2");
}

TEST_F(SessionBufferTest, ReceivedBytesFillTheFreeRoomAndLeaveFromTheFront) {
    CSessionBuffer buffer;
    buffer.Reset(8);
    const BYTE bytes[] = {0x30, 0x02, 0x10, 0x10, 0x03, 0x02, 0x10, 0x19, 0x03, 0x99};
    // Unlike an append, Fill takes what fits and may use the whole capacity: 8 of these 10 bytes,
    // with the count returned.
    EXPECT_EQ(buffer.Fill(bytes, 10), 8) << "more than the free room was taken";
    BYTE frame[64];
    // The stray 0x30 ahead of the frame is dropped with it: of 8 bytes, 1 and 4 go, and 02 10 19
    // waits for its end.
    ASSERT_EQ(buffer.CutFrame(frame, 64, ControlFrame::Tool::Mertok), 4);
    EXPECT_EQ(frame[2], 0x10);
    EXPECT_EQ(buffer.Count(), 3);
    // Resumes at the first byte not taken before; its 0x03 completes the waiting frame and 0x99
    // stays behind.
    EXPECT_EQ(buffer.Fill(bytes + 8, 2), 2);
    ASSERT_EQ(buffer.CutFrame(frame, 64, ControlFrame::Tool::Mertok), 4);
    EXPECT_EQ(frame[2], 0x19);
    BYTE rest[4];
    EXPECT_EQ(buffer.Take(rest, 4), 1);
    EXPECT_EQ(rest[0], 0x99);
    EXPECT_EQ(buffer.Count(), 0);
}

TEST_F(SessionBufferTest, AWriterConsumesOnlyWhatItSent) {
    CSessionBuffer buffer;
    buffer.Reset(16);
    const BYTE bytes[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(buffer.Append(bytes, 5), 1);
    EXPECT_EQ(buffer.Contents().GetSize(), 5);
    buffer.Consume(3);
    EXPECT_EQ(buffer.Contents().vec(), (std::vector<BYTE>{4, 5}));
    // Asking for more than the 2 bytes left empties the buffer; the count doesn't go below zero.
    buffer.Consume(99);
    EXPECT_EQ(buffer.Count(), 0);
}

}  // namespace
