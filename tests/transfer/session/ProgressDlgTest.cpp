// The progress step with sessions that stand in for the links: the monitor window fed
// from several threads, the refresh from the shared state, a quit during an ISDN
// transfer, Pellan's wait after a successful upgrade, and a session's own dialog shown
// on the user-interface thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "transfer/WizardFixture.h"
#include "common/session/MonitorDlg.h"
#include "common/session/ProgressDlg.h"
#include "common/session/SessionContext.h"

namespace {

using platform::DialogDriver;

// These ids tell WizardRun::Expect which window a handler is meant for. kQuit also serves
// AskingSession as the template of a dialog of its own.
constexpr UINT kSystem = 161, kLink = 155, kUser = 129, kProgress = 133, kAgain = 137, kQuit = 159, kWait = 162;

// Both cross threads: a dialog handler sets g_release on the user-interface thread and Hold polls
// it in the session, while g_answer goes from the session to the test.
std::atomic<bool> g_release{false};
std::atomic<int> g_answer{0};

// Waits until the test lets it end, or until it is stopped.
void Hold(CSessionContext& context) {
    while (!g_release && !context.StopRequested()) QThread::msleep(5);
}

// Logs from its own thread and two helpers, as a session with workers does.
int LoggingSession(CSessionContext& context) {
    LogStatus("NEGO_START.");
    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([w] {
            // Two helpers write 80 lines, four times what the log's 20-line ring holds, so text
            // taken from the ring afterwards could not satisfy the test.
            for (int i = 0; i < 40; ++i) LogStatus(CString::Formatted("worker %d line %02d", w, i));
        });
    for (auto& t : workers) t.join();
    LogStatus("..");
    LogStatus("..");
    LogStatus("NEGO_START...Success");
    // The values are set before Hold, so the refresh can show them while the transfer still counts
    // as running.
    SetSystemVersionText("2.2Ah");
    SetCurrentBytes(3000);
    DataSentFlag = 1;
    Hold(context);
    return 0;
}

int AbortableSession(CSessionContext& context) {
    // This session has no end of its own: it leaves when the operator's abort is requested or when
    // its thread is stopped. Its result of 24 is what leads to the failure boxes in the quit test.
    LogStatus("waiting for the operator");
    while (!UserAbortRequested && !context.StopRequested()) QThread::msleep(5);
    return 24;
}

int CountingSession(CSessionContext& context) {
    // The total decides whether the bar moves. Link 0 gets 8000, so the 2000 bytes below make 2000
    // x 100 / 8000 = 25; another link gets 0 and its bar stays at 0.
    SetProgressTotal(context.Settings().connectionType == 0 ? 8000 : 0);
    SetCurrentBytes(2000);
    SetRetryCount(2);
    SetStatusName("DATA_TRANSFER");
    Hold(context);
    return 1;
}

int AskingSession(CSessionContext& context) {
    // The dialog is built inside the lambda as well as run there, so its window belongs to the
    // user-interface thread. The session is held in this call until the dialog is answered and
    // then receives the result of DoModal.
    g_answer = context.RunOnGuiThread([] {
        CDialog ask(kQuit);
        return ask.DoModal();
    });
    return 0;
}

TransferTool WithSession(const TransferTool& base, int link, SessionFunction session) {
    // The session is put into a copy, so the tool that other tests take as their base keeps its
    // own sessions.
    TransferTool tool = base;
    tool.sessions[link] = session;
    return tool;
}

// The banner has "\r\n" line ends while the monitor's shown text has "\n", so the two match after
// this replacement.
QString ShownBanner() { return QString(CSessionLog::MonitorBanner()).replace("\r\n", "\n"); }

// Walks the first three steps to the progress step on a link.
void ToProgress(WizardRun& run, int linkRadio, const QString& file) {
    // An upload refuses a database file that is not there.
    if (file.endsWith(".USR") && !QFile::exists(file)) {
        // The file closes when db goes out of scope, so its 1024 bytes are written before the
        // wizard looks at it.
        QFile db(file);
        EXPECT_TRUE(db.open(QIODevice::WriteOnly));
        db.write(QByteArray(1024, 'D'));
    }
    // Handlers are registered in the order in which the windows will appear, and nothing is shown
    // until the test calls Run. A test therefore calls this helper first and adds its own steps
    // after it.
    run.Expect(kSystem, [](DialogDriver& d) { d.Ok(); });
    run.Expect(kLink, [linkRadio](DialogDriver& d) {
        d.Click(linkRadio);
        d.Ok();
    });
    run.Expect(kUser, [file](DialogDriver& d) {
        d.SetText(1002, file.toLocal8Bit().constData());
        // The user dialog has this field under 1073 or under 1274. Asking for the first lets one
        // helper serve both tools.
        d.SetText(d.Has(1073) ? 1073 : 1274, "10.0.0.9");
        d.Ok();
    });
}

// Writes the bytes as an upgrade image in the run's folder. The QFile closes on return, so the
// caller gets the path of a complete file.
QString Image(WizardRun& run, const QByteArray& bytes) {
    QFile image(run.Path("MPB.BIN"));
    EXPECT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(bytes);
    return image.fileName();
}

// The cast is not checked, so this may be called just from a kProgress handler, where the current
// dialog is a CProgressDlg.
CProgressDlg& Progress(DialogDriver& d) { return static_cast<CProgressDlg&>(*d.Dialog()); }

class ProgressDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flags are shared by the whole program. A g_release left true by an earlier test
        // would let Hold return at once, and the running transfer could no longer be looked at.
        g_release = false;
        g_answer = 0;
    }
};

