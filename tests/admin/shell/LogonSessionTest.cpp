// The session as Caldra drives it: the password dialog, the console, the log-on,
// the load chain that describes the system, the timers and the ways a session ends.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <mutex>

#include "EventLoopWait.h"
#include "PausedClock.h"
#include "SocketWindow.h"
#include "protocol/LoopbackListener.h"
#include "admin/CaldraSessionFixture.h"
#include "core/WindowDirectory.h"
#include "dialogs/SabrelDialogIds.h"
#include "dialogs/TraceDlg.h"
#include "engine/SabrelText.h"
#include "text/LanguageKeys.h"
#include "link/LinkProfile.h"
#include "shell/CommunicatingDlg.h"
#include "ui/RenderWidget.h"

namespace {
using Bytes = std::vector<BYTE>;

// Returns the message texts in the order the boxes appeared. Comparing the whole list, and not
// just the last text, also catches a box too many or one in the wrong place.
std::vector<std::string> Texts(const platform::ScriptedMessageBoxes& boxes) {
    std::vector<std::string> out;
    for (const auto& record : boxes.Records()) out.push_back(record.text.str());
    return out;
}

// The command codes of what reached the system, in order.
std::vector<WORD> Commands(const SimSystem& system) {
    // The first two bytes of a request are its command, high byte first, so 0x20 0x01 becomes
    // 0x2001. Requests shorter than two bytes carry no command and are left out, which keeps the
    // index r[1] within range.
    std::vector<WORD> out;
    for (const Bytes& r : system.Requests())
        if (r.size() >= 2) out.push_back(WORD(r[0] << 8 | r[1]));
    return out;
}

// Keeps every fixed wait the program makes, and lets none of them take time.
class RecordingClock : public platform::Clock {
public:
    // Time here is the sum of the recorded waits and moves only in SleepMs. It is atomic so that
    // one thread can read it while another waits; the list of waits needs the mutex because it can
    // grow at that moment.
    std::int64_t NowMs() override { return m_now.load(); }
    void SleepMs(std::int64_t ms) override {
        m_now += ms;
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(ms);
    }
    // Counts waits of exactly this length, so two waits of 150 ms would not pass for one of 300
    // ms. The mutex is mutable because this const method has to lock it as well.
    int Count(std::int64_t ms) const {
        std::lock_guard lock(m_mutex);
        return int(std::count(m_sleeps.begin(), m_sleeps.end(), ms));
    }

private:
    std::atomic<std::int64_t> m_now{0};
    mutable std::mutex m_mutex;
    std::vector<std::int64_t> m_sleeps;
};

// What a person's keys reach in the password dialog: the control it gives the focus to
// (the keyboard focus itself while the dialog is the active window).
QWidget* Focused() {
    // Gives null while there is no program, no password dialog or a hidden one, so keys cannot go
    // to a dialog the user would not see. It asks the dialog for its focus widget and not the
    // application, and so also works while another window is active.
    CCaldraApp* app = GetApp();
    QWidget* dialog = app && app->GetLogonSession().LogonDialog() ? app->GetLogonSession().LogonDialog()->GetWidget() : nullptr;
    return dialog && dialog->isVisible() ? dialog->focusWidget() : nullptr;
}

// Looks the field up anew on each call, since the dialog is destroyed and recreated during a
// session and a stored pointer would not survive that. Null means that there is no dialog or no
// such control.
QWidget* PasswordField(CCaldraApp& app) {
    CWnd* field = app.GetLogonSession().LogonDialog() ? app.GetLogonSession().LogonDialog()->GetDlgItem(IDC_LOGON_PASSWORD) : nullptr;
    return field ? field->GetWidget() : nullptr;
}

// The assertion returns from this helper alone and marks the test as failed; the calling test goes
// on with its next line. The check is still needed, because QTest cannot send keys to a null
// widget.
void Type(const char* keys) {
    ASSERT_NE(Focused(), nullptr) << "nothing has the keyboard focus";
    QTest::keyClicks(Focused(), keys);
}

// The focus is looked up for each key press, so a Tab sent here takes effect for the next call.
// The Cancel test depends on that for its two Tabs followed by Return.
void PressKey(Qt::Key key) {
    ASSERT_NE(Focused(), nullptr) << "nothing has the keyboard focus";
    QTest::keyClick(Focused(), key);
}

// Reads entry 0 of the stored server addresses, the place where an address handed over by another
// program arrives.
CString History0(CCaldraApp& app) {
    return app.GetProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(0));
}

// ---- the whole road against each model ----

struct ModelCase {
    // What the log-on has to find out about each model. stations is the number of ports in the
    // numbering plan, not the number of assigned stations, and rackSlots is the highest slot
    // number compared.
    const char* model;
    int systemCategory;
    int stations;
    int rackSlots;
};

// Starts the fixture with automatic log-on switched off, because the log-on itself is what this
// test examines. The model comes from the parameter, so the simulated system and the expectations
// agree.
class LogonChainTest : public CaldraSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    LogonChainTest() : CaldraSessionFixture(GetParam().model, false) {}
    void SetUp() override {
        CaldraSessionFixture::SetUp();
        // Installed after the base SetUp, so waits made during start-up are not recorded and the
        // counts of 100 ms and 300 ms waits below belong to the log-on and its chain.
        platform::SetClock(&recordingClock);
    }
    RecordingClock recordingClock;
};

