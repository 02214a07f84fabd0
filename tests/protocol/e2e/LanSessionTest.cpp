// Sabrel against the simulated system over real loopback TCP.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "PausedClock.h"
#include "protocol/LoopbackListener.h"
#include "protocol/PasswordItems.h"
#include "protocol/ProtocolTestHost.h"
#include "PausedClock.h"
#include "core/MessageBox.h"
#include "core/Paths.h"
#include "core/WindowDirectory.h"
#include "core/SimLinkFrameStream.h"
#include "core/SimLogHandler.h"
#include "dialogs/TraceDlg.h"
#include "engine/MpbVersion.h"
#include "engine/SabrelText.h"
#include "link/LanSocket.h"
#include "tcp/SimTcpServer.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"
#include <QImage>

namespace {
using Bytes = std::vector<BYTE>;

// A stopped process is let run again after minutes, and whenever the test ends: a reply
// stuck on it would then be let go.
struct ResumeGuard {
    // The process to be let run again.
    pid_t pid;
    std::mutex mutex;
    std::condition_variable cv;
    // Guarded by the mutex; tells the watching thread that the test is done.
    bool over = false;
    // Atomic because the test reads it without taking the mutex.
    std::atomic<bool> fired{false};
    // Declared last on purpose: the thread starts at once and uses the mutex, the condition and
    // both flags, which have to exist by then.
    std::thread watch{[this] {
        std::unique_lock lock(mutex);
        // The wait gives false only if two minutes passed and the test was not over. The process
        // is continued either way; fired records that it happened too early.
        if (!cv.wait_for(lock, std::chrono::minutes(2), [this] { return over; })) fired = true;
        ::kill(pid, SIGCONT);
    }};
    ~ResumeGuard() {
        {
            // Set under the lock, so that the change cannot fall between the watcher's test of the
            // flag and its going to sleep, where the notification would be lost.
            std::lock_guard lock(mutex);
            over = true;
        }
        cv.notify_all();
        // The join makes sure that the process was told to continue before the guard is gone.
        watch.join();
    }
};

struct LanSessionFixture : ::testing::Test {
    void SetUp() override {
        // Port 0 lets the system pick a free one; the server then tells which it got, and the link
        // is pointed at it.
        ASSERT_TRUE(server.Start(0));
        UsePort(server.Port());
        // The link connects to the top entry of the LAN history.
        host.app.WriteProfileString("Server", "History 0", "127.0.0.1");
        host.app.WriteProfileInt("ConnectType", "SavedConnectionType", kLinkLan);
        ASSERT_TRUE(host.Create());
        // The version buffer is shared by the whole process, so a version read by an earlier test
        // is dropped.
        SetMpbVersionBuffer(CByteArray());
    }
    void TearDown() override {
        // The link is closed while the server still lives, as members are destroyed only after
        // TearDown.
        host.protocol.Close();
        unsetenv("VARO_LAN_PORT");
    }
    static void UsePort(int port) { setenv("VARO_LAN_PORT", std::to_string(port).c_str(), 1); }

