// The COM link on a pseudo-terminal whose master side the test holds.
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "protocol/ProtocolTestHost.h"
#include "PausedClock.h"
#include "link/ComSettings.h"
#include "link/LinkManager.h"
#include "link/SerialLink.h"
#include "serial/SerialPort.h"

namespace {
using Clock = std::chrono::steady_clock;

// Joins the program's COM link to a pseudo-terminal: the link opens the slave by its path as if it
// were a serial port, and the test reads and writes the master as the far end. Settings go through
// the stored profile, which the link reads when it opens, so a test must store them before calling
// Open.
struct SerialLinkFixture : ::testing::Test {
    void SetUp() override {
        // Non-blocking, so that a write to a full terminal returns at once and a read never hangs.
        // O_NOCTTY keeps the terminal from becoming the test's controlling one.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        ASSERT_GE(master, 0);
        // The slave cannot be opened until grantpt and unlockpt have both succeeded.
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        char name[128] = {};
        ASSERT_EQ(ptsname_r(master, name, sizeof name), 0);
        slavePath = name;
        ASSERT_TRUE(host.Create());
        // A null value removes the entry, so each test starts from the defaults whatever was
        // stored before it.
        for (const char* entry : {"Baud Rate", "Parity", "Stop Bits"})
            host.app.WriteProfileString(CSerialLink::kComLinkName, entry, nullptr);
        for (const char* entry : {"DTR/DSR", "RTS/CTS", "XON/XOFF"})
            host.app.WriteProfileInt(CSerialLink::kComLinkName, entry, 0);
        Settings().SetPort(slavePath.c_str());
    }
    void TearDown() override {
        // The link is closed while the master is still open, so it does not see its far end vanish
        // first.
        Link().Close();
        if (master >= 0) ::close(master);
    }
    CComSettings Settings() { return CComSettings(&host.app, CSerialLink::kComLinkName); }
    // The cast is unchecked: it relies on the host's engine holding a real CSerialLink for the COM
    // kind, so no test here may put another link in its place.
    CSerialLink& Link() { return *static_cast<CSerialLink*>(host.Engine().GetLinkManager().GetLink(kLinkCom)); }

    // What the link wrote; the default limit only guards against a hang.
    std::string Receive(size_t count, int timeoutMs = 120000) {
        std::string got;
        auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count && Clock::now() < deadline) {
            pollfd p{master, POLLIN, 0};
            // Short waits of 20 ms bring the loop back to its deadline check even when nothing
            // arrives.
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[8192];
            // Reads no more than was asked for, so surplus bytes stay in the terminal and a later
            // call can find them.
            ssize_t n = ::read(master, buf, std::min(sizeof buf, count - got.size()));
            if (n > 0) got.append(buf, size_t(n));
        }
        return got;
    }
    static std::string Pattern(size_t n, int seed) {
        std::string s(n, '\0');
        // 7 shares no factor with 256, so all 256 byte values occur before the run repeats, and
        // lost or swapped bytes show. With seed 1 it begins 1, 8, 15.
        for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + size_t(seed)) & 0xFF);
        return s;
    }
    int Write(const std::string& s) { return Link().Write(reinterpret_cast<const BYTE*>(s.data()), int(s.size())); }

    ProtocolTestHost host;
    int master = -1;
    std::string slavePath;
};
}  // namespace

TEST_F(SerialLinkFixture, TheRingTakes4095BytesRefuses4096AndAWrappedWriteArrivesInOrder) {
    ASSERT_EQ(Link().Open(), 1) << Link().GetLastError().c_str();
    // Tried on the fresh ring, so it is the size alone that gets the write refused.
    EXPECT_EQ(Write(std::string(4096, 'x')), 0) << "more than the ring holds must be refused whole";
    const std::string first = Pattern(4095, 1);
    ASSERT_EQ(Write(first), 1);
    EXPECT_EQ(Receive(first.size()), first);
    EXPECT_EQ(Receive(1, 100), "") << "the refused write leaked bytes";

    // The ring's positions now stand at 4095: this run wraps past the end.
    const std::string second = Pattern(300, 2);
    ASSERT_EQ(Write(second), 1);
    EXPECT_EQ(Receive(second.size()), second);
}

