// The tools' modem call through the telephony stand-in and the simulated Hayes modem:
// dialling, hanging up, the dial wait's limits, the line callback and the settings dialog.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <string>
#include <vector>

#include "transfer/ToolFixture.h"
#include "transfer/WizardFixture.h"
#include "common/modem/Modem.h"
#include "common/modem/ModemSetupDlg.h"
#include "common/session/SessionLog.h"
#include "common/session/TraceFile.h"
#include "core/SimSystem.h"
#include "core/Sync.h"
#include "link/TapiBinding.h"
#include "modem/SimModem.h"
#include "tapi/TapiSettings.h"
#include "ui/DialogDriver.h"
#include "ui/ScriptedDialogs.h"

namespace {

using platform::DialogDriver;

// The session log's lines as the trace file kept them, without their stamps.
std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    QFile file(TheTraceFile().Path().c_str());
    // A trace file that cannot be opened gives an empty list, so a check that a line is present
    // then fails, while a check that it is absent passes.
    if (!file.open(QIODevice::ReadOnly)) return lines;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int stamp = line.indexOf(']');
        // The cut is after the first bracket only: "[10:02:03.004]The line is busy" becomes "The
        // line is busy", and a later bracket in the text stays. A line without a bracket is kept
        // whole, because indexOf gives -1 and the cut then starts at 0.
        lines.push_back(line.mid(stamp + 1).toStdString());
    }
    return lines;
}

// Whole lines are compared, not parts of them, so counting "." finds the lines holding a single
// dot and not sentences that contain one.
int Count(const std::vector<std::string>& lines, const std::string& text) {
    return int(std::count(lines.begin(), lines.end(), text));
}

bool Contains(const std::vector<std::string>& lines, const std::string& text) { return Count(lines, text) > 0; }

// Runs every test once per tool, with the tool's name as the parameter. Each test gets a started
// simulated modem as the single entry of the modem list, a trace file in the tool's start folder
// and both call flags at 0. A dial therefore goes from CModem through the telephony binding to the
// modem, and the tests read the outcome from the modem, the flags and the trace.
class ModemCallTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        tool.Tool().registerTemplates();
        // The binding outlives a single test, and some tests point it at a library that does not
        // exist, so it is set to the normal name both here and in TearDown.
        ResetTapiBindingForTesting(kTapiLibraryName);
        ASSERT_TRUE(modem.Start());
        // The modem is started first because its device path goes into the list entry.
        UseModems({{"Sim modem", modem.DevicePath().c_str(), "ATZ", 57600, 600}});
        // The stored choice is an index into the modem list; 0 picks the one entry just saved.
        TransferProfile::Write(TransferProfile::Modem, 0);
        TheTraceFile().Configure("%s\\modem_%s.txt", "[%02d:%02d:%02d.%03d]%s\n",
                                 CString(tool.Folders().StartFolder()), "test");
        // The two flags are globals that the line callback changes, so values left by an earlier
        // test would otherwise show up in this one.
        ModemLineUp = 0;
        ModemCallPending = 0;
    }
    void TearDown() override {
        // A test's fake clock is a local of its body and is gone by now, so the program must not
        // keep a pointer to it. TearDown also runs when SetUp or the body stopped at a failed
        // ASSERT.
        platform::SetClock(nullptr);
        TheTraceFile().Configure("", "", "", "");
        ResetTapiBindingForTesting(kTapiLibraryName);
    }
    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // runs on.
    void UseModems(const std::vector<platform::TapiModem>& modems) { ASSERT_TRUE(platform::SaveTapiModems(modems)); }
    bool IsPellan() const { return std::string(GetParam()) == "Pellan"; }

    // The order of these members matters: the modem is built on peers that refer to the system, so
    // the system must be constructed before it and destroyed after it.
    ToolFixture tool{ToolNamed(GetParam())};
    SimSystem system{*FindSimModel("VARO-M"), "1234"};
    SimModem modem{SimSessionPeers(system)};
};