    bool WaitFor(UINT message, WPARAM wParam, PostedMessage* out = nullptr) {
        // Remembers how far the list was searched, so each poll looks at new messages only. It
        // starts at zero, so a message that came before this call counts as well: a second wait
        // for the same event would be met by the first one.
        size_t seen = 0;
        return PumpUntil([&] {
            for (; seen < host.mainWnd.messages.size(); ++seen) {
                const auto& m = host.mainWnd.messages[seen];
                if (m.message == message && m.wParam == wParam) {
                    if (out) *out = m;
                    return true;
                }
            }
            return false;
        });
    }
    bool SimPastConsole() {
        // With no session the answer is false, so a wait on this goes on until the system has one
        // past the console.
        bool past = false;
        server.ForEachSession([&](SimSession& s) { past = !s.AtConsole(); });
        return past;
    }
    // Open, both console steps, as the host drives them.
    void ConnectAndPassConsole() {
        ASSERT_EQ(host.protocol.Open(), 1);
        EXPECT_EQ(host.protocol.IsConnected(), 1);
        ASSERT_EQ(host.protocol.InternalNegoStart(), 1);
        // The login word may go out only once the console has answered.
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, kConsoleAnswer)) << "the console's answer never arrived";
        ASSERT_EQ(host.protocol.InternalNegoPassword(), 1);
        EXPECT_EQ(host.protocol.GetConnected(), 1);
        // No message is awaited for the login word, so the simulated system is asked whether it
        // has taken it. Frames are sent only after that.
        ASSERT_TRUE(PumpUntil([&] { return SimPastConsole(); })) << "the system never took the login word";
    }
    // The log-on with the keys 1 to 4, then the version read.
    void LogOnAndReadVersion() {
        CByteArray keys{1, 2, 3, 4};
        // The results are not looked at here; the awaited messages show that both requests were
        // answered.
        host.protocol.LogOnReq(keys);
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2004));
        host.protocol.SendSysiMpbverLReq();
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, 0));
    }
    // The version reply's payload as the monitor's text.
    QString VersionHex() {
        // Reply code, length as one byte, then the characters, all in hexadecimal: a version "AB"
        // would give 2014024142. The cast to BYTE keeps a negative char from being widened to
        // eight digits.
        CString hex = "2014";
        hex.AppendFormat("%02x", unsigned(system.VersionText().size()));
        for (char c : system.VersionText()) hex.AppendFormat("%02x", BYTE(c));
        return hex.toQString();
    }
    static std::string FileText(const QString& path) {
        QFile file(path);
        // A file that is not there yet reads as empty, so CopiesTaken is zero until the monitor
        // has written.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    // The lines the monitor wrote: one a copy.
    static int CopiesTaken(const QString& out) {
        const std::string text = FileText(out);
        return int(std::count(text.begin(), text.end(), '\n'));
    }
    // The monitor of another program, writing what it is sent into out, once its window is found.
    static void StartMonitor(QProcess& monitor, const QString& out) {
        monitor.start(platform::ProgramDir().toQString() + "/varo-oms-stub", {out});
        // A failed ASSERT leaves only this helper, which is why the callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(monitor.waitForStarted());
        // Replies are copied to the window with this title, so the session must not start before
        // it can be found.
        ASSERT_TRUE(PumpUntil([] { return platform::FindWindowByTitle("VARO OMS"); }));
    }
    std::vector<CString> TraceLines() {
        // Waits for the server to fall idle as well, so that lines for bytes still on their way
        // are not missed.
        EXPECT_TRUE(DrainPosted([&] { return server.Idle(); }));
        return host.Engine().GetTraceDlg()->GetLines();
    }

    // The server works on the system, so the system is declared first and destroyed last. The host
    // goes first of all.
    SimSystem system{*FindSimModel("VARO-M"), "1234"};
    SimTcpServer server{system};
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(LanSessionFixture, ConsoleStepsThenFramesAreParsedAndADroppedLineFailsTheNextSend) {
    ConnectAndPassConsole();
    // Two records in one payload, sent without a request: each has to become an event of its own,
    // in the order sent.
    server.SendPayload({0x20, 0x04, 0x20, 0x07});
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));
    std::vector<WPARAM> events;
    for (const auto& m : host.mainWnd.Take(WM_PROTOCOL_LOGON_EVENT)) events.push_back(m.wParam);
    EXPECT_EQ(events, (std::vector<WPARAM>{0x2004, 0x2007}));

    server.DropConnections();
    EXPECT_EQ(server.ConnectionCount(), 0);
    // The lost line shows in the result of the next send and in a posted message, not in a message
    // box.
    EXPECT_EQ(host.protocol.LogStateReq(), 0);
    EXPECT_TRUE(WaitFor(WM_PROTOCOL_LINE_LOST, 0));
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(LanSessionFixture, LogOnReadVersionLogOffAndTheTraceShowsBothDirections) {
    ConnectAndPassConsole();
    CByteArray keys{1, 2, 3, 4};
    ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2004));
    ASSERT_EQ(host.protocol.SendSysiMpbverLReq(), 1);
    PostedMessage version;
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, 0, &version));
    std::string expected = system.VersionText();
    EXPECT_EQ(version.Values(), std::vector<DWORD>(expected.begin(), expected.end()));
    // The reply also fills the shared version buffer, which the comparisons below read.
    EXPECT_EQ(GetMpbVersionBuffer(), CByteArray(std::vector<BYTE>(expected.begin(), expected.end())));
    // The simulated version lies between the two: not older than 2.2Ah, but older than 2.2Fb.
    EXPECT_EQ(IsMpbVersionAtLeast("2.2Ah"), 1);
    EXPECT_EQ(IsMpbVersionAtLeast("2.2Fb"), 0);
    ASSERT_EQ(host.protocol.LogOffReq(), 1);
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));

    std::vector<CString> headers;
    // The prefix is 16 characters long. This keeps the headers and leaves out the lines of bytes.
    for (const CString& line : TraceLines())
        if (line.Left(16) == "[PROGRAM Number ") headers.push_back(line);
    EXPECT_EQ(headers, (std::vector<CString>{
                           "[PROGRAM Number LogOn Request]==>",
                           "[PROGRAM Number LOG ON ACK RECEIVE]<<",
                           "[PROGRAM Number Log MPB Version Request]==>",
                           "[PROGRAM Number MPB VERSIION RECEIVE]<<",
                           "[PROGRAM Number Log Off Request]==>",
                           "[PROGRAM Number LOG OFF ACK RECEIVE]<<",
                       }));
    // The third byte is the count of the keys that follow, here four.
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 0x04, 1, 2, 3, 4}));
}

