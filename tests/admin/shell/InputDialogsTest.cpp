// The common input dialogs driven as an operator would: what each shows, what it
// refuses with its own message while staying open, and what it hands back.
#include <string>

#include "admin/CaldraAppFixture.h"
#include "resources/ResourceIds.h"
#include "shell/ButtonViewDlg.h"
#include "shell/ChoiceDlg.h"
#include "shell/CoLineRangeDlg.h"
#include "shell/DigitRangeDlg.h"
#include "shell/LogicalSlotDlg.h"
#include "shell/RangeDlg.h"
#include "shell/SetStatusDlg.h"
#include "shell/StationNumberDlg.h"
#include "shell/StringDataDlg.h"
#include "shell/TimerValueDlg.h"
#include "shell/ValueEntryDlg.h"
#include "ui/DialogDriver.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

namespace {

using platform::DialogDriver;

// MPB version texts as the log-on stores them: the first two model digits give the model.
constexpr const char* kVaroM = "30002.2Ah";
// These three texts select the model that the dialogs read from the log-on state. In the tests
// below the S text means CO lines up to 40 and 128 ports, the M text CO lines up to 200 and the L
// text CO lines up to 400.
constexpr const char* kVaroS = "90002.2Ah";
constexpr const char* kVaroL = "60002.2Ah";

// Gives each test a started program that believes it is logged on to a VARO-M, with an empty
// station selection. A test sets a dialog's public members, passes it to Run with a lambda that
// plays the operator, and reads the members again once Run returns. Tests that need another model
// overwrite the version text before they construct the dialog.
class InputDialogsTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this one has to
        // ask for itself. Without the check, the next line would use app after a start-up that may
        // not have produced it.
        if (HasFatalFailure()) return;
        app->LogonState().SetMpbVersion(kVaroM);
        // g_stationList is a global that outlives the fixture. It is zeroed before and after the
        // test, because the speed access zone dialog takes its first ticks from it and writes its
        // result back into it.
        g_stationList.fill(0);
    }
    void TearDown() override {
        // Cleared before the base class shuts the program down, so a selection stored by this test
        // cannot appear as ticks in a later one.
        g_stationList.fill(0);
        CaldraAppFixture::TearDown();
    }

    // Ports 1 to n get the stations first, first + 1 ...; the rest have none.
    void NumberStations(int first, int n) {
        // Stations are entered by port, and ports count from 1: NumberStations(100, 3) puts 100 on
        // port 1, 101 on port 2 and 102 on port 3. Clear comes before the loop so that entries
        // left from an earlier call do not remain beyond n.
        app->LogonState().Stations().SetPlanType(1);
        app->LogonState().Stations().Clear();
        for (int i = 0; i < n; ++i) app->LogonState().Stations().SetEntry(i + 1, first + i);
    }

    // Runs dlg with fill as the operator; the dialog's result.
    int Run(CDialog& dlg, platform::ScriptedDialogs::Filler fill) {
        // The filler has to be registered before DoModal, since DoModal does not return until the
        // dialog is closed and the filler runs in between. That also makes captures by reference
        // sound: the caller's locals are still alive while the operator's part runs. A filler ends
        // with an accepted Ok or with Cancel, otherwise the dialog would stay open.
        dialogs.Expect(dlg.GetTemplateId(), std::move(fill));
        return dlg.DoModal();
    }

    // Belongs to the fixture and not to Run, so a filler that is already running can register the
    // next dialog here. The group priority test does this for the list that its button opens.
    platform::ScriptedDialogs dialogs;
};

// Saves the dialog's current look as a PNG for people to inspect. The picture is not compared with
// anything; the test fails only if it cannot be saved. Names get the caldra- prefix, so "range"
// becomes caldra-range.png in the artefacts directory.
void Picture(DialogDriver& d, const std::string& name) {
    EXPECT_TRUE(d.SavePng(platform::ArtefactsDir() + QString::fromStdString("/caldra-" + name + ".png"))) << name;
}

// ---- two-choice dialogs ----

