// The session log: the 20-line ring, the monitor text with its '.' rule, lines from
// several threads reaching the monitor window whole and in order, and the trace file
// lines with each tool's stamp.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/MertokTool.h"
#include "app/PellanTool.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionMessages.h"
#include "common/session/TraceFile.h"
#include "core/Wnd.h"

namespace {

// Stands in for the monitor window: keeps every line that reaches it.
class LineCollector : public CWnd {
public:
    // The handle is made at once, so the collector can be attached to a log right after it is
    // constructed.
    LineCollector() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LOG_LINE) {
            // The message carries a CString on the heap and hands it to the receiver. The
            // unique_ptr takes it over, so the line is freed here after its text has been copied;
            // without that each received line would leak.
            std::unique_ptr<CString> line(reinterpret_cast<CString*>(lParam));
            // A message without a line is kept under a text of its own, so it counts and then
            // fails the comparison in the test instead of being lost.
            lines.push_back(line ? *line : CString("(no line)"));
            indexes.push_back(int(wParam));
        }
        return 0;
    }
    std::vector<CString> lines;
    std::vector<int> indexes;
};

// Posted lines arrive only while this thread handles events, so waiting has to pump them. After
// 120 seconds it gives up, and the condition is tried once more for the result.
bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

std::vector<std::string> ReadLines(const CString& path) {
    QFile file(path.toQString());
    std::vector<std::string> lines;
    // A file that cannot be opened gives the same empty list as an empty file, and the callers'
    // checks of size or content then fail.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    QTextStream in(&file);
    while (!in.atEnd()) lines.push_back(in.readLine().toStdString());
    return lines;
}

class SessionLogTest : public ::testing::Test {
protected:
    void SetUp() override { Trace(MertokTool()); }
    void TearDown() override {
        // The trace file object is shared by the whole program. Its clock and paths are cleared
        // before m_dir removes its folder, so the next test starts without a fixed time or a path
        // to a deleted folder.
        TheTraceFile().SetWallClock({});
        TheTraceFile().Configure("", "", "", "");
    }
    void Trace(const TransferTool& tool) {
        // The folder and the run's stamp are fixed, so the trace file's name can be foretold in
        // the tests.
        TheTraceFile().Configure(tool.traceFileFormat, tool.traceLineFormat, m_dir.path().toStdString(), "12251408");
    }
    QTemporaryDir m_dir;
};

TEST_F(SessionLogTest, TheRingKeepsTheLastTwentyLinesStartingAtSlotOne) {
    CSessionLog log;
    log.LogStatus("first");
    EXPECT_EQ(log.NewestIndex(), 1);
    EXPECT_EQ(log.Slot(1), "first");
    for (int i = 2; i <= 21; ++i) log.LogStatus(CString::Formatted("line %d", i));
    EXPECT_EQ(log.NewestIndex(), 1) << "the index wraps after slot 19";
    EXPECT_EQ(log.Slot(0), "line 20");
    EXPECT_EQ(log.Slot(1), "line 21");
    EXPECT_EQ(log.Slot(2), "line 2");
    EXPECT_EQ(log.Slot(20), "") << "a slot outside the ring";
    // After the reset the next line goes to slot 1 again, as in a new log.
    log.ResetIndex();
    log.LogStatus("again");
    EXPECT_EQ(log.Slot(1), "again");
}

TEST_F(SessionLogTest, ALongLineIsCutTo255CharactersWithoutSplittingACharacter) {
    CSessionLog log;
    log.LogStatus(std::string(300, 'x').c_str());
    EXPECT_EQ(log.Slot(1).GetLength(), 255);
    // 254 ASCII characters then a two-byte character that would straddle the limit.
    log.LogStatus((std::string(254, 'y') + "\xC3\xA9" + "z").c_str());
    // The limit counts bytes. The two-byte character would need bytes 255 and 256, so it is left
    // out whole, along with the "z" after it, and 254 remain.
    EXPECT_EQ(log.Slot(2).GetLength(), 254);
}