TEST_F(LanSessionFixture, RefusedLogOnPostsTheReason) {
    ConnectAndPassConsole();
    // The system expects 1, 2, 3, 4, so these are refused.
    CByteArray keys{9, 9, 9, 9};
    ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
    PostedMessage refused;
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2005, &refused));
    EXPECT_EQ(refused.Values(), std::vector<DWORD>{SimLogHandler::kReasonWrongPassword});
    host.protocol.LogStateReq();
    // 0x200B is the answer of a system nobody is logged on to; after a log-on it is 0x200A.
    EXPECT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x200B));
}

TEST_F(LanSessionFixture, AnswersSurviveNoiseSplitSegmentsAndSharedFrames) {
    ConnectAndPassConsole();
    SimFaults faults;
    faults.garbageBetweenFrames = true;
    // Each frame goes out in pieces of three bytes with a pause between them, so the receiver has
    // to put it together from several reads.
    faults.splitFrameBytes = 3;
    faults.splitPauseMs = 5;
    faults.replyAddress = 64;
    system.SetFaults(faults);
    CByteArray keys{1, 2, 3, 4};
    host.protocol.LogOnReq(keys);
    // Sent without waiting for the log-on's answer, so that two answers follow each other with
    // garbage between them.
    host.protocol.LogStateReq();
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x200A));
    faults.twoRecordsPerFrame = true;
    system.SetFaults(faults);
    server.ForEachSession([](SimSession& s) {
        s.WithStream([&](SimStream* stream) {
            // Both records share one frame. Waiting for the second, 0x2008, shows that reading did
            // not end after the first.
            static_cast<SimLinkFrameStream*>(stream)->SendRecords(s, {{0x20, 0x0B}, {0x20, 0x08}});
        });
    });
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2008));
    // 0x2004 and 0x200A from the requests, 0x200B and 0x2008 from the shared frame: none lost,
    // none doubled by the noise.
    EXPECT_EQ(host.mainWnd.Take(WM_PROTOCOL_LOGON_EVENT).size(), 4u);
}

TEST_F(LanSessionFixture, WithheldAnswerLeavesTheLinkUsable) {
    ConnectAndPassConsole();
    SimFaults faults;
    // 0x2013 is the version request, whose bytes are 20 13. The system takes it but does not
    // answer.
    faults.withholdAnswer = {0x2013};
    system.SetFaults(faults);
    host.protocol.SendSysiMpbverLReq();
    host.protocol.LogStateReq();
    // Nobody logged on in this test, so the state is 0x200B. Its arrival shows that the link does
    // not hang on the missing answer.
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x200B));
    EXPECT_TRUE(host.mainWnd.Take(WM_PROTOCOL_REPLY).size() == 1) << "only the console's answer";
}

TEST_F(LanSessionFixture, OpenWithoutAnAddressTellsTheOperatorAndTouchesNoNetwork) {
    // Replaces the address SetUp stored, before the link has read it.
    host.app.WriteProfileString("Server", "History 0", "");
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText(), SabrelText("#:error_message_ip_address_not_exist"));
    EXPECT_EQ(server.ConnectionCount(), 0);
    EXPECT_EQ(host.protocol.GetConnected(), 0);
}