TEST_P(LogonChainTest, ThePasswordDialogLogsOnAndTheChainDescribesTheSystem) {
    const ModelCase& c = GetParam();
    // A category window of an earlier session goes with the new log-on.
    app->LogonState().SetLoggedOn(1);
    // The session is marked as logged on just long enough to open a category window, then marked
    // as logged off again. This leaves the state that an earlier session would leave, which the
    // new log-on has to clear away.
    ASSERT_NE(OpenCategory(1, 100), nullptr);
    app->LogonState().SetLoggedOn(0);
    ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr) << "the password dialog comes with the start-up";
    platform::DialogDriver logon(*app->GetLogonSession().LogonDialog());
    EXPECT_EQ(logon.Caption(), "VARO-Series Caldra");
    EXPECT_EQ(logon.Text(IDC_LOGON_GROUP), "Enter Password");
    if (std::string(c.model) == "VARO-M") logon.SavePng(platform::ArtefactsDir() + "/caldra-logon-dialog.png");

    // From here the fixture takes the log-on through to the end of the load chain. Events are then
    // pumped once more, so that what the end of the chain posted has been handled before the focus
    // and the windows are examined.
    LogOn();
    PumpEvents();
    // The main window, active again, has the keys in the Item Window, not in the search field.
    frame->GetWidget()->activateWindow();
    PumpEvents();
    EXPECT_EQ(QApplication::focusWidget(), frame->m_itemTree.GetTree()->GetWidget());
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{});
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
    EXPECT_EQ(app->GetLogonSession().LogonDialog(), nullptr) << "the password dialog goes once the system accepts";
    EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr);
    EXPECT_EQ(frame->FindCategoryWindow(1), nullptr) << "every category window of before is closed";
    // The two guards have changed places: the reply watchdog runs for the open session, while the
    // open watchdog reports a period of 0, which is how a stopped timer appears here.
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kReplyWatchdogTimer), kReplyWatchdogMs);
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kOpenWatchdogTimer), 0u) << "the console's answer stops the open watchdog";
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(app->GetPendingReplies(), 0);

    const WORD logOn = 0x2001, planType = 0x2109, version = 0x2013, stations = 0x210B, planA = 0x210D, slotRead = 0x2103;
    // The comparison is exact, so it covers the order, the absence of repeats and the absence of
    // extra requests. A step added to the load chain has to be added to this list too, and its
    // wait to the count of 300 ms waits below.
    EXPECT_EQ(Commands(system), (std::vector<WORD>{logOn, planType, version, stations, planA, slotRead}));
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 4, 1, 2, 3, 4})) << "the default password's keys";
    EXPECT_EQ(recordingClock.Count(100), 1) << "the wait after opening the link";
    EXPECT_EQ(recordingClock.Count(300), 4) << "the waits before the log-on and the chain's steps";

    EXPECT_EQ(app->GetSystemCategory(), c.systemCategory);
    EXPECT_EQ(app->LogonState().GetSystemCategoryCode(), system.Model().categoryCode);
    // The program keeps the version text without its first three characters, so the simulator's
    // text is cut at index 3 before the comparison.
    EXPECT_EQ(app->LogonState().GetMpbVersion(), CString(system.VersionText().substr(3).c_str()));
    EXPECT_EQ(app->LogonState().GetFirstStationGroup(), 620);
    EXPECT_EQ(app->LogonState().GetPlanType(), StoredPlanType());
    const std::vector<WORD> numbers = SimStationNumbers(system);
    ASSERT_EQ(int(numbers.size()), c.stations);
    for (int port = 0; port < c.stations; ++port) {
        // A zero marks a port without a station, and such a port is skipped. The simulator's list
        // counts from 0 and the station table from 1, so numbers[0] is compared with entry 1.
        if (numbers[size_t(port)] == 0) continue;
        ASSERT_EQ(app->LogonState().Stations().GetEntry(port + 1), numbers[size_t(port)]) << "port " << port;
    }
    ASSERT_EQ(int(system.Model().rackSlots), c.rackSlots);
    // Slots count from 1 on both sides, unlike the ports above. Board type and port are compared
    // separately, so a mix-up of the two fields shows which one is wrong.
    for (int slot = 1; slot <= c.rackSlots; ++slot) {
        EXPECT_EQ(app->LogonState().BoardSlots().GetBoardType(slot), StoredSlot(slot).boardType) << "slot " << slot;
        EXPECT_EQ(app->LogonState().BoardSlots().GetPort(slot), StoredSlot(slot).port) << "slot " << slot;
    }
    EXPECT_EQ(frame->GetWindowText(), "VARO-Series Caldra Software") << "no closed window's title stays behind";
    if (std::string(c.model) == "VARO-M") {
        // The toolbar follows the session as soon as the frame updates its buttons.
        frame->UpdateCommandUI();
        PumpEvents();
        EXPECT_TRUE(platform::RenderWindowToPng(frame->GetWidget(), platform::ArtefactsDir() + "/caldra-logged-on.png"));
    }

    // Disconnect: the system's acceptance ends the session.
    frame->Command(ID_DISCONNECT);
    // Disconnect sends a request, and the session ends when its answer arrives, so the test has to
    // keep the event loop going. Reading the state directly after the command would still find the
    // session open.
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() == 0; })) << "the log-off was never accepted";
    EXPECT_EQ(Commands(system).back(), 0x2006);
    EXPECT_EQ(app->m_protocol.IsConnected(), 0) << "the link is closed";
    // The encoded keys are dropped with the session. The next log-on has to take its password from
    // the dialog again.
    EXPECT_EQ(app->GetLogonSession().m_password.GetSize(), 0);
    EXPECT_TRUE(frame->IsCommandEnabled(ID_CONNECT));
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kReplyWatchdogTimer), 0u);
}

// The suffix of the test name is the model text from index 5, so "VARO-S" gives S. GoogleTest
// accepts only letters, digits and underscores in these names, and the hyphen would make them
// invalid.
INSTANTIATE_TEST_SUITE_P(EveryModel, LogonChainTest,
                         ::testing::Values(ModelCase{"VARO-S", SystemCategory::VaroSOffice, 128, 12},
                                           ModelCase{"VARO-M", SystemCategory::VaroMOffice, 300, 27},
                                           ModelCase{"VARO-L", SystemCategory::VaroLOffice, 600, 54}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- log-ons and sessions that end early ----

class LogonFixture : public CaldraSessionFixture {
protected:
    // A VARO-M with the password dialog still open and nothing sent. Tests that need a running
    // session call LogOn themselves, so they can set up faults before or after it.
    LogonFixture() : CaldraSessionFixture("VARO-M", false) {}
};

TEST_F(LogonFixture, ARefusedPasswordEndsTheAttemptAndTheDialog) {
    LogOnWithPassword("4321");
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; })) << "the refusal was never reported";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Can't login to VARO System"});
    // The request is the command 20 01, the number of keys, then one byte per key: 4321 becomes 4,
    // 4, 3, 2, 1. The first 4 is the length and the second is the key.
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 4, 4, 3, 2, 1}));
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
    EXPECT_EQ(app->GetLogonSession().LogonDialog(), nullptr);
    EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr);
    EXPECT_EQ(app->m_protocol.IsConnected(), 0);
    EXPECT_EQ(app->GetLogonSession().m_password.GetSize(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());
    // Connect brings a new password dialog, and with the right password the log-on succeeds.
    frame->Command(ID_CONNECT);
    // Removes the refusal's text before the second attempt, so a message found after this point
    // belongs to the new log-on.
    boxes.Clear();
    LogOn();
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
}

