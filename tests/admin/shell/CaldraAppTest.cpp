// Caldra's start-up and the way the main frame hands Sabrel's replies to the pages.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>
#include <QMdiArea>

#include "admin/CaldraAppFixture.h"
#include "admin/CaldraSessionFixture.h"
#include "core/Paths.h"
#include "core/Profile.h"
#include "dialogs/TraceDlg.h"
#include "engine/PacketTrace.h"
#include "shell/CommunicatingDlg.h"
#include "text/LanguageText.h"
#include "shell/ItemTable.h"
#include "resources/ResourceIds.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"
#include "ui/RenderWidget.h"

namespace {

// The fixture has already started one Caldra in this process, so the second application object
// meets a running one. Its refusal must leave no frame behind, show no message box and leave the
// first window registered as the main window.
TEST_F(CaldraAppFixture, StartUpShowsTheMainWindowAndASecondStartEndsQuietly) {
    EXPECT_EQ(AfxGetMainWnd(), frame);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(frame->GetWindowText(), "VARO-Series Caldra Software");
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
    EXPECT_EQ(app->LogonState().GetPlanType(), 1);
    // Without an MDI area the expression yields 1, so a missing area fails the check instead of
    // passing as "no windows".
    EXPECT_EQ(frame->MdiArea() ? frame->GetChildren().size() : 1u, 0u) << "no category window at start-up";
    EXPECT_EQ(g_languageSelect, kLanguageEnglish);
    EXPECT_EQ(platform::MachineRegistry::GetInt(kLanguageSelectKey, kLanguageSelectValue, 0), DWORD(kLanguageEnglish))
        << "a missing language choice is stored as English";

    CCaldraApp second;
    EXPECT_FALSE(second.InitInstance()) << "a second Caldra must not start";
    EXPECT_EQ(second.GetMainFrame(), nullptr);
    EXPECT_EQ(AfxGetMainWnd(), frame) << "the first one is untouched";
    EXPECT_EQ(boxes.Count(), 0) << "the second start ends without a message";
    second.ExitInstance();
}

// On a screen smaller than the main window's first size would like, the main window is
// centred and wholly on it, and so is the password dialog.
TEST_F(CaldraAppFixture, TheWindowsOfTheStartLieWhollyOnTheScreen) {
    // Pending layout and move events have to be handled first, or the geometry read below could
    // still be that from before the windows were placed.
    PumpEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(screen.width(), 1280) << "the test wants a screen narrower than the main window's first size";
    const QRect main = frame->GetWidget()->frameGeometry();
    // QRect::center() rounds to whole pixels, so two centred rectangles can differ by a pixel on
    // each axis. The Manhattan length adds both axes, hence the limit of 2.
    EXPECT_LE((main.center() - screen.center()).manhattanLength(), 2)
        << "the main window is centred at " << main.center().x() << "," << main.center().y();
    // Hidden top-level widgets are skipped, so the loop could pass without checking anything. The
    // count makes sure that at least two visible windows were measured.
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        ++shown;
        EXPECT_TRUE(screen.contains(w->frameGeometry()))
            << "\"" << w->windowTitle().toStdString() << "\" at " << w->frameGeometry().x() << ","
            << w->frameGeometry().y() << " " << w->width() << "x" << w->height();
    }
    EXPECT_GE(shown, 2) << "the main window and the password dialog";
}

