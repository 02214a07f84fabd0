// The ISDN session: call, control-frame handshake, waits and retries, files; against the
// simulated network through libcapi20, with a far end that follows a script. The session
// waits on the injected clock, which only the tests move.
#include <capi20.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <future>
#include <thread>

#include "CapiTestSupport.h"
#include "core/Paths.h"
#include "core/Sync.h"
#include "isdn/IsdnSession.h"

namespace {
using namespace admin_frames;
// CAPI's command byte for CONNECT_B3_ACTIVE and its subcommand byte for a response happen to be
// the same value, so both names are needed to keep the Count() call readable.
constexpr BYTE kConnectB3Active = 0x83, kResp = 0x83;

// Each test gets a network, a scripted far end, a fake clock and a session that is not yet opened.
// Time stands still unless a test calls Advance(), so a session that waits for a timeout needs
// OpenDriven(), while one whose frames are answered can be opened directly. Settings of m_script
// are made before the call is opened.
class IsdnSessionTest : public CapiNetworkTest {
protected:
    void SetUp() override {
        CapiNetworkTest::SetUp();
        // Installed before the session is made, so that none of its waits can start on another
        // clock.
        platform::SetClock(&m_clock);
        // A session stuck on a wait the test never ends would hang the test program:
        // after a while the clock runs on by itself, so the waits fail instead.
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_watchdogMutex);
            // These waits run on real time, not on m_clock. The predicate is true only when
            // TearDown() has set m_stopping, and the thread then ends without touching the clock.
            if (m_watchdogStop.wait_for(lock, std::chrono::seconds(60), [this] { return m_stopping; })) return;
            // Every 50 ms of real time the session's clock jumps by 10 s, so three periods of 10 s
            // run out in about 150 ms.
            while (!m_watchdogStop.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stopping; }))
                m_clock.Advance(10000);
        });
        m_script = UseAdminServicePeer();
        m_session = std::make_unique<CIsdnSession>();
    }
    void TearDown() override {
        // The session goes first, while the network, the clock and the watchdog it may still
        // depend on are all in place.
        m_session.reset();
        {
            std::lock_guard lock(m_watchdogMutex);
            // Set under the mutex: otherwise the watchdog could test the flag, miss the
            // notification and sleep on, and join() would wait for its timeout.
            m_stopping = true;
        }
        m_watchdogStop.notify_all();
        m_watchdog.join();
        // Only after the join, since the watchdog may advance the clock until then; and before the
        // fixture is destroyed, since m_clock is a member of it.
        platform::SetClock(nullptr);
        CapiNetworkTest::TearDown();
    }

    static std::string ProtocolFile() {
        return ReadTextFile(platform::MapPath(CIsdnSession::kProtocolFileName).c_str());
    }
    static std::string LogFile() { return ReadTextFile(platform::MapPath(CIsdnSession::kLogFileName).c_str()); }

    // Reads the far end's script under the network's lock.
    int Received(const std::vector<BYTE>& frame) {
        int n = 0;
        // The comma makes the predicate true whatever was counted, so the zero timeout does not
        // matter; the count comes out through the captured n.
        m_server.WaitUntil([&] { return n = m_script->CountReceived(frame), true; }, 0);
        return n;
    }
    std::vector<std::vector<BYTE>> AllReceived() {
        std::vector<std::vector<BYTE>> all;
        // The whole list is copied inside the predicate, so the caller can compare it while the
        // far end goes on receiving.
        m_server.WaitUntil([&] { return all = m_script->received, true; }, 0);
        return all;
    }

    // Opens the session on another thread; while it runs, moves the clock by stepMs
    // whenever mayAdvance() holds and nothing has happened for a few milliseconds.
    int OpenDriven(const std::function<bool()>& mayAdvance, int stepMs = 1000) {
        // The async policy is required: a deferred call would never report ready, and the loop
        // below would not end.
        auto result = std::async(std::launch::async, [this] { return m_session->OpenIsdnSession("2001"); });
        // The 10 ms are real time and give the session a chance to act between two steps of the
        // clock. mayAdvance() runs on the test's own thread, so it may keep state in captured
        // variables without a lock.
        while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            if (mayAdvance()) m_clock.Advance(stepMs);
        return result.get();
    }

    static bool Contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    platform::FakeClock m_clock;
    std::shared_ptr<AdminServiceScript> m_script;
    std::unique_ptr<CIsdnSession> m_session;
    std::thread m_watchdog;
    std::mutex m_watchdogMutex;
    std::condition_variable m_watchdogStop;
    // Guarded by m_watchdogMutex; the predicates of both watchdog waits read it.
    bool m_stopping = false;
};