TEST_F(SerialLinkFixture, FastRatesArePacedAndSlowOnesAreNot) {
    const struct {
        const char* baud;
        int pause;
        unsigned most;
    } cases[] = {{"9600", 0, 0}, {"4800", 0, 0}, {"14.4k", 2, 3}, {"19.2k", 2, 3}, {"256k", 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baud);
        // Takes effect at the Open below, which is why each case ends by closing the link.
        host.app.WriteProfileString(CSerialLink::kComLinkName, "Baud Rate", c.baud);
        ASSERT_EQ(Link().Open(), 1) << Link().GetLastError().c_str();
        // At ten bits a byte, 9600 baud is 960 bytes per second and stays below the pacing limit
        // of 1000, while 14.4k gives 1440 and is paced.
        EXPECT_EQ(Link().GetPauseMs(), c.pause);
        EXPECT_EQ(Link().GetMaxWrite(), c.most);
        platform::SerialState state;
        ASSERT_TRUE(Link().GetPortState(state));
        // Find gives the text's index in the rate table. The entry there holds the number that the
        // port must report.
        EXPECT_EQ(state.baudRate, ComValueTable::kBaud.entries[size_t(CComSettings::Find(ComValueTable::kBaud, c.baud))].value);
        // With at most 3 bytes a write, 40 bytes need at least 14 writes, enough for a fault in
        // their order to show.
        const std::string frame = Pattern(40, 3);
        ASSERT_EQ(Write(frame), 1);
        EXPECT_EQ(Receive(frame.size()), frame) << "a paced write must still arrive whole and in order";
        Link().Close();
    }
}

TEST_F(SerialLinkFixture, StoredTextsInNoListStandForTheDefaults) {
    host.app.WriteProfileString(CSerialLink::kComLinkName, "Baud Rate", "12345");
    host.app.WriteProfileString(CSerialLink::kComLinkName, "Parity", "Bogus");
    host.app.WriteProfileString(CSerialLink::kComLinkName, "Stop Bits", "3");
    host.app.WriteProfileString(CSerialLink::kComLinkName, "Port Number", "COM9");
    CComSettings s = Settings();
    EXPECT_EQ(s.GetBaudRate(), 9600u);
    // The rate falls back to 9600 before it is divided by ten bits a byte: 9600 / 10 = 960.
    EXPECT_EQ(Link().GetBytesPerSecond(), 960u) << "the pacing needs a real rate";
    EXPECT_EQ(s.GetParity(), 0u);
    EXPECT_EQ(s.GetStopBits(), 0u);
    EXPECT_EQ(s.GetPort(), "COM1");
    // The same name that reads back as COM1 when stored is refused when set, whereas a device path
    // is taken as it is.
    EXPECT_FALSE(s.SetPort("COM9"));
    EXPECT_TRUE(s.SetPort("/dev/ttyUSB0"));
    EXPECT_EQ(s.GetPort(), "/dev/ttyUSB0");
    // A device path is in no list, so it has no index.
    EXPECT_EQ(s.GetPortIndex(), -1);
}

TEST_F(SerialLinkFixture, TheStoredLineSettingsReachThePort) {
    const struct {
        const char* parity;
        const char* stop;
        platform::SerialParity wantParity;
        platform::SerialStopBits wantStop;
    } cases[] = {
        {"Even", "1", platform::SerialParity::Even, platform::SerialStopBits::One},
        {"Odd", "2", platform::SerialParity::Odd, platform::SerialStopBits::Two},
        {"Mark", "1", platform::SerialParity::Mark, platform::SerialStopBits::One},
        {"Space", "2", platform::SerialParity::Space, platform::SerialStopBits::Two},
    };
    // Stored once and left on, so software flow control must hold in both directions for every
    // case below.
    host.app.WriteProfileInt(CSerialLink::kComLinkName, "XON/XOFF", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parity);
        host.app.WriteProfileString(CSerialLink::kComLinkName, "Parity", c.parity);
        host.app.WriteProfileString(CSerialLink::kComLinkName, "Stop Bits", c.stop);
        ASSERT_EQ(Link().Open(), 1) << Link().GetLastError().c_str();
        platform::SerialState state;
        // Asks the open port for its state, so the checks cover what was applied and not merely
        // what was stored.
        ASSERT_TRUE(Link().GetPortState(state));
        EXPECT_EQ(state.parity, c.wantParity);
        EXPECT_EQ(state.stopBits, c.wantStop);
        EXPECT_EQ(state.byteSize, 8);
        EXPECT_TRUE(state.outXonXoff && state.inXonXoff);
        Link().Close();
    }
}