TEST_F(CaldraAppFixture, PictureOfTheMainWindowAfterStartUp) {
    PumpEvents();
    const QString path = platform::ArtefactsDir() + "/caldra-main-window.png";
    ASSERT_TRUE(platform::RenderWindowToPng(frame->GetWidget(), path));

    // BeginRequest returns 1 when it has opened the wait window. The driver below needs that
    // dialog to exist, so both results are asserted before it is built.
    ASSERT_EQ(app->BeginRequest(), 1);
    ASSERT_NE(app->GetWaitDialog(), nullptr);
    platform::DialogDriver wait(*app->GetWaitDialog());
    EXPECT_EQ(wait.Caption(), "Communicating with VARO System...");
    EXPECT_EQ(wait.Text(IDC_WAIT_TEXT), "Now send command to VARO System");
    wait.SavePng(platform::ArtefactsDir() + "/caldra-wait-window.png");
    // The operator cannot end the wait.
    wait.PressKey(VK_ESCAPE);
    wait.PressKey(VK_RETURN);
    wait.CloseBox();
    PumpEvents();
    EXPECT_TRUE(app->GetWaitDialog()->IsWindowVisible());
    // The return value tells whether there was a window to close: 1 for the first call, 0 for the
    // second, which finds none open and does no harm.
    EXPECT_EQ(app->CloseWaitDialog(), 1);
    EXPECT_EQ(app->CloseWaitDialog(), 0);
}

// It ends without a word, and its status tells whoever started it that it did not start.
TEST_F(CaldraAppFixture, TheProgramStartedAgainReturnsAtOnce) {
    // The fixture's Caldra is running in the test process, so this separate process must detect it
    // across process borders, unlike the second CCaldraApp object in the start-up test.
    const QString program = QCoreApplication::applicationDirPath() + "/caldra";
    ASSERT_TRUE(QFileInfo::exists(program)) << "caldra was not built beside the tests";
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(60000)) << "the second Caldra kept running";
    // QProcess reports a crash as CrashExit, and the exit code means something only after a normal
    // exit, so the status is checked first.
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), kFailedStartExitCode) << "a start that failed ended as one that went well";
}

// Run only by the test below, as its child: a session test whose Caldra finds no data
// folders beside it, as when it runs before the build has copied them.
class CaldraWithoutDataFolders : public CaldraSessionFixture {
protected:
    // The folder has to be replaced before the base SetUp, which starts Caldra; set afterwards, it
    // would come too late for the start to miss its data.
    void SetUp() override {
        ASSERT_TRUE(emptyProgramDir.isValid());
        platform::SetProgramDirForTesting(emptyProgramDir.path().toUtf8().constData());
        CaldraSessionFixture::SetUp();
    }
    // The base class takes its Caldra down while the replaced folder is still in force. Clearing
    // the override last keeps the setting, which outlives this fixture, from reaching later tests
    // in the process.
    void TearDown() override {
        CaldraSessionFixture::TearDown();
        platform::SetProgramDirForTesting(nullptr);
    }
    // Deleted from disk with the fixture object, which googletest destroys after TearDown, so the
    // folder exists for the whole life of the session.
    QTemporaryDir emptyProgramDir;
};

// The DISABLED_ prefix keeps this test out of ordinary runs, where it would count as a failure. It
// is meant to fail in SetUp, in which case googletest skips the body.
TEST_F(CaldraWithoutDataFolders, DISABLED_LogsOn) { EXPECT_EQ(app->LogonState().IsLoggedOn(), 1); }

// Runs this same test binary again as a child, with a filter for the fixture above and the flag
// that lets disabled tests run. The failure happens in the child, so the parent can expect it and
// still pass.
TEST(CaldraSessionStart, ASessionTestWhoseCaldraDidNotStartFails) {
    QProcess child;
    // With standard error merged into standard output, a single readAll() collects the whole text,
    // whichever stream the message went to.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CaldraWithoutDataFolders.*", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForFinished(60000)) << "the session test kept running";
    const std::string out = QString::fromUtf8(child.readAll()).toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out;
    EXPECT_NE(child.exitCode(), 0) << "the session test passed without Caldra\n" << out;
    // A nonzero exit code alone could come from another failure. The message ties it to the start
    // that was refused for want of its data.
    EXPECT_NE(out.find("Caldra did not start: Table 인텍스를 찾을 수 없습니다."), std::string::npos) << out;
}

