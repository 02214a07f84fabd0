// The set-up items and board attributes against the simulated system over real
// loopback TCP: what is written is read back, and reads answer per slot and port.
#include <gtest/gtest.h>

#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "core/SimPpiHandler.h"
#include "tcp/SimTcpServer.h"

namespace {
using Values = std::vector<DWORD>;

// A plain class rather than a gtest fixture, so each test can name the model it runs against. Call
// LogOn once before any request; after that, each request is paired with an Expect that collects
// its answers.
class SetupSession {
public:
    explicit SetupSession(const char* model) : system(*FindSimModel(model), "1234") {}
    ~SetupSession() {
        // Closes while the server member is still alive, since members are destroyed only after
        // this body. The port variable is removed so that it does not reach later tests.
        host.protocol.Close();
        unsetenv("VARO_LAN_PORT");
    }

    // Connects, passes the console and logs on, as the host does.
    void LogOn() {
        // Port 0 lets the system pick a free port. The number is known only after Start, and has
        // to be in the environment before Open connects.
        ASSERT_TRUE(server.Start(0));
        setenv("VARO_LAN_PORT", std::to_string(server.Port()).c_str(), 1);
        host.app.WriteProfileString("Server", "History 0", "127.0.0.1");
        host.app.WriteProfileInt("ConnectType", "SavedConnectionType", 0);
        ASSERT_TRUE(host.Create());
        ASSERT_EQ(host.protocol.Open(), 1);
        ASSERT_EQ(host.protocol.InternalNegoStart(), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(WM_PROTOCOL_REPLY, kConsoleAnswer) == 1; }));
        ASSERT_EQ(host.protocol.InternalNegoPassword(), 1);
        CByteArray keys{1, 2, 3, 4};
        // The login word may still be on its way: the log-on waits for the console to let it in.
        ASSERT_TRUE(PumpUntil([&] {
            // Stays false while there is no session. The last session visited decides, which is
            // enough as this host opens just one.
            bool past = false;
            server.ForEachSession([&](SimSession& s) { past = !s.AtConsole(); });
            return past;
        }));
        ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(WM_PROTOCOL_LOGON_EVENT, 0x2004) == 1; }));
        // Drops the log-on traffic so that the first Expect counts only answers to its own
        // request.
        host.mainWnd.messages.clear();
    }

    size_t Count(UINT message, WPARAM wParam) const {
        size_t n = 0;
        for (const auto& m : host.mainWnd.messages) n += m.message == message && m.wParam == wParam;
        return n;
    }
    // Waits for n messages of the kind, then a little longer so that any extra shows.
    std::vector<PostedMessage> Expect(UINT message, WPARAM wParam, size_t n) {
        // Returns every matching message, which may be fewer than n after a time-out or more than
        // n if extras came, so callers check the size. These checks are not fatal because ASSERT
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(PumpUntil([&] { return Count(message, wParam) >= n; }));
        EXPECT_TRUE(DrainPosted([&] { return server.Idle(); }));
        std::vector<PostedMessage> out;
        for (const auto& m : host.mainWnd.messages)
            if (m.message == message && m.wParam == wParam) out.push_back(m);
        // Messages of other kinds are thrown away as well, so one request's answers must be
        // collected before the next is sent.
        host.mainWnd.messages.clear();
        return out;
    }

    SimSystem system;
    SimTcpServer server{system};
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};

struct RackCase {
    const char* model;
    size_t slotCount;
};

class RackSlotRead : public ::testing::TestWithParam<RackCase> {};

TEST_P(RackSlotRead, YieldsOneReplyPerRackSlotOfTheModel) {
    SetupSession s(GetParam().model);
    s.LogOn();
    // 0x00 reads and 0x10 writes. A read that names slot 1 is answered for every slot of the rack.
    ASSERT_EQ(s.host.protocol.SendPPISlotAssignment(1, 0x00, 0, 0), 1);
    auto replies = s.Expect(WM_PROTOCOL_REPLY, 0, GetParam().slotCount);
    ASSERT_EQ(replies.size(), GetParam().slotCount);
    for (size_t i = 0; i < replies.size(); ++i) {
        // Slots count from 1 while replies are indexed from 0. Each reply holds slot, status,
        // board type and port.
        const SimPpiHandler::Slot slot = SimPpiHandler::RackSlot(s.system, int(i + 1));
        EXPECT_EQ(replies[i].Values(), (Values{DWORD(i + 1), 0, slot.boardType, slot.port})) << "slot " << i + 1;
    }
}

