// The LAN link of both tools on a socket pair: the socket thread's commands, sends that
// take every byte, reads that never drop a byte, the frame reader, and how a closed or
// reset connection shows.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "transfer/ToolFixture.h"
#include "PausedClock.h"
#include "TraceCapture.h"
#include "transfer/TransferPort.h"
#include "common/control/SessionBuffer.h"
#include "common/lan/TcpLink.h"
#include "common/session/SessionContext.h"
#include "common/session/SessionState.h"
#include "common/zmodem/ZmodemDlg.h"

namespace {

using Bytes = std::vector<BYTE>;
using ControlFrame::Tool;

// Runs the tools' socket thread against a real loopback connection whose far end the tests hold as
// a plain socket. LanPair opens both ends; a test then writes raw bytes or frames at the far end
// and calls the Tcp functions at the near one, or the reverse. The session buffers and flags are
// shared by the whole process, so Open resets the buffers and tests restore the flags they change.
// Time limits are measured on the program's clock, while waits for the socket thread use real
// time. The last tests need no far end and do without the fixture.
Bytes Frame(ControlFrame::Message message, const Bytes& payload = {}) {
    const CByteArray frame = ControlFrame::Build(message, 0, payload.data(), int(payload.size()));
    return Bytes(frame.GetData(), frame.GetData() + frame.GetSize());
}

// Joined frames go out in a single send, which is how the tests place several of them in one
// segment.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The far end: a loopback listener the tool's socket thread connects to, and the
// accepted connection.
class LanPair : public ::testing::Test {
protected:
    void SetUp() override { Open(Tool::Mertok); }
    void TearDown() override { Close(); }

