// Sabrel through the telephony library and the simulated Hayes modem to the
// simulated system: the modem link.
#include <gtest/gtest.h>

#include <QTimer>

#include "protocol/ProtocolTestHost.h"
#include "core/MessageBox.h"
#include "core/SimSystem.h"
#include "dialogs/ModemConfigDlg.h"
#include "dialogs/SabrelDialogIds.h"
#include "engine/SabrelText.h"
#include "link/LinkManager.h"
#include "link/Modem.h"
#include "link/ModemLink.h"
#include "link/SerialLink.h"
#include "link/TapiBinding.h"
#include "modem/SimModem.h"
#include "tapi/TapiSettings.h"
#include "text/LanguageKeys.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"

namespace {
// Drives real dials over a simulated line and checks three things after each step: return codes,
// messages posted to the main window, and the boxes shown. Member order matters: modem is built
// from system, so system must be declared first, and host comes last so that it is destroyed
// before all it talks to.
struct ModemSessionFixture : ::testing::Test {
    void SetUp() override {
        ResetTapiBindingForTesting(kTapiLibraryName);
        // A fatal failure here makes gtest skip the test body, so no test dials a modem that did
        // not start.
        ASSERT_TRUE(modem.Start());
        // A dial time-out only a hang reaches: the modem's answer is awaited, however late it comes.
        SaveSimModem(600);
        host.app.WriteProfileString(CModemLink::kHistorySection, "History 0", "0311234567");
        host.app.WriteProfileInt("ModemConf", "Modem", 0);
        // Writing a null value removes the entry. TearDown leaves this one alone, so a value
        // written by the stop-bits test is cleared here before the next dial.
        host.app.WriteProfileString(CSerialLink::kModemLinkName, "Stop Bits", nullptr);
        host.app.WriteProfileInt("ConnectType", "SavedConnectionType", kLinkModem);
        ASSERT_TRUE(host.Create());
    }
    void TearDown() override {
        // The link is taken down before the binding beneath it is reset. Some tests have closed
        // already, so Close has to bear a second call.
        host.protocol.Close();
        ResetTapiBindingForTesting(kTapiLibraryName);
        // Later tests of this program expect a profile without these.
        host.app.WriteProfileString("ConnectType", "SavedConnectionType", nullptr);
        host.app.WriteProfileString("ModemConf", "Modem", nullptr);
        host.app.WriteProfileString(CModemLink::kHistorySection, "History 0", nullptr);
    }

    // Replaces the whole modem table with this one entry, which is why index 0 under ModemConf
    // selects the simulated modem. "ATZ" is the command the modem gets ahead of the dial.
    void SaveSimModem(int dialTimeoutS) {
        ASSERT_TRUE(platform::SaveTapiModems({{"Sim modem", modem.DevicePath().c_str(), "ATZ", 57600, dialTimeoutS}}));
    }
    // The cast is unchecked: it holds only while the manager keeps a CModemLink under kLinkModem.
    CModemLink& Link() { return *static_cast<CModemLink*>(host.Engine().GetLinkManager().GetLink(kLinkModem)); }
    bool WaitFor(UINT message, WPARAM wParam, PostedMessage* out = nullptr) {
        return WaitForPosted(host.mainWnd, message, wParam, out);
    }
    bool SimPastConsole() {
        bool past = false;
        modem.WithPeer([&](SimLinePeer* p) { past = SimSessionPeer::PastConsole(p); });
        return past;
    }
    // Brings a session up to the logged-on state in the order the system demands: dial, console,
    // login word, log-on. A failed ASSERT leaves only this helper, not the test that called it.
    void DialAndLogOn() {
        ASSERT_EQ(host.protocol.Open(), 1);
        ASSERT_EQ(host.protocol.IsConnected(), 1);
        EXPECT_EQ(modem.LastNumber(), "0311234567");
        ASSERT_EQ(host.protocol.InternalNegoStart(), 1);
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, kConsoleAnswer)) << "the console's answer never arrived";
        ASSERT_EQ(host.protocol.InternalNegoPassword(), 1);
        // The login word's arrival is read from the simulator's own state. A log-on request sent
        // sooner could still meet the console instead of the system behind it.
        ASSERT_TRUE(PumpUntil([&] { return SimPastConsole(); })) << "the system never took the login word";
        CByteArray keys{1, 2, 3, 4};
        ASSERT_EQ(host.protocol.LogOnReq(keys), 1);
        // 0x2004 stands for the reply record 0x20 0x04, group in the high byte and event in the
        // low one.
        ASSERT_TRUE(WaitFor(WM_PROTOCOL_LOGON_EVENT, 0x2004));
    }
    std::vector<CString> Texts() {
        std::vector<CString> out;
        for (const auto& r : boxes.Records()) out.push_back(r.text);
        return out;
    }
    // Only the start of the failure box's text: the box goes on with details that end in ")", so
    // tests compare just the first GetLength() characters.
    CString FailedText() { return SabrelText(langkey::ErrorFailedErrorCode); }

    // FindSimModel's result is dereferenced unchecked, so the model name must be one it knows.
    // DialAndLogOn sends the digits of "1234" as the byte values 1 to 4, not as characters.
    SimSystem system{*FindSimModel("VARO-M"), "1234"};
    SimModem modem{SimSessionPeers(system)};
    platform::ScriptedMessageBoxes boxes;
    ProtocolTestHost host;
};
}  // namespace