TEST_F(SerialLinkFixture, WhatLinuxCannotSetFailsTheOpenWithAClearReasonAndLeavesThePortFree) {
    const struct {
        const char* entry;
        const char* text;
        // -1 marks a case that sets a text, and a null text marks one that sets a flag.
        int flag;
        const char* says;
    } cases[] = {{"Stop Bits", "1.5", -1, "1.5 stop bits"}, {"DTR/DSR", nullptr, 1, "DTR/DSR"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Both entries go back to settable values first. Otherwise the 1.5 stop bits of the first
        // case would also fail the second, and for the wrong reason.
        host.app.WriteProfileString(CSerialLink::kComLinkName, "Stop Bits", "1");
        host.app.WriteProfileInt(CSerialLink::kComLinkName, "DTR/DSR", 0);
        if (c.text) host.app.WriteProfileString(CSerialLink::kComLinkName, c.entry, c.text);
        if (c.flag >= 0) host.app.WriteProfileInt(CSerialLink::kComLinkName, c.entry, c.flag);
        EXPECT_EQ(Link().Open(), 0);
        EXPECT_EQ(Link().IsConnected(), 0);
        EXPECT_NE(Link().GetLastError().Find(c.says), -1) << Link().GetLastError().c_str();
        // A port that is held refuses a second opener, so this open succeeds only if the failed
        // one let go.
        platform::SerialPort other;
        EXPECT_TRUE(other.Open(slavePath.c_str())) << "the failed open kept the port";
    }
}

TEST_F(SerialLinkFixture, APortAnotherProgramHoldsDoesNotOpen) {
    platform::SerialPort holder;
    ASSERT_TRUE(holder.Open(slavePath.c_str()));
    EXPECT_EQ(Link().Open(), 0);
    EXPECT_EQ(Link().IsConnected(), 0);
    // A link that is not open refuses the write instead of queueing it.
    EXPECT_EQ(Link().Write(reinterpret_cast<const BYTE*>("x"), 1), 0);
}

TEST_F(SerialLinkFixture, CloseWhileThePeerStreamsReturnsPromptly) {
    ASSERT_EQ(Link().Open(), 1);
    std::atomic<bool> streaming{true};
    std::atomic<size_t> written{0};
    // From here until the join, the checks must not leave the test early: destroying a thread that
    // was not joined ends the program. That is why they are EXPECT and not ASSERT.
    std::thread peer([&] {
        const std::string noise = Pattern(512, 9);
        while (streaming) {
            const ssize_t n = ::write(master, noise.data(), noise.size());
            // The master does not block, so a full terminal gives an error here. The short sleep
            // gives the link time to read before the next try.
            if (n > 0) written += size_t(n);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Far more than the terminal holds: the link is reading the stream when it closes.
    EXPECT_TRUE(PumpUntil([&] { return written >= 256 * 1024; })) << "the link never read the stream";
    // The close's waits on the program's clock: a limit it waited out (the port's shortest
    // is 1 s) shows as time there, however busy the machine is.
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    Link().Close();
    const std::int64_t took = clock.NowMs() - start;
    // Cleared only after Close has returned, so the stream runs through the whole close.
    streaming = false;
    peer.join();
    EXPECT_LT(took, 1000) << "the close waited out a limit instead of ending the link's threads";
    EXPECT_EQ(Link().IsConnected(), 0);
}

TEST_F(SerialLinkFixture, AnAdoptedHandleKeepsItsRateAndIsClosedWithTheLink) {
    platform::SerialPort dialer;
    ASSERT_TRUE(dialer.Open(slavePath.c_str()));
    platform::SerialState s;
    ASSERT_TRUE(dialer.GetState(s));
    s.baudRate = 57600;
    ASSERT_TRUE(dialer.SetState(s));
    // The duplicate keeps the line open when the dialer closes its own handle. Open(fd) below then
    // takes it over.
    const int fd = dialer.DuplicateHandle();
    dialer.Close();
    // Differs from the 57600 set on the line, so applying the stored rate by mistake would show.
    host.app.WriteProfileString(CSerialLink::kComLinkName, "Baud Rate", "14.4k");
    host.app.WriteProfileInt(CSerialLink::kComLinkName, "DTR/DSR", 1);  // not applied to an adopted line

    ASSERT_EQ(Link().Open(fd), 1) << Link().GetLastError().c_str();
    EXPECT_EQ(Link().IsAdopted(), 1);
    platform::SerialState state;
    ASSERT_TRUE(Link().GetPortState(state));
    EXPECT_EQ(state.baudRate, 57600u) << "the modem's rate must stay";
    ASSERT_EQ(Write("AT"), 1);
    EXPECT_EQ(Receive(2), "AT");
    Link().Close();
    // fcntl fails on a closed descriptor. This is checked before pipe() below, which could be
    // given the same number again.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the adopted handle was left open";

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The link closes the read end even though it refuses it, so the test has only the write end
    // left to close.
    EXPECT_EQ(Link().Open(pipeFds[0]), 0) << "a handle that is no serial line";
    EXPECT_EQ(fcntl(pipeFds[0], F_GETFD), -1) << "a failed open must still close the handle it was given";
    ::close(pipeFds[1]);
}