TEST_F(LogonFixture, DigitsTypedAtOnceGoIntoThePasswordAndEnterLogsOnWithThem) {
    ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
    PumpEvents();
    // This test asks the application for the focus and not the helper Focused, because the claim
    // is that the field has the real keyboard focus without a click. The assertion is fatal, since
    // the keys typed next would otherwise go elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), PasswordField(*app))
        << "the password field has no keyboard focus when the dialog opens";
    Type("4321");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; })) << "Enter started no log-on";
    ASSERT_FALSE(system.Requests().empty());
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 4, 4, 3, 2, 1})) << "the digits typed, not the default";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Can't login to VARO System"});
}

TEST_F(LogonFixture, AfterTheConnectionTypeIsChosenTheDigitsStillGoIntoThePassword) {
    ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
    PumpEvents();
    CLogonDlg* dialog = app->GetLogonSession().LogonDialog();
    // The answer for the connection type dialog is queued before Setting is clicked, because the
    // dialog is modal and the click returns after it has closed. The empty Pending list further
    // down proves that it did open.
    dialogs.Expect(IDD_SABREL_CONNECT_TYPE, [](platform::DialogDriver& d) { d.Ok(); });
    ASSERT_TRUE(platform::DialogDriver(*dialog).Click(IDC_LOGON_SETTING));
    PumpEvents();
    EXPECT_TRUE(dialogs.Pending().empty()) << "Setting opened no connection type dialog";
    // Closing a modal dialog can leave the focus on the button that opened it. Return would then
    // press Setting again and start no log-on, so the field has to have the focus back before the
    // digits are typed.
    ASSERT_EQ(QApplication::focusWidget(), PasswordField(*app))
        << "the password field lost the keyboard focus to the connection type dialog";
    Type("4321");
    PressKey(Qt::Key_Return);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; })) << "Enter started no log-on";
    ASSERT_FALSE(system.Requests().empty());
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 4, 4, 3, 2, 1})) << "the digits typed, not the default";
}

TEST_F(LogonFixture, ShownAgainAfterCancelTheDialogIsEmptyAndEnterLogsOn) {
    ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
    PumpEvents();
    CLogonDlg* dialog = app->GetLogonSession().LogonDialog();
    // Two digits, then the keyboard moves on to Cancel (the field, OK, Cancel) and presses it.
    Type("98");
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Return);
    PumpEvents();
    ASSERT_FALSE(dialog->IsWindowVisible()) << "Enter on the focused Cancel did not cancel";
    // Cancel happened before anything was opened, so the system has seen no request. This also
    // makes the front request examined at the end the one sent by the later Enter.
    EXPECT_EQ(system.RequestCount(), 0u);

    frame->Command(ID_CONNECT);
    PumpEvents();
    // Cancel only hides the dialog, so Connect must show the same object again. That is why the
    // text and the focus have to be reset explicitly: a new dialog would start empty by itself,
    // this one still holds the two digits.
    ASSERT_EQ(app->GetLogonSession().LogonDialog(), dialog);
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_EQ(platform::DialogDriver(*dialog).Text(IDC_LOGON_PASSWORD), "") << "the old password is still there";
    EXPECT_EQ(Focused(), PasswordField(*app)) << "the focus did not come back to the password field";
    PressKey(Qt::Key_Return);
    // Both conditions are needed. The session counts as logged on from the acceptance, while the
    // load chain is still running for some time after that.
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() && !ChainRunning(); }))
        << "Enter did not log on with the empty field";
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 4, 1, 2, 3, 4})) << "the default password";
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(LogonFixture, TheLogOnPasswordIsMaskedInTheTraceWindowAndItsFile) {
    LogOnWithPassword("1234");
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() && !ChainRunning(); }));
    // The trace window is opened after the log-on. The request is nevertheless among its lines, so
    // tracing does not depend on the window being shown, and the masking has to work from the
    // start.
    frame->Command(ID_DEBUG_WINDOW);
    PumpEvents();
    CTraceDlg* trace = CProtocolEngine::Get()->GetTraceDlg();
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(trace->IsShown());
    const std::vector<CString> lines = trace->GetLines();
    // In the trace a header line is followed by the bytes on the next line. The test searches for
    // the header and then reads one line further, after making sure that such a line exists.
    auto header = std::find(lines.begin(), lines.end(), CString("[PROGRAM Number LogOn Request]==>"));
    ASSERT_NE(header, lines.end()) << "the log-on request was not traced";
    ASSERT_NE(header + 1, lines.end());
    // The command and the key count stay readable, and the four keys appear as asterisks. The
    // number of keys can still be seen, but not their values.
    EXPECT_EQ(header[1], "20  01  04  **  **  **  **  ") << "the password's keys must not be readable";
    // The other requests keep their bytes.
    auto planType = std::find(lines.begin(), lines.end(), CString("[PROGRAM Number 104 No Play Req]==>"));
    ASSERT_NE(planType, lines.end());
    ASSERT_NE(planType + 1, lines.end());
    // A traced byte takes four characters, two digits and two spaces, so the first eight
    // characters are the two command bytes. Together with the search for an asterisk this shows
    // that the mask applies to the log-on and not to requests in general.
    EXPECT_EQ(planType[1].Left(8), "21  09  ");
    EXPECT_EQ(planType[1].Find('*'), -1);

    ASSERT_TRUE(platform::DialogDriver(*trace).Click(CTraceDlg::IDC_TRACE_CLOSE));
    // Close writes the collected lines to a file in the working directory. It is examined as well
    // as the window, so a mask applied only to the display would be caught by the last
    // expectation.
    QFile file(workDir.filePath(CTraceDlg::kCloseFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "Close wrote no trace file";
    const QByteArray written = file.readAll();
    EXPECT_TRUE(written.contains("[PROGRAM Number LogOn Request]==>\r\n20  01  04  **  **  **  **  \r\n"))
        << written.left(200).toStdString();
    EXPECT_FALSE(written.contains("20  01  04  01  02  03  04")) << "the password reached the trace file";
}

TEST_F(LogonFixture, APeerThatStopsAnsweringMidChainIsLeftByTheWatchdog) {
    SimFaults faults;
    faults.withholdAnswer = {0x210B};  // the station numbers never come
    system.SetFaults(faults);
    LogOnWithPassword("");
    // This flag marks the step that waits for the station numbers. Waiting for it, and not for a
    // fixed time, brings the test to the moment where the chain is stuck; Drain then lets the
    // events already under way finish before the count is read.
    ASSERT_TRUE(PumpUntil([&] { return app->GetLogonSession().m_waitFlexPlan != 0; })) << "the chain never reached the station numbers";
    Drain();
    EXPECT_TRUE(app->IsWaitDialogOpen());
    // One reply is due for each of the 300 ports of a VARO-M. The exact number also shows that the
    // replies of the earlier steps have been counted off.
    EXPECT_EQ(app->GetPendingReplies(), 300);

    Tick(kReplyWatchdogTimer);  // the count has moved since the last tick
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
    EXPECT_EQ(boxes.Count(), 0);
    Tick(kReplyWatchdogTimer);  // and now it stood still for a whole period
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() == 0; })) << "the watchdog did not end the session";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"VARO system doesn't reply. Disconnect from VARO system"});
    // Giving up has to undo what the chain set up: the wait window closes, the main window accepts
    // input again, the count returns to 0 and the watchdog stops. A count left standing would make
    // the next session look overdue from the start.
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(app->m_protocol.IsConnected(), 0);
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kReplyWatchdogTimer), 0u);
}