TEST_F(ModemSessionFixture, DialLogOnReadTheVersionAndHangUp) {
    DialAndLogOn();
    ASSERT_EQ(host.protocol.SendSysiMpbverLReq(), 1);
    PostedMessage version;
    ASSERT_TRUE(WaitFor(WM_PROTOCOL_REPLY, 0, &version));
    const std::string expected = system.VersionText();
    // The version comes back as one DWORD per character, so the text is widened the same way
    // before comparing.
    EXPECT_EQ(version.Values(), std::vector<DWORD>(expected.begin(), expected.end()));
    // Checked before Close, because hanging up shows a box of its own.
    EXPECT_TRUE(boxes.Records().empty());

    host.protocol.Close();
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    EXPECT_TRUE(modem.WaitForDataMode(false)) << "the modem was not hung up";
    // An ordinary hang-up shows exactly this one notice, so it alone does not mean that something
    // failed.
    EXPECT_EQ(Texts(), std::vector<CString>{SabrelText(langkey::ErrorModemConnectDisconnect)});
}

TEST_F(ModemSessionFixture, BusyAndNoAnswerFailTheConnectWithTheirMessages) {
    // Both answers must end alike: first the disconnect notice, then the failure text. Clearing
    // the boxes on each round keeps the count of two valid for the second answer.
    for (auto answer : {SimModem::Answer::Busy, SimModem::Answer::Silent}) {
        SCOPED_TRACE(int(answer));
        boxes.Clear();
        modem.SetAnswer(answer);
        // A silent modem's call ends at the modem's dial time-out.
        SaveSimModem(answer == SimModem::Answer::Silent ? 2 : 600);
        EXPECT_EQ(host.protocol.Open(), 0);
        EXPECT_EQ(host.protocol.IsConnected(), 0);
        const auto texts = Texts();
        // Fatal, because the lines below index both texts.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], SabrelText(langkey::ErrorModemConnectDisconnect));
        EXPECT_EQ(texts[1].Left(FailedText().GetLength()), FailedText());
        EXPECT_EQ(texts[1].Right(1), ")");
        EXPECT_FALSE(modem.InDataMode());
    }
}