// Closing the main window takes Sabrel's trace window with it; the trace file written
// when the protocol object ends must still hold every line.
TEST_F(CaldraAppFixture, TheTraceFileWrittenAtTheEndHoldsTheLinesOfTheRun) {
    // The order matters: DrainPosted delivers both lines while the trace window still exists,
    // WM_CLOSE then destroys that window, and DestroyInstance writes the file last. Writing before
    // the close would not show whether the lines survive the window.
    SendTraceLine("[PROGRAM Number LOG ON State Request]==>");
    SendTraceLine("20  09  ");
    EXPECT_TRUE(DrainPosted());
    frame->SendMessage(WM_CLOSE);
    PumpEvents();
    CProtocolEngine::DestroyInstance();
    QFile file(workDir.filePath(CTraceDlg::kDestroyFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no trace file at the end";
    EXPECT_EQ(file.readAll(), "[PROGRAM Number LOG ON State Request]==>\r\n20  09  \r\n")
        << "the trace file lost the lines the trace window held";
}

// Without a display Caldra says so and ends by itself: no abort, no core file.
TEST(CaldraProgram, WithADisplayThatCannotBeOpenedItSaysSoAndFails) {
    const QString program = QCoreApplication::applicationDirPath() + "/caldra";
    ASSERT_TRUE(QFileInfo::exists(program)) << "caldra was not built beside the tests";
    // The empty string stands for no DISPLAY variable at all; ":99" names a display on which no
    // server is expected. The first has nothing to connect to, the second fails on connecting.
    for (const char* display : {"", ":99"}) {
        SCOPED_TRACE(display);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM has to go as well: a test run under "offscreen" would pass it on to the
        // child, which would then start happily without a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        if (*display) env.insert("DISPLAY", display);
        QProcess caldra;
        caldra.setProcessEnvironment(env);
        caldra.start(program, {});
        ASSERT_TRUE(caldra.waitForFinished(60000)) << "Caldra kept running without a display";
        EXPECT_EQ(caldra.exitStatus(), QProcess::NormalExit) << "Caldra aborted";
        EXPECT_NE(caldra.exitCode(), 0);
        const QString err = QString::fromUtf8(caldra.readAllStandardError());
        EXPECT_TRUE(err.contains("caldra: cannot open the display")) << err.toStdString();
        EXPECT_TRUE(err.contains("QT_QPA_PLATFORM=offscreen")) << err.toStdString();
    }
}

// The trace files of the Debug Window's Close and of the program's end are written into
// the current folder: Caldra must stay in the folder it was started from, as an installed
// program's own folder is no place to write.
TEST(CaldraProgram, RunsInTheFolderItWasStartedFrom) {
    const QString program = QCoreApplication::applicationDirPath() + "/caldra";
    ASSERT_TRUE(QFileInfo::exists(program)) << "caldra was not built beside the tests";
    // Two separate folders, so that the working folder checked at the end cannot be confused with
    // the one that holds the child's settings and state.
    QTemporaryDir home, started;
    ASSERT_TRUE(home.isValid() && started.isValid());
    // A runtime folder of its own, so that no Caldra of this process counts as running.
    const QString runtime = home.filePath("run");
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The XDG base directory rules want the runtime folder to be accessible to its owner alone,
    // and mkpath does not promise such permissions by itself.
    ASSERT_TRUE(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_STATE_HOME", home.filePath("state"));
    QProcess caldra;
    caldra.setProcessEnvironment(env);
    caldra.setWorkingDirectory(started.path());
    caldra.start(program, {});
    ASSERT_TRUE(caldra.waitForStarted());
    // The main window is published once the program has made it, after its start-up; the
    // limit only guards against a hang.
    const QString mainWindow = runtime + "/varo-windows/VARO-Series Caldra Software";
    QElapsedTimer looked;
    looked.start();
    // The wait ends when the window's entry appears, the child exits or 120 seconds have passed.
    // qWait keeps the event loop turning, which QProcess needs to notice that the child has ended;
    // with a plain sleep, state() would go on saying Running.
    while (!QFileInfo::exists(mainWindow) && caldra.state() == QProcess::Running && looked.elapsed() < 120000)
        QTest::qWait(50);
    // Both facts are gathered before the kill, since the /proc entry goes away with the process.
    // The assertions wait until the child has ended.
    const bool up = QFileInfo::exists(mainWindow);
    // The cwd link in /proc gives the folder the process is in now, not the one it was given. Both
    // sides are made canonical, so a temporary folder reached through a symbolic link still
    // compares equal.
    const QString current = QFileInfo(QString("/proc/%1/cwd").arg(caldra.processId())).canonicalFilePath();
    caldra.kill();
    caldra.waitForFinished();
    ASSERT_TRUE(up) << "Caldra did not show its main window\n" << caldra.readAllStandardError().toStdString();
    EXPECT_EQ(current.toStdString(), QFileInfo(started.path()).canonicalFilePath().toStdString())
        << "Caldra left the folder it was started from, where its trace files belong";
}

TEST_F(CaldraAppFixture, TheItemWindowShowsEveryLabelWholeWithItsPgmNumber) {
    auto* tree = qobject_cast<QTreeWidget*>(frame->m_itemTree.GetTree()->GetWidget());
    ASSERT_NE(tree, nullptr);
    // An item inside a collapsed branch has no visible rectangle to measure, so the whole tree is
    // opened first.
    tree->expandAll();
    PumpEvents();
    int items = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++items) {
        const QString label = (*it)->text(0);
        // The item's rectangle must be at least as wide as its text in the tree's font; a narrower
        // one would cut the label.
        EXPECT_GE(tree->visualItemRect(*it).width(), tree->fontMetrics().horizontalAdvance(label))
            << "cut in the Item Window: " << label.toStdString();
    }
    EXPECT_GT(items, 100);
}

// Follows two replies from the posted message through the frame to the page named by the route.
// The recording page notes the data, the cursor and the state of the wait window as it is entered,
// since looking afterwards would show just the final state.
TEST_F(CaldraAppFixture, ARepliedArrayReachesTheCurrentPageWithTheCursorAtItsStart) {
    RecordingCategoryWindow* window = OpenCategory(1, 104);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app->Route().GetCategory(), 1);
    EXPECT_EQ(app->Route().GetPgm(), 104);
    RecordingPage* page = window->Page(104);

    // A read of two replies: the wait window stays open until the second.
    ASSERT_EQ(app->BeginRequest(), 1);
    // The count goes from 2 to 1 with the first reply and to 0 with the second. The wait window
    // closes when it reaches 0, before the page is called, which is why the recorded states are
    // true, then false.
    app->AddPendingReplies(2);
    EXPECT_FALSE(frame->IsWindowEnabled()) << "the main window waits with the wait window";
    PostReply(0, {1, 0, 0x25});
    PostReply(0, {2, 0, 0x31, 0x32});
    ASSERT_TRUE(PumpUntil([&] { return page->replies.size() == 2; }));

    EXPECT_EQ(page->replies, (std::vector<std::vector<DWORD>>{{1, 0, 0x25}, {2, 0, 0x31, 0x32}}));
    EXPECT_EQ(page->cursorAtEntry, (std::vector<int>{0, 0})) << "each reply is read from its start";
    EXPECT_EQ(page->waitOpenAtEntry, (std::vector<bool>{true, false})) << "the last reply closes the wait window";
    EXPECT_EQ(page->m_received, 1);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(window->Page(100)->replies.size(), 0u) << "only the current page is called";
}

TEST_F(CaldraAppFixture, ARefusalClosesTheWaitWindowAndCallsNoPage) {
    RecordingCategoryWindow* window = OpenCategory(1, 101);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(app->BeginRequest(), 1);
    app->AddPendingReplies(1);
    // Leaves old data in the buffer and moves the cursor off the start. Otherwise the checks for
    // an empty buffer and position 0 could hold even if the refusal cleared nothing.
    app->GetReplyBuffer().Assign(CDWordArray(std::vector<DWORD>{9, 9, 9}));
    app->ReadReplyByte();

    PostReply(3, {}, false);
    ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen(); })) << "the refusal left the wait window open";
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(app->GetReplyBuffer().GetElements().GetSize(), 0) << "a refusal carries no data";
    EXPECT_EQ(app->GetReplyBuffer().GetReplyPos(), 0);
    for (auto& page : window->pages) EXPECT_TRUE(page->replies.empty()) << "PGM " << page->m_pgm << " was called";
    EXPECT_EQ(boxes.Count(), 0);
}

