// The serial port on pseudo-terminal pairs: the test holds the master side.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "serial/SerialPort.h"
#include "serial/SerialPortList.h"

using namespace platform;

namespace {

class PtyPair {
public:
    // The slave can be opened only after grantpt() and unlockpt(). If a step fails the path stays
    // empty, and Ok() reports it.
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        char name[128] = {};
        if (ptsname_r(m_master, name, sizeof name) == 0) m_slavePath = name;
        // A non-blocking master keeps Receive() from hanging in read(), and makes Send() fail its
        // check on a full buffer instead of waiting.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() { CloseMaster(); }
    bool Ok() const { return m_master >= 0 && !m_slavePath.empty(); }
    const std::string& SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }
    // Closing the master is what hangs up the line for the port. Setting it to -1 lets the
    // destructor call this again without closing twice.
    void CloseMaster() {
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    void Send(const std::string& bytes) {
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // What the port sent; the limit only guards against a hang.
    std::string Receive(size_t count, int timeoutMs = 120000) {
        std::string got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_master, POLLIN, 0};
            // Waits in slices of 50 ms so that the deadline is looked at again between them.
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            // Reads no more than is still missing, so bytes beyond count stay queued for a later
            // call.
            ssize_t n = ::read(m_master, buf, std::min(sizeof buf, count - got.size()));
            if (n > 0) got.append(buf, size_t(n));
        }
        return got;
    }
    termios DeviceTermios() const {
        termios t{};
        tcgetattr(m_master, &t);  // a master reads its slave's settings
        return t;
    }

private:
    int m_master = -1;
    std::string m_slavePath;
};

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(port.Open(pty.SlavePath().c_str())) << port.LastError().c_str();
    }
    // Makes a single Read() of at most count bytes. A failed read gives an empty string, just like
    // one that found nothing.
    std::string ReadAll(int count) {
        std::string s(size_t(count), '\0');
        int n = port.Read(reinterpret_cast<BYTE*>(s.data()), count);
        s.resize(n < 0 ? 0 : size_t(n));
        return s;
    }
    // The limit only guards against a hang.
    void WaitUntilQueued(int count) {
        // Returns without a word when the time is up; the check that follows in the test then
        // fails on the missing bytes.
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (port.BytesQueued() < count && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // Members are destroyed in reverse order, so the port goes before the master side is closed.
    PtyPair pty;
    SerialPort port;
};

TEST_F(SerialPortTest, CarriesRawBytesBothWays) {
    // The length is given because of the zero byte inside. Carriage return, line feed and the flow
    // control characters 11 and 13 are bytes a terminal that is not raw would change or act on.
    const std::string out("\x0D\x0A\x00\xBA\xEC\x11\x13 tovrek", 14);
    ASSERT_EQ(port.Write(reinterpret_cast<const BYTE*>(out.data()), int(out.size())), int(out.size()));
    EXPECT_EQ(pty.Receive(out.size()), out) << "bytes were changed on the way out (not raw)";

    const std::string in("\x0D\x0A\xFF\x03 PASSWORD: ", 15);
    pty.Send(in);
    ASSERT_EQ(port.WaitForBytes(120000), SerialWait::BytesReady);
    // WaitForBytes() is satisfied by the first arrival, which may be only part of the 15 bytes, so
    // the whole count is awaited before it is compared.
    WaitUntilQueued(int(in.size()));
    EXPECT_EQ(port.BytesQueued(), int(in.size()));
    port.SetTimeouts({kSerialNoWait, 0, 0, 0, 0});
    EXPECT_EQ(ReadAll(64), in) << "a read with nothing more to wait for returns what is queued";
    EXPECT_EQ(ReadAll(64), "") << "and then nothing, at once";
}

struct LineCase {
    DWORD baud;
    BYTE bits;
    SerialParity parity;
    SerialStopBits stop;
    bool xonXoff;
    bool rtsCts;
};

TEST_F(SerialPortTest, LineSettingsReachTheDevice) {
    // 9600 and 110 have a speed constant of their own in termios and the other four rates do not,
    // so rates of both kinds are set.
    const LineCase cases[] = {
        {9600, 8, SerialParity::None, SerialStopBits::One, false, false},
        {14400, 8, SerialParity::Even, SerialStopBits::Two, true, false},
        {56000, 7, SerialParity::Odd, SerialStopBits::One, false, true},
        {128000, 8, SerialParity::Mark, SerialStopBits::One, true, true},
        {256000, 8, SerialParity::Space, SerialStopBits::Two, false, false},
        {110, 5, SerialParity::None, SerialStopBits::One, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << " baud, parity " << int(c.parity));
        SerialState s;
        // Starts from the current state, so the fields a case does not name keep their values.
        ASSERT_TRUE(port.GetState(s));
        s.baudRate = c.baud;
        s.byteSize = c.bits;
        s.parity = c.parity;
        s.stopBits = c.stop;
        s.outXonXoff = s.inXonXoff = c.xonXoff;
        s.rtsCtsFlow = c.rtsCts;
        ASSERT_TRUE(port.SetState(s)) << port.LastError().c_str();

        // A pseudo-terminal always runs 8 bits without parity; the rest it keeps.
        const termios t = pty.DeviceTermios();
        // CMSPAR fixes the parity bit, and PARODD then chooses its value: both set means mark,
        // CMSPAR alone means space, PARODD alone means ordinary odd parity.
        const bool odd = t.c_cflag & PARODD, stick = t.c_cflag & CMSPAR;
        EXPECT_EQ(odd, c.parity == SerialParity::Odd || c.parity == SerialParity::Mark);
        EXPECT_EQ(stick, c.parity == SerialParity::Mark || c.parity == SerialParity::Space);
        EXPECT_EQ(bool(t.c_cflag & CSTOPB), c.stop == SerialStopBits::Two);
        EXPECT_EQ(bool(t.c_cflag & CRTSCTS), c.rtsCts);
        EXPECT_EQ(bool(t.c_iflag & IXON), c.xonXoff);
        EXPECT_EQ(bool(t.c_iflag & IXOFF), c.xonXoff);
        EXPECT_TRUE(t.c_cflag & CLOCAL) << "carrier must be ignored unless asked for";
        if (c.baud == 9600) {
            EXPECT_EQ(cfgetospeed(&t), speed_t(B9600)) << "a fixed rate goes by its own code";
        }

        // The port has to report what was asked for, not what the device runs: in the 56000 row
        // that is 7 bits with odd parity, although the pseudo-terminal stays at 8 bits without
        // parity.
        SerialState back;
        ASSERT_TRUE(port.GetState(back));
        EXPECT_EQ(back.baudRate, c.baud);
        EXPECT_EQ(back.byteSize, c.bits);
        EXPECT_EQ(back.parity, c.parity);
        EXPECT_EQ(back.stopBits, c.stop);
        EXPECT_EQ(back.rtsCtsFlow, c.rtsCts);
    }
}

TEST_F(SerialPortTest, RefusesWhatLinuxCannotSetAndKeepsTheOldState) {
    SerialState before;
    ASSERT_TRUE(port.GetState(before));
    // A known rate to compare with: if a refused change went through in part, 57600 would be found
    // here instead.
    before.baudRate = 19200;
    ASSERT_TRUE(port.SetState(before));

    struct Refused {
        const char* what;
        void (*change)(SerialState&);
        const char* says;
    };
    const Refused cases[] = {
        {"1.5 stop bits", [](SerialState& s) { s.stopBits = SerialStopBits::OnePointFive; }, "1.5 stop bits"},
        {"DSR flow", [](SerialState& s) { s.dtrDsrFlow = true; }, "DTR/DSR"},
        {"no baud", [](SerialState& s) { s.baudRate = 0; }, "baud"},
        {"9 data bits", [](SerialState& s) { s.byteSize = 9; }, "data bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SerialState s = before;
        s.baudRate = 57600;  // would change too if the refusal were partial
        c.change(s);
        EXPECT_FALSE(port.SetState(s));
        EXPECT_NE(port.LastError().Find(c.says), -1) << port.LastError().c_str();
        SerialState now;
        ASSERT_TRUE(port.GetState(now));
        EXPECT_EQ(now.baudRate, 19200u);
        EXPECT_EQ(now.stopBits, SerialStopBits::One);
    }
}

TEST_F(SerialPortTest, ModemLinesAPseudoTerminalLacksAreSkipped) {
    EXPECT_FALSE(port.HasModemLines());
    // Setting a line the device lacks counts as success, so a caller need not treat such devices
    // separately.
    EXPECT_TRUE(port.SetDtr(true)) << port.LastError().c_str();
    EXPECT_TRUE(port.SetDtr(false)) << port.LastError().c_str();
    SerialState s;
    ASSERT_TRUE(port.GetState(s));
    s.hangUpOnCarrierLoss = true;
    EXPECT_TRUE(port.SetState(s)) << port.LastError().c_str();
}

TEST_F(SerialPortTest, OpenIsExclusiveUntilClosed) {
    SerialPort second;
    EXPECT_FALSE(second.Open(pty.SlavePath().c_str()));
    EXPECT_NE(second.LastError().Find("in use"), -1) << second.LastError().c_str();
    EXPECT_FALSE(second.IsOpen());
    port.Close();
    // The same object whose first attempt failed can open the device once the holder has closed
    // it.
    EXPECT_TRUE(second.Open(pty.SlavePath().c_str())) << second.LastError().c_str();
}

TEST(SerialPortOpen, FailsOnWhatIsNoSerialDevice) {
    SerialPort port;
    // /dev/null exists and can be opened, so the refusal has to come from finding that it is no
    // terminal.
    EXPECT_FALSE(port.Open("/dev/null"));
    EXPECT_NE(port.LastError().Find("not a serial device"), -1) << port.LastError().c_str();
    EXPECT_FALSE(port.Open("/dev/no-such-serial-device"));
    EXPECT_NE(port.LastErrno(), 0);
    EXPECT_FALSE(port.IsOpen());
    // On a closed port the result is -1, which sets it apart from the 0 of a cancelled read or a
    // hung-up line.
    EXPECT_EQ(port.Read(nullptr, 1), -1);
    EXPECT_EQ(port.WaitForBytes(0), SerialWait::Failed);
}

TEST_F(SerialPortTest, CancelWakesBlockedCallsUntilResumed) {
    // Both variables start at values the test does not expect, so a thread that never stored its
    // result fails the checks.
    SerialWait waited = SerialWait::Failed;
    int readCount = -2;
    std::thread waiter([&] { waited = port.WaitForBytes(-1); });
    std::thread reader([&] {
        BYTE b[8];
        readCount = port.Read(b, 8);
    });
    // Gives both threads time to block. A thread that comes later is still woken, because the
    // cancel holds until ResumeWaits().
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    port.CancelWaits();
    waiter.join();
    reader.join();
    EXPECT_EQ(waited, SerialWait::Cancelled);
    EXPECT_EQ(readCount, 0);
    EXPECT_EQ(port.WaitForBytes(-1), SerialWait::Cancelled) << "a cancel must stay until resumed";

    port.ResumeWaits();
    // A time-out shows both that the cancel is gone and that nothing is queued, so the bytes
    // reported next are the "x" sent here.
    EXPECT_EQ(port.WaitForBytes(10), SerialWait::TimedOut);
    pty.Send("x");
    EXPECT_EQ(port.WaitForBytes(120000), SerialWait::BytesReady);
}

TEST_F(SerialPortTest, HangUpIsReportedWithoutTakingBytes) {
    pty.Send("abc");
    WaitUntilQueued(3);
    EXPECT_EQ(port.WaitForHangUp(50), SerialWait::TimedOut) << "received bytes are no hang-up";
    EXPECT_EQ(port.BytesQueued(), 3) << "waiting for a hang-up must leave the bytes to their reader";

    // Drops the three bytes first, so that the wait for bytes after the hang-up cannot be
    // satisfied by them.
    ASSERT_TRUE(port.Purge(true, true));
    pty.CloseMaster();
    EXPECT_EQ(port.WaitForHangUp(120000), SerialWait::HungUp);
    EXPECT_EQ(port.WaitForBytes(120000), SerialWait::HungUp);
    BYTE b[4];
    // A hung-up line reads as 0 and not as an error, so IsHungUp() is what tells it from a read
    // that ran out of time.
    EXPECT_EQ(port.Read(b, 4), 0);
    EXPECT_TRUE(port.IsHungUp());
}

TEST_F(SerialPortTest, ReadTimeoutsEndShortReads) {
    using namespace std::chrono;
    pty.Send("abc");
    WaitUntilQueued(3);
    // The third value is the total time for a read, 300 ms. Ten bytes are asked for and three are
    // there, so the read has to wait its time out.
    port.SetTimeouts({0, 0, 300, 0, 0});
    auto start = steady_clock::now();
    EXPECT_EQ(ReadAll(10), "abc");
    // Checks for 250 and not the full 300, which leaves some slack for the clocks.
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 250) << "returned before the total time-out";

    // First byte only: returns with what the first arrival brought, or nothing at the constant.
    port.SetTimeouts({kSerialNoWait, kSerialNoWait, 300, 0, 0});
    EXPECT_EQ(ReadAll(10), "");
    // The delay lets the read below start first, so the bytes usually arrive while it is already
    // waiting.
    std::thread late([&] {
        std::this_thread::sleep_for(milliseconds(30));
        pty.Send("OK");
    });
    port.SetTimeouts({kSerialNoWait, kSerialNoWait, 120000, 0, 0});
    std::string got = ReadAll(10);
    late.join();
    EXPECT_FALSE(got.empty());
    // The read may return after "O" or after "OK", depending on how the bytes arrive, so the
    // result only has to be a beginning of "OK".
    EXPECT_EQ(std::string("OK").compare(0, got.size(), got), 0);
}

TEST_F(SerialPortTest, WriteTimeoutGivesAShortCount) {
    std::string big(1 << 20, 'x');  // far more than the pseudo-terminal buffers while nobody reads
    // The last value limits the write to 200 ms. The call then has to return the count written so
    // far, more than 0 and less than 1048576, and not an error.
    port.SetTimeouts({0, 0, 0, 0, 200});
    int n = port.Write(reinterpret_cast<const BYTE*>(big.data()), int(big.size()));
    EXPECT_GT(n, 0);
    EXPECT_LT(n, int(big.size()));
}

TEST_F(SerialPortTest, PurgeDropsReceivedBytes) {
    pty.Send("noise");
    WaitUntilQueued(5);
    ASSERT_TRUE(port.Purge(true, false));
    EXPECT_EQ(port.BytesQueued(), 0);
}

// A system takes what reached it before the line went: what the far end of a
// pseudo-terminal has not read yet is its own, whatever the port purges when it closes.
TEST_F(SerialPortTest, PurgeAndCloseLeaveTheFarEndWhatWasWritten) {
    // More than the far end's line discipline takes while it reads nothing: the rest waits
    // in the kernel on the far end's side.
    std::string out(6000, '\0');
    // The pattern repeats every 251 bytes, which does not line up with buffers sized in powers of
    // two, so a lost or repeated block would shift the bytes and show.
    for (size_t i = 0; i < out.size(); ++i) out[i] = char(i % 251);
    ASSERT_EQ(port.Write(reinterpret_cast<const BYTE*>(out.data()), int(out.size())), int(out.size()));
    ASSERT_TRUE(port.Purge(false, true));
    ASSERT_TRUE(port.Purge(true, true));
    port.Close();
    const std::string got = pty.Receive(out.size());
    EXPECT_EQ(got.size(), out.size()) << "bytes written before the purge never reached the far end";
    EXPECT_TRUE(got == out) << "the far end got other bytes than were written";
}

TEST_F(SerialPortTest, AnAdoptedDuplicateOutlivesTheFirstOwner) {
    int fd = port.DuplicateHandle();
    ASSERT_GE(fd, 0);
    SerialPort adopted;
    // After this the adopting port owns the descriptor, and the test must not close it itself.
    ASSERT_TRUE(adopted.Adopt(fd)) << adopted.LastError().c_str();
    // The duplicate refers to the same open device, so closing the first port leaves the line
    // usable through the second.
    port.Close();
    const BYTE hi[] = {'h', 'i'};
    EXPECT_EQ(adopted.Write(hi, 2), 2);
    EXPECT_EQ(pty.Receive(2), "hi");
    adopted.Close();
    // fcntl() returns -1 for a descriptor that is no longer open.
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closing the adopting port closes the handle";
}

// COM ports count from 1 and the ttyS devices from 0, so COM8 becomes ttyS7, in either letter
// case. COM0 and COMX match no port and come back unchanged, and a null name gives an empty path.
TEST(SerialPortNames, ComNamesMapToStandardPortsAndPathsStay) {
    EXPECT_EQ(SerialDevicePath("COM1"), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath("com8"), "/dev/ttyS7");
    EXPECT_EQ(SerialDevicePath("/dev/ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath("COM0"), "COM0");
    EXPECT_EQ(SerialDevicePath("COMX"), "COMX");
    EXPECT_EQ(SerialDevicePath(nullptr), "");
}

TEST(SerialPortNames, ListAddsTypedPathsOnce) {
    auto present = ListSerialPorts();
    for (const auto& p : present) EXPECT_EQ(p.Find("/dev/"), 0) << p.c_str();
    // Of the three extra entries one is a repeat and one is empty, so the list grows by just one,
    // and the typed path stands last.
    auto listed = ListSerialPorts({"/tmp/typed-port", "/tmp/typed-port", ""});
    EXPECT_EQ(listed.size(), present.size() + 1);
    EXPECT_EQ(listed.back(), "/tmp/typed-port");
}

}  // namespace
