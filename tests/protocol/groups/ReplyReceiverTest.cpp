#include <gtest/gtest.h>

#include <QLocalServer>
#include <chrono>

#include "../support/ProtocolTestHost.h"
#include "core/WindowDirectory.h"
#include "dialogs/TraceDlg.h"
#include "groups/ReplyReceiver.h"

namespace {
using Bytes = std::vector<BYTE>;

// A receiver of the common shape, for a code of its own.
constexpr ReplyShape kShapes[] = {
    {0x2102, "TEST RECEIVE"},
    {0x2104, "WIDE RECEIVE", nullptr, 7},
};

class TestReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;
    int Receive(WORD code, const CByteArray& payload, int pos) override {
        const ReplyShape* shape = FindShape(kShapes, code);
        return shape ? ReceiveRecord(*shape, payload, pos) : kEndOfWalk;
    }
};

struct ReplyReceiverFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        host.Engine().SetReceiver(0x21, std::make_unique<TestReceiver>(&host.app, &host.mainWnd));
    }
    int Receive(const Bytes& payload, int pos = 0) {
        return host.Engine().GetReceiver(0x21)->Receive(WORD(payload[size_t(pos)] << 8 | payload[size_t(pos) + 1]),
                                                        CByteArray(payload), pos);
    }
    std::vector<PostedMessage> Messages() {
        PumpFor(30);
        return host.mainWnd.messages;
    }
    std::vector<CString> TraceLines() {
        PumpFor(20);
        return host.Engine().GetTraceDlg()->GetLines();
    }
    ProtocolTestHost host;
};
}  // namespace

TEST_F(ReplyReceiverFixture, StatusDecidesWhatIsPosted) {
    const struct {
        const char* name;
        Bytes record;
        UINT message;
        WPARAM wParam;
        std::vector<DWORD> values;
    } cases[] = {
        {"data", {0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB}, WM_PROTOCOL_REPLY, 0, {7, 0, 0xAA, 0xBB}},
        {"refusal 3", {0x21, 0x02, 0x04, 0x07, 0x03, 0x00, 0x00}, WM_PROTOCOL_REPLY, 3, {}},
        {"refusal 5", {0x21, 0x02, 0x04, 0x07, 0x05, 0x00, 0x00}, WM_PROTOCOL_REPLY, 5, {}},
        {"write answer 0", {0x21, 0x02, 0x04, 0x07, 0x10, 0x00, 0x00}, WM_PROTOCOL_WRITE_ACK, 0, {}},
        {"write answer 1", {0x21, 0x02, 0x04, 0x07, 0x10, 0x00, 0x01}, WM_PROTOCOL_WRITE_ACK, 18, {7, 0x10, 1}},
        {"write answer after fields", {0x21, 0x04, 0x06, 0x07, 0x10, 0x11, 0x22, 0x12, 0x34}, WM_PROTOCOL_WRITE_ACK,
         18, {7, 0x10, 0x11, 0x22, 0x1234}},
    };
    for (const auto& c : cases) {
        host.mainWnd.messages.clear();
        EXPECT_EQ(Receive(c.record), int(c.record.size())) << c.name;
        auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].message, c.message) << c.name;
        EXPECT_EQ(messages[0].wParam, c.wParam) << c.name;
        EXPECT_EQ(messages[0].Values(), c.values) << c.name;
        EXPECT_EQ(messages[0].lParam != 0, !c.values.empty()) << c.name;
    }
}

TEST_F(ReplyReceiverFixture, RecordsThatCannotBeReadWholeAreSkippedSilently) {
    const struct {
        const char* name;
        Bytes payload;
        int used;
    } cases[] = {
        {"count past the payload", {0x21, 0x02, 0x09, 0x07, 0x00, 0xAA}, 12},
        {"short count needs seven bytes", {0x21, 0x02, 0x02, 0x07, 0x00, 0x01}, 5},
        // The result would lie past the record's own end, in the next byte.
        {"write answer too short for its result", {0x21, 0x02, 0x03, 0x07, 0x10, 0x00, 0x99}, 6},
        {"wide write answer too short", {0x21, 0x04, 0x05, 0x07, 0x10, 0x00, 0x00, 0x00, 0x01}, 8},
        {"unknown status", {0x21, 0x02, 0x04, 0x07, 0x07, 0x00, 0x00}, 7},
    };
    for (const auto& c : cases) EXPECT_EQ(Receive(c.payload), c.used) << c.name;
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Receive({0x21, 0x02}), kEndOfWalk);
    EXPECT_EQ(Receive({0x21, 0x06, 0x04, 0x07, 0x00, 0x00, 0x00}), kEndOfWalk);
}

TEST_F(ReplyReceiverFixture, TwoRecordsInOnePayloadEachTraceTheWholePayload) {
    const Bytes payload{0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB, 0x21, 0x02, 0x04, 0x08, 0x03, 0xCC, 0xDD};
    host.Engine().DispatchReplies(CByteArray(payload));
    auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].Values(), (std::vector<DWORD>{7, 0, 0xAA, 0xBB}));
    EXPECT_EQ(messages[1].wParam, 3u);
    const CString bytesLine = "21  02  04  07  00  aa  bb  21  02  04  08  03  cc  dd  ";
    EXPECT_EQ(TraceLines(), (std::vector<CString>{"[PROGRAM Number TEST RECEIVE]<<", bytesLine,
                                                  "[PROGRAM Number TEST RECEIVE]<<", bytesLine}));
}

TEST_F(ReplyReceiverFixture, ThirtyBytePayloadTracesTwoFullLinesAndAnEmptyOne) {
    Bytes payload{0x21, 0x02, 27, 0x07, 0x00};
    for (int i = 0; i < 25; ++i) payload.push_back(BYTE(i));
    ASSERT_EQ(payload.size(), 30u);
    EXPECT_EQ(Receive(payload), 30);
    auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "21  02  1b  07  00  00  01  02  03  04  05  06  07  08  09  ");
    EXPECT_EQ(lines[2].GetLength(), 60);
    EXPECT_EQ(lines[3], "");
}

TEST_F(ReplyReceiverFixture, ArrayForAWindowThatIsGoneIsFreed) {
    // The sanitizer's leak check sees an array that nobody frees.
    host.mainWnd.DestroyHandle();
    EXPECT_EQ(Receive({0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB}), 7);
    host.mainWnd.CreateHandle();
    auto receiver = std::make_unique<TestReceiver>(&host.app, &host.mainWnd);
    EXPECT_EQ(receiver->Receive(0x2102, CByteArray{0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB}, 0), 7);
    host.mainWnd.DestroyHandle();  // queued, never handled
    PumpFor(20);
    EXPECT_TRUE(host.mainWnd.messages.empty());
}

TEST_F(ReplyReceiverFixture, MonitorThatNeverAnswersDoesNotHoldTheReceiver) {
    // A "VARO OMS" that accepts the connection and never answers.
    QLocalServer silent;
    QString path = platform::WindowSocketPath("VARO OMS").toQString();
    QLocalServer::removeServer(path);
    ASSERT_TRUE(silent.listen(path));
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) Receive({0x21, 0x02, 0x04, 0x07, 0x00, 0xAA, 0xBB});
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(elapsed.count(), 2500) << "each reply waited on the monitor for too long";
    EXPECT_EQ(Messages().size(), 3u);
}
