/*
 * Drives the link manager with one fake link per kind and checks which link a send picks, how
 * received bytes become messages for the main window, and how the console step changes that path.
 * Bytes go in through the manager's receive calls and come out as posted messages, so a test must
 * pump before it looks at the window's list. Sent bytes are read back from the fake links'
 * recorded writes. The console step arms a raw mode that the next received block, a failed write
 * or a lost line clears again.
 */
#include <gtest/gtest.h>

#include "core/MessageBox.h"
#include "core/Sync.h"
#include "link/LinkFrame.h"
#include "link/LinkManager.h"
#include "protocol/FakeLink.h"
#include "protocol/ProtocolTestHost.h"
#include "engine/SabrelText.h"

namespace {
using Bytes = std::vector<BYTE>;

// Uses the program's own frame builder, so comparisons check the address and payload a link was
// given, not the frame layout.
Bytes Frame(WORD address, const Bytes& payload) {
    Bytes out;
    LinkFrame::Build(address, payload.data(), int(payload.size()), out);
    return out;
}

struct LinkManagerFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(host.Create());
        for (int kind = 0; kind < kLinkKindCount; ++kind) {
            auto link = std::make_unique<FakeLink>();
            // Ownership moves to the manager on the next line, so an entry is valid only until its
            // link is replaced or dropped.
            links[kind] = link.get();
            Manager().SetLink(kind, std::move(link));
        }
    }
    CLinkManager& Manager() { return host.Engine().GetLinkManager(); }
    void Receive(int kind, const Bytes& bytes) { Manager().OnReceive(links[kind], bytes.data(), int(bytes.size())); }

    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
    FakeLink* links[kLinkKindCount] = {};
};
}  // namespace

TEST_F(LinkManagerFixture, FramesGoToTheFirstLinkThatIsUpWhateverKindIsConfigured) {
    const Bytes payload{0x20, 0x09};
    const struct { const char* name; int comUp, isdnUp, modemUp; int expected; } cases[] = {
        {"COM open, LAN configured", 1, 1, 1, kLinkCom},
        {"ISDN connected", 0, 1, 1, kLinkIsdn},
        {"modem connected", 0, 0, 1, kLinkModem},
        {"none up: the LAN socket", 0, 0, 0, kLinkLan},
    };
    for (const auto& c : cases) {
        // Without this, a write from an earlier case would be counted again in the next one.
        for (FakeLink* l : links) l->writes.clear();
        links[kLinkCom]->connected = c.comUp;
        links[kLinkIsdn]->connected = c.isdnUp;
        links[kLinkModem]->connected = c.modemUp;
        EXPECT_EQ(Manager().SendData(CByteArray(payload)), 1) << c.name;
        for (int kind = 0; kind < kLinkKindCount; ++kind)
            EXPECT_EQ(links[kind]->writes.size(), kind == c.expected ? 1u : 0u) << c.name << ", kind " << kind;
    }
    // The last case went to the LAN link, so its one frame is still recorded here. Outgoing data
    // carries address 64.
    EXPECT_EQ(links[kLinkLan]->writes[0], Frame(64, payload));
}

TEST_F(LinkManagerFixture, WithoutAnyLinkUpOrLanSocketNothingIsSent) {
    Manager().SetLink(kLinkLan, nullptr);
    EXPECT_EQ(Manager().SendData(CByteArray{0x20, 0x09}), 0);
}

TEST_F(LinkManagerFixture, OversizedPayloadIsRefusedAndNothingWritten) {
    // A payload of 64 bytes is already refused. No link is marked as up, so anything sent would
    // have shown on the LAN link.
    EXPECT_EQ(Manager().SendData(CByteArray(std::vector<BYTE>(64, 0))), 0);
    EXPECT_EQ(Manager().SendFrame(0x8000, nullptr, 0), 0);
    EXPECT_TRUE(links[kLinkLan]->writes.empty());
}

TEST_F(LinkManagerFixture, LinkPauseRunsOnTheInjectedClockBeforeEachWrite) {
    platform::FakeClock clock;
    // The clock is global and this one is local, so it must be unset before the test returns.
    platform::SetClock(&clock);
    links[kLinkCom]->pauseMs = 100;
    links[kLinkCom]->connected = 1;
    Manager().SendData(CByteArray{0x20, 0x09});
    Manager().NegoStart(kLinkCom);
    platform::SetClock(nullptr);
    // Two writes, the data frame and the console's carriage return, each wait 100 ms first: 2 x
    // 100 = 200.
    EXPECT_EQ(clock.NowMs(), 200);
}