// The history may hold what another program wrote: a text the LAN setting would refuse
// is refused here too, though the resolver would read it as this very system's address.
TEST_F(LanSessionFixture, AnAddressTheSettingRefusesIsNotConnectedTo) {
    for (const char* stored : {"127.1", "0x7f.0.0.1", "0x7f000001", "2130706433", " 0177.0.0.1 ", "::ffff:127.0.0.1"}) {
        boxes.Clear();
        host.app.WriteProfileString("Server", "History 0", stored);
        EXPECT_EQ(host.protocol.Open(), 0) << stored;
        EXPECT_EQ(boxes.LastText(), CLanSocket::kAddressRefused) << stored;
        EXPECT_EQ(host.protocol.GetConnected(), 0) << stored;
        host.protocol.Close();
    }
    // Checked once after the loop, as a connection made in any pass would still matter.
    EXPECT_EQ(server.ConnectionCount(), 0);
}

TEST_F(LanSessionFixture, SecondOpenWhileConnectedIsRefused) {
    ASSERT_EQ(host.protocol.Open(), 1);
    // The refusal is for the second Open alone; the message says that the link is already
    // connected.
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText(), SabrelText("#:error_message_lan_already_connected"));
}

TEST_F(LanSessionFixture, RefusedConnectionShowsTheErrorNumberAndItsReason) {
    // The port in the environment stays the same, so the connect reaches a closed port and is
    // refused at once, without waiting for a time-out.
    server.Stop();  // nothing listens on the port now
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText(),
              SabrelText("#:error_message_failed_error_code") + CString::Formatted("%d) Connection refused", ECONNREFUSED));
}

// A name the resolver cannot find is said to be one, in the resolver's words, and nothing
// is connected to; it is not taken for a network beyond reach. The look-up is answered
// here, so that no name server is asked.
TEST_F(LanSessionFixture, AHostNameThatCannotBeResolvedIsSaidToBeOne) {
    // Static, because the resolver is installed as a plain function: its lambda cannot capture,
    // but it can reach static variables.
    static std::atomic<int> failure{0};
    static std::string asked;
    // Puts the real resolver back in its destructor, so later tests get it even if an ASSERT ends
    // this one early.
    struct ResolverInPlace {
        ResolverInPlace() {
            CLanSocket::SetResolver([](const char* host, const char*, const addrinfo*, addrinfo**) {
                asked = host;
                return failure.load();
            });
        }
        ~ResolverInPlace() { CLanSocket::SetResolver(nullptr); }
    } resolver;
    // The blanks around the name have to be gone by the time the resolver is asked, and in the
    // message too.
    host.app.WriteProfileString("Server", "History 0", " varo-m.invalid ");
    for (const int code : {EAI_NONAME, EAI_AGAIN, EAI_FAIL}) {
        SCOPED_TRACE(gai_strerror(code));
        failure = code;
        // Cleared so that the name asked for in the pass before cannot satisfy the check.
        asked.clear();
        EXPECT_EQ(host.protocol.Open(), 0);
        EXPECT_EQ(asked, "varo-m.invalid");
        EXPECT_EQ(boxes.LastText(),
                  SabrelText("#:error_message_failed_error_code") +
                      CString::Formatted("%d) The host name \"varo-m.invalid\" could not be resolved: %s", code,
                                         gai_strerror(code)));
        EXPECT_EQ(host.protocol.GetConnected(), 0);
        host.protocol.Close();
    }
    EXPECT_EQ(server.ConnectionCount(), 0);
}

TEST_F(LanSessionFixture, ConnectThatNeverCompletesGivesUpAfterItsTimeOut) {
    // A listener whose backlog is full leaves further connects hanging.
    sockaddr_in addr{};
    // A backlog of 0 leaves room for hardly any waiting connection, and nobody accepts here.
    int fd = ListenOnLoopback(0, addr);
    ASSERT_GE(fd, 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, so that the fillers which find no room do not hang this thread.
        int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        fillers.push_back(c);
    }
    UsePort(ntohs(addr.sin_port));
    // The connect's time-out passes on the program's clock: it is given up at its limit, not
    // before and not long after, however busy the machine is.
    PausedClock clock;
    const std::int64_t start = clock.NowMs();
    int opened = host.protocol.Open();
    const std::int64_t waited = clock.NowMs() - start;
    // Everything is closed before the checks, so that neither the skip nor a failure leaves
    // sockets open.
    for (int c : fillers) ::close(c);
    ::close(fd);
    // How many connections fit beyond the backlog is up to the kernel. If the connect went
    // through, there was no time-out to measure.
    if (opened) GTEST_SKIP() << "this kernel completed the connect despite the full backlog";
    EXPECT_GE(waited, CLanSocket::ConnectTimeoutMs()) << "the connect was given up before its time-out";
    EXPECT_LT(waited, CLanSocket::ConnectTimeoutMs() + 1000) << "the connect was given up long after its time-out";
    EXPECT_EQ(boxes.LastText(),
              SabrelText("#:error_message_failed_error_code") + CString::Formatted("%d) Connection timed out", ETIMEDOUT));
}