TEST_F(ProgressDlgTest, TheMonitorShowsEveryLineOfTheTransferAndPellanWaitsForTheUpgrade) {
    const TransferTool tool = WithSession(PellanTool(), 1, &LoggingSession);
    WizardRun run(tool);
    ToProgress(run, 1027, Image(run, QByteArray(6000, 'x')));
    run.Expect(kProgress, [&](DialogDriver& d) {
        CMonitorDlg& monitor = Progress(d).Monitor();
        ASSERT_TRUE(monitor.GetSafeHwnd()) << "the monitor opens with the progress step";
        // Before the start button is pressed the monitor holds nothing but its banner.
        EXPECT_EQ(monitor.ShownText(), CString(ShownBanner()));
        d.Click(1012);
        // This is the last line the session logs, so once it is shown the lines logged before it
        // must be there too.
        ASSERT_TRUE(PumpUntil([&] { return monitor.ShownText().Find("NEGO_START...Success") != -1; }));
        const CString shown = monitor.ShownText();
        for (int w = 0; w < 2; ++w)
            for (int i = 0; i < 40; ++i)
                EXPECT_NE(shown.Find(CString::Formatted("worker %d line %02d\n", w, i)), -1) << w << " " << i;
        // Whichever helper ends last, its last line is number 39. Then the two ".." lines follow
        // without a line end, and the next line joins them: "..", ".." and "NEGO_START...Success"
        // become "....NEGO_START...Success".
        EXPECT_NE(shown.Find("line 39\n....NEGO_START...Success\n"), -1) << "a '.' line continues the text";
        // The version comes from the shared state by the refresh and not with the log lines, so it
        // needs a wait of its own. The wait's result is left to the next check, which prints the
        // text actually shown.
        PumpUntil([&] { return d.Text(1015) == "2.2Ah"; });
        EXPECT_EQ(d.Text(1015), "2.2Ah");
        EXPECT_EQ(d.Text(1272), "BEGINNING") << "Pellan's status stays as it opened";
        EXPECT_EQ(d.Text(1268), "6000");
        Picture(d, "progress-running.png");
        DialogDriver m(monitor);
        Picture(m, "monitor.png");
        // This comes last because the session may end from here on, and the checks above need it
        // running.
        g_release = true;
    });
    // The session returned 0, so the wait dialog comes up before the question whether to go again.
    run.Expect(kWait, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Wait - Upgrade VAROM/VAROMX/VAROS B.0Be");
        Picture(d, "pellan-upgrade-wait.png");
        d.Ok();
    });
    run.Expect(kAgain, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(run.Run(), 0);
    EXPECT_TRUE(run.boxes.Records().empty()) << "a successful upgrade shows the wait dialog only";
}

