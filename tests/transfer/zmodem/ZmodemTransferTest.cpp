// The transfer object: readline and its time-outs by link, the modem line's loss, the
// progress figures, a failed start, and the operator's cancel of a running worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "transfer/LinkPair.h"
#include "common/zmodem/ModemTransport.h"
#include "common/zmodem/Zmodem.h"
#include "common/zmodem/ZmodemReceiveSession.h"
#include "common/zmodem/ZmodemSendSession.h"
#include "common/zmodem/ZmodemTransfer.h"
#include "core/Sync.h"
#include "threads/StarterHold.h"

namespace {

// A line that waits on the system's clock: instantly under a fake clock. It records
// every write and the thread that made it.
class FakeLine : public CZmodemTransport {
public:
    // The bytes and the thread are recorded even while the line is lost; just the return value
    // reports the failure. A test that expects silence therefore sees every attempt to write.
    bool Write(const BYTE* data, int count) override {
        std::lock_guard lock(m_lock);
        written.insert(written.end(), data, data + count);
        writers.insert(std::this_thread::get_id());
        return !lost;
    }
    // Returns -1 on a lost line, the number of bytes taken when some are waiting, and 0 after a
    // full time-out. Loss is checked before the input, so bytes still queued are not delivered
    // once lost is set. Every call counts in reads, including those that fail.
    int Read(BYTE* buffer, int count, int timeoutMs) override {
        {
            std::lock_guard lock(m_lock);
            ++reads;
            if (lost) return -1;
            if (!input.empty()) {
                int n = 0;
                while (n < count && !input.empty()) {
                    buffer[n++] = input.front();
                    input.pop_front();
                }
                return n;
            }
        }
        // The lock has been released by now, so another thread can feed or inspect the line during
        // the wait. Bytes that arrive meanwhile are picked up by the next call, as this one still
        // returns 0.
        if (timeoutMs > 0) platform::GetClock().SleepMs(timeoutMs);
        return 0;
    }
    int Pending() override {
        std::lock_guard lock(m_lock);
        return int(input.size());
    }
    void PurgeRx() override {
        std::lock_guard lock(m_lock);
        input.clear();
    }
    void PurgeTx() override {}
    bool IsLost() override { return lost; }

    void Feed(const std::string& bytes) {
        std::lock_guard lock(m_lock);
        input.insert(input.end(), bytes.begin(), bytes.end());
    }
    std::vector<BYTE> Written() {
        std::lock_guard lock(m_lock);
        return written;
    }
    std::set<std::thread::id> Writers() {
        std::lock_guard lock(m_lock);
        return writers;
    }

