// The sessions' COM port on a pseudo-terminal: opening through the profile's device path,
// frame reads, the all-or-nothing write, and the watch thread feeding the ring.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "transfer/ToolFixture.h"
#include "common/app/TransferProfile.h"
#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/RingBuffer.h"
#include "common/serial/SerialIo.h"
#include "common/serial/SerialPort.h"
#include "common/session/SessionState.h"
#include "common/zmodem/RingTransport.h"
#include "core/Sync.h"

namespace {

std::mutex g_linesLock;
std::vector<std::string> g_lines;

// The log sink is a plain function without a context argument, so the lines go to globals; the
// lock covers tests where a second thread runs beside the test's own.
void Collect(const char* text) {
    std::lock_guard lock(g_linesLock);
    g_lines.emplace_back(text);
}

// rfind from position 0 can match only at the start of a line. Lines pile up from SetUp on, so a
// hit means logged at some time in this test, not last.
bool Logged(const std::string& prefix) {
    std::lock_guard lock(g_linesLock);
    for (const auto& line : g_lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// The far end of COM1: a pseudo-terminal whose device the profile names as "COM1 Device".
class SerialLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard lock(g_linesLock);
            g_lines.clear();
        }
        SetControlLogSinks(Collect, Collect);
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        // The device end can be opened only after grantpt and unlockpt, so both come before its
        // path goes into the profile that Open reads.
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        TransferProfile::Write(ProfileText{"COMConfiguration", "COM1 Device", ""}, ptsname(m_master));
        ResetSessionBuffers(ControlFrame::Tool::Mertok);
        // On the fake clock the frame waits cost no real time and can be measured exactly.
        platform::SetClock(&m_clock);
    }
    void TearDown() override {
        // The platform was handed a pointer to m_clock, which dies with the fixture, so it is
        // taken back first.
        platform::SetClock(nullptr);
        // The flag is global: a test that stopped early would otherwise hand its data phase to the
        // next one.
        DataPhaseFlag = 0;
        m_port.Close();
        if (m_master >= 0) ::close(m_master);
        SetControlLogSinks(nullptr, nullptr);
    }
    // Writes at the far end and waits until every byte is queued at the port: the line
    // discipline passes them on its own time, and the reads under test take what is there.
    void Send(const std::vector<BYTE>& bytes) {
        // Bytes still unread at the port count too: with 1 left over and 3 sent, the wait is for
        // 4.
        const int queued = m_port.Queued() + int(bytes.size());
        ASSERT_EQ(::write(m_master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
        while (m_port.Queued() < queued && std::chrono::steady_clock::now() < until) usleep(1000);
        ASSERT_EQ(m_port.Queued(), queued) << "the bytes never reached the port";
    }
    // Returns fewer bytes than asked when the line stays silent or fails, and more when a chunk
    // brings extra, so comparing the whole result also catches stray bytes.
    std::vector<BYTE> Receive(size_t count) {
        std::vector<BYTE> bytes;
        while (bytes.size() < count) {
            pollfd p{m_master, POLLIN, 0};
            if (::poll(&p, 1, 120000) <= 0) break;
            BYTE chunk[4096];
            const ssize_t n = ::read(m_master, chunk, sizeof chunk);
            if (n <= 0) break;
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return bytes;
    }

    ToolFixture m_tool{MertokTool()};
    platform::FakeClock m_clock;
    int m_master = -1;
    CSerialPort m_port;
};

// The two frames differ only in their third byte, which is how the tests tell which one was cut
// out.
const std::vector<BYTE> kNegoStart{0x02, 0x10, 0x10, 0x03};
const std::vector<BYTE> kPasswordAck{0x02, 0x10, 0x14, 0x03};

TEST_F(SerialLinkTest, Com1OpensAtTheProfilesDeviceAndCarriesBytesBothWays) {
    ASSERT_EQ(m_port.Open("1", 6), 1);
    EXPECT_TRUE(Logged(".(COM1, 6)"));
    EXPECT_TRUE(Logged("BaudRate = "));
    EXPECT_EQ(m_port.BaudRate(), 57600u);
    BYTE buffer[16];
    EXPECT_EQ(m_port.Read(buffer, sizeof buffer), 0) << "a read waits for nothing";

    const std::vector<BYTE> out{1, 2, 3, 0x11, 0x13, 0xFF};
    EXPECT_EQ(m_port.Write(out.data(), int(out.size())), 1);
    EXPECT_EQ(Receive(out.size()), out) << "every byte passes, XON/XOFF included";
    Send({9, 8, 7});
    // Of the three bytes sent, two are taken here, and the last must still be there for the next
    // read.
    EXPECT_EQ(m_port.Read(buffer, 2), 2) << "a read takes no more than asked";
    EXPECT_EQ(m_port.Read(buffer, sizeof buffer), 1);
}

TEST_F(SerialLinkTest, APortThatDoesNotExistFailsWithTheLoggedErrorCode) {
    TransferProfile::Write(ProfileText{"COMConfiguration", "COM5 Device", ""}, "/dev/no-such-serial-port");
    EXPECT_EQ(m_port.Open("5", 6), 0);
    EXPECT_TRUE(Logged("Invalid handle (Error Code = "));
    EXPECT_FALSE(m_port.IsOpen());
}

TEST_F(SerialLinkTest, SerialReadFrameCutsFramesOutOfWhatArrives) {
    ASSERT_EQ(m_port.Open("1", 6), 1);
    BYTE frame[ControlFrame::READ_LIMIT];

    // The console's echo before the STX is dropped.
    std::vector<BYTE> echo{'a', 'd', 'm', '\r', '\n'};
    echo.insert(echo.end(), kNegoStart.begin(), kNegoStart.end());
    Send(echo);
    ASSERT_EQ(SerialReadFrame(m_port, frame, ControlFrame::READ_LIMIT, 0x02, 0x03, ControlFrame::Tool::Mertok), 4);
    EXPECT_EQ(std::vector<BYTE>(frame, frame + 4), kNegoStart);
    // The log shows the raw read, 5 echo bytes and 4 of the frame, although only the 4 were
    // returned.
    EXPECT_TRUE(Logged("ReadData[9]: 61 64 6d 0d 0a 02 10 10 03"));

    // Two frames in one read: the second is answered from what is held, before any read.
    std::vector<BYTE> two = kNegoStart;
    two.insert(two.end(), kPasswordAck.begin(), kPasswordAck.end());
    // Send returns once all 8 bytes are queued, so one read can pick up both frames.
    Send(two);
    ASSERT_EQ(SerialReadFrame(m_port, frame, ControlFrame::READ_LIMIT, 0x02, 0x03, ControlFrame::Tool::Mertok), 4);
    EXPECT_EQ(std::vector<BYTE>(frame, frame + 4), kNegoStart);
    const auto before = m_clock.NowMs();
    ASSERT_EQ(SerialReadFrame(m_port, frame, ControlFrame::READ_LIMIT, 0x02, 0x03, ControlFrame::Tool::Mertok), 4);
    EXPECT_EQ(std::vector<BYTE>(frame, frame + 4), kPasswordAck);
    EXPECT_EQ(m_clock.NowMs(), before) << "the held frame needed no wait";

    // Nothing more: ten empty reads, then no answer.
    EXPECT_EQ(SerialReadFrame(m_port, frame, ControlFrame::READ_LIMIT, 0x02, 0x03, ControlFrame::Tool::Mertok), -1);
    // Waits fall only between the ten reads, hence nine of them. The held frame took no time, so
    // the earlier reading of the clock still serves as the start.
    EXPECT_EQ(m_clock.NowMs() - before, 9 * kFrameWaitMs);
}

TEST_F(SerialLinkTest, SerialReadFrameGivesUpOnMoreThanTheLimitWithoutAFrame) {
    ASSERT_EQ(m_port.Open("1", 6), 1);
    std::vector<BYTE> longFrame{0x02, 0x10};
    // That makes 72 bytes that open like a frame but never bring the closing 0x03.
    longFrame.insert(longFrame.end(), 70, 'x');
    Send(longFrame);
    BYTE frame[ControlFrame::READ_LIMIT];
    const auto before = m_clock.NowMs();
    EXPECT_EQ(SerialReadFrame(m_port, frame, ControlFrame::READ_LIMIT, 0x02, 0x03, ControlFrame::Tool::Mertok), -1);
    EXPECT_EQ(m_clock.NowMs(), before) << "fails at once";
}

TEST_F(SerialLinkTest, AWriteCutShortIsAFailureAndTheFrameStaysInTheSendBuffer) {
    ASSERT_EQ(m_port.Open("1", 6), 1);
    // Nobody reads the far end: the line fills, and the write is ended before the deadline.
    const std::vector<BYTE> big(1 << 20, 0x55);
    // The buffer must be enlarged first to take the whole megabyte, which is far more than the
    // line can queue.
    SessionSendBuffer().Reset(int(big.size()) + 1);
    ASSERT_EQ(SessionSendBuffer().Append(big.data(), int(big.size())), 1);
    // The pause is real time, giving the write below time to fill the line and block before its
    // wait is cancelled.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_port.Port().CancelWaits();
    });
    EXPECT_EQ(SerialWriteData(m_port), 0);
    stopper.join();
    // Part of the block did go out, yet the count is unchanged: a failed write takes nothing off
    // the buffer.
    EXPECT_EQ(SessionSendBuffer().Count(), int(big.size()));
    EXPECT_FALSE(Logged("WriteData["));

    // Lifts the cancel, so that the second write can wait for the line again.
    m_port.Port().ResumeWaits();
    // The far end takes what reached it, and the line has room again.
    BYTE chunk[4096];
    // A poll with no timeout ends the loop as soon as nothing is readable. Bytes left here would
    // come ahead of the frame in the last Receive.
    for (pollfd p{m_master, POLLIN, 0}; ::poll(&p, 1, 0) > 0 && ::read(m_master, chunk, sizeof chunk) > 0;) {
    }
    // The unsent block is still in the buffer, and the short frame would be appended behind it.
    SessionSendBuffer().Clear();
    const BYTE frame[] = {0x02, 0x10, 0x11, 0x03};
    ASSERT_EQ(AppendSendBuffer(frame, 4), 1);
    EXPECT_EQ(SerialWriteData(m_port), 1);
    EXPECT_TRUE(Logged("WriteData[4]: 02 10 11 03"));
    EXPECT_EQ(SessionSendBuffer().Count(), 0);
    EXPECT_EQ(Receive(4), std::vector<BYTE>(frame, frame + 4));
}

TEST_F(SerialLinkTest, TheWatchThreadLeavesBytesAtThePortWhileTheRingIsFull) {
    ASSERT_EQ(m_port.Open("1", 6), 1);
    CRingBuffer ring(64);
    CRingTransport transport(m_port, ring);
    // Set before the thread starts, since the watch runs for as long as the data phase lasts.
    DataPhaseFlag = 1;
    CEvent started;
    std::thread watch([&] { SerialWatchThread(m_port, ring, &started); });
    ASSERT_TRUE(started.Lock(120000));

    std::vector<BYTE> sent(3000);
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = BYTE(i * 13 + 1);
    // Written directly instead of through Send, which waits for the bytes to gather at the port:
    // the watch thread is already taking them away.
    ASSERT_EQ(::write(m_master, sent.data(), sent.size()), ssize_t(sent.size()));
    // The ring fills; the rest waits at the port, nothing is dropped.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
    while (ring.GetState() != CRingBuffer::Full && std::chrono::steady_clock::now() < until) usleep(5000);
    // Full is a steady state here, because nothing takes from the ring until the loop below.
    EXPECT_EQ(ring.GetState(), CRingBuffer::Full);
    EXPECT_EQ(transport.Pending(), 64) << "in the data phase a read takes from the ring";

    std::vector<BYTE> got;
    while (got.size() < sent.size()) {
        BYTE chunk[50];
        // Each read takes at most 50 of the ring's 64 bytes, so the 3000 arrive only if the watch
        // thread keeps refilling it from the port.
        const int n = transport.Read(chunk, 50, 120000);
        ASSERT_GT(n, 0) << "after " << got.size() << " bytes";
        got.insert(got.end(), chunk, chunk + n);
    }
    EXPECT_EQ(got, sent);
    // Clearing the flag lets the watch thread finish; join before that would not return.
    DataPhaseFlag = 0;
    watch.join();
}

}  // namespace
