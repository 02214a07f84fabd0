// The simulated system's serial line: its console and frames on a pseudo-terminal.
#include <gtest/gtest.h>

#include <string>

#include "core/SimSystem.h"
#include "modem/SimPtyServer.h"
#include "serial/SerialPort.h"

namespace {
std::string ReadFor(platform::SerialPort& port, size_t count, DWORD waitMs = 5000) {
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
    EXPECT_EQ(port.WaitForHangUp(5000), platform::SerialWait::HungUp);
    port.Close();

    ASSERT_TRUE(port.Open(server.DevicePath().c_str())) << "the path must lead to a fresh line";
    Type(port, "\r");
    EXPECT_EQ(ReadFor(port, prompt.size()), prompt) << "a new opening starts at the console again";
}