TEST_F(LogonFixture, TheWatchdogTakesARepliedRequestAsProgressOnABusyLine) {
    LogOn();
    SimFaults faults;
    faults.withholdAnswer = {0x2013};  // the MPB version never comes
    system.SetFaults(faults);
    // The version request leaves properly, so the call returns 0, but its answer is withheld. One
    // reply therefore stays due for the rest of the test.
    ASSERT_EQ(app->RequestSysiMpbverL(), 0);
    Drain();
    ASSERT_EQ(app->GetPendingReplies(), 1);
    Tick(kReplyWatchdogTimer);  // the count has moved since the last tick

    // Another request is sent and answered between the ticks: the count stands at one
    // again, but the system has answered in the meantime.
    ASSERT_EQ(app->RequestPPINOPlanType(kOperationRead, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return app->GetPendingReplies() == 1; })) << "the plan type was never answered";
    Drain();
    Tick(kReplyWatchdogTimer);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1) << "a system that answers was left as silent";
    EXPECT_EQ(boxes.Count(), 0);

    Tick(kReplyWatchdogTimer);  // now nothing came for a whole period
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() == 0; })) << "the watchdog did not end the session";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"VARO system doesn't reply. Disconnect from VARO system"});
}

// The watchdog's ticks on the programs' time, the paused clock's: none of the 30 s passes
// in real time.
TEST_F(LogonFixture, ASystemThatStopsAnsweringIsGivenUpAtTwoWatchdogTicks15sApart) {
    // With this clock the timers run on the programs' time, so the test measures when the watchdog
    // really fires. The tests above call Tick and thus say nothing about its period.
    PausedClock clock;
    SimFaults faults;
    faults.withholdAnswer = {0x210B};  // the station numbers never come
    system.SetFaults(faults);
    std::int64_t firstTick = -1, gaveUp = -1;
    // The answerer runs while the message is being shown, so the time is taken at the moment of
    // giving up. Reading the clock after the wait could include time that passed later.
    boxes.SetAnswerer([&](const platform::MessageBoxRecord&) {
        gaveUp = clock.NowMs();
        return IDOK;
    });
    const std::int64_t pressed = clock.NowMs();
    LogOnWithPassword("");
    // The condition also works as an observer: it is evaluated again and again while waiting and
    // notes the first moment at which the watchdog has stored 300 replies as due. The check for a
    // negative value keeps later evaluations from overwriting that moment.
    ASSERT_TRUE(WaitInEventLoop([&] {
        // The first tick notes the count of replies due; the second finds it unchanged.
        if (firstTick < 0 && app->GetLogonSession().m_lastPending == 300) firstTick = clock.NowMs();
        return gaveUp >= 0 && app->LogonState().IsLoggedOn() == 0;
    })) << "the watchdog did not end the session";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"VARO system doesn't reply. Disconnect from VARO system"});
    ASSERT_GE(firstTick, 0) << "no tick noted the replies due";
    EXPECT_EQ(gaveUp - firstTick, std::int64_t(kReplyWatchdogMs)) << "given up at the tick after";
    // The watchdog starts with the log-on's acceptance, after the log-on's own pauses: 100 ms
    // before the console's carriage return, 300 ms after the log-in word.
    EXPECT_EQ(firstTick - pressed, std::int64_t(100 + 300 + kReplyWatchdogMs));
    EXPECT_EQ(app->m_protocol.IsConnected(), 0);
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kReplyWatchdogTimer), 0u);
}

// ---- the copies of the replies to an outside monitor ----

namespace {
// The copies a monitor is due, read off the packet trace: each traced reply's whole
// payload as text, but for the log-on group's state answers, which are traced without one.
std::vector<std::string> CopiesDueByTrace(const std::vector<CString>& lines) {
    std::vector<std::string> due;
    bool inReply = false;
    for (const CString& line : lines) {
        const std::string& text = line.str();
        if (!text.empty() && text[0] == '[') {
            inReply = text.ends_with("]<<");
            // The entry is opened at the header, before its bytes are read, so a payload spread
            // over several lines collects in one string. A reply traced without bytes still leaves
            // an entry, an empty one.
            if (inReply) due.emplace_back();
            continue;
        }
        if (inReply) std::copy_if(text.begin(), text.end(), std::back_inserter(due.back()), [](char c) { return c != ' '; });
    }
    // Removes the replies by the first four characters of their text, that is by their command.
    // The comparison is with lower-case digits, as in 200a, so it depends on the trace writing
    // replies that way.
    std::erase_if(due, [](const std::string& payload) {
        return payload.starts_with("2008") || payload.starts_with("200a") || payload.starts_with("200b") ||
               payload.starts_with("2016");
    });
    // A copy arrives at the monitor with a terminating zero character as part of its data. It is
    // added here so that the two lists can be compared directly, length included.
    for (std::string& copy : due) copy += '\0';
    return due;
}

class LogonWithMonitorTest : public CaldraSessionFixture {
protected:
    // Uses the largest model: with 600 ports the chain brings well over 600 replies, so a monitor
    // that delayed each one would show clearly in the measured time.
    LogonWithMonitorTest() : CaldraSessionFixture("VARO-L", false) {}