TEST_F(ModemSessionFixture, ACarrierDropEndsTheSessionAndTheNextRequestReportsTheLostLine) {
    DialAndLogOn();
    modem.DropCarrier();
    // Nobody calls Close here: the link has to notice the drop by itself while the event loop is
    // pumped.
    ASSERT_TRUE(PumpUntil([&] { return Link().IsConnected() == 0; })) << "the link still counts as connected";
    EXPECT_EQ(Link().GetSerialLink().IsConnected(), 0) << "the serial link still runs on the dropped line";
    EXPECT_EQ(Texts(), std::vector<CString>{SabrelText(langkey::ErrorModemConnectDisconnect)});
    // The request fails at once with 0, and the lost line is also reported by a posted message,
    // which the next line waits for.
    EXPECT_EQ(host.protocol.LogStateReq(), 0);
    EXPECT_TRUE(WaitFor(WM_PROTOCOL_LINE_LOST, 0));
    host.protocol.Close();
    EXPECT_EQ(boxes.Count(), 1) << "hanging up a call that is already gone tells nothing more";
}

TEST_F(ModemSessionFixture, NothingToDialOrNoModemChosenFailsWithoutDialing) {
    host.app.WriteProfileString(CModemLink::kHistorySection, "History 0", "");
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorModemPhoneNotExist));

    // 84 digits is one more than the longest number accepted, 83.
    host.app.WriteProfileString(CModemLink::kHistorySection, "History 0", std::string(84, '5').c_str());
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_NE(boxes.LastText().Find("longer than 83"), -1) << boxes.LastText().c_str();

    host.app.WriteProfileString(CModemLink::kHistorySection, "History 0", "1");
    // -1 means that no modem is chosen. The number is valid by now, so the failure can only come
    // from the modem choice.
    host.app.WriteProfileInt("ModemConf", "Modem", -1);
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(boxes.LastText().Left(FailedText().GetLength()), FailedText());

    // A dial with the modem chosen again: the modem has heard nothing before its commands.
    host.app.WriteProfileInt("ModemConf", "Modem", 0);
    ASSERT_EQ(host.protocol.Open(), 1);
    // One call in total proves that the three failed attempts above never reached the modem.
    EXPECT_EQ(modem.Calls(), 1);
    // The set-up command goes first, then "ATD" with the number, so "1" becomes "ATD1".
    EXPECT_EQ(modem.Commands(), (std::vector<std::string>{"ATZ", "ATD1"}));
}

TEST_F(ModemSessionFixture, WithoutTheTelephonyLibraryTheLinkFailsCleanly) {
    // The host already exists at this point, so the missing library must show itself when the link
    // is opened, not at start-up.
    ResetTapiBindingForTesting("libvarotapi-not-here.so");
    EXPECT_EQ(host.protocol.Open(), 0);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], SabrelText(langkey::ErrorNotIntializeModem));
    EXPECT_EQ(texts[1].Left(FailedText().GetLength()), FailedText());
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    EXPECT_EQ(modem.Calls(), 0);
}

TEST_F(ModemSessionFixture, ALineTheSerialLinkCannotTakeIsHungUpAndTheConnectFails) {
    host.app.WriteProfileString(CSerialLink::kModemLinkName, "Stop Bits", "1.5");
    EXPECT_EQ(host.protocol.Open(), 0);
    EXPECT_EQ(host.protocol.IsConnected(), 0);
    // The stop-bits setting is refused only once the line is handed to the serial link, so a call
    // may be up by then and has to be ended.
    EXPECT_TRUE(modem.WaitForDataMode(false)) << "the call was left up";
    EXPECT_EQ(boxes.LastText().Left(FailedText().GetLength()), FailedText());
}

