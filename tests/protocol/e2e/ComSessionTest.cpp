// Sabrel against the simulated system over a pseudo-terminal: the COM link.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "protocol/ProtocolTestHost.h"
#include "PausedClock.h"
#include "core/MessageBox.h"
#include "core/SimSystem.h"
#include "engine/MpbVersion.h"
#include "link/LinkManager.h"
#include "link/SerialLink.h"
#include "modem/SimPtyServer.h"

namespace {
struct ComSessionFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        // The link reads its device and speed from the profile, so these are written before the
        // host is created and the link is opened.
        host.app.WriteProfileString(CSerialLink::kComLinkName, "Port Number", server.DevicePath().c_str());
        host.app.WriteProfileString(CSerialLink::kComLinkName, "Baud Rate", "38.4k");  // paced
        host.app.WriteProfileInt("ConnectType", "SavedConnectionType", kLinkCom);
        ASSERT_TRUE(host.Create());
        // The version buffer is shared by the whole process and could still hold the version an
        // earlier test read.
        SetMpbVersionBuffer(CByteArray());
    }
    void TearDown() override {
        host.protocol.Close();
        host.app.WriteProfileString("ConnectType", "SavedConnectionType", nullptr);  // later tests expect none
    }

    bool WaitFor(UINT message, WPARAM wParam, PostedMessage* out = nullptr) {
        return WaitForPosted(host.mainWnd, message, wParam, out);
    }
    bool SimPastConsole() {
        // Stays false if there is no peer to ask, so a wait on it goes on until one has passed the
        // console.
        bool past = false;
        server.WithPeer([&](SimLinePeer* p) { past = SimSessionPeer::PastConsole(p); });
        return past;
    }
    void LogOn() {
        ASSERT_EQ(host.protocol.Open(), 1);
        ASSERT_EQ(host.protocol.InternalNegoStart(), 1);
        // The login word may be sent only after the console has answered.
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, kConsoleAnswer)) << "the console's answer never arrived";
        ASSERT_EQ(host.protocol.InternalNegoPassword(), 1);
        // No message is awaited for the login word, so the simulated system itself is asked. A
        // log-on sent earlier could still be taken as console input.
        ASSERT_TRUE(PumpUntil([&] { return SimPastConsole(); })) << "the system never took the login word";
        // These keys match the "1234" the simulated system was built with.
        CByteArray keys{1, 2, 3, 4};
        ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2004));
    }
    // The system sends noise between its frames, without end, until stopped.
    void StartStreaming() {
        streamer = std::thread([this] {
            // The first four bytes are given, the other 28 are zero.
            const BYTE noise[32] = {0x55, 0xAA, 0x00, 0xBC};
            while (streaming) {
                server.WithPeer([&](SimLinePeer* p) {
                    // A peer of another kind gives a null pointer here and is sent nothing.
                    if (auto* s = dynamic_cast<SimSessionPeer*>(p)) s->Session().Write(noise, int(sizeof noise));
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void StopStreaming() {
        // The flag has to fall before the join, or the thread would never leave its loop. Without
        // a started thread this does nothing.
        streaming = false;
        if (streamer.joinable()) streamer.join();
    }

    // Declared before the server, whose peers work on it, so it also outlives the server.
    SimSystem system{*FindSimModel("VARO-M"), "1234"};
    SimPtyServer server{SimSessionPeers(system)};
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
    std::atomic<bool> streaming{true};
    std::thread streamer;
};
}  // namespace

TEST_F(ComSessionFixture, LogOnAndReadTheMpbVersion) {
    LogOn();
    ASSERT_EQ(host.protocol.SendSysiMpbverLReq(), 1);
    PostedMessage version;
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, 0, &version));
    const std::string expected = system.VersionText();
    // The message carries one value for each character of the version text.
    EXPECT_EQ(version.Values(), std::vector<DWORD>(expected.begin(), expected.end()));
    ASSERT_EQ(host.protocol.LogOffReq(), 1);
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(ComSessionFixture, AFrameWrittenWhileThePeerStreamsArrivesWholeAndCloseReturnsPromptly) {
    LogOn();
    StartStreaming();
    // The log-on has already left requests in the list, so the new ones are counted from here.
    const size_t before = system.Requests().size();
    ASSERT_EQ(host.protocol.SendSysiMpbverLReq(), 1);
    ASSERT_EQ(host.protocol.LogStateReq(), 1);
    // This answers the second request, so by now the system has dealt with both.
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x200A)) << "the answers were lost in the noise";
    const auto requests = system.Requests();
    ASSERT_EQ(requests.size(), before + 2) << "a frame did not arrive whole";
    // The version request comes first, so its two bytes stand at the old end of the list.
    EXPECT_EQ(requests[before], (std::vector<BYTE>{0x20, 0x13}));

    // The close's waits on the program's clock: a limit it waited out shows as time there,
    // however busy the machine is.
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    host.protocol.Close();
    EXPECT_LT(clock.NowMs() - start, 1000) << "the close waited out a limit while the system streamed";
    // The noise stops only after Close has returned, so the close really ran against a streaming
    // system.
    StopStreaming();
    EXPECT_EQ(host.protocol.IsConnected(), 0);
}