TEST_F(LanSessionFixture, LineEndingWhileTheConsoleIsAwaitedIsALostLine) {
    // A peer that takes the carriage return and hangs up without a word.
    sockaddr_in addr{};
    int fd = ListenOnLoopback(1, addr);
    ASSERT_GE(fd, 0);
    // The peer has a thread of its own because accept and recv block, while this thread has to
    // open the link.
    std::thread peer([fd] {
        int c = ::accept(fd, nullptr, nullptr);
        char b;
        [[maybe_unused]] ssize_t n = ::recv(c, &b, 1, 0);
        ::close(c);
    });
    UsePort(ntohs(addr.sin_port));
    ASSERT_EQ(host.protocol.Open(), 1);
    ASSERT_EQ(host.protocol.InternalNegoStart(), 1);
    // After the join the peer has closed its end, so the loss is certain to come.
    peer.join();
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LINE_LOST, 0));
    // A reply wrongly posted after the loss would arrive late, so everything still under way is
    // handled before the check that there is none.
    EXPECT_TRUE(DrainPosted([&] { return server.Idle(); }));
    EXPECT_TRUE(host.mainWnd.Take(WM_PROTOCOL_REPLY).empty()) << "a closed line was taken for the console's answer";
    ::close(fd);
}

TEST_F(LanSessionFixture, MonitorInAnotherProgramReceivesEachReplyAsHexText) {
    // A copy waits for the monitor only while it really does nothing, however busy the machine.
    PausedClock clock;
    QString out = host.workDir.filePath("monitor.txt");
    QProcess monitor;
    ASSERT_NO_FATAL_FAILURE(StartMonitor(monitor, out));
    ConnectAndPassConsole();
    CByteArray keys{1, 2, 3, 4};
    host.protocol.LogOnReq(keys);
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2004));
    host.protocol.SendSysiMpbverLReq();
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, 0));
    host.protocol.LogStateReq();  // 0x200A is not copied
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x200A));
    host.protocol.LogOffReq();
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));
    // Three of the four replies are copied: log-on, version and log-off.
    ASSERT_TRUE(PumpUntil([&] { return CopiesTaken(out) == 3; })) << "the monitor never took every copy";
    // The end of its input tells the monitor to finish, and waiting for that makes sure its file
    // is complete.
    monitor.closeWriteChannel();
    ASSERT_TRUE(monitor.waitForFinished(120000));
    // Every line begins with 2001, followed by the bytes of the reply. The state answer between
    // version and log-off has left no line.
    EXPECT_EQ(FileText(out), QString("2001 2004\n2001 %1\n2001 2007\n").arg(VersionHex()).toStdString());
}

TEST_F(LanSessionFixture, StoppedMonitorCostsTheSessionNothingAndGetsEveryCopyOnceItRunsAgain) {
    // A copy waits for the monitor only while it really does nothing, however busy the machine.
    PausedClock clock;
    QString out = host.workDir.filePath("monitor.txt");
    QProcess monitor;
    ASSERT_NO_FATAL_FAILURE(StartMonitor(monitor, out));
    const pid_t pid = pid_t(monitor.processId());
    // Stopped, the process still exists and its window can still be found, but it reads nothing.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ResumeGuard guard{pid};

    ConnectAndPassConsole();
    LogOnAndReadVersion();
    // More replies than the monitor's queue holds connections: each reaches the host.
    std::size_t versions = 1;
    // One version was already read by the helper, so this sends 23 more.
    while (versions < 24) {
        host.protocol.SendSysiMpbverLReq();
        ++versions;
        // The replies are counted from the start of the test, so the console's answer adds one to
        // the versions.
        ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.Take(WM_PROTOCOL_REPLY).size() == versions + 1; }))
            << "a reply never reached the host while the monitor was stopped";
    }
    host.protocol.LogOffReq();
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));
    // Had the guard let the monitor run, the replies above would prove nothing about a stopped
    // one.
    ASSERT_FALSE(guard.fired) << "the replies waited for the stopped monitor to run again";

    // Running again, it takes every copy kept for it, in order.
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // 24 versions, one log-on and one log-off: 26 copies.
    const int copies = int(versions) + 2;
    ASSERT_TRUE(PumpUntil([&] { return CopiesTaken(out) == copies; }))
        << CopiesTaken(out) << " of " << copies << " copies reached the monitor";
    monitor.closeWriteChannel();
    ASSERT_TRUE(monitor.waitForFinished(120000));
    QString expected = "2001 2004\n";
    // The whole text is compared, so a copy lost, doubled or out of order shows.
    for (std::size_t i = 0; i < versions; ++i) expected += QString("2001 %1\n").arg(VersionHex());
    EXPECT_EQ(FileText(out), (expected + "2001 2007\n").toStdString());
}