    // The log-on from OK in the password dialog to the end of its load chain, on the
    // programs' clock: read as the chain ends, before this thread sleeps and lets it move.
    // Awaited asleep in the event loop, which a reply from the system wakes at once.
    std::int64_t TimedLogOn(PausedClock& clock) {
        const std::int64_t pressed = clock.NowMs();
        // The start value -1 remains if the log-on does not finish. The expectation below then
        // fails, and the time returned is not a valid duration.
        std::int64_t ended = -1;
        LogOnWithPassword("");
        EXPECT_TRUE(WaitInEventLoop([&] {
            if (!app->LogonState().IsLoggedOn() || ChainRunning()) return false;
            ended = clock.NowMs();
            return true;
        })) << "the log-on and its load chain never ended";
        return ended - pressed;
    }
};
}  // namespace

TEST_F(LogonWithMonitorTest, AMonitorThatAnswersASecondLateGetsEveryCopyOfTheChainAndHoldsNothingUp) {
    PausedClock clock;
    std::int64_t watched = 0;
    {
        // The monitor lives in this inner block. Its window is gone when the block ends, so the
        // second log-on further down runs with nobody listening.
        SocketWindow monitor("VARO OMS");
        ASSERT_TRUE(monitor.Listening());
        monitor.Run(1000);
        // Empties the trace before the log-on, so the copies worked out from it are those of this
        // log-on and not of the start-up. The trace also has to be read before the next session
        // adds to it.
        CProtocolEngine::Get()->GetTraceDlg()->OnClear();
        watched = TimedLogOn(clock);
        const std::vector<std::string> due = CopiesDueByTrace(CProtocolEngine::Get()->GetTraceDlg()->GetLines());
        // Guards the comparison against being empty: if the trace held no replies, a monitor that
        // received nothing would match it.
        ASSERT_GT(due.size(), 600u) << "the trace does not show the chain";
        ASSERT_TRUE(monitor.AwaitCopies(due.size())) << monitor.Copies().size() << " of " << due.size() << " copies came";
        // Compares content and order, not just the number. A copy lost and another sent twice
        // would still give the right count.
        EXPECT_EQ(monitor.Copies(), due);
        std::printf("the monitor answering 1 s late received %zu of %zu copies\n", monitor.Copies().size(), due.size());
    }
    // The same log-on without a monitor, for the chain's own time.
    frame->Command(ID_DISCONNECT);
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() == 0; })) << "the log-off was never accepted";
    // The log-off is complete, but events from it may still be waiting. They are handled before
    // Connect, so that they do not disturb the second measurement.
    Drain();
    frame->Command(ID_CONNECT);
    const std::int64_t alone = TimedLogOn(clock);
    // Exact equality is possible because both times come from the paused clock. Even one
    // millisecond spent waiting for the monitor would show as a difference.
    EXPECT_EQ(watched, alone) << "the chain took longer with a late monitor than with none";
    std::printf("the chain took %lld ms of the programs' time with the late monitor, %lld ms without one\n",
                static_cast<long long>(watched), static_cast<long long>(alone));
}

TEST_F(LogonFixture, TheWatchdogLeavesAQuietSessionAlone) {
    LogOn();
    // Three ticks find the same count each time, which is the watchdog's sign of a silent system.
    // The count is 0, however, so the session must stay; a comparison that ignored this case would
    // end an idle session at the second tick.
    Tick(kReplyWatchdogTimer);
    Tick(kReplyWatchdogTimer);
    Tick(kReplyWatchdogTimer);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1) << "nothing is due, so nothing is late";
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(LogonFixture, ADroppedConnectionEndsTheSessionAtTheNextRequest) {
    LogOn();
    server.DropConnections();
    // The link notices the drop by itself, but the session is not ended at that point. It ends
    // with the next request, which fails with -1, and the message and clean-up follow through the
    // event loop.
    ASSERT_TRUE(PumpUntil([&] { return app->m_protocol.IsConnected() == 0; })) << "the drop was never noticed";
    EXPECT_EQ(app->RequestSysiMpbverL(), -1);
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() == 0; })) << "the lost line did not end the session";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Physical Line is disconnected"});
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_TRUE(frame->IsCommandEnabled(ID_CONNECT));
}

TEST_F(LogonFixture, AnotherProgramHandsOverAnAddressAndCaldraLogsOnToIt) {
    // Two known entries are stored beforehand. The address handed over must replace entry 0 and
    // leave entry 1 as it is, so the list is not shifted down.
    app->WriteProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(0), "10.20.30.40");
    app->WriteProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(1), "10.0.0.9");
    // The password dialog was closed; the address brings a new one and presses its OK.
    app->GetLogonSession().DestroyLogonDialog();
    QProcess sender;
    // A separate process sends the address, finding the program by its window title. This
    // exercises the real way between two programs, which the next test shortens by sending the
    // message within this process.
    sender.start(QCoreApplication::applicationDirPath() + "/varo-test-peer",
                 {"send-copydata", "VARO-Series Caldra Software", "7", "127.0.0.1"});
    // The sender waits for the answer to its message, and this process has to handle events to
    // give it. Waiting for the process with a blocking call would leave each side waiting for the
    // other.
    ASSERT_TRUE(PumpUntil([&] { return sender.state() == QProcess::NotRunning; })) << "the sender never ended";
    EXPECT_EQ(sender.readAllStandardOutput().trimmed(), "0") << "Caldra answers 0";
    EXPECT_EQ(History0(*app), "127.0.0.1");
    EXPECT_EQ(app->GetProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(1)), "10.0.0.9");
    ASSERT_TRUE(PumpUntil([&] { return app->LogonState().IsLoggedOn() && !ChainRunning(); })) << "no log-on followed";
    EXPECT_EQ(system.Requests().front(), (Bytes{0x20, 0x01, 4, 1, 2, 3, 4})) << "with the default password";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{});
}