TEST_F(IsdnSessionTest, HandshakeAsksForTheAdministrationServiceAndTheSessionEndsCleanly) {
    // No clock movement is needed here, because the far end answers each request.
    ASSERT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_OK);
    EXPECT_TRUE(m_session->IsDataMode());
    EXPECT_EQ(AllReceived(), (std::vector<std::vector<BYTE>>{kServiceReq, kVersionReq, kStartReq}));
    EXPECT_EQ(m_session->SendRingIndex(), 3) << "one send buffer per answered frame";
    EXPECT_EQ(m_session->BlockCounter(), 3);
    EXPECT_EQ(m_session->CurrentConnection(), 0);

    // The log holds the far end's four frames in order of arrival. In VERSION_INF the 05 counts
    // the bytes 32 2e 32 41 68, which is "2.2Ah": letters and digits are shown as characters
    // between < and >, the point as 2e.
    EXPECT_EQ(LogFile(),
              "NEGO_START    : 02 10 10 03\n"
              "SERVICE_ACK   : 02 10 12 01 14 03\n"
              "VERSION_INF   : 02 10 15 05 < 2 > 2e < 2 A h > 03\n"
              "START_ACK     : 02 10 17 01 14 03\n");
    std::string trace = ProtocolFile();
    EXPECT_TRUE(Contains(trace, "\nCONNECT_REQ ")) << "every CAPI message is traced";
    EXPECT_TRUE(Contains(trace, "\nDATA_B3_IND "));
    EXPECT_TRUE(Contains(trace, "\n----------------------------------------------------------\n"
                                "\n Remote CALDRA Start time is "));

    // 125000 ms on the fake clock is 125 s, which the closing line must show as 02 minutes 05
    // seconds. Nothing else has moved the clock since the opening, so the figure is exact.
    m_clock.Advance(2 * 60 * 1000 + 5 * 1000);
    EXPECT_EQ(m_session->CloseIsdnSession(), 0);
    EXPECT_FALSE(m_session->IsOpen());
    EXPECT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; })) << "the call is cleared";
    EXPECT_EQ(m_server.Count(true, 0x84, 0x80), 1) << "DISCONNECT_B3_REQ";
    trace = ProtocolFile();
    // On failure only the last 400 characters are printed, since the duration stands at the end of
    // a long trace.
    EXPECT_TRUE(Contains(trace, "\n Total time during CALDRA is 02 minute(s) 05 second(s)\n"
                                "\n-----------------------------------------------------\n\n"))
        << trace.substr(trace.size() > 400 ? trace.size() - 400 : 0);
    EXPECT_FALSE(Contains(trace, "hour(s)"));
    EXPECT_EQ(m_session->CloseIsdnSession(), 0) << "closing twice is harmless";
}

// The refusal must end the opening by itself: the clock stands still, so no timeout can do it, and
// the version request must not follow.
TEST_F(IsdnSessionTest, ServiceNackEndsTheOpeningWithMinusOneAfterOneRequest) {
    m_script->service = AdminServiceScript::ServiceAnswer::Nack;
    EXPECT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_SERVICE_REFUSED);
    EXPECT_FALSE(m_session->IsOpen());
    EXPECT_EQ(Received(kServiceReq), 1);
    EXPECT_EQ(Received(kVersionReq), 0);
    EXPECT_TRUE(m_server.WaitUntil([&] { return m_server.ActiveCalls() == 0; })) << "the call is cleared";
    EXPECT_TRUE(Contains(LogFile(), "SERVICE_NACK  : 02 10 13 01 14 03\n"));
}