TEST_F(ProgressDlgTest, QuittingAnIsdnTransferAsksAndOnlyRequestsTheAbort) {
    const TransferTool tool = WithSession(MertokTool(), 0, &AbortableSession);
    WizardRun run(tool);
    ToProgress(run, 1026, run.Path("SITE.USR"));
    run.Expect(kProgress, [&](DialogDriver& d) {
        d.Click(1012);
        EXPECT_TRUE(d.IsEnabled(1020)) << "an ISDN transfer can be quit";
        // The click opens the quit question, and its handler below answers while this click is
        // still under way. The next line therefore already sees the effect of the answer.
        d.Click(1020);  // answered "&No" below
        EXPECT_EQ(UserAbortRequested, 0);
        d.Click(1020);  // answered "&Yes"
    });
    // The two kQuit handlers belong to the two clicks in their order: Cancel stands for "&No" and
    // leaves the transfer running, Ok stands for "&Yes" and requests the abort.
    run.Expect(kQuit, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(1040), "Database up/download is still in progress...");
        d.Cancel();
    });
    run.Expect(kQuit, [](DialogDriver& d) {
        Picture(d, "mertok-quit-warning.png");
        d.Ok();
    });
    // The aborted transfer is reported and the progress step comes again.
    run.Expect(kProgress, [&](DialogDriver& d) {
        EXPECT_TRUE(d.IsEnabled(1012));
        // No transfer is running now, so the same button leaves the wizard without a question, and
        // no third kQuit handler is registered.
        d.Click(1020);
    });
    EXPECT_EQ(run.Run(), 0);
    // The order counts: the general failure comes first and the reason, the user's abort, second.
    EXPECT_EQ(run.BoxTexts(), (std::vector<CString>{"Fail to up/download DB !\nSee Monitor dialog or trace file",
                                                    "ERROR : User has aborted database up/download !"}));
    EXPECT_EQ(ProgramStep, STEP_QUIT);
}

TEST_F(ProgressDlgTest, TheTimerShowsTheSessionsFiguresAndTheBarOnlyWithABarTotal) {
    struct Case {
        int linkRadio;
        int link;
        int bar;
    };
    // Radio 1026 selects link 0 and 1045 link 2, the index at which the session is placed in the
    // tool. A mismatch would start a different session from the one installed.
    for (const Case& c : {Case{1026, 0, 25}, Case{1045, 2, 0}}) {
        // The pass before this one ended by setting the flag, so it is cleared again; SetUp runs
        // once for the test and not for each pass.
        g_release = false;
        const TransferTool tool = WithSession(MertokTool(), c.link, &CountingSession);
        WizardRun run(tool);
        ToProgress(run, c.linkRadio, run.Path("SITE.USR"));
        run.Expect(kProgress, [&](DialogDriver& d) {
            d.Click(1012);
            ASSERT_TRUE(PumpUntil([&] { return d.Text(1269) == "2000"; })) << "the current bytes were never shown";
            EXPECT_EQ(d.Text(1273), "2");
            EXPECT_EQ(d.Text(1272), "DATA_TRANSFER") << "Mertok shows the session's status";
            auto* bar = static_cast<CProgressCtrl*>(d.Window().GetDlgItem(1262));
            EXPECT_EQ(bar->GetPos(), c.bar) << "link " << c.link;
            // Three ways out are tried while Hold keeps the session alive: the Esc key, the close
            // box and the Back button. The window handle must still be there afterwards.
            if (c.link == 2) {
                // While the transfer runs, Esc and the close box end nothing and Back is off.
                d.PressKey(VK_ESCAPE);
                d.CloseBox();
                EXPECT_FALSE(d.Click(1018)) << "Back is disabled";
                EXPECT_TRUE(d.Dialog()->GetSafeHwnd());
            }
            g_release = true;
        });
        run.Expect(kAgain, [](DialogDriver& d) { d.Cancel(); });
        EXPECT_EQ(run.Run(), 0);
    }
}

