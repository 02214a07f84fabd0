// The simulated system's serial line: its console and frames on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

#include "core/SimSystem.h"
#include "modem/SimModem.h"
#include "modem/SimPtyServer.h"
#include "serial/SerialPort.h"

namespace {
std::string ReadFor(platform::SerialPort& port, size_t count, DWORD waitMs = 120000) {
    std::string got;
    port.SetTimeouts({platform::kSerialNoWait, platform::kSerialNoWait, waitMs, 0, 0});
    while (got.size() < count) {
        BYTE b[256];
        int n = port.Read(b, int(std::min<size_t>(sizeof b, count - got.size())));
        if (n <= 0) break;
        got.append(reinterpret_cast<const char*>(b), size_t(n));
    }
    return got;
}

void Type(platform::SerialPort& port, const std::string& text) {
    ASSERT_EQ(port.Write(reinterpret_cast<const BYTE*>(text.data()), int(text.size())), int(text.size()));
}

// A system that keeps every byte it takes, in a text that outlives the connection.
SimPeerFactory KeepInto(std::string& taken) {
    struct Keeper : SimLinePeer {
        explicit Keeper(std::string& taken) : taken(taken) {}
        void Receive(const BYTE* bytes, int count) override {
            taken.append(reinterpret_cast<const char*>(bytes), size_t(count));
        }
        std::string& taken;
    };
    return [&taken](SimTransport&) { return std::make_unique<Keeper>(taken); };
}
}  // namespace

TEST(SimPtyServer, EachOpeningOfTheLineMeetsTheConsoleAndADropHangsItUp) {
    SimSystem system;
    SimPtyServer server(SimSessionPeers(system));
    ASSERT_TRUE(server.Start());
    const std::string prompt = SimSession::kPrompt;

    platform::SerialPort port;
    ASSERT_TRUE(port.Open(server.DevicePath().c_str())) << port.LastError().c_str();
    Type(port, "\r");
    EXPECT_EQ(ReadFor(port, prompt.size()), prompt);
    Type(port, "tovrek\r");  // now in link frames: carriage returns get no prompt
    Type(port, "\r");
    EXPECT_EQ(ReadFor(port, 1, 200), "");

    server.DropLine();
    EXPECT_EQ(port.WaitForHangUp(120000), platform::SerialWait::HungUp);
    port.Close();

    ASSERT_TRUE(port.Open(server.DevicePath().c_str())) << "the path must lead to a fresh line";
    Type(port, "\r");
    EXPECT_EQ(ReadFor(port, prompt.size()), prompt) << "a new opening starts at the console again";
}

// A drop ordered while the PC's bytes wait on the line unread (the line's thread held
// meanwhile): the system takes them before the line goes, on the plain line and the modem.
TEST(SimLines, ADropLetsTheSystemTakeWhatReachedTheLineFirst) {
    {
        std::string taken;
        SimPtyServer server(KeepInto(taken));
        ASSERT_TRUE(server.Start());
        platform::SerialPort port;
        ASSERT_TRUE(port.Open(server.DevicePath().c_str())) << port.LastError().c_str();
        server.WithPeer([&](SimLinePeer*) {
            Type(port, "service end");
            server.DropLine();
        });
        EXPECT_EQ(port.WaitForHangUp(120000), platform::SerialWait::HungUp);
        EXPECT_EQ(taken, "service end") << "the plain line";
    }
    {
        std::string taken;
        SimModem modem(KeepInto(taken));
        ASSERT_TRUE(modem.Start());
        platform::SerialPort port;
        ASSERT_TRUE(port.Open(modem.DevicePath().c_str())) << port.LastError().c_str();
        Type(port, "ATD1\r");
        ASSERT_TRUE(modem.WaitForDataMode(true));
        modem.WithPeer([&](SimLinePeer*) {
            Type(port, "service end");
            modem.DropCarrier();
        });
        EXPECT_EQ(port.WaitForHangUp(120000), platform::SerialWait::HungUp);
        EXPECT_EQ(taken, "service end") << "the modem";
    }
}