TEST_F(LinkManagerFixture, ConsoleAnswerArrivingDuringTheCarriageReturnWriteIsTakenAsTheAnswer) {
    // The answer comes back before the write has even returned.
    links[kLinkLan]->onSend = [&](const BYTE*, int) { Receive(kLinkLan, {'\r', '\n', 'P', 'A', 'S', 'S'}); };
    // Raw mode must be armed before the write. If it were set afterwards, this answer would go to
    // the frame parser and the manager would wait on for another.
    EXPECT_EQ(Manager().NegoStart(kLinkLan), 1);
    links[kLinkLan]->onSend = nullptr;
    EXPECT_EQ(links[kLinkLan]->writes.back(), (Bytes{0x0D}));
    // The answer has already used up raw mode, so the frame below is parsed normally.
    EXPECT_EQ(Manager().IsRawConsole(), 0);
    Receive(kLinkLan, Frame(31, {0x20, 0x04}));
    ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.messages.size() >= 2; }));
    EXPECT_EQ(host.mainWnd.messages[0].message, WM_PROTOCOL_REPLY);
    EXPECT_EQ(host.mainWnd.messages[0].wParam, kConsoleAnswer);
    EXPECT_EQ(host.mainWnd.messages[1].message, WM_PROTOCOL_LOGON_EVENT);
    // The payload's two bytes form the event number, high byte first: 0x20, 0x04 gives 0x2004.
    EXPECT_EQ(host.mainWnd.messages[1].wParam, 0x2004u);
}

TEST_F(LinkManagerFixture, RawModeTakesOneWholeBlockThenParsingResumes) {
    ASSERT_EQ(Manager().NegoStart(kLinkLan), 1);
    EXPECT_EQ(Manager().IsRawConsole(), 1);
    Receive(kLinkLan, Frame(31, {0x20, 0x04}));  // even frame bytes are the console's answer now
    Receive(kLinkLan, Frame(31, {0x20, 0x07}));
    ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.messages.size() >= 2; }));
    EXPECT_EQ(host.mainWnd.messages[0].wParam, kConsoleAnswer);
    // Had the first frame been parsed too, 0x2004 would stand here in place of 0x2007.
    EXPECT_EQ(host.mainWnd.messages[1].wParam, 0x2007u);
}

TEST_F(LinkManagerFixture, FailedCarriageReturnLeavesRawModeClear) {
    links[kLinkLan]->sendResult = 0;
    EXPECT_EQ(Manager().NegoStart(kLinkLan), 0);
    // Raw mode left set after a failed write would swallow the next real frame as a console
    // answer.
    EXPECT_EQ(Manager().IsRawConsole(), 0);
    Manager().SetLink(kLinkIsdn, nullptr);
    EXPECT_EQ(Manager().NegoStart(kLinkIsdn), 0);
    EXPECT_EQ(Manager().NegoPassword(kLinkIsdn), 0);
}

TEST_F(LinkManagerFixture, SecondConsoleStepSendsTheLoginWordAndSetsConnected) {
    host.Engine().SetConnectType(kLinkCom);
    // The fake link accepts the write, so the flag set below comes from the password step alone;
    // no open has run.
    EXPECT_EQ(host.protocol.GetConnected(), 0);
    EXPECT_EQ(host.protocol.InternalNegoPassword(), 1);
    EXPECT_EQ(links[kLinkCom]->writes.back(), (Bytes{'t', 'o', 'v', 'r', 'e', 'k', 0x0D}));
    EXPECT_EQ(host.protocol.GetConnected(), 1);
    // Connected stays until an open fails, whatever closes meanwhile.
    host.protocol.Close();
    EXPECT_EQ(host.protocol.GetConnected(), 1);
    links[kLinkCom]->openResult = 0;
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(host.protocol.GetConnected(), 0);
}