TEST_F(LanSessionFixture, AMonitorStartedAgainBesideAStoppedOneGetsTheCopies) {
    PausedClock clock;
    const QString stoppedOut = host.workDir.filePath("stopped.txt"), againOut = host.workDir.filePath("again.txt");
    QProcess stopped;
    ASSERT_NO_FATAL_FAILURE(StartMonitor(stopped, stoppedOut));
    const pid_t pid = pid_t(stopped.processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ResumeGuard guard{pid};
    ConnectAndPassConsole();
    LogOnAndReadVersion();

    // Another monitor takes the title while the stopped one still lives.
    const QString path = platform::WindowSocketPath("VARO OMS").toQString();
    // The title is a socket file, and its inode number tells one file at that path from another.
    // Zero stands for no file.
    const auto fileOf = [&] {
        struct stat st {};
        return ::lstat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t stoppedFile = fileOf();
    QProcess again;
    again.start(platform::ProgramDir().toQString() + "/varo-oms-stub", {againOut});
    ASSERT_TRUE(again.waitForStarted());
    // Zero is ruled out because the path may be empty for a moment while the file is replaced.
    ASSERT_TRUE(PumpUntil([&] { return fileOf() != stoppedFile && fileOf() != 0; })) << "the second monitor never took the title";
    for (int i = 0; i < 3; ++i) {
        host.protocol.SendSysiMpbverLReq();
        // Three replies are due in the first pass: the console's answer, the version read before,
        // and this one.
        ASSERT_TRUE(PumpUntil([&] { return host.mainWnd.Take(WM_PROTOCOL_REPLY).size() == std::size_t(i) + 3; }));
    }
    host.protocol.LogOffReq();
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2007));
    // Six copies in all: log-on, four versions and log-off.
    QString all = "2001 2004\n";
    for (int i = 0; i < 4; ++i) all += QString("2001 %1\n").arg(VersionHex());
    all += "2001 2007\n";
    // The copies made since it took the title, and those still queued: every one but a copy
    // the stopped monitor may hold.
    ASSERT_TRUE(PumpUntil([&] { return CopiesTaken(againOut) >= 5; })) << CopiesTaken(againOut) << " copies reached it";
    ASSERT_FALSE(guard.fired) << "the copies waited for the stopped monitor to run again";

    // Running again, the stopped one takes the copy it held, and each copy went to one monitor.
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    // Adding both files up shows that the copy held by the stopped monitor is neither lost nor
    // sent to the other as well.
    ASSERT_TRUE(PumpUntil([&] { return CopiesTaken(stoppedOut) + CopiesTaken(againOut) == 6; }));
    for (QProcess* monitor : {&stopped, &again}) {
        monitor->closeWriteChannel();
        ASSERT_TRUE(monitor->waitForFinished(120000));
    }
    // The stopped monitor's file goes first, because a copy it holds is older than those the
    // second one got. Joined this way, the lines are in the order of the session.
    EXPECT_EQ(FileText(stoppedOut) + FileText(againOut), all.toStdString());
}