TEST_F(IsdnSessionTest, UnansweredVersionRequestIsSentThreeTimesThenTheOpeningFails) {
    m_script->answerVersion = false;
    long long firstSent = -1, lastSent = -1;
    int sent = 0;
    // The clock moves in small steps and never past the end of a period before the far
    // end has the request that period's end sends: a session thread held back on a busy
    // machine sees the periods one by one, however late it runs.
    const int result = OpenDriven([&] {
        // Runs before each possible step of the clock, so a new request is noted with the time at
        // which the clock stood when it was seen.
        const int now = Received(kVersionReq);
        // Until the first version request is out the clock stays still, so the earlier steps of
        // the opening cannot time out.
        if (now == 0) return false;
        if (now > sent) {
            sent = now;
            lastSent = m_clock.NowMs();
            if (firstSent < 0) firstSent = lastSent;
        }
        // Allows the clock to go one step past the period, to 10100 ms after the last request, and
        // then holds it until the next request is seen. Three periods thus take about 30000 to
        // 30300 ms, inside the bounds checked below.
        return m_clock.NowMs() - lastSent <= 10000;
    }, 100);
    EXPECT_EQ(result, ISDN_OPEN_NO_ANSWER);
    EXPECT_EQ(Received(kVersionReq), 3);
    EXPECT_EQ(Received(kStartReq), 0);
    const long long waited = m_clock.NowMs() - firstSent;
    EXPECT_GE(waited, 29000) << "three periods of 10 s";
    EXPECT_LT(waited, 40000);

    const std::string trace = ProtocolFile();
    // The block resent is the version request itself, four bytes long. Three sendings are the
    // first one and two repeats.
    EXPECT_TRUE(Contains(trace, "ERROR : Resend Packet\nBlock length : 4\nBlock resent : 02 10 14 03 \n"));
    EXPECT_TRUE(Contains(trace, "\nCurrent Retry count : 2\n"));
    EXPECT_TRUE(Contains(trace, "\nERROR : Retry count overflow\n"));
    EXPECT_FALSE(m_session->IsOpen());
}

TEST_F(IsdnSessionTest, PacketFailMakesTheSenderRepeatAtOnce) {
    m_script->packetFailsOnStart = 1;
    // The clock stands still: the repeat can only come from the PACKET_FAIL.
    ASSERT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_OK);
    EXPECT_EQ(Received(kStartReq), 2);
    const std::string trace = ProtocolFile();
    // The count is still 0 here: this repeat was asked for by the far end and did not come from a
    // period running out.
    EXPECT_TRUE(Contains(trace, "\nPACKET_FAIL received !!\n\nCurrent Retry count : 0\n"));
    EXPECT_TRUE(Contains(trace, "Block resent : 02 10 16 01 14 03 \n"));
    EXPECT_TRUE(Contains(LogFile(), "PACKET_FAIL   : 02 ee 10 03\n"));
}

// Without the greeting the session has to wait a while and then send its service request unasked.
TEST_F(IsdnSessionTest, AMissingNegoStartDoesNotStopTheHandshake) {
    m_script->greet = false;
    const int result = OpenDriven(
        [&] { return m_server.Count(true, kConnectB3Active, kResp) > 0 && Received(kServiceReq) == 0; }, 200);
    EXPECT_EQ(result, ISDN_OPEN_OK);
    EXPECT_EQ(Received(kServiceReq), 1);
    EXPECT_FALSE(Contains(LogFile(), "NEGO_START"));
}