    // Closes what an earlier call opened, so a test may open the pair again for the other tool.
    void Open(Tool tool) {
        Close();
        ResetSessionBuffers(tool);
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        ASSERT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(m_listener, 1), 0);
        // The bind asked for port 0, which lets the system pick a free one; the number is read
        // back here. It must be in force before TcpConnect, which takes no port itself.
        ASSERT_EQ(::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &length), 0);
        m_port = std::make_unique<TransferPortForTest>(ntohs(addr.sin_port));
        m_thread = std::make_unique<CTCPThread>(tool);
        ASSERT_EQ(StartTcpThread(m_thread.get()), 1);
        ASSERT_EQ(TcpConnect(m_thread.get(), "127.0.0.1"), 1);
        // Accepting after the connect needs no second thread, because the system completes the
        // connection for a listening socket on its own.
        m_peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        ASSERT_GE(m_peer, 0);
        // Without this option the system may hold back a small piece and merge it with the next,
        // and the split frames would not arrive split.
        int one = 1;
        ::setsockopt(m_peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    // Ends the socket thread before its far end is closed. Members that are not open are skipped
    // and the descriptors go back to -1, so it may run twice, or after PeerReset has closed the
    // peer.
    void Close() {
        if (m_thread) { EXPECT_EQ(EndTcpThread(m_thread.get()), 1) << "the socket thread ends within ten looks"; }
        m_thread.reset();
        if (m_peer >= 0) ::close(m_peer);
        if (m_listener >= 0) ::close(m_listener);
        m_peer = m_listener = -1;
        m_port.reset();
    }

    void PeerWrite(const Bytes& bytes) {
        // With MSG_NOSIGNAL, a connection that is already gone makes the send fail instead of
        // ending the test program with SIGPIPE.
        ASSERT_EQ(::send(m_peer, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // What the peer received: count bytes, or what came before a hang guard of two minutes.
    Bytes PeerRead(size_t count) {
        Bytes got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (got.size() < count && std::chrono::steady_clock::now() < until) {
            pollfd p{m_peer, POLLIN, 0};
            // The short poll brings the loop back to its time limit even when nothing arrives.
            if (::poll(&p, 1, 50) <= 0) continue;
            BYTE piece[65536];
            const ssize_t n = ::recv(m_peer, piece, sizeof piece, 0);
            if (n <= 0) break;
            // One read may bring more than was asked for. The surplus is kept, so a comparison by
            // the caller also catches bytes too many.
            got.insert(got.end(), piece, piece + n);
        }
        return got;
    }
    void PeerReset() {
        // Lingering for zero seconds makes the close below send a reset instead of an orderly end.
        linger hard{1, 0};
        ::setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(m_peer);
        m_peer = -1;
    }
    // Hands back the reader's own result, -1 on failure. The size is held at 0 or more, as -1
    // turned into a size_t would ask for an enormous vector.
    int ReadFrame(Bytes& frame) {
        frame.assign(ControlFrame::READ_LIMIT, 0);
        const int n = TcpReadFrame(m_thread.get(), frame.data(), ControlFrame::READ_LIMIT, 0x02, 0x03);
        frame.resize(size_t(std::max(n, 0)));
        return n;
    }
    bool WaitUntil(const std::function<bool()>& done) {
        // Two minutes only guard against a hang.
        for (int i = 0; i < 24000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The condition is evaluated once more after the loop, so it must be free to run any
        // number of times.
        return done();
    }

    // Members are destroyed from the last to the first, so the clock and the trace outlive the
    // thread that uses them.
    PausedClock m_clock;
    TraceCapture m_trace;
    std::unique_ptr<TransferPortForTest> m_port;
    std::unique_ptr<CTCPThread> m_thread;
    int m_listener = -1;
    int m_peer = -1;
};

// ---- the frame reader ----------------------------------------------------------------

struct FrameCase {
    const char* name;
    std::vector<Bytes> pieces;  // written apart, each in one segment
    std::vector<Bytes> frames;  // what the reads return, in order
};

TEST_F(LanPair, TheFrameReaderCutsWholeFramesOutOfWhatTheSegmentsBring) {
    const Bytes nego = Frame(ControlFrame::Message::NegoStart);
    const Bytes ack = Frame(ControlFrame::Message::PasswordAck);
    const Bytes version = Frame(ControlFrame::Message::VersionInf, {'M', 'P', '3', '0', '0', '0', '2', '.', '2'});
    // Two payload bytes equal the ETX, so a reader that stopped at the first 0x03 would cut this
    // frame short.
    const Bytes withEtx = Frame(ControlFrame::Message::VersionInf, {'M', 0x03, 'P', 0x03});
    const FrameCase cases[] = {
        {"two frames in one segment", {Join({nego, ack})}, {nego, ack}},
        {"garbage before the STX", {Join({{0x55, 0x03, 0xAA}, version})}, {version}},
        {"a frame split over segments",
         {Bytes(version.begin(), version.begin() + 5), Bytes(version.begin() + 5, version.end())},
         {version}},
        {"an ETX inside the data", {withEtx}, {withEtx}},
        {"a frame, then the next one split",
         {Join({ack, Bytes(nego.begin(), nego.begin() + 2)}), Bytes(nego.begin() + 2, nego.end())},
         {ack, nego}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes left by a failed case would otherwise be read as the start of this one.
        SessionReceiveBuffer().Clear();
        // Each piece after the first goes once the reader has looked at what came before
        // it alone and waits for the rest of a frame.
        bool looked = true;
        // The reader blocks this thread while it waits for the rest of a frame, so the pieces have
        // to come from another.
        std::thread writer([&] {
            // The trace gets this mark when the reader holds part of a frame and waits. With a
            // frame cut after 5 bytes, the first piece goes at once, and the rest goes only when
            // the count has risen above this number.
            int waits = m_trace.Count(".* ");
            for (size_t i = 0; i < c.pieces.size(); ++i) {
                if (i > 0) {
                    // After one wait has failed, the others are skipped, so the writer ends
                    // without another two minutes for each piece.
                    looked = looked && WaitUntil([&] { return m_trace.Count(".* ") > waits; });
                    waits = m_trace.Count(".* ");
                }
                PeerWrite(c.pieces[i]);
            }
        });
        for (const Bytes& expected : c.frames) {
            Bytes frame;
            EXPECT_EQ(ReadFrame(frame), int(expected.size()));
            EXPECT_EQ(frame, expected);
        }
        // The writer sets looked, so it is read only after the join.
        writer.join();
        EXPECT_TRUE(looked) << "the reader never waited for the rest of a split frame";
        EXPECT_EQ(SessionReceiveBuffer().Count(), 0) << "nothing is left behind the frames";
    }
    EXPECT_GE(m_trace.Count(".* "), 1) << "a split frame is waited for";
}

TEST_F(LanPair, TheSecondFrameOfASegmentStaysWholeAtTheFrontOfTheBuffer) {
    const Bytes first = Frame(ControlFrame::Message::StartAck, {0x12});
    const Bytes second = Frame(ControlFrame::Message::DatabaseRes, {1, 2, 3, 4, 5, 6, 7, 8});
    PeerWrite(Join({first, second}));
    Bytes frame;
    ASSERT_EQ(ReadFrame(frame), int(first.size()));
    // Only the first frame was taken out. The next read depends on the second one lying complete
    // at the front.
    const CByteArray held = SessionReceiveBuffer().Contents();
    EXPECT_EQ(Bytes(held.GetData(), held.GetData() + held.GetSize()), second);
}

TEST_F(LanPair, MoreThanTheLimitWithoutAFrameFailsAtOnce) {
    PeerWrite(Bytes(80, 0x55));
    // The reader must find all 80 bytes at once. With fewer than its limit in the buffer it would
    // wait for more, and the clock would move.
    ASSERT_TRUE(WaitUntil([] { return SessionReceiveBuffer().Count() == 80; }));
    const std::int64_t start = m_clock.NowMs();
    Bytes frame;
    EXPECT_EQ(ReadFrame(frame), -1);
    EXPECT_EQ(m_clock.NowMs() - start, 0) << "no wait for the rest of a frame";
}

TEST_F(LanPair, WithNoAnswerTheReaderGivesUpAfterSixPollsWithFiveMarks) {
    const std::int64_t start = m_clock.NowMs();
    Bytes frame;
    EXPECT_EQ(ReadFrame(frame), -1);
    EXPECT_EQ(m_trace.Count(".#"), 5);
    // Six polls of 21 looks 50 ms apart, and five waits of 500 ms between them.
    EXPECT_GE(m_clock.NowMs() - start, 6 * 1050 + 5 * 500);
    // The sum is 6300 + 2500 = 8800 ms. The 200 ms of slack are less than another poll or another
    // wait between polls, so one too many of either is noticed.
    EXPECT_LT(m_clock.NowMs() - start, 6 * 1050 + 5 * 500 + 200);
}

// ---- sends and reads -------------------------------------------------------------------

TEST_F(LanPair, ASendTakesEveryByteOfTheBufferInOnePieceOfWork) {
    // One byte short of the 20480 that are refused at the end of this test, so this is the largest
    // frame the buffer takes.
    Bytes bytes(20479);
    std::iota(bytes.begin(), bytes.end(), BYTE(7));
    ASSERT_EQ(AppendSendBuffer(bytes.data(), int(bytes.size())), 1);
    EXPECT_EQ(TcpSend(m_thread.get()), 1);
    EXPECT_EQ(SessionSendBuffer().Count(), 0) << "what left is removed from the buffer";
    EXPECT_EQ(PeerRead(bytes.size()), bytes);
    EXPECT_TRUE(TcpSentEvent().Lock(0)) << "a send that succeeded is signalled";
    EXPECT_EQ(AppendSendBuffer(bytes.data(), 20480), 0) << "a frame that would fill the buffer is refused";
}

TEST_F(LanPair, BytesBeyondTheReceiveBufferWaitInTheSocketAndNoneIsLost) {
    // 40000 bytes against a 32768-byte buffer, outside the data phase.
    Bytes sent(40000);
    // The first term alone repeats every 256 bytes; the second shifts it, so byte 0 is 0 but byte
    // 256 is 1. A lost or repeated block of 256 bytes therefore shows.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = BYTE(i * 7 + i / 251);
    // The send may block until the tool's side makes room, so it must not run on the thread that
    // does the reading.
    std::thread writer([&] { PeerWrite(sent); });
    // Waits until the buffer is full before the first read, so that the remaining 7232 bytes
    // really have to wait in the socket.
    ASSERT_TRUE(WaitUntil([] { return SessionReceiveBuffer().Count() == 32768; }));
    Bytes got;
    BYTE piece[5000];
    while (got.size() < sent.size()) {
        const int n = TcpRead(m_thread.get(), piece, sizeof piece);
        ASSERT_GT(n, 0) << "after " << got.size() << " bytes";
        got.insert(got.end(), piece, piece + n);
    }
    writer.join();
    EXPECT_EQ(got, sent);
}

TEST_F(LanPair, InMertoksDataPhaseBytesGoThroughTheRingAfterThoseHeldBefore) {
    const Bytes before{1, 2, 3};
    PeerWrite(before);
    // The three bytes must be in the ordinary buffer before the flag goes up, or they could take
    // the ring's way with the rest and the order of the two would go untested.
    ASSERT_TRUE(WaitUntil([] { return SessionReceiveBuffer().Count() == 3; }));
    DataPhaseFlag = 1;
    Bytes during(30000);
    for (size_t i = 0; i < during.size(); ++i) during[i] = BYTE(i % 253);
    PeerWrite(during);
    Bytes got;
    BYTE piece[4096];
    while (got.size() < before.size() + during.size()) {
        const int n = TcpRead(m_thread.get(), piece, sizeof piece);
        // Leaves the loop instead of the test, so that the flag below is cleared after a failure
        // as well.
        if (n <= 0) break;
        got.insert(got.end(), piece, piece + n);
    }
    DataPhaseFlag = 0;
    EXPECT_EQ(got, Join({before, during}));
}

TEST_F(LanPair, AReceivePollWithNothingComingFailsAfterTwentyOneLooks) {
    const std::int64_t start = m_clock.NowMs();
    BYTE piece[16];
    EXPECT_EQ(TcpRead(m_thread.get(), piece, sizeof piece), -1);
    EXPECT_GE(m_clock.NowMs() - start, 21 * 50) << "each look waits 50 ms on the program's clock";
    // The 21 looks take 1050 ms, far from the ten seconds after which the caller would give up on
    // the socket thread.
    EXPECT_LT(m_clock.NowMs() - start, 10000) << "well inside the poster's wait";
}

TEST_F(LanPair, ASendTheFarEndDoesNotTakeFailsAfterTenSecondsAndItsLateAnswerHarmsNoOne) {
    Bytes bytes(16384, 0x5A);
    int sends = 0;
    bool failed = false;
    // The far end reads nothing: the socket's buffers fill and a send cannot finish.
    while (!failed && sends < 4000) {
        ASSERT_EQ(AppendSendBuffer(bytes.data(), int(bytes.size())), 1);
        failed = TcpSend(m_thread.get()) == 0;
        ++sends;
        // Checked after successful sends only: the one that was given up still has bytes in the
        // buffer, and they leave it once the far end reads.
        if (!failed) { ASSERT_EQ(SessionSendBuffer().Count(), 0); }
    }
    ASSERT_TRUE(failed) << "the sends never blocked";
    // The far end takes everything now; the send that was given up ends, answering no one.
    std::thread reader([&] { PeerRead(size_t(sends) * bytes.size()); });
    // The far end reads as many bytes as all the sends together, the given-up one included, so
    // that send can finish.
    reader.join();
    EXPECT_TRUE(WaitUntil([] { return SessionSendBuffer().Count() == 0; }))
        << "the given-up send still sends every byte";
    ASSERT_EQ(AppendSendBuffer(bytes.data(), 8), 1);
    EXPECT_EQ(TcpSend(m_thread.get()), 1) << "the thread takes commands again";
}

// ---- a closed or reset connection ----------------------------------------------------------

TEST_F(LanPair, APeerResetIsLoggedAndEverySendAfterItFails) {
    PeerReset();
    // The socket reads as closed before its thread has written the close to the trace:
    // its last line is the reset's name.
    ASSERT_TRUE(WaitUntil([&] { return IsTcpConnected(m_thread.get()) == 0 && m_trace.Count("WSAECONNRESET") > 0; }));
    // The counts of one show that the close is reported a single time.
    EXPECT_EQ(m_trace.Count(" "), 1);
    EXPECT_TRUE(m_trace.Has("]\nSocket Closed...\n"));
    EXPECT_EQ(m_trace.Count("WSAECONNRESET"), 1);
    const Bytes frame = Frame(ControlFrame::Message::VersionReq);
    ASSERT_EQ(AppendSendBuffer(frame.data(), int(frame.size())), 1);
    // The frame was accepted into the send buffer, so it is the send itself that notices the
    // closed socket and fails.
    EXPECT_EQ(TcpSend(m_thread.get()), 0);
    EXPECT_EQ(m_trace.Count("Socket has been closed"), 1);
    BYTE piece[4];
    EXPECT_EQ(TcpRead(m_thread.get(), piece, 4), -1) << "a closed socket answers a poll at once";
}

TEST_F(LanPair, APeerThatClosesLeavesWhatItSentReadable) {
    const Bytes last = Frame(ControlFrame::Message::PasswordNack);
    PeerWrite(last);
    ::shutdown(m_peer, SHUT_RDWR);
    // Reading starts only after the link has seen the close, which proves that the frame comes out
    // of the receive buffer and not from a live connection.
    ASSERT_TRUE(WaitUntil([&] { return IsTcpConnected(m_thread.get()) == 0; }));
    EXPECT_EQ(m_trace.Count("WSAECONNRESET"), 0) << "an orderly close is no reset";
    Bytes frame;
    EXPECT_EQ(ReadFrame(frame), int(last.size()));
    EXPECT_EQ(frame, last);
}

TEST(LanAddress, ALongAddressIsCutTo255CharactersAndItsConnectFails) {
    PausedClock clock;
    TraceCapture trace;
    ResetSessionBuffers(Tool::Pellan);
    CTCPThread thread(Tool::Pellan);
    ASSERT_EQ(StartTcpThread(&thread), 1);
    // The trace line starts with the five characters of "IP : ", which leaves room for 250 of the
    // address within its 255. The stored address has no such prefix and keeps 255.
    const std::string address(300, '1');
    EXPECT_EQ(TcpConnect(&thread, address.c_str()), 0);
    EXPECT_EQ(std::string(thread.Address()), address.substr(0, 255));
    // The log line itself is cut to 255 characters.
    EXPECT_TRUE(trace.Has("IP : " + address.substr(0, 250) + "\n"));
    EXPECT_EQ(EndTcpThread(&thread), 1);
}

TEST(LanAddress, TheTransferPortIs5002UnlessTheEnvironmentNamesAnother) {
    EXPECT_EQ(TcpTransferPort(), 5002);
    {
        // The inner block ends this override before the next check sets the variable itself.
        TransferPortForTest port(40123);
        EXPECT_EQ(TcpTransferPort(), 40123);
    }
    // A value that is no number must fall back to the default port.
    setenv("VARO_TRANSFER_PORT", "no port", 1);
    EXPECT_EQ(TcpTransferPort(), 5002);
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("VARO_TRANSFER_PORT");
}

}  // namespace

// ---- the sender's reads on the LAN -------------------------------------------------------

namespace readtries {

// A LAN that takes every byte and never answers.
class SilentLan : public CZmodemTransport {
public:
    // Reports success, so the sender fails for want of an answer and not because of a broken link.
    bool Write(const BYTE*, int) override { return true; }
    // Returns at once without using up the time it was given, so the waiting that is counted is
    // the sender's own.
    int Read(BYTE*, int, int) override { return 0; }
    int Pending() override { return 0; }
    void PurgeRx() override {}
    void PurgeTx() override {}
};

struct ReadTriesCase {
    const TransferTool& (*tool)();
    int waits;  // the most 5 ms waits of one readline, less one
};

TEST(LanZmodemReads, PellansSenderWaitsAHundredTimesForAByteOnTheLanMertoksFour) {
    // With 5 ms a wait, 3 stands for four waits or 20 ms, and 99 for a hundred waits or 500 ms.
    const ReadTriesCase cases[] = {{&MertokTool, 3}, {&PellanTool, 99}};
    for (const ReadTriesCase& c : cases) {
        SCOPED_TRACE(c.tool().name);
        ToolFixture fixture(c.tool());
        c.tool().registerTemplates();
        platform::FakeClock clock;
        // The sender's waits run on this fake clock. It lives only for one pass of the loop, so it
        // is taken out again before the pass ends.
        platform::SetClock(&clock);
        QTemporaryDir dir;
        const QString path = dir.path() + "/image.bin";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        SilentLan lan;
        std::atomic<bool> stop{false};
        // The callback runs the dialog directly, so this thread takes the part of the GUI thread.
        CSessionContext context(SessionSettings{}, stop, [](const std::function<int()>& dialog) { return dialog(); });
        // The window is looked at as it closes: its transfer has given up on the silent line.
        struct WatchedDlg : CZmodemDlg {
            // Stays -1 if the window never closes through OnOK, and then matches neither case.
            int waits = -1;
            void OnOK() override {
                // Read before the base class closes the window, while the finished transfer still
                // holds its count.
                waits = Transfer().MaxReadWaits();
                CZmodemDlg::OnOK();
            }
        } dlg;
        dlg.SetLink(&lan, TRANSPORT_LAN);
        dlg.SetDirection(ZMODEM_DIRECTION_SEND, path.toLocal8Bit().constData());
        context.RunOnGuiThread([&dlg] { return dlg.DoModal(); });
        // The transfer is shut down while the link and the fake clock are still in place.
        dlg.Transfer().ShutdownTransfer();
        platform::SetClock(nullptr);
        EXPECT_EQ(dlg.waits, c.waits);
        EXPECT_NE(dlg.Transfer().Result(), 0) << "nobody answered";
    }
}

}  // namespace readtries