TEST_F(ProgressDlgTest, ASessionsDialogIsShownOnTheUserInterfaceThreadWhileTheSessionWaits) {
    const TransferTool tool = WithSession(PellanTool(), 1, &AskingSession);
    WizardRun run(tool);
    ToProgress(run, 1027, Image(run, "DOZIDERO"));
    // The click starts the session and the handler returns. The question comes later from the
    // session's thread, which is why it has a kQuit step of its own below.
    run.Expect(kProgress, [](DialogDriver& d) { d.Click(1012); });
    run.Expect(kQuit, [](DialogDriver& d) { d.Ok(); });
    run.Expect(kAgain, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(run.Run(), 0);
    // The value has gone the whole way: the dialog's Ok, DoModal, RunOnGuiThread and back into the
    // session.
    EXPECT_EQ(g_answer, IDOK);
}

// Every window shown now lies wholly on the screen's free area.
void ExpectWindowsOnScreen(const char* step) {
    // Pending show and move events are handled first, as a window's frame may not have its final
    // place until then.
    QCoreApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        // The frame rectangle includes the title bar and borders, so a window whose inside fits
        // but whose border does not is still caught. The free area it is held against leaves out
        // task bars and the like.
        const QRect frame = w->frameGeometry();
        EXPECT_TRUE(screen.contains(frame))
            << step << ": \"" << w->windowTitle().toStdString() << "\" at " << frame.x() << "," << frame.y() << " "
            << frame.width() << "x" << frame.height() << " on a screen of " << screen.width() << "x"
            << screen.height();
    }
}

// On a screen smaller than the operator's, each step of both tools' wizard, the progress
// window and its monitor lie wholly on the screen, where the progress and monitor windows
// would have their right edge beyond it.
TEST_F(ProgressDlgTest, EveryStepOfTheWizardLiesWhollyOnASmallScreen) {
    // On a wider screen the windows could fit without being moved, and the test would prove
    // nothing, so it stops here.
    ASSERT_LT(QGuiApplication::primaryScreen()->availableGeometry().width(), 1280);
    for (const TransferTool* tool : {&MertokTool(), &PellanTool()}) {
        SCOPED_TRACE(tool->name);
        WizardRun run(*tool);
        // A tool with a direction transfers a database file and the other one an image, so each
        // gets a file its user dialog accepts.
        const QString file = tool->hasDirection ? run.Path("SITE.USR") : Image(run, QByteArray(600, 'x'));
        if (tool->hasDirection) {
            QFile db(file);
            ASSERT_TRUE(db.open(QIODevice::WriteOnly));
            db.write(QByteArray(1024, 'D'));
        }
        run.Expect(kSystem, [](DialogDriver& d) {
            ExpectWindowsOnScreen("system selection");
            d.Ok();
        });
        run.Expect(kLink, [](DialogDriver& d) {
            ExpectWindowsOnScreen("connection type");
            d.Click(1027);
            d.Ok();
        });
        run.Expect(kUser, [file](DialogDriver& d) {
            ExpectWindowsOnScreen("user information");
            d.SetText(1002, file.toLocal8Bit().constData());
            d.SetText(d.Has(1073) ? 1073 : 1274, "10.0.0.9");
            d.Ok();
        });
        run.Expect(kProgress, [&](DialogDriver& d) {
            ASSERT_TRUE(Progress(d).Monitor().GetSafeHwnd());
            ExpectWindowsOnScreen("progress and monitor");
            // Nothing has been started, so this ends the run without a quit question.
            d.Click(1020);
        });
        EXPECT_EQ(run.Run(), 0);
    }
}

TEST_F(ProgressDlgTest, TheMonitorClosesItselfAndOpensAgainWithTheBannerWhileIdle) {
    WizardRun run(MertokTool());
    ToProgress(run, 1027, run.Path("SITE.USR"));
    run.Expect(kProgress, [&](DialogDriver& d) {
        CMonitorDlg& monitor = Progress(d).Monitor();
        DialogDriver m(monitor);
        m.Cancel();
        // The window goes away while events are handled and not within the Cancel call, hence the
        // wait.
        ASSERT_TRUE(PumpUntil([&] { return monitor.GetSafeHwnd() == nullptr; })) << "the monitor stayed";
        // The same CMonitorDlg object opens again with a new window, so the reference taken above
        // stays valid.
        d.Click(1028);
        ASSERT_TRUE(monitor.GetSafeHwnd());
        EXPECT_EQ(monitor.ShownText(), CString(ShownBanner()));
        d.Click(1018);
        EXPECT_FALSE(monitor.GetSafeHwnd()) << "Back closes the monitor";
    });
    // Back leads to the user dialog a second time, after the one ToProgress has answered;
    // cancelling it ends the run.
    run.Expect(kUser, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(run.Run(), 0);
}

}  // namespace