TEST_P(ModemCallTest, ADialConnectsAndAHangUpLetsEverythingGoEvenTwice) {
    CModem call;
    ASSERT_EQ(call.Dial("0311234567"), 1);
    EXPECT_EQ(modem.LastNumber(), "0311234567");
    EXPECT_GE(call.ComHandle(), 0) << "no serial line for the session";
    EXPECT_EQ(ModemLineUp.load(), 1);
    // The modem's change of mode is waited for, not read once, as it need not have happened by the
    // time Dial returns.
    EXPECT_TRUE(modem.WaitForDataMode(true));
    EXPECT_TRUE(Contains(TraceLines(), "The call is connected"));
    // Comparing with !IsPellan() checks both directions: the line must be there for Mertok and
    // must be missing for Pellan.
    EXPECT_EQ(Contains(TraceLines(), "The call state : dialing"), !IsPellan()) << "only Mertok records the dialling";

    EXPECT_EQ(call.HangUp(), 0);
    EXPECT_EQ(ModemLineUp.load(), 0);
    EXPECT_EQ(ModemCallPending.load(), 0);
    EXPECT_EQ(call.ComHandle(), -1);
    EXPECT_FALSE(call.HoldsCall()) << "the hang-up kept handles of a call that is gone";
    EXPECT_TRUE(modem.WaitForDataMode(false)) << "the modem was not hung up";
    EXPECT_EQ(call.HangUp(), 0) << "a second hang-up has nothing to release and must succeed";

    // The same object dials again.
    ASSERT_EQ(call.Dial("0311234567"), 1);
    EXPECT_EQ(call.HangUp(), 0);
}

TEST_P(ModemCallTest, HangingUpWithoutACallIsANoOp) {
    CModem call;
    EXPECT_EQ(call.HangUp(), 0);
    EXPECT_EQ(ModemLineUp.load(), 0);
    EXPECT_EQ(modem.Calls(), 0);
}