TEST_F(SessionLogTest, LinesReachTheMonitorOnlyWhileTheProgressDialogExists) {
    CSessionLog log;
    log.LogStatus("before the dialog");
    log.SetForwarding(true);
    // No window is attached, yet the text is gathered from here on. The line logged before
    // forwarding was switched on is not part of it.
    EXPECT_EQ(log.AttachMonitor(nullptr, true), CSessionLog::MonitorBanner());
    log.LogStatus("NEGO_START.");
    log.LogStatus("..");
    log.LogStatus("..");
    log.LogStatus("NEGO_START...Success");
    // A line end follows a line that does not begin with '.', so "NEGO_START." gets one. The two
    // ".." lines get none, and the next line is written straight behind them.
    EXPECT_EQ(log.MonitorText(),
              CString(CSessionLog::MonitorBanner()) + "NEGO_START.\r\n....NEGO_START...Success\r\n")
        << "a line that begins with '.' continues the text";
}

TEST_F(SessionLogTest, AMonitorOpenedDuringATransferShowsEveryLineOfThatTransfer) {
    CSessionLog log;
    log.SetForwarding(true);
    log.AttachMonitor(nullptr, true);
    log.LogStatus("gathered while closed");
    LineCollector monitor;
    // With false the returned text includes what was gathered while no window was attached, so a
    // monitor opened late can fill itself from it.
    const CString shown = log.AttachMonitor(monitor.GetSafeHwnd(), false);
    EXPECT_NE(shown.Find("gathered while closed"), -1);
    log.LogStatus("posted");
    // Exactly one line is expected: the earlier one came with the returned text and must not be
    // posted as well.
    ASSERT_TRUE(PumpUntil([&] { return monitor.lines.size() == 1; }));
    EXPECT_EQ(monitor.lines[0], "posted");
    // The collector is destroyed before the log, as it was declared later. Detaching first keeps
    // the log from holding the handle of a window that is gone.
    log.DetachMonitor();
}

TEST_F(SessionLogTest, LinesFromSeveralThreadsAllReachTheMonitorWholeAndInOrder) {
    CSessionLog log;
    log.SetForwarding(true);
    LineCollector monitor;
    log.AttachMonitor(monitor.GetSafeHwnd(), true);
    // 4 x 300 = 1200 lines take the 20-slot ring round 60 times. A message that pointed into the
    // ring would by then show a later line's text.
    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < kLines; ++i) log.LogStatus(CString::Formatted("thread %d line %04d", t, i));
        });
    // This thread handles no events while it joins, so LogStatus must not wait for the window to
    // take a line; if it did, both sides would wait for ever.
    for (auto& th : threads) th.join();
    ASSERT_TRUE(PumpUntil([&] { return monitor.lines.size() == size_t(kThreads * kLines); }))
        << "the monitor received " << monitor.lines.size() << " of " << kThreads * kLines << " lines";

    // Each thread's lines arrive whole and in the order they were logged, although the
    // ring went round many times meanwhile.
    std::map<int, int> next;
    for (const CString& line : monitor.lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line, "thread %d line %d", &t, &i), 2) << "a damaged line: " << line.c_str();
        // next[t] begins at 0. A lost line shows as a number that is too high, a repeated or late
        // one as a number that is too low.
        EXPECT_EQ(i, next[t]) << "thread " << t;
        // Counting goes on from the line that came, so one lost line is reported once and not for
        // all the lines after it.
        next[t] = i + 1;
    }
    // Lines missing at the end of a thread leave no gap to notice above, so the final count is
    // checked too.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
    EXPECT_NE(log.MonitorText().Find("thread 3 line 0299\r\n"), -1);

    const auto traced = ReadLines(TheTraceFile().Path());
    EXPECT_EQ(traced.size(), size_t(kThreads * kLines)) << "the trace file lost lines";
    log.DetachMonitor();
}