// A reply nobody can take is still counted, so the wait ends and the watchdog has no
// count to end the session over; a missing page keeps its message.
TEST_F(CaldraAppFixture, ARepliedArrayWithoutItsPageIsCountedAndDropped) {
    struct Case {
        const char* name;
        int category;
        int pgm;
        // Null means that the reply is dropped without a message box.
        const char* message;
    };
    const Case cases[] = {
        {"category without a window", 7, 220, nullptr},
        {"PGM the sheet lacks", 1, 230, "Can't Find appropriate Page!"},
    };
    // Category 1 gets its window here, so the second case finds a sheet and fails on the page,
    // while the first finds no window at all.
    ASSERT_NE(OpenCategory(1, 100), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        // The route is set by hand because going through the frame would open the missing window.
        // It decides where the next reply goes.
        app->Route().SetCategory(c.category);
        app->Route().SetPage(app->Route().GetCategory(), c.pgm);
        ASSERT_EQ(app->BeginRequest(), 1);
        app->AddPendingReplies(1);
        PostReply(0, {1, 0, 5});
        ASSERT_TRUE(PumpUntil([&] { return !app->IsWaitDialogOpen(); }));
        EXPECT_EQ(app->GetPendingReplies(), 0);
        EXPECT_TRUE(frame->IsWindowEnabled());
        if (c.message) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.LastText(), c.message);
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
    }
}

