// The session thread: it waits for the start event, runs the session of the chosen link
// (a link without one runs nothing), stores the result before it reports the end, runs
// the session's dialogs on the user-interface thread, and stops when asked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

#include "app/MertokTool.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionMessages.h"
#include "common/session/SessionThread.h"
#include "core/Wnd.h"

namespace {

// Stands in for the progress dialog.
class DoneCollector : public CWnd {
public:
    DoneCollector() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
        if (message == WM_SESSION_DONE) {
            ++done;
            // The result is copied at the moment the message arrives. Reading it later in the test
            // would not show whether it was stored before the end was reported.
            resultAtDone = SessionResult;
        }
        return 0;
    }
    int done = 0;
    // Differs from the -1 that SetUp stores, so it tells "no message came" from "the result was
    // untouched".
    int resultAtDone = -99;
};

// Pumping here also runs what a session hands over with RunOnGuiThread, so a test has to wait this
// way and not by sleeping, or such a session would never go on.
bool PumpUntil(const std::function<bool()>& ready) {
    QElapsedTimer t;
    t.start();
    while (!ready() && t.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ready();
}

// Atomic because the session's thread and the test's thread both use them.
std::atomic<int> g_sessionsRun{0};
std::atomic<bool> g_dialogOnGuiThread{false};
std::atomic<int> g_dialogAnswer{0};

int FakeSession(CSessionContext& context) {
    ++g_sessionsRun;
    LogStatus(CString::Formatted("session for %s", context.Settings().address.c_str()));
    // The lambda runs on the application's thread and records that, while the session waits here
    // for its IDOK.
    g_dialogAnswer = context.RunOnGuiThread([] {
        g_dialogOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return IDOK;
    });
    return 24;
}

int WaitingSession(CSessionContext& context) {
    // Only a stop request ends this session, so a result of 13 proves that the request reached it.
    ++g_sessionsRun;
    while (!context.StopRequested()) QThread::msleep(5);
    return 13;
}

TransferTool ToolWith(SessionFunction session) {
    TransferTool tool = MertokTool();
    // Slot 1 is the one chosen by a connectionType of 1, which the tests set whenever they want
    // this session to run.
    tool.sessions[1] = session;
    return tool;
}

class SessionThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionsRun = 0;
        g_dialogOnGuiThread = false;
        g_dialogAnswer = 0;
        // The result is shared by the whole program; -1 lets a test see that nothing was stored.
        SessionResult = -1;
    }
};

TEST_F(SessionThreadTest, TheSessionOfTheLinkRunsAfterTheStartEventAndItsResultPrecedesTheEnd) {
    const TransferTool tool = ToolWith(&FakeSession);
    DoneCollector dialog;
    CSessionThread thread;
    SessionSettings settings;
    settings.connectionType = 1;
    settings.address = "10.1.1.1";
    ASSERT_TRUE(thread.Start(tool, settings, dialog.GetSafeHwnd()));
    // Nothing runs before the dialog has set the start event.
    QThread::msleep(50);
    // Events are handled once as well, so that anything the thread might have sent too early would
    // have been received by now.
    QCoreApplication::processEvents();
    EXPECT_EQ(g_sessionsRun, 0);
    thread.SignalStart();
    ASSERT_TRUE(PumpUntil([&] { return dialog.done == 1; }));
    EXPECT_EQ(dialog.resultAtDone, 24);
    EXPECT_TRUE(g_dialogOnGuiThread) << "the session's dialog ran on the session thread";
    EXPECT_EQ(g_dialogAnswer, IDOK);
    EXPECT_TRUE(thread.Stop(120000));
}

TEST_F(SessionThreadTest, ALinkWithoutASessionRunsNothingAndLeavesTheResultAlone) {
    DoneCollector dialog;
    // A tool whose links have no sessions yet.
    TransferTool tool = MertokTool();
    // All the slots are emptied, so the test does not depend on which sessions the tool itself
    // has.
    for (SessionFunction& session : tool.sessions) session = nullptr;
    // Each link gets a new thread, but the collector is shared, so its count has to be link + 1
    // after each pass: the end is reported even when nothing ran.
    for (int link : {0, 1, 2, 3, 4}) {
        CSessionThread thread;
        SessionSettings settings;
        settings.connectionType = link;
        // The log is shared and may already hold lines, so its position is compared with the one
        // before and not with a fixed number.
        const int before = SessionLog().NewestIndex();
        ASSERT_TRUE(thread.Start(tool, settings, dialog.GetSafeHwnd()));
        thread.SignalStart();
        ASSERT_TRUE(PumpUntil([&] { return dialog.done == link + 1; })) << "link " << link;
        EXPECT_EQ(SessionResult, -1) << "link " << link;
        EXPECT_EQ(SessionLog().NewestIndex(), before) << "link " << link << " logged something";
    }
}

TEST_F(SessionThreadTest, StoppingEndsAWaitingThreadAndAsksARunningSessionToFinish) {
    DoneCollector dialog;
    {
        CSessionThread thread;
        SessionSettings settings;
        settings.connectionType = 1;
        ASSERT_TRUE(thread.Start(ToolWith(&WaitingSession), settings, dialog.GetSafeHwnd()));
        // The start event was never set, so Stop has to wake the waiting thread itself, and the
        // session must not run on the way out.
        EXPECT_TRUE(thread.Stop(120000)) << "a thread waiting for its start did not end";
        EXPECT_EQ(g_sessionsRun, 0);
    }
    const TransferTool tool = ToolWith(&WaitingSession);
    CSessionThread thread;
    SessionSettings settings;
    settings.connectionType = 1;
    ASSERT_TRUE(thread.Start(tool, settings, dialog.GetSafeHwnd()));
    thread.SignalStart();
    // The stop must come after the session has begun. Sooner, the thread could end without running
    // it, as in the first half, and the result would stay at -1.
    ASSERT_TRUE(PumpUntil([] { return g_sessionsRun == 1; }));
    EXPECT_TRUE(thread.Stop(120000));
    // Stop has returned, so the thread is over and the result is final: a session that was asked
    // to stop still has its return value stored.
    EXPECT_EQ(SessionResult, 13) << "the session finished its way";
}

}  // namespace