TEST_F(LinkManagerFixture, LostLineWhileAwaitingTheConsoleIsReportedAsLostNotAsAnAnswer) {
    ASSERT_EQ(Manager().NegoStart(kLinkLan), 1);
    Manager().OnLineLost(links[kLinkLan]);
    EXPECT_EQ(Manager().IsRawConsole(), 0);
    // Outside the console step a lost line is only noticed by the next send.
    Manager().OnLineLost(links[kLinkLan]);
    ASSERT_TRUE(PumpUntil([&] { return !host.mainWnd.messages.empty(); }));
    // One message is there already. Draining the queue brings out a second one, if the second lost
    // line had posted it.
    EXPECT_TRUE(DrainPosted());
    ASSERT_EQ(host.mainWnd.messages.size(), 1u);
    EXPECT_EQ(host.mainWnd.messages[0].message, WM_PROTOCOL_LINE_LOST);
}

TEST_F(LinkManagerFixture, BytesFromAnUnknownSourceAreDroppedWithTheMessage) {
    FakeLink stranger;
    const Bytes frame = Frame(31, {0x20, 0x04});
    Manager().OnReceive(&stranger, frame.data(), int(frame.size()));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), SabrelText("#:error_message_comport_lanport_not_create"));
    // ISDN bytes from anyone but our ISDN link are ignored silently.
    Manager().OnIsdnReceive(&stranger, frame.data(), int(frame.size()));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(DrainPosted());
    EXPECT_TRUE(host.mainWnd.messages.empty());
    // The same bytes from the registered ISDN link do get through, so the silence above came from
    // the source and not from the frame.
    Manager().OnIsdnReceive(links[kLinkIsdn], frame.data(), int(frame.size()));
    EXPECT_TRUE(PumpUntil([&] { return host.mainWnd.messages.size() == 1; }));
}

TEST_F(LinkManagerFixture, FramesForOtherAddressesAreDropped) {
    // The frame to be dropped goes first: once the second one's message has arrived, the first
    // one's would have too. Addresses 31 and 64 are accepted, 14 is not.
    Receive(kLinkLan, Frame(14, {0x20, 0x04}));
    Receive(kLinkLan, Frame(64, {0x20, 0x07}));
    ASSERT_TRUE(PumpUntil([&] { return !host.mainWnd.messages.empty(); }));
    EXPECT_TRUE(DrainPosted());
    ASSERT_EQ(host.mainWnd.messages.size(), 1u);
    EXPECT_EQ(host.mainWnd.messages[0].wParam, 0x2007u);
}

TEST_F(LinkManagerFixture, OpenAndCloseActOnTheStoredKindAndClosingLanDropsTheSocket) {
    host.Engine().SetConnectType(kLinkCom);
    EXPECT_EQ(host.protocol.Open(), 1);
    EXPECT_EQ(links[kLinkCom]->opens, 1);
    host.Engine().SetConnectType(kLinkLan);
    // The stored kind is now LAN, so this closes the LAN link and not the COM link opened above.
    // The fixture's LAN pointer must not be used after it.
    host.protocol.Close();
    EXPECT_EQ(Manager().GetLink(kLinkLan), nullptr);
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    // A kind nobody built, or none at all, fails cleanly.
    Manager().SetLink(kLinkModem, nullptr);
    EXPECT_EQ(Manager().Open(kLinkModem), 0);
    EXPECT_EQ(Manager().Open(7), 0);
    EXPECT_EQ(Manager().IsConnected(7), 0);
}

TEST_F(LinkManagerFixture, SerialPacingFollowsTheBaudRate) {
    // Pacing starts at 1000 bytes per second: 999 still gets no pause and no write limit, 1000
    // gets a pause of 2 and at most 3 bytes a write.
    const struct { unsigned bytesPerSecond; int pause; unsigned maxWrite; } cases[] = {
        {960, 0, 0}, {999, 0, 0}, {1000, 2, 3}, {1440, 2, 3}, {11520, 2, 3},
    };
    for (const auto& c : cases) {
        links[kLinkCom]->bytesPerSecond = c.bytesPerSecond;
        Manager().ComputeTiming();
        EXPECT_EQ(links[kLinkCom]->pacingPause, c.pause) << c.bytesPerSecond;
        EXPECT_EQ(links[kLinkCom]->pacingMaxWrite, c.maxWrite) << c.bytesPerSecond;
    }
}