TEST_F(LogonFixture, AnAddressDuringAnOpenSessionIsOnlyStored) {
    LogOn();
    // Remembers how much the system has received after the log-on, so that the test can show that
    // the address caused no request at all.
    const size_t requests = system.RequestCount();
    const std::string address = "10.1.2.3";
    COPYDATASTRUCT data;
    // The length excludes the terminating zero, so the receiver has to go by cbData to find the
    // end. The string stays alive long enough because SendMessage returns after the message has
    // been handled.
    data.cbData = DWORD(address.size());
    data.lpData = address.data();
    EXPECT_EQ(frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
    Drain();
    EXPECT_EQ(History0(*app), "10.1.2.3");
    EXPECT_EQ(app->GetLogonSession().LogonDialog(), nullptr) << "no password dialog for a session that is open";
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);
    EXPECT_EQ(app->m_protocol.IsConnected(), 1);
    EXPECT_EQ(system.RequestCount(), requests);
    EXPECT_EQ(boxes.Count(), 0);
}

// ---- a peer that takes the connection and never answers the console ----

class SilentPeerFixture : public CaldraAppFixture {
protected:
    // Prepares a peer that is nothing but a listening socket. The operating system completes the
    // connection from the listen queue although nobody calls accept, so the program sees an open
    // link on which nothing is ever said.
    void SetUp() override {
        CaldraAppFixture::SetUp();
        if (HasFatalFailure()) return;
        // The fake clock is a member of the fixture, so the program's fixed waits take no real
        // time. TearDown puts the normal clock back before the member is destroyed.
        platform::SetClock(&clock);
        sockaddr_in addr{};
        listener = ListenOnLoopback(4, addr);
        ASSERT_GE(listener, 0);
        // The port was chosen when the socket was opened and is passed on through the environment.
        // It is stored in network byte order and has to be converted before it is written as text.
        setenv("VARO_LAN_PORT", std::to_string(ntohs(addr.sin_port)).c_str(), 1);
        app->WriteProfileString(LinkProfile::kServerSection, LinkProfile::HistoryEntry(0), "127.0.0.1");
        app->WriteProfileInt(LinkProfile::kConnectTypeSection, LinkProfile::kConnectTypeEntry, kLinkLan);
    }
    // The order matters: the link closes before its peer goes, the base class ends the program
    // while the fake clock is still installed, and the clock is reset last. The checks on app and
    // listener allow for a SetUp that stopped halfway.
    void TearDown() override {
        if (app) app->m_protocol.Close();
        if (listener >= 0) ::close(listener);
        unsetenv("VARO_LAN_PORT");
        CaldraAppFixture::TearDown();
        platform::SetClock(nullptr);
    }
    // Enters the password and presses OK through the driver, without depending on the keyboard
    // focus. An empty text stands for a system without a set password and is accepted.
    void PressOk(const char* password = "") {
        ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
        platform::DialogDriver logon(*app->GetLogonSession().LogonDialog());
        logon.SetText(IDC_LOGON_PASSWORD, password);
        logon.Ok();
    }
    // While the link opens, the field, OK and Setting are locked so that a second attempt cannot
    // be started. Cancel stays usable in both states, because it is the user's way out of a peer
    // that does not answer.
    void ExpectControlsEnabled(bool enabled) {
        ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
        platform::DialogDriver logon(*app->GetLogonSession().LogonDialog());
        for (int id : {IDC_LOGON_PASSWORD, IDOK, IDC_LOGON_SETTING}) EXPECT_EQ(logon.IsEnabled(id), enabled) << id;
        EXPECT_TRUE(logon.IsEnabled(IDCANCEL));
    }

    platform::FakeClock clock;
    int listener = -1;
};

TEST_F(SilentPeerFixture, NoConsolePromptWithinTheOpenWatchdogEndsTheAttempt) {
    PressOk();
    // OK does not do everything at once: the opening goes on in posted messages. They have to be
    // handled before the connecting window and the timer can be examined.
    EXPECT_TRUE(DrainPosted());
    ASSERT_NE(app->GetLogonSession().ConnectingWindow(), nullptr) << "the connecting window shows while the link opens";
    platform::DialogDriver connecting(*app->GetLogonSession().ConnectingWindow());
    EXPECT_EQ(connecting.Caption(), "Connecting Status");
    EXPECT_EQ(connecting.Text(IDC_WAIT_TEXT), "Now open connection");
    ExpectControlsEnabled(false);
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kOpenWatchdogTimer), kOpenWatchdogMs);
    EXPECT_EQ(app->m_protocol.IsConnected(), 1);

    // Fires the timer's handler directly without any time passing. This test is about what happens
    // at the timeout; the one below measures when it comes.
    Tick(kOpenWatchdogTimer);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Can't open connection. Please check your connection type"});
    EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr);
    ExpectControlsEnabled(true);
    EXPECT_EQ(app->m_protocol.IsConnected(), 0) << "the link is closed";
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kOpenWatchdogTimer), 0u);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
}

// The open watchdog on the programs' time: the attempt ends 60 s after OK, and no real
// minute passes.
TEST_F(SilentPeerFixture, ASilentOpeningIsGivenUpAt60s) {
    // This local clock hides the fixture's member of the same name, so the times read here are the
    // paused clock's.
    PausedClock clock;
    std::int64_t gaveUp = -1;
    boxes.SetAnswerer([&](const platform::MessageBoxRecord&) {
        gaveUp = clock.NowMs();
        return IDOK;
    });
    const std::int64_t pressed = clock.NowMs();
    PressOk();
    ASSERT_TRUE(WaitInEventLoop([&] { return gaveUp >= 0; })) << "the open watchdog never fired";
    EXPECT_EQ(gaveUp - pressed, std::int64_t(kOpenWatchdogMs));
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Can't open connection. Please check your connection type"});
    EXPECT_EQ(app->m_protocol.IsConnected(), 0) << "the link is closed";
    ExpectControlsEnabled(true);
}

TEST_F(SilentPeerFixture, AnAddressWhileTheLinkOpensOnlyStoresIt) {
    PressOk();
    EXPECT_TRUE(DrainPosted());
    ASSERT_NE(app->GetLogonSession().ConnectingWindow(), nullptr);
    CLogonDlg* dialog = app->GetLogonSession().LogonDialog();
    // The address differs from the loopback one in use, so storing it can be told apart from
    // keeping the old entry. The opening under way continues with the address it started with:
    // same dialog, no message, link still open.
    const std::string address = "10.9.8.7";
    COPYDATASTRUCT data;
    data.cbData = DWORD(address.size());
    data.lpData = address.data();
    frame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(History0(*app), "10.9.8.7");
    EXPECT_EQ(app->GetLogonSession().LogonDialog(), dialog);
    EXPECT_EQ(boxes.Count(), 0) << "the link was not opened a second time";
    EXPECT_EQ(app->m_protocol.IsConnected(), 1);
}