TEST_F(CaldraAppFixture, CategoryWindowsOpenOnceAndFollowTheSelection) {
    // The session is logged off first to show that the refusal creates no window; the same call
    // succeeds once logged on.
    app->LogonState().SetLoggedOn(0);
    EXPECT_EQ(frame->OpenPgmWindow("Tables", 7, 220), 0) << "logged off: nothing opens";
    EXPECT_EQ(frame->FindCategoryWindow(7), nullptr);

    app->LogonState().SetLoggedOn(1);
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 220), 1);
    auto* tables = dynamic_cast<RecordingCategoryWindow*>(frame->FindCategoryWindow(7));
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->GetCategory(), 7);
    EXPECT_EQ(tables->GetTitle(), "Tables");
    // -1 asks for the category without naming a page, and the route then holds the category's
    // first, 100. This also makes category 1 the latest window, so the next call has to bring
    // category 7 back to the front.
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, -1), 1);
    auto* preProgrammed = dynamic_cast<RecordingCategoryWindow*>(frame->FindCategoryWindow(1));
    ASSERT_NE(preProgrammed, nullptr);
    EXPECT_EQ(app->Route().GetPgm(), 100) << "a category node shows its first page";

    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 232), 1);
    EXPECT_EQ(frame->FindCategoryWindow(7), tables) << "one window per category";
    EXPECT_EQ(frame->MDIGetActive(), tables);
    EXPECT_EQ(tables->selected.back(), 232);
    EXPECT_EQ(app->Route().GetCategory(), 7);
    EXPECT_EQ(app->Route().GetPgm(), 232);

    frame->Command(ID_RELOAD);
    EXPECT_EQ(tables->reloads, 1) << "Reload goes to the active category window";

    // The handle is kept because the window object may be gone after the close, so the tables
    // pointer must not be followed from there on.
    HWND closed = tables->GetSafeHwnd();
    tables->SendMessage(WM_CLOSE);
    PumpEvents();
    EXPECT_FALSE(IsWindow(closed));
    EXPECT_EQ(frame->FindCategoryWindow(7), nullptr) << "a closed window leaves the map";
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 220), 1);
    // Compared with null rather than with the old pointer, as a new window may be allocated at the
    // same address.
    EXPECT_NE(frame->FindCategoryWindow(7), nullptr) << "and opens anew";
}