TEST_F(IsdnSessionTest, ACallTheNetworkClearsEndsTheOpeningWithItsReason) {
    CRemoteCapiServer::Options options;
    options.bChannelsPerController = 0;  // every channel busy
    SetOptions(options);
    EXPECT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_CALL_LOST);
    EXPECT_FALSE(m_session->IsOpen());
    const std::string trace = ProtocolFile();
    // CAPI reasons of the form 0x34xx carry the network's own cause in the low byte: 0xA2 without
    // its top bit is 34, no channel available.
    EXPECT_TRUE(Contains(trace, std::string("  Reason 0x34A2: ") + capi_info2str(0x34A2) + "\n")) << trace;
}

TEST_F(IsdnSessionTest, ALineLostInsideAWaitIsLeftToTheSessionsOwner) {
    ASSERT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_OK);
    m_server.HangUpAll();
    // The clock does not move, so the wait can end only because the loss of the line is noticed,
    // not by running out.
    EXPECT_EQ(m_session->WaitIsdnState(ISDN_WAIT_DATA_MPB), ISDN_WAIT_LINE_LOST);
    EXPECT_TRUE(m_session->IsLineLost());
    EXPECT_TRUE(m_session->IsOpen()) << "a receive thread may still be polling: the owner closes";
    EXPECT_EQ(m_session->CloseIsdnSession(), 0);
    EXPECT_FALSE(m_session->IsOpen());
}

TEST_F(IsdnSessionTest, InDataModeBlocksGoOutFromTheSendRingAndComeInThroughTheReceiver) {
    ASSERT_EQ(m_session->OpenIsdnSession("2001"), ISDN_OPEN_OK);
    // Stands in for the session's user: it keeps a copy of each block and wakes the wait for it.
    struct Receiver : IIsdnBlockReceiver {
        explicit Receiver(CIsdnSession& session) : session(session) {}
        void OnDataBlock(const BYTE* block, int length, RecordedSpan) override {
            // Stored before the signal, because the test reads blocks as soon as its wait returns.
            blocks.emplace_back(block, block + length);
            session.SignalEvent(ISDN_WAIT_DATA_MPB);
        }
        bool IsIncompleteMode() const override { return false; }
        void ResetReceive() override {}
        CIsdnSession& session;
        std::vector<std::vector<BYTE>> blocks;
    } receiver(*m_session);
    m_session->SetBlockReceiver(&receiver);

    // A DATA_PC frame: 00 01 is the length of the content, 55 the content, 03 the end.
    const std::vector<BYTE> dataPc = {0x02, 0x14, 0x10, 0x00, 0x01, 0x55, 0x03};
    // The block is put together in the ring's current buffer and sent from there, as the test's
    // name demands; the length passed to SendData_h() is that of dataPc.
    std::copy(dataPc.begin(), dataPc.end(), m_session->CurrentSendBuffer());
    m_session->SetLastFrameLength(int(dataPc.size()));
    ASSERT_EQ(m_session->SendData_h(m_session->CurrentConnection(), m_session->CurrentSendBuffer(), 7), 0u);
    EXPECT_EQ(m_session->WaitIsdnState(ISDN_WAIT_DATA_PC), ISDN_WAIT_OK) << "the driver confirmed the block";
    EXPECT_EQ(Received(dataPc), 1);
    EXPECT_TRUE(Contains(LogFile(), "DATA_PC       : 02 14 10 00 01 55 03 \n"));

    const std::vector<BYTE> dataMpb = {0x02, 0x14, 0x11, 0x00, 0x02, 0x20, 0x04, 0x03};
    IBChannelLink* link = nullptr;
    // The link is set by the far end's side, so it is fetched inside the predicate, which also
    // waits until it is there.
    m_server.WaitUntil([&] { return (link = m_script->link) != nullptr; });
    ASSERT_NE(link, nullptr);
    link->SendBlock(dataMpb);
    EXPECT_EQ(m_session->WaitIsdnState(ISDN_WAIT_DATA_MPB), ISDN_WAIT_OK);
    // The receiver gets the block whole, with its header and the closing 03.
    EXPECT_EQ(receiver.blocks, (std::vector<std::vector<BYTE>>{dataMpb}));
    // The receiver is a local variable and the session lives until TearDown(), so it must be
    // detached before the test returns.
    m_session->SetBlockReceiver(nullptr);
}