TEST_F(InputDialogsTest, EveryChoiceDialogShowsItsOptionsAndReturnsTheClickedOne) {
    // One row per dialog template. The same CChoiceDlg class serves them all, so the id decides
    // the caption and the two option texts, and the last field is the ending of the picture's
    // name.
    struct Case {
        UINT id;
        const char *caption, *first, *second, *picture;
    };
    const Case cases[] = {
        {IDD_SET_ENABLE_DISABLE, "Set Enable/Disable", "Enable", "Disable", "enable-disable"},
        {IDD_SET_ON_OFF, "Set On/Off", "On", "Off", "on-off"},
        {IDD_SET_HOT_WARM, "Set Hot/Warm", "Hot", "Warm", "hot-warm"},
        {IDD_SET_ATD_EXT, "Set ATD/EXT", "ATD", "EXT", "atd-ext"},
        {IDD_SET_KEYPAD_DTMF, "Set Keypad/DTMF", "Keypad", "DTMF", "keypad-dtmf"},
        {IDD_SET_LONG_SHORT, "Set Long/Short", "Long", "Short", "long-short"},
        {IDD_SET_AUTO_FIX, "Set Auto/Fix", "Auto", "Fix", "auto-fix"},
        {IDD_SET_RED_CLI, "Set RED/CLI", "RED", "CLI", "red-cli"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        CChoiceDlg dlg(c.id);
        // m_choice counts from 1: 1 is the first option and 2 the second. The preset has to be
        // there before the dialog runs, because it decides which button is checked when the dialog
        // opens.
        dlg.m_choice = 1;
        EXPECT_EQ(Run(dlg,
                      [&](DialogDriver& d) {
                          EXPECT_EQ(d.Caption(), c.caption);
                          EXPECT_EQ(d.Text(IDC_CHOICE_FIRST), c.first);
                          EXPECT_EQ(d.Text(IDC_CHOICE_SECOND), c.second);
                          EXPECT_TRUE(d.IsChecked(IDC_CHOICE_FIRST));
                          EXPECT_FALSE(d.IsChecked(IDC_CHOICE_SECOND));
                          Picture(d, std::string("choice-") + c.picture);
                          d.Click(IDC_CHOICE_SECOND);
                          d.Ok();
                      }),
                  IDOK);
        EXPECT_EQ(dlg.m_choice, 2);

        // The second run on the same object goes the other way, from 2 to 1. With one direction
        // alone, a dialog that returned 2 whatever was clicked would pass.
        dlg.m_choice = 2;
        Run(dlg, [](DialogDriver& d) {
            EXPECT_TRUE(d.IsChecked(IDC_CHOICE_SECOND));
            d.Click(IDC_CHOICE_FIRST);
            d.Ok();
        });
        EXPECT_EQ(dlg.m_choice, 1);
    }
}

TEST_F(InputDialogsTest, ChoiceWithoutAClickKeepsThePresetValue) {
    CChoiceDlg dlg(IDD_SET_ON_OFF);
    // The value -1 stands for "no choice made" and is the state after construction for this
    // template. It differs from both option numbers, so a caller can tell an untouched dialog from
    // an answered one.
    EXPECT_EQ(dlg.m_choice, -1) << "the On/Off dialog starts without a choice";
    EXPECT_EQ(Run(dlg,
                  [](DialogDriver& d) {
                      // What is shown and what is returned differ here: the second option looks
                      // checked, yet OK without a click leaves m_choice at -1 and does not turn it
                      // into 2. Code that treats the visible button as the result would break
                      // this.
                      EXPECT_TRUE(d.IsChecked(IDC_CHOICE_SECOND)) << "no choice shows the second option";
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_choice, -1);
}

// ---- list of texts ----

TEST_F(InputDialogsTest, SetStatusOffersTheItemsInOrderAndReturnsTheChosenIndex) {
    // The selection is a zero-based index into m_items in the order they were added: with POL,
    // LOOP and GROUND, 1 presets LOOP and choosing index 2 returns GROUND. Items and preset are
    // both set before the dialog opens.
    CSetStatusDlg dlg;
    for (const char* item : {"POL", "LOOP", "GROUND"}) dlg.m_items.Add(item);
    dlg.m_selection = 1;
    EXPECT_EQ(Run(dlg,
                  [](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Set Status");
                      EXPECT_EQ(d.Text(IDC_STATUS_LIST), "LOOP") << "preset entry";
                      Picture(d, "set-status");
                      d.ChooseComboIndex(IDC_STATUS_LIST, 2);
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_selection, 2);

    // Here -1 means that nothing is selected. The combo box then shows an empty text, and OK hands
    // -1 back without falling to the first item.
    dlg.m_selection = -1;
    Run(dlg, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_STATUS_LIST), "") << "no preset, nothing shown";
        d.Ok();
    });
    EXPECT_EQ(dlg.m_selection, -1);
}

// ---- one number or text under a label ----

TEST_F(InputDialogsTest, NumberEntriesShowLabelAndCaptionAndRefuseANonNumber) {
    // Label, caption and value are plain members that the caller fills before the dialog opens.
    // The label goes into the group box, the caption into the title bar and the value into the
    // edit field as text.
    CLogicalSlotDlg slot;
    slot.m_label = "Logical Slot";
    slot.m_caption = "Set Logical Slot";
    slot.m_value = 12;
    EXPECT_EQ(Run(slot,
                  [&](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Set Logical Slot");
                      EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Logical Slot");
                      EXPECT_EQ(d.Text(IDC_LOGICAL_SLOT), "12");
                      Picture(d, "logical-slot");
                      // "1x" begins with a digit but is not a number as a whole, so OK has to
                      // refuse it. The filler can go on to type 7 and press OK again because a
                      // refusal leaves the dialog running; m_value is then read after the accepted
                      // attempt.
                      d.SetText(IDC_LOGICAL_SLOT, "1x");
                      d.Ok();
                      EXPECT_EQ(boxes.LastText(), "Please enter an integer.");
                      d.SetText(IDC_LOGICAL_SLOT, "7");
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(slot.m_value, 7);

    CTimerValueDlg timer;
    // m_caption is left empty on purpose, which is the case where the title from the dialog
    // template has to remain.
    timer.m_label = "Hold Recall Timer (sec)";
    EXPECT_EQ(Run(timer,
                  [&](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Set Timer") << "the template's caption stays";
                      EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Hold Recall Timer (sec)");
                      EXPECT_EQ(d.Text(IDC_TIMER_VALUE), "0");
                      Picture(d, "timer-value");
                      d.SetText(IDC_TIMER_VALUE, "99999");
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(timer.m_value, 99999) << "the timer pages check the range, not the dialog";
}

TEST_F(InputDialogsTest, StationNumberTakesAnyNumberUnlessAKnownStationIsRequired) {
    // The known stations are 100, 101 and 102. The first dialog is given 205, which is none of
    // them, and must still accept it, because no check was asked for.
    NumberStations(100, 3);
    CStationNumberDlg any(app->LogonState());
    any.m_label = "Hot Line Destination";
    any.m_caption = "Set Destination";
    any.m_value = 205;
    Run(any, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Set Destination");
        EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Hot Line Destination");
        EXPECT_EQ(d.Text(IDC_STATION_NUMBER), "205");
        d.Ok();
    });
    EXPECT_EQ(any.m_value, 205);

    CStationNumberDlg known(app->LogonState());
    known.m_label = "ignored";
    known.m_caption = "ignored";
    // Asking for a known station also fixes the wording: the label and caption set just before are
    // replaced by the dialog's own texts, as the first two expectations in the filler show.
    known.RequireKnownStation();
    EXPECT_EQ(Run(known,
                  [&](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Enter Station Number");
                      EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Station Number");
                      Picture(d, "station-number");
                      // 103 is one past the highest station and -1 is a valid integer but no
                      // station, so both get past the number check and fail at the station check.
                      // The boxes are cleared in each round, otherwise the message from 103 could
                      // satisfy the expectation for -1.
                      for (const char* refused : {"103", "-1"}) {
                          boxes.Clear();
                          d.SetText(IDC_STATION_NUMBER, refused);
                          d.Ok();
                          EXPECT_EQ(boxes.LastText(), "Enter valid station value") << refused;
                      }
                      d.SetText(IDC_STATION_NUMBER, "102");
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(known.m_value, 102);
}

TEST_F(InputDialogsTest, TextEntriesReturnTheTextAsTyped) {
    CValueEntryDlg value;
    value.m_label = "Net Number";
    value.m_caption = "Set Net Number";
    value.m_value = "12";
    Run(value, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Set Net Number");
        EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Net Number");
        EXPECT_EQ(d.Text(IDC_STATION_NUMBER), "12");
        Picture(d, "value-entry");
        // The value entry returns a string, so dial characters that are not digits have to
        // survive. It shares the control id IDC_STATION_NUMBER with the station dialog, but not
        // that dialog's integer check.
        d.SetText(IDC_STATION_NUMBER, "9*#P");
        d.Ok();
    });
    EXPECT_EQ(value.m_value, "9*#P");

    CDigitRangeDlg digits;
    EXPECT_EQ(Run(digits,
                  [](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Enter Range");
                      Picture(d, "digit-range");
                      d.SetText(IDC_RANGE_FROM, "9");
                      d.SetText(IDC_RANGE_TO, "0*");
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(digits.m_from, "9");
    EXPECT_EQ(digits.m_to, "0*") << "taken as typed, unchecked";

    CStringDataDlg text;
    text.m_text = "1001";
    Run(text, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_STRING_DATA), "1001");
        EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Net Number");
        Picture(d, "string-data");
        // Twenty characters are offered to a field with the default limit of 16. The surplus is
        // cut from the end, which leaves 1234567890123456, and OK still accepts the entry without
        // a refusal.
        d.SetText(IDC_STRING_DATA, "12345678901234567890");
        d.Ok();
    });
    EXPECT_EQ(text.m_text, "1234567890123456") << "more than 16 characters are not taken";

    // A caller whose field is shorter sets its own maximum.
    CStringDataDlg name;
    // The limit has to be set before the dialog opens. With 12, the same twenty characters are cut
    // to 123456789012.
    name.m_maxLength = 12;
    Run(name, [](DialogDriver& d) {
        d.SetText(IDC_STRING_DATA, "12345678901234567890");
        d.Ok();
    });
    EXPECT_EQ(name.m_text, "123456789012");
}

// ---- ranges ----

TEST_F(InputDialogsTest, RangeIsRefusedWithItsMessageAndKeptOpen) {
    NumberStations(100, 20);  // stations 100 to 119
    struct Case {
        bool stationMode;
        const char *from, *to, *message;
    };
    // The rows pin down the order of the checks. An empty field fails as a non-number, then 10000
    // and -1 fail the bounds 0 to 9999, then 20..10 fails as inverted, and last come the stations.
    // In the two final rows one end is valid and the other is just outside 100 to 119, so each end
    // is checked on its own.
    const Case refused[] = {
        {false, "20", "10", "Enter Valid Range"},
        {false, "0", "10000", "Please enter an integer between 0 and 9999."},
        {false, "-1", "5", "Please enter an integer between 0 and 9999."},
        {false, "", "5", "Please enter an integer."},
        // An inverted range is named before the stations are looked at.
        {true, "20", "10", "Enter Valid Range"},
        {true, "100", "120", "Enter valid station value"},
        {true, "99", "110", "Enter valid station value"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        CRangeDlg dlg(app->LogonState());
        if (c.stationMode) dlg.SetStationMode();
        // Cleared for each row so that LastText can only come from this row's OK. Several rows
        // share a message, and a leftover one would hide a missing refusal.
        boxes.Clear();
        EXPECT_EQ(Run(dlg,
                      [&](DialogDriver& d) {
                          d.SetText(IDC_RANGE_FROM, c.from);
                          d.SetText(IDC_RANGE_TO, c.to);
                          d.Ok();
                          EXPECT_EQ(boxes.LastText(), c.message);
                          EXPECT_TRUE(d.Dialog()->IsWindowVisible()) << "refused, the dialog stays open";
                          EXPECT_EQ(d.Text(IDC_RANGE_FROM), c.from) << "the entries are kept";
                          // The refusal kept the modal loop running, so the filler must close the
                          // dialog itself. The result IDCANCEL then also confirms that the refused
                          // OK had not ended it.
                          d.Cancel();
                      }),
                  IDCANCEL);
    }

    CRangeDlg plain(app->LogonState());
    EXPECT_EQ(Run(plain,
                  [&](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Enter Range");
                      Picture(d, "range");
                      // Equal ends are the smallest range there is and are accepted, so the
                      // inversion check has to compare with "greater than" and not with "greater
                      // or equal".
                      d.SetText(IDC_RANGE_FROM, "10");
                      d.SetText(IDC_RANGE_TO, "10");
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(plain.m_from, 10);
    EXPECT_EQ(plain.m_to, 10);

    CRangeDlg stations(app->LogonState());
    stations.SetStationMode();
    EXPECT_EQ(Run(stations,
                  [&](DialogDriver& d) {
                      // Station mode also changes the caption. The range covers exactly the first
                      // and last numbered stations, 100 and 119, so both limits are shown to be
                      // inclusive.
                      EXPECT_EQ(d.Caption(), "Enter Station Range");
                      d.SetText(IDC_RANGE_FROM, "100");
                      d.SetText(IDC_RANGE_TO, "119");
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(stations.m_to, 119);
}

TEST_F(InputDialogsTest, CoLineRangeFollowsTheModelsHighestLine) {
    struct Case {
        const char* version;
        const char *from, *to;
        const char* message;  // empty: accepted
    };
    // The pairs sit on both sides of each limit: 40 and 41 for the S, 200 and 201 for the M, 400
    // and 401 for the L, and 0 just below the first line. The last row, 30..20, lies within the
    // limit of the M, so the inversion alone has to refuse it.
    const Case cases[] = {
        {kVaroS, "1", "41", "Exceed Limitation! (Range : 1 ~ 40)"},
        {kVaroS, "0", "10", "Exceed Limitation! (Range : 1 ~ 40)"},
        {kVaroS, "1", "40", ""},
        {kVaroM, "1", "201", "Exceed Limitation! (Range : 1 ~ 200)"},
        {kVaroM, "150", "200", ""},
        {kVaroL, "1", "400", ""},
        {kVaroL, "1", "401", "Exceed Limitation! (Range : 1 ~ 400)"},
        {kVaroM, "30", "20", "Enter Valid Range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.from + ".." + c.to);
        // The version is set before the dialog is constructed from the log-on state, so the dialog
        // sees this row's model however early it reads the limit.
        app->LogonState().SetMpbVersion(c.version);
        boxes.Clear();
        CCoLineRangeDlg dlg(app->LogonState());
        const bool accepted = *c.message == 0;
        EXPECT_EQ(Run(dlg,
                      [&](DialogDriver& d) {
                          d.SetText(IDC_RANGE_FROM, c.from);
                          d.SetText(IDC_RANGE_TO, c.to);
                          d.Ok();
                          // On an accepted row, OK has already ended the dialog, so the filler
                          // must stop here. Continuing would look for a message that was not
                          // raised and would cancel a closed dialog.
                          if (accepted) return;
                          EXPECT_EQ(boxes.LastText(), c.message);
                          EXPECT_EQ(boxes.Count(), 1) << "one message for one refusal";
                          d.Cancel();
                      }),
                  accepted ? IDOK : IDCANCEL);
        if (accepted) {
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(dlg.m_to, std::stoi(c.to));
        }
    }
    CCoLineRangeDlg shown(app->LogonState());
    Run(shown, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Enter CO Line Range");
        Picture(d, "co-line-range");
        d.Cancel();
    });
}

// ---- button view ----

TEST_F(InputDialogsTest, ButtonViewListsGroupsAndZonesAndWritesTheFlagsBack) {
    // One row per kind of list. The conference zones appear for three versions because their first
    // number depends on the model: 11 on the S, 31 on the M and the L. An empty picture name means
    // that no picture is taken.
    struct Case {
        int kind;
        const char* version;
        const char *caption, *firstItem, *picture;
    };
    const Case cases[] = {
        {CButtonViewDlg::kAccessGroup, kVaroM, "Set Access Group", "Access Group 1", "button-view-access-group"},
        {CButtonViewDlg::kInternalPageZone, kVaroM, "Set Internal Page Zone", "Int Page Zone 1", ""},
        {CButtonViewDlg::kConferencePageZone, kVaroM, "Set Conference Page Zone", "Conf. Page Zone 31", ""},
        {CButtonViewDlg::kConferencePageZone, kVaroS, "Set Conference Page Zone", "Conf. Page Zone 11", ""},
        {CButtonViewDlg::kConferencePageZone, kVaroL, "Set Conference Page Zone", "Conf. Page Zone 31", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstItem);
        app->LogonState().SetMpbVersion(c.version);
        // The array stays with the caller, and the dialog writes its result back into it. It must
        // therefore live until the last run is over. Starting from 1,0,1,0, unticking row 0 and
        // ticking row 1 gives 0,1,1,0, while rows 2 and 3 show that untouched flags keep their
        // values.
        int flags[4] = {1, 0, 1, 0};
        CButtonViewDlg dlg(app->LogonState());
        dlg.SetItems(flags, 4, c.kind);
        EXPECT_EQ(Run(dlg,
                      [&](DialogDriver& d) {
                          EXPECT_EQ(d.Caption(), c.caption);
                          EXPECT_FALSE(d.IsVisible(IDC_SET_PRIORITY));
                          ASSERT_EQ(d.ListRowCount(IDC_BUTTON_LIST), 4);
                          EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 0, 0), c.firstItem);
                          for (int i = 0; i < 4; ++i)
                              EXPECT_EQ(dlg.m_list.GetCheck(i), flags[i]) << "item " << i << " shows its flag";
                          if (*c.picture) Picture(d, c.picture);
                          d.SetListItemCheck(IDC_BUTTON_LIST, 0, false);
                          d.SetListItemCheck(IDC_BUTTON_LIST, 1, true);
                          d.Ok();
                      }),
                  IDOK);
        EXPECT_EQ(std::vector<int>(flags, flags + 4), (std::vector<int>{0, 1, 1, 0}));

        // The same dialog runs again on the same array, this time with row 3 ticked and then
        // cancelled. flags[3] must still be 0, so ticks go to the array on OK and not at the
        // moment of the click.
        Run(dlg, [](DialogDriver& d) {
            d.SetListItemCheck(IDC_BUTTON_LIST, 3, true);
            d.Cancel();
        });
        EXPECT_EQ(flags[3], 0) << "Cancel writes nothing";
    }
}

TEST_F(InputDialogsTest, ButtonViewSpeedAccessZoneStoresTheCheckedStations) {
    app->LogonState().SetMpbVersion(kVaroS);
    NumberStations(100, 5);
    app->LogonState().SetSystemCategoryCode(32);
    // 101 sits on port 2, so row 1 starts ticked. 999 has no port and therefore no row that could
    // show it; after OK it must be gone, because the list is rebuilt from the ticked rows and not
    // merged with the old contents.
    g_stationList[0] = 101;  // known from an earlier selection
    g_stationList[1] = 999;

    CButtonViewDlg dlg(app->LogonState());
    // No flags and a count of 0 are given, and the dialog still lists 128 rows. For this kind the
    // row count comes from the model, and the selection comes from g_stationList.
    dlg.SetItems(nullptr, 0, CButtonViewDlg::kSpeedAccessZone);
    EXPECT_EQ(Run(dlg,
                  [&](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Speed Access Zone Selection");
                      ASSERT_EQ(d.ListRowCount(IDC_BUTTON_LIST), 128) << "every port of a VARO-S system";
                      EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 0, 0), "Station 100");
                      EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 5, 0), "Not Assigned Station");
                      EXPECT_EQ(dlg.m_list.GetCheck(1), BST_CHECKED) << "a known station starts checked";
                      EXPECT_EQ(dlg.m_list.GetCheck(0), BST_UNCHECKED);
                      Picture(d, "button-view-speed-access-zone");
                      d.SetListItemCheck(IDC_BUTTON_LIST, 1, false);
                      // The rows are ticked in the order 4, 0, 2 but must be stored as 100, 102,
                      // 104. The result follows port order, not click order: row r is port r + 1,
                      // which here holds station 100 + r.
                      for (int row : {4, 0, 2}) d.SetListItemCheck(IDC_BUTTON_LIST, row, true);
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(g_stationList[0], 100);
    EXPECT_EQ(g_stationList[1], 102);
    EXPECT_EQ(g_stationList[2], 104);
    EXPECT_TRUE(std::all_of(g_stationList.begin() + 3, g_stationList.end(), [](int v) { return v == 0; }))
        << "the rest of the list is cleared";
}

// A port without a station lists as "Not Assigned Station"; ticked, it gives access to
// nobody and is not kept, where it would go out as station 0xFFFF.
TEST_F(InputDialogsTest, ButtonViewSpeedAccessZoneLeavesUnassignedPortsOut) {
    app->LogonState().SetMpbVersion(kVaroS);
    NumberStations(100, 3);
    CButtonViewDlg dlg(app->LogonState());
    dlg.SetItems(nullptr, 128, CButtonViewDlg::kSpeedAccessZone);
    EXPECT_EQ(Run(dlg,
                  [&](DialogDriver& d) {
                      ASSERT_EQ(d.ListCell(IDC_BUTTON_LIST, 3, 0), "Not Assigned Station");
                      // Only ports 1 to 3 have stations, so rows 3 and 127 are empty ports and row
                      // 1 is station 101. An empty port is ticked on either side of the valid one,
                      // and the result must close up: 101 goes into the first entry with zeros
                      // behind it.
                      for (int row : {3, 1, 127}) d.SetListItemCheck(IDC_BUTTON_LIST, row, true);
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(g_stationList[0], 101);
    EXPECT_TRUE(std::all_of(g_stationList.begin() + 1, g_stationList.end(), [](int v) { return v == 0; }))
        << "an unassigned port was kept as " << g_stationList[1];
}

TEST_F(InputDialogsTest, ButtonViewGroupPriorityListsMembersAndSetsTheirPriority) {
    // Ports 1 to 6 hold stations 200 to 205. Members 203, 201 and 205 are therefore on ports 4, 2
    // and 6, and sorting them by port gives the rows 201, 203, 205.
    NumberStations(200, 6);
    StationPriorityTable table;
    // Marks the entries as unused with station -1 before the members are filled in. Station 0
    // would not serve as such a mark, since it could be taken for a number.
    table.pairs.fill({-1, 0});
    table.count = 2;
    table.pairs[0] = {203, 4};
    table.pairs[1] = {201, 7};
    table.pairs[10] = {205, 2};  // a member beyond the count: listed, but no priority to edit

    CButtonViewDlg dlg(app->LogonState());
    dlg.SetItems(nullptr, 0, CButtonViewDlg::kGroupPriority);
    // The dialog edits the caller's table through this pointer, so it has to be set before the
    // dialog runs and the table has to outlive the dialog. SetItems carries no flags for this
    // kind.
    dlg.SetPriorityTable(&table);
    EXPECT_EQ(Run(dlg,
                  [&](DialogDriver& d) {
                      EXPECT_EQ(d.Caption(), "Set UCD Group Priority");
                      EXPECT_TRUE(d.IsVisible(IDC_SET_PRIORITY));
                      ASSERT_EQ(d.ListRowCount(IDC_BUTTON_LIST), 3) << "members in port order";
                      EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 0, 0), "Station 201");
                      EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 1, 0), "Station 203");
                      EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 2, 0), "Station 205");
                      EXPECT_EQ(dlg.m_list.GetCheck(0), BST_CHECKED);
                      EXPECT_FALSE(d.SetListItemCheck(IDC_BUTTON_LIST, 0, false)) << "members cannot be unticked";
                      Picture(d, "button-view-group-priority");

                      // Nothing selected: nobody to give a priority to, no list opens.
                      d.Click(IDC_SET_PRIORITY);

                      // Row 1 is station 203, whose counted pair is pairs[0] with priority 4. The
                      // list offers ten entries, so index and priority are the same number here,
                      // and choosing index 9 stores 9 in that pair.
                      d.SelectListRow(IDC_BUTTON_LIST, 1);
                      // The nested filler must be queued before the button is clicked, because the
                      // click opens a modal list and does not return until that list is closed.
                      dialogs.Expect(IDD_SET_STATUS, [](DialogDriver& s) {
                          EXPECT_EQ(static_cast<CSetStatusDlg*>(s.Dialog())->m_combo.GetCount(), 10);
                          EXPECT_EQ(s.Text(IDC_STATUS_LIST), "4") << "the member's priority is preselected";
                          s.ChooseComboIndex(IDC_STATUS_LIST, 9);
                          s.Ok();
                      });
                      d.Click(IDC_SET_PRIORITY);

                      // Row 2 is station 205, found in pairs[10] although the count is 2. Its list
                      // opens without a preselection, and the chosen 3 is dropped, so the stored 2
                      // remains.
                      d.SelectListRow(IDC_BUTTON_LIST, 2);
                      dialogs.Expect(IDD_SET_STATUS, [](DialogDriver& s) {
                          EXPECT_EQ(s.Text(IDC_STATUS_LIST), "") << "no pair among the counted ones";
                          s.ChooseComboIndex(IDC_STATUS_LIST, 3);
                          s.Ok();
                      });
                      d.Click(IDC_SET_PRIORITY);
                      d.Ok();
                  }),
              IDOK);
    EXPECT_EQ(table.pairs[0].priority, 9);
    EXPECT_EQ(table.pairs[1].priority, 7);
    EXPECT_EQ(table.pairs[10].priority, 2) << "a station without a counted pair keeps its priority";
    EXPECT_EQ(table.pairs[2].station, -1);
    const auto records = dialogs.Records();
    // Three clicks on Set Priority, two lists: the first click came with no row selected. Counting
    // by template id leaves the outer dialog out of the result.
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](auto& r) { return r.templateId == IDD_SET_STATUS; }), 2)
        << "Set Priority without a selection opened a list";
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);
}

}  // namespace