// Checks the commands in both session states. Connect and the connection type go with being logged
// off, Disconnect and the Debug Window with being logged on, and the Item Window with either.
TEST_F(CaldraAppFixture, MenuCommandsFollowTheSession) {
    struct Case {
        UINT command;
        bool loggedOff;
        bool loggedOn;
    };
    const Case cases[] = {
        {ID_CONNECT, true, false},         {ID_DISCONNECT, false, true},   {ID_SET_CONNECTION_TYPE, true, false},
        {ID_DEBUG_WINDOW, false, true},    {ID_ITEM_WINDOW, true, true},   {ID_RELOAD, false, false},
    };
    // No category window is open during the loop, so Reload is off in both rounds. The loop ends
    // logged on, the state in which the window is opened below.
    for (int loggedOn = 0; loggedOn <= 1; ++loggedOn) {
        app->LogonState().SetLoggedOn(loggedOn);
        for (const Case& c : cases)
            EXPECT_EQ(frame->IsCommandEnabled(c.command), loggedOn ? c.loggedOn : c.loggedOff)
                << "command " << c.command << (loggedOn ? " logged on" : " logged off");
    }
    ASSERT_NE(OpenCategory(2, 110, "Station Base Program"), nullptr);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_RELOAD)) << "Reload needs a category window";
}

TEST_F(CaldraAppFixture, LanguageCommandsStoreTheChoice) {
    // Korean comes first because the start has already stored English, so choosing English at once
    // would change nothing that could be checked.
    frame->Command(ID_LANGUAGE_KOREAN);
    EXPECT_EQ(g_languageSelect, kLanguageKorean);
    EXPECT_EQ(platform::MachineRegistry::GetInt(kLanguageSelectKey, kLanguageSelectValue, 0), DWORD(kLanguageKorean));
    EXPECT_EQ(boxes.LastText(), "Korean");
    frame->Command(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(g_languageSelect, kLanguageEnglish);
    EXPECT_EQ(boxes.LastText(), "English");
}

TEST_F(CaldraAppFixture, EnterInTheSearchFieldSearchesTheItemTitles) {
    // The search runs over the item titles, so they have to be loaded before the first Enter.
    LoadItemTable();
    platform::DialogDriver toolbar(frame->m_toolBar);
    ASSERT_TRUE(toolbar.SetText(IDC_SEARCH_EDIT, "no such item"));
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), "Can't find match item");

    boxes.Clear();
    platform::ScriptedDialogs dialogs;
    int rows = 0;
    // The handler must be in place before Enter opens the result dialog. It takes the row count
    // while the list exists, then cancels so that the dialog ends.
    dialogs.Expect(IDD_SEARCH_RESULT, [&](platform::DialogDriver& results) {
        rows = results.ListRowCount(IDC_SEARCH_RESULTS);
        results.Cancel();
    });
    ASSERT_TRUE(toolbar.SetText(IDC_SEARCH_EDIT, "station"));
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    EXPECT_EQ(boxes.Count(), 0) << "a title matches whatever its case";
    EXPECT_TRUE(dialogs.Pending().empty()) << "the matches were not listed";
    EXPECT_GT(rows, 0);
}

// Ctrl+C is Connect in the menu, and copy in an edit field: the field wins.
TEST_F(CaldraAppFixture, CopyInAnEditFieldIsNotTakenByTheConnectAccelerator) {
    QWidget* window = frame->GetWidget();
    // Keyboard focus needs an active window; without it the search field might not hold the focus
    // when the key arrives.
    window->activateWindow();
    PumpEvents();
    int connects = 0;
    // Puts a counter in place of the real Connect, so the test sees whether the accelerator fired
    // without starting a connection.
    frame->MapCommand(ID_CONNECT, [&] { ++connects; });

    QWidget* field = frame->m_toolBar.m_searchEdit.GetWidget();
    ASSERT_NE(field, nullptr);
    frame->m_toolBar.m_searchEdit.SetWindowText("101");
    field->setFocus();
    PumpEvents();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    PumpEvents();
    EXPECT_EQ(connects, 0) << "Ctrl+C in the search field ran Connect";

    // With the focus out of the field, the same keys sent to the main window must reach the
    // accelerator and raise the count from 0 to 1.
    field->clearFocus();
    PumpEvents();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    PumpEvents();
    EXPECT_EQ(connects, 1) << "elsewhere Ctrl+C is Connect";
}

}  // namespace