// The console answered, then the line died before the log-in word could leave: the
// link is closed, so the next OK starts a whole new attempt instead of failing on a
// link still open.
TEST_F(SilentPeerFixture, AFailedNegotiationClosesTheLinkForTheNextTry) {
    PressOk();
    EXPECT_TRUE(DrainPosted());
    ASSERT_EQ(app->m_protocol.IsConnected(), 1);
    // Takes the waiting connection out of the listen queue, because the test needs its own end of
    // it in order to break it. The listener stays open for the second attempt.
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    linger reset{1, 0};  // close with a reset, so the next write fails at once
    ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(peer);
    // Delivers the console's answer as a message, although the peer sent nothing. The program now
    // tries to write the log-in word, and the broken connection makes that fail. SendMessage
    // returns when this is done, so the results can be checked directly.
    frame->SendMessage(WM_PROTOCOL_REPLY, kConsoleAnswer, 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Negotiation is failed!!"});
    EXPECT_EQ(app->m_protocol.IsConnected(), 0) << "the link is closed";
    EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr);
    ExpectControlsEnabled(true);

    boxes.Clear();
    // The listener still accepts connections, so the second OK must come as far as the first: link
    // open, connecting window shown, no message.
    PressOk();
    EXPECT_TRUE(DrainPosted());
    EXPECT_EQ(boxes.Count(), 0) << "the second try opens the link again without complaint";
    EXPECT_EQ(app->m_protocol.IsConnected(), 1);
    EXPECT_NE(app->GetLogonSession().ConnectingWindow(), nullptr);
}

TEST_F(SilentPeerFixture, ARefusedConnectionIsOneMessageWithItsReasonAndEnterTriesAgain) {
    ::close(listener);
    // Marks the socket as closed so that TearDown does not close the number a second time; by then
    // it could belong to another descriptor.
    listener = -1;  // nothing listens on the port any more
    PumpEvents();
    Type("1234");
    PressKey(Qt::Key_Return);
    PumpEvents();
    // The message consists of the general text, an empty line and the reason. 111 is the number
    // Linux gives to a refused connection, so the expected text is tied to that platform.
    const std::string expected = std::string("Can't open connection. Please check your connection type\n\n") +
                                 SabrelText(langkey::ErrorFailedErrorCode).c_str() + "111) Connection refused";
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{expected}) << "one box, the reason beside the number";
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kOpenWatchdogTimer), 0u) << "nothing is left for the watchdog to guard";
    EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr);
    ExpectControlsEnabled(true);

    // The keys are back in the password field, and Enter is OK again, not Cancel.
    EXPECT_EQ(Focused(), PasswordField(*app));
    boxes.Clear();
    // Return is pressed with no click in between, which works only if the focus returned to the
    // field and OK is the default button again. The boxes were cleared, so the same message
    // appearing once more proves a second attempt.
    PressKey(Qt::Key_Return);
    PumpEvents();
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{expected}) << "Enter did not try again";
    ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
    EXPECT_TRUE(app->GetLogonSession().LogonDialog()->IsWindowVisible());
}

// ---- the password dialog and the session events, without a system ----

TEST_F(CaldraAppFixture, ThePasswordIsCheckedBeforeAnythingIsOpened) {
    struct Case {
        const char* typed;
        const char* message;
    };
    // The two entries fail at different checks: "123" has valid characters but is too short, and
    // "12a4" has the right length but contains a letter. In both cases no connecting window
    // appears and no timer starts, so the check comes before the opening.
    for (const Case& c : {Case{"123", "You must enter 4 digit(if you set password enable) or enter nothing(if you set "
                                      "password disable)"},
                          Case{"12a4", "You must enter valid digit(0 ~ 9, *, #)"}}) {
        boxes.Clear();
        ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
        platform::DialogDriver logon(*app->GetLogonSession().LogonDialog());
        logon.SetText(IDC_LOGON_PASSWORD, c.typed);
        logon.Ok();
        EXPECT_EQ(Texts(boxes), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr) << c.typed;
        EXPECT_TRUE(logon.IsEnabled(IDOK)) << c.typed;
        EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kOpenWatchdogTimer), 0u) << c.typed;
    }
}

TEST(LogonPassword, KeysFollowTheDialDigitCodes) {
    platform::ScriptedMessageBoxes boxes;
    struct Case {
        const char* typed;
        Bytes keys;
    };
    // Digits 1 to 9 become their own value, 0 becomes 10, * becomes 11 and # becomes 12. So "*0#9"
    // gives 11, 10, 12, 9. Treating 0 as the value 0 would send a key the system does not expect.
    for (const Case& c : {Case{"", {1, 2, 3, 4}}, Case{"*0#9", {11, 10, 12, 9}}, Case{"5678", {5, 6, 7, 8}}}) {
        CByteArray keys;
        ASSERT_EQ(EncodeLogonPassword(c.typed, keys), 1) << c.typed;
        EXPECT_EQ(keys.vec(), c.keys) << c.typed;
    }
    // The array starts with one recognisable key. After five characters are refused with result 0
    // it still holds that key, so the output is written after the checks and not during them. The
    // single box at the end also shows that the accepted texts raised none.
    CByteArray kept(Bytes{9});
    EXPECT_EQ(EncodeLogonPassword("12345", kept), 0);
    EXPECT_EQ(kept.vec(), Bytes{9}) << "a refused password changes no keys";
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(CaldraAppFixture, ConnectRaisesThePasswordDialogThereIs) {
    ASSERT_NE(app->GetLogonSession().LogonDialog(), nullptr);
    CLogonDlg* dialog = app->GetLogonSession().LogonDialog();
    // Cancel hides the dialog without destroying it, so the pointer taken before remains valid and
    // can be compared after Connect.
    platform::DialogDriver(*dialog).Cancel();
    EXPECT_FALSE(dialog->IsWindowVisible()) << "Cancel hides the dialog";
    frame->Command(ID_CONNECT);
    EXPECT_EQ(app->GetLogonSession().LogonDialog(), dialog) << "the dialog there is comes back, no second one";
    EXPECT_TRUE(dialog->IsWindowVisible());
    app->GetLogonSession().DestroyLogonDialog();
    frame->Command(ID_CONNECT);
    EXPECT_NE(app->GetLogonSession().LogonDialog(), nullptr) << "without one, Connect makes a new one";
}

TEST_F(CaldraAppFixture, AFirstChainReadThatCannotBeSentEndsTheSession) {
    // The acceptance arrives for a log-on whose link is already gone.
    frame->PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogonAccepted, 0);
    // Waits for the message and for the end of the session, as the two do not happen in the same
    // step. With the message alone, the checks below could run while the session is still being
    // closed.
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0 && app->LogonState().IsLoggedOn() == 0; }));
    PumpEvents();
    const auto texts = Texts(boxes);
    ASSERT_FALSE(texts.empty());
    // Looks at the first text only, since the end of the session may add messages of its own. The
    // reason for the failure has to come before them.
    EXPECT_EQ(texts.front(), "Can't Get Numbering Plan Data");
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled()) << "no disabled window waits for a reply that never comes";
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(app->GetLogonSession().m_waitPlanType, 0);
}