TEST_F(LanSessionFixture, TraceWindowShowsTheSessionAndWritesItsFileOnClose) {
    ConnectAndPassConsole();
    LogOnAndReadVersion();
    host.protocol.SetTrace(1);
    CTraceDlg& dlg = *host.Engine().GetTraceDlg();
    platform::DialogDriver driver(dlg);
    // Lines still on their way would change the row count below, so the window is read only after
    // they have settled.
    EXPECT_TRUE(DrainPosted([&] { return server.Idle(); }));
    EXPECT_EQ(driver.Caption(), "Packet Trace");
    EXPECT_EQ(driver.Text(CTraceDlg::IDC_TRACE_CLEAR), "Clear");
    EXPECT_EQ(driver.Text(CTraceDlg::IDC_TRACE_CLOSE), "Close");
    const int rows = driver.ListRowCount(CTraceDlg::IDC_TRACE_LIST);
    // Four headers and their byte lines; the 15-byte version reply ends with an empty line.
    ASSERT_EQ(rows, 9);
    EXPECT_EQ(driver.ListCell(CTraceDlg::IDC_TRACE_LIST, 0, 0), "[PROGRAM Number LogOn Request]==>");
    EXPECT_EQ(driver.ListCell(CTraceDlg::IDC_TRACE_LIST, 1, 0), "20  01  04  **  **  **  **  ")
        << "the password's keys are masked";
    EXPECT_EQ(driver.ListCell(CTraceDlg::IDC_TRACE_LIST, 2, 0), "[PROGRAM Number LOG ON ACK RECEIVE]<<");
    QImage picture = platform::RenderWindow(dlg.GetWidget());
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 300);
    picture.save(platform::ArtefactsDir() + "/sabrel-trace.png");

    // Clicking the button runs the same close as the operator's, which hides the window and writes
    // the file.
    ASSERT_TRUE(driver.Click(CTraceDlg::IDC_TRACE_CLOSE));
    EXPECT_FALSE(dlg.IsShown());
    EXPECT_EQ(host.protocol.IsOpenedTraceDlg(), 0);
    QFile file(host.workDir.filePath(CTraceDlg::kCloseFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    // Every line ends with a line feed, so splitting leaves one empty piece after the last. The
    // carriage return stays on each piece.
    ASSERT_EQ(lines.size(), rows + 1);
    EXPECT_EQ(lines[0], "[PROGRAM Number LogOn Request]==>\r");
    EXPECT_EQ(lines[1], "20  01  04  **  **  **  **  \r");
    // The keys went to the system as they are.
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 0x04, 1, 2, 3, 4}));
}

// The administration password set and read on PGM 162 and a VOIB's trace password written
// on PGM 340 go to the system as they are, and show as "**" in the trace window and its file.
TEST_F(LanSessionFixture, PasswordsWrittenAndReadShowAsStarsInTheTraceAndItsFile) {
    ConnectAndPassConsole();
    LogOnAndReadVersion();
    SendPasswordItems(host);
    // An ASSERT that fails inside SendPasswordItems leaves only that function, so the failure is
    // looked for here.
    ASSERT_FALSE(HasFatalFailure());

    std::string traced;
    // Joined into one text, so that a search can span the end of one line and the start of the
    // next.
    for (const CString& line : TraceLines()) traced += line.str() + "\n";
    // After the two code bytes, 06 counts the six bytes that follow: two stay readable and the
    // four of the password are starred.
    EXPECT_NE(traced.find("24  05  06  00  10  **  **  **  **  \n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("24  06  06  00  00  **  **  **  **  \n"), std::string::npos) << traced;
    EXPECT_NE(traced.find("**  **  **  **  \n[PROGRAM Number 400 RECEIVE]<<"), std::string::npos) << traced;
    host.protocol.SetTrace(1);
    platform::DialogDriver driver(*host.Engine().GetTraceDlg());
    ASSERT_TRUE(driver.Click(CTraceDlg::IDC_TRACE_CLOSE));
    QFile file(host.workDir.filePath(CTraceDlg::kCloseFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file differs from the lines in memory in its line ends alone.
    EXPECT_EQ(written, QByteArray::fromStdString(traced).replace("\n", "\r\n")) << "the file holds the lines shown";
    // The two blanks are the spacing of the trace, so the passwords are searched for in the form
    // in which they would show.
    for (const std::string& secret : PasswordBytesAsHex("  "))
        EXPECT_EQ(traced.find(secret), std::string::npos) << secret << " in the trace:\n" << traced;

    // The wire is untouched.
    const auto requests = system.Requests();
    // Here the four bytes are 5, 6, 7 and 8, so the stars are put in for the trace and not in the
    // frame.
    EXPECT_NE(std::find(requests.begin(), requests.end(), Bytes{0x24, 0x05, 0x06, 0x00, 0x10, 5, 6, 7, 8}),
              requests.end());
}