TEST_F(ModemSessionFixture, ADialThatNeverConnectsGivesUpAtItsDeadlineAndStopsTheModem) {
    ASSERT_TRUE(platform::SaveTapiModems({{"Sim modem", modem.DevicePath().c_str(), "", 57600, 600}}));
    modem.SetAnswer(SimModem::Answer::Silent);
    platform::FakeClock clock;
    // The fake clock is a local object. Open's result is kept in a variable so that the real clock
    // is back before any check runs and before TearDown.
    platform::SetClock(&clock);
    // The deadline passes once the modem has the dial, however long the way there took.
    QTimer passDeadline;
    // Open blocks this thread, so the timer can fire only because Open runs the event loop while
    // it waits. Each tick looks whether the modem is dialing yet; the first that finds it so stops
    // the timer and moves the clock 1 ms past the deadline, once.
    QObject::connect(&passDeadline, &QTimer::timeout, [&] {
        if (!modem.IsDialing()) return;
        passDeadline.stop();
        clock.Advance(CModem::kDialWaitMs + 1);
    });
    passDeadline.start(5);
    const auto start = std::chrono::steady_clock::now();
    const int opened = host.protocol.Open();
    platform::SetClock(nullptr);
    EXPECT_EQ(opened, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(CModem::kDialWaitMs))
        << "the dial's deadline passed in real time, not on the program's clock";
    EXPECT_EQ(modem.Calls(), 1);
    // The modem may learn of the abandoned dial a little after Open has returned, hence the wait.
    EXPECT_TRUE(PumpUntil([&] { return !modem.IsDialing(); })) << "the modem was left dialing";
    EXPECT_EQ(boxes.LastText().Left(FailedText().GetLength()), FailedText());
}

TEST_F(ModemSessionFixture, TheSettingsListTheModemsAndPutTheEnteredNumberOnTop) {
    ASSERT_TRUE(platform::SaveTapiModems({{"First modem", "/dev/null-modem", "", 57600, 60},
                                          {"Sim modem", modem.DevicePath().c_str(), "ATZ", 57600, 2}}));
    // Index 1 is the second table entry, so the dialog must open on "Sim modem".
    host.app.WriteProfileInt("ModemConf", "Modem", 1);
    host.app.WriteProfileString(CModemLink::kHistorySection, "History 1", "222");
    platform::ScriptedDialogs dialogs;
    // The script is registered before Setting, which runs the dialog to its end before it returns.
    dialogs.Expect(IDD_SABREL_MODEM_CONFIG, [](platform::DialogDriver& d) {
        EXPECT_EQ(d.Text(CModemConfigDlg::IDC_MODEM_LIST), "Sim modem");
        EXPECT_EQ(d.Text(CModemConfigDlg::IDC_MODEM_PHONE), "0311234567");
        d.ChooseComboItem(CModemConfigDlg::IDC_MODEM_LIST, "First modem");
        d.SetText(CModemConfigDlg::IDC_MODEM_PHONE, "222");
        d.Ok();
    });
    EXPECT_EQ(host.Engine().GetLinkManager().Setting(kLinkModem), 1);
    // An empty queue proves that the dialog did open and its script was used.
    EXPECT_TRUE(dialogs.Pending().empty());
    EXPECT_EQ(host.app.GetProfileInt("ModemConf", "Modem", -1), 0u);
    // The entered "222" was already second in the history. It moves to the top rather than being
    // stored twice, and pushes "0311234567" down to second place.
    EXPECT_EQ(host.app.GetProfileString(CModemLink::kHistorySection, "History 0", ""), "222");
    EXPECT_EQ(host.app.GetProfileString(CModemLink::kHistorySection, "History 1", ""), "0311234567");

    ResetTapiBindingForTesting("libvarotapi-not-here.so");
    // Without the library the dialog still opens, after a box saying so, and its configure button
    // finds no modem to act on.
    dialogs.Expect(IDD_SABREL_MODEM_CONFIG, [&](platform::DialogDriver& d) {
        EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorNotIntializeModem));
        d.Click(CModemConfigDlg::IDC_MODEM_CONFIGURE);
        EXPECT_EQ(boxes.LastText(), SabrelText(langkey::ErrorNoModemAvailable));
        d.Cancel();
    });
    // Setting returns 1 after Cancel just as after Ok, so only the profile shows whether anything
    // was stored.
    EXPECT_EQ(host.Engine().GetLinkManager().Setting(kLinkModem), 1);
    EXPECT_EQ(host.app.GetProfileInt("ModemConf", "Modem", -1), 0u) << "Cancel must store nothing";
}