    // Both are atomic because the test's thread touches them while a worker may be inside Read or
    // Write, and they are used directly, without the lock.
    std::atomic<bool> lost{false};
    std::atomic<int> reads{0};

private:
    std::mutex m_lock;
    std::deque<BYTE> input;
    std::vector<BYTE> written;
    std::set<std::thread::id> writers;
};

// Installs a fake clock for one test.
class FakeTime {
public:
    // The clock is shared by the whole process. The tests declare this object ahead of the
    // transfer, so that the transfer is destroyed first and does not outlive the clock it waits
    // on.
    FakeTime() { platform::SetClock(&clock); }
    ~FakeTime() { platform::SetClock(nullptr); }
    platform::FakeClock clock;
};

// A data file of 16 bytes in a folder of its own.
class ScopedTempFile {
public:
    // m_dir is a member, so the folder is set up before this body runs and Path() can already be
    // used.
    ScopedTempFile() { zmtest::WriteFile(Path(), zmtest::RandomBytes(16, 7)); }
    std::filesystem::path Path() const { return m_dir.Path() / "data.bin"; }

private:
    zmtest::ScratchDir m_dir;
};

// Collects the trace lines of a transfer.
class TraceLines {
public:
    explicit TraceLines(CZmodemTransfer& t) {
        t.SetTraceSink([this](const CString& text) {
            std::lock_guard lock(m_lock);
            m_lines.push_back(text.str());
        });
    }
    // Matches a complete line, leading spaces included, as in "  Disconnected".
    bool Has(const std::string& line) {
        std::lock_guard lock(m_lock);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// Nothing is fed, so readline has to run into its time-out, and the fake clock then shows exactly
// how long it waited. Setting 0 tries keeps the link's own number, 700 on serial and modem but 4
// on the LAN; the Pellan row raises the LAN to 100.
TEST(ZmodemReadline, WaitsFiveMillisecondStepsByTheLink) {
    struct Case {
        const char* name;
        TransportCode transport;
        int triesSet;  // 0: the link's own
        int waits;
    };
    const Case cases[] = {
        {"serial", TRANSPORT_SERIAL, 0, 700},
        {"modem", TRANSPORT_MODEM, 0, 700},
        {"LAN (Mertok)", TRANSPORT_LAN, 0, 4},
        {"LAN (Pellan)", TRANSPORT_LAN, 100, 100},
    };
    for (const Case& c : cases) {
        FakeTime time;
        FakeLine line;
        CZmodemTransfer t;
        t.SetReadTries(c.triesSet);
        t.UseLink(&line, c.transport);
        EXPECT_EQ(t.readline(), -1) << c.name;
        EXPECT_EQ(time.clock.NowMs(), std::int64_t(c.waits) * CZmodemTransfer::kReadStepMs)
            << c.name << ": readline gave up after the wrong wait";
        // On serial this means 701 reads for 700 waits.
        EXPECT_EQ(line.reads.load(), c.waits + 1) << c.name << ": one try at once, then one after each wait";
        // The reported figure is one below the number of waits, 699 on serial and 3 on the LAN by
        // default.
        EXPECT_EQ(t.MaxReadWaits(), c.waits - 1) << c.name;
    }
}

// The second feed comes while 'b' is still unread. Whether readline takes one byte or several from
// the link at a time, 'b' must come out before 'c', and the clock must not move.
TEST(ZmodemReadline, DeliversWaitingBytesInOrderWithoutWaiting) {
    FakeTime time;
    FakeLine line;
    CZmodemTransfer t;
    t.UseLink(&line, TRANSPORT_SERIAL);
    line.Feed("ab");
    EXPECT_EQ(t.readline(), 'a');
    line.Feed("c");
    EXPECT_EQ(t.readline(), 'b');
    EXPECT_EQ(t.PeekLink(0), 1);
    EXPECT_EQ(t.readline(), 'c');
    EXPECT_EQ(time.clock.NowMs(), 0);
    t.ClearRxBuffer();
    EXPECT_EQ(t.PeekLink(0), 0);
}

TEST(ZmodemModemLine, ADroppedLineIsSeenAtOnce) {
    FakeTime time;
    FakeLine line;
    std::atomic<bool> lineUp{true};
    // The loss is reported by the callable alone: the FakeLine underneath stays up, so the results
    // below come from the modem wrapper. lineUp is captured by reference and has to outlive modem.
    CModemTransport modem(line, [&] { return lineUp.load(); });
    CZmodemTransfer t;
    t.UseLink(&modem, TRANSPORT_MODEM);
    const BYTE b = 'x';
    EXPECT_EQ(t.WriteLink(&b, 1), 1);
    EXPECT_EQ(t.IsLinkLost(), 0);

    lineUp = false;
    // These bytes are there to be read, yet readline must return -1: once the line is down,
    // leftover input no longer counts.
    line.Feed("late");
    EXPECT_EQ(t.IsLinkLost(), 1);
    EXPECT_EQ(t.WriteLink(&b, 1), 0) << "nothing is written while the line is down";
    EXPECT_EQ(t.readline(), -1);
    EXPECT_EQ(time.clock.NowMs(), 0) << "a dropped line must not wait out the read time-out";
}

// Runs both directions with the line already down at the start. Each must end with
// ZMODEM_LINK_LOST and not with a time-out or another failure, and must say so in the trace.
TEST(ZmodemModemLine, SessionsEndDisconnectedWhenTheLineDrops) {
    for (bool sending : {false, true}) {
        FakeTime time;
        ScopedTempFile file;
        FakeLine line;
        std::atomic<bool> lineUp{true};
        CModemTransport modem(line, [&] { return lineUp.load(); });
        CZmodemTransfer t;
        TraceLines trace(t);
        t.SetBlock(0, 16);
        lineUp = false;
        if (sending)
            t.StartSend(&modem, file.Path().c_str(), TRANSPORT_MODEM);
        else
            t.StartReceive(&modem, file.Path().c_str(), TRANSPORT_MODEM);
        ASSERT_TRUE(t.WaitForEnd(60000));
        EXPECT_EQ(t.Result(), ZMODEM_LINK_LOST) << (sending ? "sending" : "receiving");
        EXPECT_TRUE(trace.Has("  Disconnected")) << (sending ? "sending" : "receiving");
        // The limit is the 700 waits of a single modem readline, so a session that sat through
        // even one full time-out would fail here.
        EXPECT_LT(time.clock.NowMs(), 700 * CZmodemTransfer::kReadStepMs)
            << "the loss must end the session before one read time-out";
    }
}

TEST(ZmodemProgressFigures, CpsAndEstimateFollowTheClock) {
    FakeTime time;
    CZmodemTransfer t;
    time.clock.Advance(123456);  // the start is not at zero
    // The figures must count from this mark. Counted from the clock's zero they would cover 128 s,
    // and 10000 / 129 would give 77 CPS.
    t.MarkStartTime();
    t.State().expectedSize = 100000;
    t.State().bytesTransferred = 10000;
    // The 4999 ms are cut down to 4 s, not rounded: rounding to 5 s would give 10000 / 6 = 1666.
    // The added one also keeps the division valid in the first second.
    time.clock.Advance(4999);  // four whole seconds
    t.ShowCps();
    t.ShowEstimatedTime();
    ZmodemProgress p = t.GetProgress();
    EXPECT_EQ(p.cps.str(), "2000 CPS") << "10000 bytes over 4 s + 1";
    EXPECT_EQ(t.Cps(), 2000);
    // 100000 / 2001 is 49.97, which is cut to 49 seconds.
    EXPECT_EQ(p.estimatedTime.str(), "00:00.49") << "100000 / (2000 + 1) seconds";

    t.State().bytesTransferred = 0;
    // ShowCps is not called again, yet the estimate changes, so it works from bytesTransferred and
    // not from the last rate shown. The rate is now 0, the divisor 0 + 1, and 100000 s are 27 h,
    // 46 min and 40 s.
    t.ShowEstimatedTime();
    EXPECT_EQ(t.GetProgress().estimatedTime.str(), "27:46.40") << "nothing moved yet: 100000 s";
}

TEST(ZmodemProgressFigures, FieldsShowTheirFormats) {
    CZmodemTransfer t;
    t.SetBarRange(5000);
    t.ShowFileSize(5000);
    t.ShowSubPacketLength(1024);
    t.ShowBytesTried(7168);
    t.ShowPosition(6144);
    t.ShowRetries(2, 9);
    ZmodemProgress p = t.GetProgress();
    EXPECT_EQ(p.fileSize.str(), "5000 bytes");
    EXPECT_EQ(p.subPacketLength.str(), "1024 bytes");
    EXPECT_EQ(p.bytesTried.str(), "7168 bytes");
    EXPECT_EQ(p.position.str(), "6144 bytes");
    // Position 6144 is beyond the range of 5000. The text shows the true position while the bar is
    // held at its end.
    EXPECT_EQ(p.barPosition, 5000) << "the bar stops at its range";
    EXPECT_EQ(p.retries.str(), "2/9");
    EXPECT_EQ(p.totalRetries, 9);

    struct Case {
        long seconds;
        const char* text;
    };
    // The format is hours, minutes, then seconds after a dot: 3725 = 3600 + 2 x 60 + 5. Hours are
    // not wrapped at a day or cut to two digits, as 360000 s shows with 100.
    for (Case c : {Case{0, "00:00.00"}, Case{59, "00:00.59"}, Case{61, "00:01.01"}, Case{3725, "01:02.05"},
                   Case{360000, "100:00.00"}})
        EXPECT_EQ(CZmodemTransfer::FormatDuration(c.seconds).str(), c.text) << c.seconds << " s";
}

// A null link makes the start return 1 at once with no worker behind it. Cancel must cope with
// that state, return 0 as it does for a running worker, and leave a result that is not success.
TEST(ZmodemStart, WithoutALinkNothingRunsAndACancelReportsFailure) {
    for (bool sending : {false, true}) {
        CZmodemTransfer t;
        TraceLines trace(t);
        if (sending)
            EXPECT_EQ(t.StartSend(nullptr, "/tmp/any", TRANSPORT_SERIAL), 1);
        else
            EXPECT_EQ(t.StartReceive(nullptr, "/tmp/any", TRANSPORT_SERIAL), 1);
        EXPECT_FALSE(t.IsRunning());
        EXPECT_EQ(t.GetProgress().status.str(), "Error in Initializing...");
        // Comparing with sending checks both directions: the line must be there for a send and
        // absent for a receive.
        EXPECT_EQ(trace.Has("idComDev -- NULL"), sending);
        EXPECT_EQ(t.Cancel(), 0);
        EXPECT_NE(t.GetResult().result, ZMODEM_SUCCESS) << "a transfer that never ran cannot have succeeded";
    }
}

// Gets the expected header from the engine itself, by catching what SendZabort writes. The tests
// below thus follow the engine's own encoding and hold no copy of the bytes. WriteLink returns 1,
// the value for a successful write.
std::string ZabortHeader() {
    struct Out : CZmodemEngine {
        int WriteLink(const BYTE* data, int count) override {
            bytes.append(reinterpret_cast<const char*>(data), std::size_t(count));
            return 1;
        }
        int readline() override { return -1; }
        int ClearRxBuffer() override { return 0; }
        std::string bytes;
    } out;
    out.SendZabort();
    return out.bytes;
}

// No fake clock is installed here, so the line's waits take real time and the worker is still
// waiting when the cancel comes. The cancel is requested on this thread, but the bytes must be
// written by the worker, so that two threads do not mix their output on the link.
TEST(ZmodemCancel, TheWorkerSendsTheCancelAndEndsWithAFailure) {
    for (bool sending : {false, true}) {
        const char* what = sending ? "sending" : "receiving";
        ScopedTempFile file;
        FakeLine line;
        CZmodemTransfer t;
        t.SetBlock(0, 16);
        std::atomic<int> doneResult{1};
        t.SetDoneCallback([&](int result) { doneResult = result; });
        if (sending)
            t.StartSend(&line, file.Path().c_str(), TRANSPORT_SERIAL);
        else
            t.StartReceive(&line, file.Path().c_str(), TRANSPORT_SERIAL);
        // Until the worker waits for the far end's first header.
        const int waiting = sending ? CZmodemSendSession::kWaitZrinit : CZmodemReceiveSession::kWaitZrqinit;
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
        while (t.StateNumber() != waiting && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Tells a worker that never got to its waiting state from one that did; cancelling earlier
        // would test a different moment.
        ASSERT_EQ(t.StateNumber(), waiting) << what;

        // The 0 returned means the request was taken, not that the worker is done, hence the wait
        // that follows.
        EXPECT_EQ(t.Cancel(), 0);
        ASSERT_TRUE(t.WaitForEnd(120000)) << what << ": the worker did not stop";
        EXPECT_NE(t.Result(), ZMODEM_SUCCESS) << what;
        EXPECT_EQ(doneResult.load(), t.Result()) << what;
        EXPECT_EQ(t.DataFile(), nullptr) << what << ": the data file stays open";

        const std::vector<BYTE> out = line.Written();
        // A cancelled sender ends with 20 CAN bytes, a cancelled receiver with a ZABORT header and
        // 10 CAN bytes. Just the tail is compared, since other output may come before it.
        const std::string tail = sending ? std::string(20, CAN) : ZabortHeader() + std::string(10, CAN);
        // Also keeps the iterator arithmetic below from starting before the first byte.
        ASSERT_GE(out.size(), tail.size()) << what;
        EXPECT_EQ(std::string(out.end() - long(tail.size()), out.end()), tail) << what << ": the cancel sequence";
        const std::set<std::thread::id> writers = line.Writers();
        EXPECT_EQ(writers.size(), 1u) << what << ": more than one thread wrote to the link";
        EXPECT_EQ(writers.count(std::this_thread::get_id()), 0u) << what << ": the cancelling thread wrote";
    }
}

TEST(ZmodemCancel, EndingTheTransferStopsItsWorker) {
    ScopedTempFile file;
    FakeLine line;
    {
        // The transfer is destroyed at the end of this block with its worker still running and no
        // Cancel or WaitForEnd called. The line is declared outside, so it outlives the worker and
        // its read counter can be checked afterwards.
        CZmodemTransfer t;
        t.StartReceive(&line, file.Path().c_str(), TRANSPORT_SERIAL);
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);  // a hang's guard
        while (t.StateNumber() != CZmodemReceiveSession::kWaitZrqinit && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The worker has gone with the object: nothing reads the line any more.
    const int reads = line.reads.load();
    // Real time, long enough for several of readline's short waits, so a worker that was still
    // alive would raise the counter.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(line.reads.load(), reads);
}

}  // namespace

namespace {
// The worker's answer is the caller's, also when the worker runs ahead of its starter (as a
// busy machine may have it) and meets the far end before StartReceive has returned.
TEST(ZmodemReceiveHere, RunsOnTheCallersThreadAsTheWorkerWould) {
    // Each case runs in three ways, and the result and the bytes written must agree in all of
    // them. Input and loss are set before the start, so the runs begin from the same state.
    const struct {
        const char* name;
        std::string farEnd;
        bool lost;
    } cases[] = {
        {"the far end aborts", std::string(10, CAN), false},
        {"the line is lost", "", true},
        {"the far end says nothing", "", false},
    };
    // The values also index results, written and whereNames, so the order of the names must match
    // and the arrays need one place for each.
    enum Where { kWorker, kWorkerAhead, kHere };
    const char* const whereNames[] = {"on the worker", "on a worker ahead of its starter", "on the caller's thread"};
    for (const auto& c : cases) {
        int results[3] = {};
        std::vector<BYTE> written[3];
        for (Where where : {kWorker, kWorkerAhead, kHere}) {
            SCOPED_TRACE(whereNames[where]);
            // Without the fake clock the silent case would sit through the receiver's time-outs in
            // real time, three times over.
            FakeTime time;
            ScopedTempFile file;
            FakeLine line;
            line.Feed(c.farEnd);
            line.lost = c.lost;
            CZmodemTransfer t;
            t.SetBlock(0, 16);
            if (where == kHere) {
                results[where] = t.RunReceive(&line, file.Path().c_str(), TRANSPORT_SERIAL);
                for (std::thread::id writer : line.Writers())
                    EXPECT_EQ(writer, std::this_thread::get_id()) << c.name << ": another thread wrote to the link";
            } else {
                // The held starter goes on once the worker has ended.
                t.SetDoneCallback([](int) { starter_hold::Release(); });
                // Has to come before StartReceive, as it acts on the next start. The done callback
                // above lifts the hold; by the time StartReceive returns the worker has ended, and
                // WaitForEnd and Result must still give its answer.
                if (where == kWorkerAhead) starter_hold::HoldNextStart();
                t.StartReceive(&line, file.Path().c_str(), TRANSPORT_SERIAL);
                ASSERT_TRUE(t.WaitForEnd(120000)) << c.name;
                results[where] = t.Result();
            }
            EXPECT_EQ(t.DataFile(), nullptr) << c.name << ": the data file stays open";
            written[where] = line.Written();
        }
        // The run on the caller's thread is the yardstick. This loop stands after the runs because
        // that one comes last.
        for (Where where : {kWorker, kWorkerAhead}) {
            EXPECT_EQ(results[where], results[kHere]) << c.name << ", " << whereNames[where];
            EXPECT_EQ(written[where], written[kHere])
                << c.name << ", " << whereNames[where] << ": what went to the far end differs";
        }
        EXPECT_NE(results[kHere], ZMODEM_SUCCESS) << c.name;
        // An empty farEnd covers both the lost and the silent line: a receiver that has heard
        // nothing sends nothing, not even a cancel. After an abort the whole output is compared,
        // so nothing may come before or after the cancel sequence.
        if (c.farEnd.empty()) EXPECT_TRUE(written[kHere].empty()) << c.name << ": something went to the far end";
        else EXPECT_EQ(std::string(written[kHere].begin(), written[kHere].end()), ZabortHeader() + std::string(10, CAN))
            << c.name << ": the abort was not answered with the receiver's cancel";
    }
}
}  // namespace