TEST_F(CaldraAppFixture, SessionEventsWithoutAPasswordDialogOrAfterTheLogOn) {
    // An acceptance nobody waits for logs nothing on.
    app->GetLogonSession().DestroyLogonDialog();
    // SendMessage handles the event before it returns, so the unchanged state can be read at once.
    // An acceptance counts only while a password dialog is there to have asked for it.
    frame->SendMessage(WM_PROTOCOL_LOGON_EVENT, kLogonAccepted, 0);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kReplyWatchdogTimer), 0u);

    app->LogonState().SetLoggedOn(1);
    // A refused log-off is reported and changes nothing else: the system still regards the session
    // as open, so the program has to do so as well.
    frame->SendMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffRefused, 0);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Log Off Failed"});
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1);

    // The answer is queued before the event is sent, because the question is asked and answered
    // inside SendMessage. Yes and No are tried in this order, since No ends the session that the
    // first case needs.
    boxes.QueueAnswer(IDYES);
    frame->SendMessage(WM_PROTOCOL_LOGON_EVENT, kConnectionFailed, 0);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1) << "Yes keeps the session";
    boxes.QueueAnswer(IDNO);
    frame->SendMessage(WM_PROTOCOL_LOGON_EVENT, kConnectionFailed, 0);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
    const auto records = boxes.Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].text, "Connection is faied, Do you wish to reconnect?");
    EXPECT_EQ(records[1].caption, "VARO Caldra");
    // The low four bits of the type hold the choice of buttons and the higher ones the icon and
    // other flags. The mask leaves the icon out of the comparison.
    EXPECT_EQ(records[1].type & 0xF, UINT(MB_YESNO));
}

// The fixed waits block the window: what is posted meanwhile comes afterwards, in order.
TEST_F(CaldraAppFixture, MessagesPostedDuringAWaitAreHandledAfterIt) {
    // Uses the fixed wait itself as the moment to post messages: the callback runs inside SleepMs,
    // which is the time when the program is blocked and events arrive from elsewhere.
    class PostingClock : public platform::FakeClock {
    public:
        explicit PostingClock(std::function<void()> duringSleep) : m_duringSleep(std::move(duringSleep)) {}
        void SleepMs(std::int64_t ms) override {
            FakeClock::SleepMs(ms);
            m_duringSleep();
        }

    private:
        std::function<void()> m_duringSleep;
    };
    PostingClock clock([&] {
        frame->PostMessage(WM_PROTOCOL_LOGON_EVENT, kLogOffRefused, 0);
        frame->PostMessage(WM_PROTOCOL_LOGON_EVENT, kConnectionFailed, 0);
    });
    platform::SetClock(&clock);
    // The console's answer with no link behind it: the wait, then the failed negotiation.
    frame->SendMessage(WM_PROTOCOL_REPLY, kConsoleAnswer, 0);
    // The posting clock is removed before the queued messages are handled. Otherwise a wait made
    // while handling them would post both messages again.
    platform::SetClock(nullptr);
    PumpEvents();
    // The failed negotiation comes first although both messages were posted before it was
    // reported. If the wait handled events, the other two texts would appear ahead of it.
    EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Negotiation is failed!!", "Log Off Failed",
                                                      "Connection is faied, Do you wish to reconnect?"}));
}

TEST_F(CaldraAppFixture, TheLogOnRetryGuardGivesUpOnlyWhileTheLinkStillOpens) {
    // With a connecting window: the attempt is given up.
    app->GetLogonSession().OpenConnectingWindow();
    app->GetLogonSession().StartSessionTimer(kLogonRetryTimer);
    // The window is disabled by hand, as it is during a real log-on. The expectation further down
    // that it is enabled can then only be met by the guard's own clean-up.
    frame->EnableWindow(FALSE);
    Tick(kLogonRetryTimer);
    EXPECT_EQ(Texts(boxes), std::vector<std::string>{"Can't connect the VARO system!!!"});
    EXPECT_EQ(app->GetLogonSession().LogonDialog(), nullptr);
    EXPECT_EQ(app->GetLogonSession().ConnectingWindow(), nullptr);
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kLogonRetryTimer), 0u);

    // Without a password dialog there is nothing to give up.
    boxes.Clear();
    // The first part destroyed the password dialog, so this timer has nothing to guard. The tick
    // must stop it without a message, where a running timer would otherwise tick on without
    // purpose.
    app->GetLogonSession().StartSessionTimer(kLogonRetryTimer);
    Tick(kLogonRetryTimer);
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kLogonRetryTimer), 0u);
    EXPECT_EQ(boxes.Count(), 0);

    // A password dialog without a connecting window: the guard keeps waiting.
    frame->Command(ID_CONNECT);
    app->GetLogonSession().StartSessionTimer(kLogonRetryTimer);
    Tick(kLogonRetryTimer);
    // With a dialog but no connecting window the guard neither gives up nor stops. It keeps its
    // full period, and so it can still act at a later tick.
    EXPECT_EQ(app->GetLogonSession().SessionTimerPeriod(kLogonRetryTimer), kLogonRetryMs);
    EXPECT_NE(app->GetLogonSession().LogonDialog(), nullptr);
}

}  // namespace