namespace {
// The station table, the version gate and the capacities follow the version stored by the log-on.
TEST_F(CaldraAppFixture, TheDescriptionOfTheSystemFollowsTheStoredVersion) {
    app->LogonState().SetMpbVersion("60002.2Ah");  // VARO-L office
    EXPECT_EQ(app->GetSystemCategory(), 96);
    // Plan type 1 gives room for 600 stations. Station 699 is then found at index 600, the last
    // place, so indexes count from 1: numbers 100 to 699 fill places 1 to 600.
    EXPECT_EQ(app->LogonState().Stations().SetPlanType(1), 600);
    app->LogonState().Stations().FillDefault();
    EXPECT_EQ(app->LogonState().Stations().IndexOf(699), 600);
    // The stored 2.2Ah is at least 2.2Aa because h comes after a, but it is below 2.2Ba, as the
    // capital letter is compared before the small one.
    EXPECT_EQ(app->IsMpbVersionAtLeast("2.2Aa"), 1);
    EXPECT_EQ(app->IsMpbVersionAtLeast("2.2Ba"), 0);

    // Storing another version is enough to change the station table: the capacity falls to 128 and
    // 699 is no longer found, with no call to SetPlanType in between.
    app->LogonState().SetMpbVersion("90002.0As");  // VARO-S office
    EXPECT_EQ(app->GetSystemCategory(), 32);
    EXPECT_EQ(app->LogonState().Stations().GetCapacity(), 128);
    EXPECT_EQ(app->LogonState().Stations().IndexOf(699), CStationNumberTable::kNotFound);

    app->LogonState().SetSystemCategoryCode(0x120);
    EXPECT_EQ(app->LogonState().GetSystemCategoryCode(), 0x20) << "the raw code keeps its low byte";
    // Fifteen groups are valid from the first one on: with 500 as the first, 514 is the last and
    // 515 is outside.
    app->LogonState().SetFirstStationGroup(500);
    EXPECT_EQ(app->LogonState().IsValidStationGroup(514), 1);
    EXPECT_EQ(app->LogonState().IsValidStationGroup(515), 0);
}
}  // namespace

namespace {
TEST_F(CaldraAppFixture, AboutHelpAndTheItemWindowCommands) {
    platform::ScriptedDialogs dialogs;
    CString caption;
    // The caption is copied inside the handler because the dialog has closed by the time Command
    // returns. Ok() ends it.
    dialogs.Expect(IDD_ABOUTBOX, [&](platform::DialogDriver& about) {
        caption = about.Caption();
        about.Ok();
    });
    frame->Command(ID_APP_ABOUT);
    EXPECT_EQ(caption, "About Caldra for VARO Series");
    EXPECT_TRUE(dialogs.Pending().empty());

    frame->Command(ID_HELP_INDEX);
    EXPECT_EQ(boxes.LastText(), "Refer to the user guide for detail information.!!");

    // Help is the active category window's, and only while logged on.
    RecordingCategoryWindow* window = OpenCategory(3, 141, "CO Line Base Program");
    ASSERT_NE(window, nullptr);
    frame->Command(ID_HELP);
    EXPECT_EQ(window->helps, 1);
    // The window stays open, so a count still at 1 after the second Help shows that the log-on
    // state alone held it back.
    app->LogonState().SetLoggedOn(0);
    frame->Command(ID_HELP);
    EXPECT_EQ(window->helps, 1);

    // The bar is hidden and checked first, so that the command has something to bring back.
    frame->ShowControlBar(&frame->m_itemBar, FALSE);
    EXPECT_FALSE(frame->m_itemBar.IsVisible());
    frame->Command(ID_ITEM_WINDOW);
    EXPECT_TRUE(frame->m_itemBar.IsVisible()) << "Item Window shows the bar again";
}
}  // namespace
