/*
 * Checks how the engine splits a reply payload into records and passes each to the receiver
 * registered for its group byte. Payloads are fed in directly, without a link, and the outcome is
 * read from the messages posted to the main window. Further tests cover the stored connect type
 * and the trace window.
 */
#include <gtest/gtest.h>

#include "protocol/ProtocolTestHost.h"
#include "dialogs/TraceDlg.h"

namespace {
using Bytes = std::vector<BYTE>;

// A receiver that takes nothing of its record.
class StuckReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;
    // Returning 0 reports that no bytes were used, which leaves the walk nowhere to go.
    int Receive(WORD, const CByteArray&, int) override {
        ++calls;
        return 0;
    }
    int calls = 0;
};

struct DispatchFixture : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(host.Create()); }
    std::vector<WPARAM> Events(const Bytes& payload) {
        // Old messages are cleared first, and the posted ones are drained before reading, so the
        // result belongs to this payload alone.
        host.mainWnd.messages.clear();
        host.Engine().DispatchReplies(CByteArray(payload));
        EXPECT_TRUE(DrainPosted());
        std::vector<WPARAM> out;
        for (auto& m : host.mainWnd.messages) out.push_back(m.wParam);
        return out;
    }
    ProtocolTestHost host;
};
}  // namespace

TEST_F(DispatchFixture, WalkHandsEachRecordToItsGroupAndStopsAtStrangers) {
    // In the first case 0x20 0x04 gives 0x2004 and 0x20 0x07 gives 0x2007. Wherever a walk stops,
    // events already posted stand and later records are dropped.
    const struct { const char* name; Bytes payload; std::vector<WPARAM> events; } cases[] = {
        {"two records in order", {0x20, 0x04, 0x20, 0x07}, {0x2004, 0x2007}},
        {"first group outside 0x20-0x31", {0x40, 0x04, 0x20, 0x07}, {}},
        {"second group outside", {0x20, 0x04, 0x45, 0x07, 0x20, 0x07}, {0x2004}},
        {"group without a receiver", {0x20, 0x04, 0x2B, 0x01, 0x20, 0x07}, {0x2004}},
        {"lone last byte", {0x20, 0x04, 0x20}, {0x2004}},
        {"receiver's end of walk", {0x20, 0x04, 0x20, 0x99, 0x20, 0x07}, {0x2004}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Events(c.payload), c.events) << c.name;
}

TEST_F(DispatchFixture, ReceiverThatConsumesNothingEndsTheWalk) {
    auto stuck = std::make_unique<StuckReceiver>(&host.app, &host.mainWnd);
    // Ownership moves to the engine below; this plain pointer is kept only to read the call count.
    StuckReceiver* receiver = stuck.get();
    host.Engine().SetReceiver(0x31, std::move(stuck));
    EXPECT_EQ(Events({0x31, 0x02, 0x20, 0x04}), std::vector<WPARAM>{});
    // One call shows that the same record is not offered again and again.
    EXPECT_EQ(receiver->calls, 1);
}

TEST_F(DispatchFixture, FrameHandOverCopiesAtMostALargestPayload) {
    Bytes big(80, 0x20);
    big[0] = 0x20;
    big[1] = 0x04;
    host.Engine().OnFrameReceived(big.data(), 2);
    ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.messages.size() == 1; }));
}

TEST_F(DispatchFixture, ConnectTypeIsReadFromTheProfileEachTime) {
    EXPECT_EQ(host.protocol.GetConnectType(), kLinkLan);
    host.app.WriteProfileInt("ConnectType", "SavedConnectionType", kLinkModem);
    EXPECT_EQ(host.protocol.GetConnectType(), kLinkModem);
    host.Engine().SetConnectType(kLinkCom);
    EXPECT_EQ(int(host.app.GetProfileInt("ConnectType", "SavedConnectionType", -1)), kLinkCom);
}

TEST_F(DispatchFixture, TraceIsShownOnlyByOne) {
    host.protocol.SetTrace(1);
    EXPECT_EQ(host.protocol.IsOpenedTraceDlg(), 1);
    EXPECT_TRUE(host.Engine().GetTraceDlg()->IsShown());
    host.protocol.SetTrace(2);
    EXPECT_EQ(host.protocol.IsOpenedTraceDlg(), 0);
    EXPECT_FALSE(host.Engine().GetTraceDlg()->IsShown());
}