// No call is opened, only the protocol file, so that the refusals are its whole content. The two
// ids fail at different checks: -1 is no valid id at all, 3 is valid but has no connection, and
// each leaves its own line.
TEST_F(IsdnSessionTest, SendDataRefusesAConnectionThatIsNotUp) {
    ASSERT_TRUE(m_session->OpenProtocolFile());
    const BYTE data[] = {1, 2};
    EXPECT_EQ(m_session->SendData_h(-1, data, 2), ISDN_SEND_REFUSED);
    EXPECT_EQ(m_session->SendData_h(3, data, 2), ISDN_SEND_REFUSED);
    EXPECT_EQ(ProtocolFile(), "SendData_h: ConnectionID is invalid\nSendData_h: slot -1 ID 3 is not connected\n");
}

TEST_F(IsdnSessionTest, OversizedAndForeignBlocksAreNotTaken) {
    ASSERT_TRUE(m_session->OpenProtocolFile());
    ASSERT_TRUE(m_session->OpenLogFile());
    struct Counter : IIsdnBlockReceiver {
        void OnDataBlock(const BYTE*, int, RecordedSpan) override { ++passedOn; }
        bool IsIncompleteMode() const override { return false; }
        void ResetReceive() override {}
        int passedOn = 0;
    } counter;
    m_session->SetBlockReceiver(&counter);

    std::vector<BYTE> huge(2100, 0x41);
    // The two lengths differ on purpose: 2048 bytes are at hand, while the block is said to have
    // 2100, and it is the 2100 that the protocol file reports.
    m_session->OnIsdnBlock(huge.data(), 2048, 2100);
    // Built like a SERVICE_ACK, but with 13 where the administration service has 14.
    const BYTE otherService[] = {0x02, 0x10, 0x12, 0x01, 0x13, 0x03};
    m_session->OnIsdnBlock(otherService, sizeof otherService, sizeof otherService);
    EXPECT_EQ(counter.passedOn, 0);
    m_session->SetBlockReceiver(nullptr);
    EXPECT_EQ(ProtocolFile(), "\nBlock contains   2100 bytes ...\n Data block is ignored ... \n");
    const std::string log = LogFile();
    ASSERT_EQ(log.rfind("IGNORED BLOCK : A A A ", 0), 0u) << log.substr(0, 40);
    // 16 characters of heading, 2047 times "A ", then "> " and "00" with the line end: 4115 in
    // all. Being exact, the size also proves that the block of the other service left no line in
    // the log.
    EXPECT_EQ(log.size(), std::string("IGNORED BLOCK : ").size() + 2047 * 2 + 2 + 3) << "2047 bytes and a 00";
    EXPECT_EQ(log.substr(log.size() - 9), "A A > 00\n");
}

// Uses no fixture, because the fixture would bring up the network; the configuration points to a
// port where nobody answers.
TEST(IsdnSessionNoDriverTest, OpeningWithoutIsdnDriverFailsWithMinusTwo) {
    CRemoteCapiConfig config(CRemoteCapiConfig::UnusedPort());
    ASSERT_TRUE(config.IsValid());
    CIsdnSession session;
    EXPECT_EQ(session.OpenIsdnSession("2001"), ISDN_OPEN_NO_CAPI);
    EXPECT_FALSE(session.IsOpen());
}