// The name generator cuts the five characters "VARO-", leaving S, M and L, because gtest does not
// allow a dash in test names.
INSTANTIATE_TEST_SUITE_P(SimModels, RackSlotRead,
                         ::testing::Values(RackCase{"VARO-S", 12}, RackCase{"VARO-M", 27}, RackCase{"VARO-L", 54}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

TEST(SetupItemsSession, StationNumberWrittenIsReadBackAmongOneReplyPerPort) {
    SetupSession s("VARO-S");
    s.LogOn();
    // Port index 4 gets station number 321, which reads back as 0x0321. Port 5 is checked too, to
    // show that its neighbour kept its own number, 0x0105.
    CWordArray change{4, 321};
    ASSERT_EQ(s.host.protocol.SendPPIFlexNumberPlan(0, 0x10, change), 1);
    EXPECT_EQ(s.Expect(WM_PROTOCOL_WRITE_ACK, 0, 1).size(), 1u);

    CWordArray none;
    ASSERT_EQ(s.host.protocol.SendPPIFlexNumberPlan(0, 0x00, none), 1);
    auto ports = s.Expect(WM_PROTOCOL_REPLY, 0, 128);
    ASSERT_EQ(ports.size(), 128u);
    // Item, status, port index, station number packed one digit a nibble.
    EXPECT_EQ(ports[4].Values(), (Values{0, 0, 4, 0x0321}));
    EXPECT_EQ(ports[5].Values(), (Values{0, 0, 5, 0x0105}));

    // A port the system does not have: the write answer carries the result.
    CWordArray beyond{200, 321};
    ASSERT_EQ(s.host.protocol.SendPPIFlexNumberPlan(0, 0x10, beyond), 1);
    // A successful write is acknowledged with 0 in wParam, a refused one with 18. Index 200 lies
    // beyond the 128 ports read above.
    auto refused = s.Expect(WM_PROTOCOL_WRITE_ACK, 18, 1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].Values(), (Values{0, 0x10, SimPpiHandler::kResultBadValue}));
}

TEST(SetupItemsSession, BoardAttributeWrittenIsReadBack) {
    SetupSession s("VARO-M");
    s.LogOn();
    CByteArray none;
    ASSERT_EQ(s.host.protocol.SendBoardAttributeReq(0, 0x00, 2, none), 1);
    auto before = s.Expect(WM_PROTOCOL_REPLY, 0, 1);
    ASSERT_EQ(before.size(), 1u);
    // The last value is the attribute. Seeing 0 first makes the later 1 proof that the write took
    // effect.
    EXPECT_EQ(before[0].Values(), (Values{0, 0, 2, 0}));

    CByteArray enable{1};
    ASSERT_EQ(s.host.protocol.SendBoardAttributeReq(0, 0x10, 2, enable), 1);
    EXPECT_EQ(s.Expect(WM_PROTOCOL_WRITE_ACK, 0, 1).size(), 1u);
    ASSERT_EQ(s.host.protocol.SendBoardAttributeReq(0, 0x00, 2, none), 1);
    auto after = s.Expect(WM_PROTOCOL_REPLY, 0, 1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Values(), (Values{0, 0, 2, 1}));

    // Slot 28 is past a VARO-M rack.
    ASSERT_EQ(s.host.protocol.SendBoardAttributeReq(0, 0x10, 28, enable), 1);
    auto refused = s.Expect(WM_PROTOCOL_WRITE_ACK, 18, 1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].Values(), (Values{0, 0x10, 28, 1}));
}

TEST(SetupItemsSession, RackSlotWrittenIsReadBack) {
    SetupSession s("VARO-S");
    s.LogOn();
    // Writes board type 118 and port 3 to slot 7. The read below starts at slot 1 and returns all
    // 12 slots, so slot 7 is found at index 6.
    ASSERT_EQ(s.host.protocol.SendPPISlotAssignment(7, 0x10, 118, 3), 1);
    EXPECT_EQ(s.Expect(WM_PROTOCOL_WRITE_ACK, 0, 1).size(), 1u);
    ASSERT_EQ(s.host.protocol.SendPPISlotAssignment(1, 0x00, 0, 0), 1);
    auto slotReplies = s.Expect(WM_PROTOCOL_REPLY, 0, 12);
    ASSERT_EQ(slotReplies.size(), 12u);
    EXPECT_EQ(slotReplies[6].Values(), (Values{7, 0, 118, 3}));
}
}  // namespace