// The fixed time is built from a midnight in UTC: 1700000000 less its remainder of 80000 by 86400.
// To this 13 h, 5 min, 9 s and 42 ms are added, so the expected stamp does not depend on the
// machine's time zone.
TEST_F(SessionLogTest, TraceLinesCarryEachToolsStampAndTheFileNameCarriesTheRun) {
    using namespace std::chrono;
    // 13:05:09.042 UTC.
    const auto at = system_clock::time_point(seconds(1700000000 - 1700000000 % 86400 + 13 * 3600 + 5 * 60 + 9)) +
                    milliseconds(42);
    struct Case {
        const TransferTool& tool;
        const char* fileName;
        const char* line;
    };
    // The stamps differ in the milliseconds: 42 is filled with a zero in front for Mertok, "042",
    // and with a space behind for Pellan, "42 ". The file names differ as well, so the second pass
    // does not find the first pass's lines.
    for (const Case& c : {Case{MertokTool(), "VIdErir_trace_12251408.txt", "[13:05:09.042]CONNECT."},
                          Case{PellanTool(), "ZAvaviva_trace_12251408.txt", "[13:05:09.42 ]CONNECT."}}) {
        Trace(c.tool);
        TheTraceFile().SetWallClock([at] { return at; });
        const CString path = TheTraceFile().Path();
        EXPECT_EQ(path, (m_dir.path() + "/" + c.fileName).toStdString());
        CSessionLog log;
        log.LogStatus("CONNECT.");
        log.LogStatus(".");
        const auto lines = ReadLines(path);
        ASSERT_EQ(lines.size(), 2u) << c.tool.name;
        EXPECT_EQ(lines[0], c.line) << c.tool.name;
        // The monitor would join the "." to the line before, but here it has its own stamp, so the
        // line ends in "].".
        EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "].") << "a '.' line is a line of its own in the trace";
    }
    // With 7 ms two places have to be filled, "007" against "7  ". The line end is part of the
    // formatted line.
    EXPECT_EQ(CTraceFile::FormatLine(MertokTool().traceLineFormat, 0, 0, 0, 7, "x"), "[00:00:00.007]x\n");
    EXPECT_EQ(CTraceFile::FormatLine(PellanTool().traceLineFormat, 23, 59, 59, 7, "x"), "[23:59:59.7  ]x\n");
}

TEST_F(SessionLogTest, TheRealClockStampsUtcTimeOfDay) {
    CSessionLog log;
    log.LogStatus("now");
    const auto lines = ReadLines(TheTraceFile().Path());
    ASSERT_EQ(lines.size(), 1u);
    // No clock has been set, so the time itself is unknown and just its form is checked, with
    // three digits of milliseconds as Mertok writes them.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[[0-2]\d:[0-5]\d:[0-5]\d\.\d{3}\]now)"))) << lines[0];
}

TEST_F(SessionLogTest, ALineThatCannotBeTracedIsDroppedQuietly) {
    // The folder in this format does not exist, so the file cannot be opened. Logging must go on
    // all the same and the line must reach the ring.
    TheTraceFile().Configure("%s\\missing-folder\\trace_%s.txt", MertokTool().traceLineFormat,
                             m_dir.path().toStdString(), "1");
    CSessionLog log;
    log.LogStatus("kept in the ring");
    EXPECT_EQ(log.Slot(1), "kept in the ring");
}

// A link in the trace file's place is not written through, and that is said once.
TEST_F(SessionLogTest, ALinkInTheTraceFilesPlaceIsNotWrittenThrough) {
    const CString own = m_dir.path().toStdString() + "/own.txt";
    {
        QFile file(own.toQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine\n");
    }
    // The link is made before the first line is logged, so the trace file finds it already in its
    // place.
    ASSERT_TRUE(QFile::link(own.toQString(), TheTraceFile().Path().toQString()));
    testing::internal::CaptureStderr();
    CSessionLog log;
    log.LogStatus("one");
    log.LogStatus("two");
    const std::string said = testing::internal::GetCapturedStderr();
    // The target still holds its one line, so neither of the two logged lines went through the
    // link.
    EXPECT_EQ(ReadLines(own), std::vector<std::string>{"mine"});
    const std::string line = "Trace file not used, nothing is written to it: " + TheTraceFile().Path().str() +
                             " is a link, not a regular file\n";
    // The whole of the captured text is compared, so a second message for the second line would
    // fail here.
    EXPECT_EQ(said, line);
}

}  // namespace