// The session's files are never written through a link: a link at the LOG or protocol
// file's path to a file of the test's own leaves that file's text and mode as they were,
// the refusal is said, and the session runs without that file.
TEST_F(IsdnSessionTest, ALinkAtAFilesPathIsRefusedAndWhatItNamesIsLeftAsItWas) {
    const CString own = platform::MapPath("C:\\own-file.txt");
    for (const char* name : {CIsdnSession::kLogFileName, CIsdnSession::kProtocolFileName}) {
        SCOPED_TRACE(name);
        {
            FILE* file = std::fopen(own, "w");
            ASSERT_NE(file, nullptr);
            std::fputs("mine\n", file);
            std::fclose(file);
        }
        // Set explicitly, because the mode fopen() gives depends on the umask of whoever runs the
        // tests.
        ASSERT_EQ(::chmod(own, 0644), 0);
        // In the second round the first round's session has left a real file at this path, and
        // symlink() fails if the name exists.
        const CString path = platform::MapPath(name);
        ::unlink(path);
        ASSERT_EQ(::symlink(own, path), 0);

        testing::internal::CaptureStderr();
        const int opened = m_session->OpenIsdnSession("2001");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opened, ISDN_OPEN_OK) << "the session runs without the file";
        EXPECT_EQ(m_session->CloseIsdnSession(), 0);

        EXPECT_EQ(ReadTextFile(own.c_str()), "mine\n");
        struct stat st {};
        // stat() follows a link and lstat() does not: the first looks at the test's own file, the
        // second at the link.
        ASSERT_EQ(::stat(own, &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        ASSERT_EQ(::lstat(path, &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left as it was";
        const std::string refused = std::string(path.c_str()) + " is a link, not a regular file";
        // Comparing pointers is enough, since name was taken from these same constants in the
        // loop's list.
        if (name == CIsdnSession::kLogFileName) {
            EXPECT_TRUE(Contains(ProtocolFile(), "LOG file not used, nothing is written to it : " + refused + "\n"))
                << ProtocolFile();
        } else {
            // The protocol file is the trace: the refusal goes to the standard error.
            EXPECT_TRUE(Contains(said, "ISDN protocol file not used, nothing is written to it: " + refused + "\n"))
                << said;
            EXPECT_TRUE(Contains(LogFile(), "START_ACK     : ")) << "the LOG file is written";
        }
        ::unlink(path);
    }
    ::unlink(own);
}

// Outside data mode runs of letters and digits are shown as characters: "<" opens a run that
// follows a hex byte, ">" closes it, also at the end of the block. A run at the very start gets no
// "<", hence "x > 02 < y >". In data mode every byte is hex.
TEST(IsdnSessionTextTest, BlockBytesAsTheFilesShowThem) {
    const struct {
        std::vector<BYTE> bytes;
        bool dataMode;
        const char* text;
    } cases[] = {
        {{0x02, 0x10, 0x12, 0x01, 0x14, 0x03}, false, "02 10 12 01 14 03\n"},
        {{0x02, 'A', 'b', '1', 0x03}, false, "02 < A b 1 > 03\n"},
        {{'x', 0x02, 'y'}, false, "x > 02 < y >\n"},
        {{0x02, 'A', 'b', 0x03}, true, "02 41 62 03\n"},
        {{0xEE}, false, "ee\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIsdnSession::FormatBlockBytes(RecordedAsTheyAre(c.bytes.data(), int(c.bytes.size())), c.dataMode),
                  c.text);
    // A byte without a value is a secret one. It is shown as ** in both modes and counts as a hex
    // byte, so the b after it opens a run.
    const RecordedBytes secret = {BYTE(0x02), std::nullopt, BYTE('b')};
    EXPECT_EQ(CIsdnSession::FormatBlockBytes(secret, false), "02 ** < b >\n");
    EXPECT_EQ(CIsdnSession::FormatBlockBytes(secret, true), "02 ** 62\n");
}

// Units start at the largest one that is not zero, and all smaller ones follow even when they are
// zero: 3600 s gives 1 hour, 00 minutes, 00 seconds. Hours are padded with a space, the others
// with a zero. A duration of 0 gives no text, not even a line end.
TEST(IsdnSessionTextTest, SessionDurationShowsOnlyTheUnitsItNeeds) {
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {
        {0, ""},
        {5, "05 second(s)\n"},
        {125, "02 minute(s) 05 second(s)\n"},
        {3600, " 1 hour(s) 00 minute(s) 00 second(s)\n"},
        {36000 + 65, "10 hour(s) 01 minute(s) 05 second(s)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(CIsdnSession::FormatSessionDuration(c.seconds), c.text);
}
}  // namespace