// Each way of failing must end alike: Dial gives 0, both flags are down, there is no serial
// handle, and a hang-up afterwards still succeeds and leaves nothing held. Only the recorded line
// tells a busy line from the other two.
TEST_P(ModemCallTest, DialsThatCannotConnectFailWithoutMarkingTheLineUp) {
    struct Case {
        const char* what;
        SimModem::Answer answer;
        const char* record;
    };
    const Case cases[] = {
        {"busy", SimModem::Answer::Busy, "The line is busy"},
        {"no carrier", SimModem::Answer::NoCarrier, "The call is disonnected"},
        {"no answer", SimModem::Answer::NoAnswer, "The call is disonnected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        modem.SetAnswer(c.answer);
        // A new object for each case keeps handles or a number from the previous dial out of this
        // one.
        CModem call;
        EXPECT_EQ(call.Dial("123"), 0);
        EXPECT_EQ(ModemLineUp.load(), 0);
        EXPECT_EQ(ModemCallPending.load(), 0);
        EXPECT_EQ(call.ComHandle(), -1);
        EXPECT_TRUE(Contains(TraceLines(), c.record));
        EXPECT_EQ(call.HangUp(), 0);
        EXPECT_FALSE(call.HoldsCall());
    }
}

TEST_P(ModemCallTest, AnUnansweredDialEndsAtItsLimitOnTheProgramsClock) {
    modem.SetAnswer(SimModem::Answer::Silent);
    // The wait for an answer is measured on this clock, so the test can check a limit of a minute
    // without spending it. NowMs() is read below as the time the dial took.
    platform::FakeClock clock;
    platform::SetClock(&clock);
    CModem call;
    EXPECT_EQ(call.Dial("123"), 0);
    // The normal clock is put back before the hang-up and the pumping below, which wait for the
    // simulated modem; the fake one still holds the time it reached.
    platform::SetClock(nullptr);
    EXPECT_EQ(ModemCallPending.load(), 0);
    // Mertok gives up after 60 seconds with a dot about every two; Pellan after 302
    // rounds of 100 ms with a dot every ten.
    if (IsPellan()) {
        // 302 rounds of 100 ms make exactly 30200 ms, and a dot at every tenth round gives 30
        // dots, the last two rounds adding none.
        EXPECT_EQ(clock.NowMs(), 302 * 100);
        EXPECT_EQ(Count(TraceLines(), "."), 30);
    } else {
        EXPECT_GT(clock.NowMs(), 60000);
        // The limit is noticed only when a step of the wait ends, so up to two seconds past 60000
        // ms are accepted. One dot about every two seconds again comes to 30.
        EXPECT_LE(clock.NowMs(), 62000);
        EXPECT_EQ(Count(TraceLines(), "."), 30);
    }
    EXPECT_EQ(call.HangUp(), 0);
    EXPECT_TRUE(PumpUntil([&] { return !modem.IsDialing(); })) << "the modem still dials";
}

TEST_P(ModemCallTest, ANumberLongerThanItsFieldIsRefusedWithoutDialling) {
    // Dashes keep the dial string itself within what the modem takes.
    auto number = [](size_t length) {
        // Even positions get '5' and odd ones '-', so a number of 83 characters holds 42 digits
        // and 41 dashes.
        std::string n;
        while (n.size() < length) n += n.size() % 2 ? '-' : '5';
        return n;
    };
    CModem call;
    EXPECT_EQ(call.Dial(number(84).c_str()), 0);
    // The refusal comes before the modem is used: it has counted no call, and the object's number
    // reads "0" instead of a shortened copy.
    EXPECT_EQ(modem.Calls(), 0);
    EXPECT_STREQ(call.Number(), "0");
    ASSERT_EQ(call.Dial(number(83).c_str()), 1) << "83 characters and the NUL fill the field";
    // The dashes count towards the field's length but do not reach the modem, which sees just the
    // 42 digits.
    EXPECT_EQ(modem.LastNumber(), std::string(42, '5'));
    EXPECT_EQ(call.HangUp(), 0);
}

TEST_P(ModemCallTest, NoModemChosenOrNoLibraryFailsTheDial) {
    TransferProfile::Write(TransferProfile::Modem, -1);
    CModem call;
    EXPECT_EQ(call.Open(), -5);
    // A valid choice is stored again first, so that the missing library is the only reason left
    // for the next failure. The two causes have different results: -5 for no modem chosen, -1 for
    // no library.
    TransferProfile::Write(TransferProfile::Modem, 0);
    ResetTapiBindingForTesting("libvarotapi-not-here.so");
    EXPECT_EQ(call.Open(), -1);
    EXPECT_EQ(call.Dial("1"), 0);
    EXPECT_FALSE(call.HoldsCall());
    EXPECT_EQ(call.HangUp(), 0);
    EXPECT_EQ(modem.Calls(), 0);
}

TEST_P(ModemCallTest, ALostCarrierTakesTheLineDown) {
    CModem call;
    ASSERT_EQ(call.Dial("1"), 1);
    modem.DropCarrier();
    // The lost carrier reaches the flag through the line callback some time after the drop, so the
    // test pumps until it shows. The hang-up that follows must still succeed on a call that has
    // already ended.
    EXPECT_TRUE(PumpUntil([] { return ModemLineUp == 0; })) << "the line still counts as up";
    EXPECT_TRUE(Contains(TraceLines(), "The call is disonnected"));
    EXPECT_EQ(call.HangUp(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, ModemCallTest, ::testing::Values("Mertok", "Pellan"));

// What each telephony message does to the flags, and what is recorded, per tool.
TEST(LineCallbackTest, EachMessageActsOnTheFlagsAsItsToolSays) {
    // One row is one message with its two parameters, the flags expected after it and the line
    // each tool should record; nullptr means that the tool records nothing.
    struct Case {
        DWORD message;
        DWORD_PTR param1, param2;
        int lineUpAfter, pendingAfter;  // from 1 and 1
        const char* mertokRecord;
        const char* pellanRecord;
    };
    // The flags move independently. Idle takes the line down but leaves the call pending, busy
    // does the reverse, and a disconnect or a closed line clears both. Of the replies, only the
    // one with 0x80000048 takes the line down; the other error values, a reply of 0 and the
    // unknown message 99 change nothing.
    const Case cases[] = {
        {LINE_CALLSTATE, LINECALLSTATE_IDLE, 0, 0, 1, nullptr, nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_OFFERING, 0, 1, 1, "The call state : offerring", nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_ACCEPTED, 0, 1, 1, "The call state : accepted", nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_DIALTONE, 0, 1, 1, "The call state : dialtone", nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_DIALING, 0, 1, 1, "The call state : dialing", nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_RINGBACK, 0, 1, 1, "The call state : ringback", nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_BUSY, 0, 1, 0, "The line is busy", "The line is busy"},
        {LINE_CALLSTATE, LINECALLSTATE_CONNECTED, 0, 1, 1, "The call is connected", "The call is connected"},
        {LINE_CALLSTATE, LINECALLSTATE_PROCEEDING, 0, 1, 1, "The call state : proceeding", nullptr},
        {LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED, 0, 0, 0, "The call is disonnected", "The call is disonnected"},
        {LINE_CLOSE, 0, 0, 0, 0, "The line is closed", "The line is closed"},
        {LINE_LINEDEVSTATE, LINEDEVSTATE_OUTOFSERVICE, 0, 0, 1, nullptr, nullptr},
        {LINE_LINEDEVSTATE, LINEDEVSTATE_REMOVED, 0, 0, 1, nullptr, nullptr},
        {LINE_LINEDEVSTATE, 0x00000004, 0, 1, 1, nullptr, nullptr},
        {LINE_REPLY, 7, DWORD_PTR(0x80000048), 0, 1, nullptr, nullptr},
        {LINE_REPLY, 7, DWORD_PTR(0x80000004), 1, 1, nullptr, nullptr},
        {LINE_REPLY, 7, DWORD_PTR(0x80000031), 1, 1, nullptr, nullptr},
        {LINE_REPLY, 7, DWORD_PTR(0x80000057), 1, 1, nullptr, nullptr},
        {LINE_REPLY, 7, 0, 1, 1, nullptr, nullptr},
        {99, 0, 0, 1, 1, nullptr, nullptr},
    };
    for (const char* name : {"Mertok", "Pellan"}) {
        ToolFixture tool(ToolNamed(name));
        const bool pellan = std::string(name) == "Pellan";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " message " + std::to_string(c.message) + " " +
                         std::to_string(c.param1) + " " + std::to_string(c.param2));
            // Both flags start at 1 for every row, so a cleared flag is the work of this row's
            // message and not left over from the row before.
            ModemLineUp = 1;
            ModemCallPending = 1;
            const int before = SessionLog().NewestIndex();
            const CString previous = SessionLog().Slot(before);
            LineCallback(0, c.message, 0, c.param1, c.param2, 0);
            EXPECT_EQ(ModemLineUp.load(), c.lineUpAfter);
            EXPECT_EQ(ModemCallPending.load(), c.pendingAfter);
            const char* record = pellan ? c.pellanRecord : c.mertokRecord;
            // A new record shows either as a moved newest index or as changed text in the slot
            // that was newest before, so both are compared with what was noted before the call.
            const bool logged = SessionLog().NewestIndex() != before || SessionLog().Slot(before) != previous;
            EXPECT_EQ(logged, record != nullptr);
            if (record) { EXPECT_STREQ(SessionLog().Slot(SessionLog().NewestIndex()), record); }
        }
    }
    // The flags are globals, and the last row leaves them at 1, so they are cleared for whatever
    // runs next.
    ModemLineUp = 0;
    ModemCallPending = 0;
}

// The settings dialog, driven as the progress step opens it.
class ModemSetupDlgTest : public ModemCallTest {
protected:
    // Runs the dialog with the modems given and a filler; returns its result.
    int RunDialog(std::function<void(DialogDriver&)> fill) {
        // The script has to exist, with its filler registered, before ShowSettings opens the
        // dialog, since the filler is what presses the buttons and lets the call return.
        platform::ScriptedDialogs dialogs;
        dialogs.Expect(CModemSetupDlg::IDD, std::move(fill));
        CModem call;
        return call.ShowSettings(nullptr);
    }
    std::vector<platform::TapiModem> Modems(int count) {
        std::vector<platform::TapiModem> modems;
        // The name carries the index, so a test can work out the label of any entry: index 2 is
        // "Modem 02". All entries share one device path, as the dialog tests do not dial.
        for (int i = 0; i < count; ++i)
            modems.push_back({CString::Formatted("Modem %02d", i), modem.DevicePath().c_str(), "", 57600, 60});
        return modems;
    }
};

TEST_P(ModemSetupDlgTest, TheStoredModemIsSelectedAndOkStoresTheChoice) {
    struct Case {
        const char* what;
        int modems;
        int stored;
        int shownSelection;  // -1 none
        int storedAfterOk;
    };
    // A stored index outside the list falls back to the first entry, and OK then stores that: with
    // 3 modems, 7 becomes 0. With an empty list nothing is selected, and OK replaces the stored 1
    // with -1.
    const Case cases[] = {
        {"the stored modem", 3, 2, 2, 2},
        {"a stored modem no longer listed", 3, 7, 0, 0},
        {"none stored", 3, -1, 0, 0},
        {"more modems than a fixed table of 16 holds", 20, 19, 19, 19},
        {"no modem at all", 0, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseModems(Modems(c.modems));
        TransferProfile::Write(TransferProfile::Modem, c.stored);
        const int result = RunDialog([&](DialogDriver& d) {
            auto* list = static_cast<CComboBox*>(d.Dialog()->GetDlgItem(CModemSetupDlg::IDC_MODEM_LIST));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->GetCount(), c.modems);
            EXPECT_EQ(list->GetCurSel(), c.shownSelection);
            // With no selection there is no entry whose text could be read.
            if (c.shownSelection >= 0) {
                EXPECT_EQ(list->GetLBText(c.shownSelection), CString::Formatted("Modem %02d", c.shownSelection));
            }
            d.Ok();
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(TransferProfile::Get(TransferProfile::Modem), c.storedAfterOk);
    }
}

TEST_P(ModemSetupDlgTest, CancelKeepsTheStoredModemAndPropertiesNeedsAModem) {
    UseModems(Modems(2));
    TransferProfile::Write(TransferProfile::Modem, 1);
    EXPECT_EQ(RunDialog([](DialogDriver& d) {
                  // The selection is moved away from the stored 1 first; otherwise a Cancel that
                  // wrongly stored it could not be told from one that kept the old value.
                  static_cast<CComboBox*>(d.Dialog()->GetDlgItem(CModemSetupDlg::IDC_MODEM_LIST))->SetCurSel(0);
                  d.Cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(TransferProfile::Get(TransferProfile::Modem), 1);

    UseModems({});
    EXPECT_EQ(RunDialog([](DialogDriver& d) {
                  d.Click(CModemSetupDlg::IDC_PROPERTIES);
                  // The message box does not end the dialog, so OK is still needed to close it.
                  d.Ok();
              }),
              IDOK);
    EXPECT_EQ(tool.Boxes().LastText(), CString("No Modem Available..."));
}

TEST_P(ModemSetupDlgTest, WithoutTheLibraryTheDialogSaysSoAndListsNothing) {
    ResetTapiBindingForTesting("libvarotapi-not-here.so");
    TransferProfile::Write(TransferProfile::Modem, 0);
    EXPECT_EQ(RunDialog([](DialogDriver& d) {
                  EXPECT_EQ(static_cast<CComboBox*>(d.Dialog()->GetDlgItem(CModemSetupDlg::IDC_MODEM_LIST))->GetCount(),
                            0);
                  d.Ok();
              }),
              IDOK);
    EXPECT_EQ(tool.Boxes().LastText(), CString("Cannot initialize modem..."));
    // This differs from a loaded library with no modems, where OK stores -1.
    EXPECT_EQ(TransferProfile::Get(TransferProfile::Modem), 0) << "OK without a list keeps the stored modem";
}

TEST_P(ModemSetupDlgTest, APictureOfTheDialogIsTidy) {
    UseModems(Modems(2));
    RunDialog([&](DialogDriver& d) {
        EXPECT_EQ(d.Window().GetWindowText(), CString(" Modem Configuration") + tool.Tool().captionSuffix);
        // The tool's name is part of the file name, so the pictures of the two runs do not
        // overwrite each other.
        Picture(d, (std::string(GetParam()) + "-modem-settings.png").c_str());
        d.Ok();
    });
}

// Tests of the base fixture are not repeated for this one; a parameterised suite runs only for the
// values given under its own name.
INSTANTIATE_TEST_SUITE_P(Tools, ModemSetupDlgTest, ::testing::Values("Mertok", "Pellan"));

}  // namespace
