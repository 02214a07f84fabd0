// The LCR pages (PGM 220 to 223) against the simulated system of each model, as the
// operator uses them: the assignment read, edited and applied; an LDT or DMT entry read
// on its button into its dialog and written on OK; the initialise buttons, whose effect
// a later read shows.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimLcrHandler.h"
#include "pages/220Page.h"
#include "pages/221Page.h"
#include "pages/223Page.h"
#include "shell/CaldraApp.h"
#include "shell/GatewayTables.h"
#include "shell/LogonSession.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;
using Bytes = std::vector<BYTE>;
using SimLcrHandler::kAssignment, SimLcrHandler::kLeadDigits, SimLcrHandler::kDigitMods, SimLcrHandler::kInitialise;

constexpr const char* kTables = "Tables";
constexpr int kCategory = 7;
constexpr const char* kSuccess = "Update VARO System successfully";

struct ModelCase {
    const char* model;
    const char* version;
    // Number of the highest CO group, which is also the length of a list that holds the groups
    // alone.
    int lastCoGroup;
};

// Gives each test a simulated system of one model and two ways to its tables, through the pages
// and through Store. Values that no page list offers are planted through Store.
class LcrSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    LcrSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Compared as text: "2.2Ag" falls before "2.2Ah" and "2.2Fb" after it, so only the first model
    // below goes without the password.
    bool HasPassword() const { return std::string(GetParam().version) >= "2.2Ah"; }
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    // filled says when the page has its data. The default is content at once, which suits pages
    // that read nothing when shown.
    template <class Page>
    Page* Open(int pgm, const std::function<bool(Page&)>& filled = [](Page&) { return true; }) {
        return OpenPage<Page>(kTables, kCategory, pgm, filled);
    }
    void Png(CUiWnd& wnd, const char* name) {
        DialogDriver(wnd).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(name, GetParam().model));
    }
    // -1 tells a missing or different control from a list without items, which gives 0.
    static int Count(DialogDriver& d, int id) {
        const auto* combo = dynamic_cast<const CComboBox*>(d.Window().GetDlgItem(id));
        return combo ? combo->GetCount() : -1;
    }

    // Chooses the index, presses the button; the entry's reply opens dialog, answered by
    // fill; writes: OK writes the entry and waits for its answer.
    void EditEntry(CPropertyBasePage& page, int list, int button, int index, UINT dialog, ScriptedDialogs::Filler fill,
                   bool writes) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.ChooseComboIndex(list, index));
        // Both expectations are in place before the click: its read is answered while events are
        // pumped, and the reply then opens the dialog.
        dialogs.Expect(dialog, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(button));
        // Waits for the page's pending flag too, as an empty queue alone does not show that the
        // page is done with its reply.
        ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !page.IsReplyDialogPending(); }))
            << "the dialog " << dialog << " never opened or closed";
        PumpEvents();
        if (writes) { EXPECT_EQ(boxes.LastText(), kSuccess); }
    }
    // A command button of PGM 223; writes: it writes at once and waits for the answer.
    void Press(CPropertyBasePage& page, int button, bool writes) {
        boxes.Clear();
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "button " << button << " wrote nothing";
    }
};

// ---- PGM 220 ----

TEST_P(LcrSessionTest, AssignmentReadsMovesDaysAndAppliesTheRecord) {
    // The wait is over when zone 1 lists its five days; the array counts from 0, so kDayZones[0]
    // is zone 1.
    auto* page = Open<C220Page>(220, [](C220Page& p) { return DialogDriver(p).ListRowCount(kDayZones[0].days) == 5; });
    ASSERT_NE(page, nullptr) << "the page never showed the assignment";
    DialogDriver d(*page);
    const auto days = [&](int zone) { return Rows(d, kDayZones[zone].days); };
    EXPECT_EQ(days(0), (std::vector<CString>{"MON", "TUE", "WED", "THU", "FRI"}));
    EXPECT_EQ(days(1), (std::vector<CString>{"SAT"}));
    EXPECT_EQ(d.Text(IDC_LCR_ACCESS_MODE), "M01");
    // The first index of hours is the time zone, the second is 0 for its start and 1 for its end,
    // so this is where time zone 1 of day zone 1 starts.
    EXPECT_EQ(d.Text(kDayZones[0].hours[0][0]), "8");
    EXPECT_EQ(d.Text(kDayZones[2].hours[0][1]), "24");
    EXPECT_EQ(d.Text(kDayZones[1].hours[2][1]), "17");
    Png(*page, "220");

    // SAT into zone 1, then on into zone 3: it leaves the zone it was in each time.
    const auto addDay = [&](int zone, const char* day) {
        dialogs.Expect(IDD_SELECT_DAY, [this, zone, day](DialogDriver& dlg) {
            EXPECT_EQ(dlg.Caption(), "Set Day Zone");
            EXPECT_EQ(dlg.Text(IDC_SELECT_DAY), "") << "nothing preselected";
            if (day) dlg.ChooseComboItem(IDC_SELECT_DAY, day);
            if (zone == 0) Png(*dlg.Dialog(), "220-select-day");
            dlg.Ok();
        });
        boxes.Clear();
        ASSERT_TRUE(d.Click(kDayZones[zone].addDay));
        PumpEvents();
    };
    addDay(0, "SAT");
    EXPECT_EQ(days(0).back(), "SAT");
    EXPECT_TRUE(days(1).empty());
    addDay(2, "SAT");
    EXPECT_EQ(days(0).size(), 5u) << "SAT left zone 1";
    EXPECT_EQ(days(2), (std::vector<CString>{"SUN", "SAT"}));
    addDay(2, "SAT");
    EXPECT_EQ(boxes.LastText(), kDayAlreadyInZone);
    EXPECT_EQ(days(2).size(), 2u);
    addDay(1, nullptr);
    EXPECT_TRUE(days(1).empty()) << "OK without a day added one";
    EXPECT_EQ(boxes.Count(), 0);

    // "NO" as the end of time zone 3 in zone 2 clears its time zones 2 and 3, only there.
    ASSERT_TRUE(d.ChooseComboItem(kDayZones[1].hours[2][1], "NO"));
    for (int timeZone = 1; timeZone < 3; ++timeZone)
        for (int id : kDayZones[1].hours[timeZone]) EXPECT_EQ(d.Text(id), "NO") << id;
    EXPECT_EQ(d.Text(kDayZones[1].hours[0][0]), "9") << "time zone 1 has no NO";
    EXPECT_EQ(d.Text(kDayZones[0].hours[2][0]), "19");
    EXPECT_EQ(d.Text(kDayZones[2].hours[1][0]), "1");
    ASSERT_TRUE(d.ChooseComboItem(kDayZones[0].hours[0][1], "24"));
    ASSERT_TRUE(d.ChooseComboItem(IDC_LCR_ACCESS_MODE, "M13"));

    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const SimRequest write = LastWrite(kAssignment);
    EXPECT_EQ(write.item, 5) << "the access mode is the item";
    // Three blocks of 13 bytes, one per day zone: seven flags from MON to SUN, then start and end
    // of three time zones, with 255 for NO. Block 3 begins 0, 0, 0, 0, 0, 1, 1 because SAT and SUN
    // are in it, and block 1 has 8, 24 as its changed first time zone.
    EXPECT_EQ(write.data, (Bytes{1, 1, 1, 1, 1, 0, 0, 8, 24, 13, 18, 19, 23,
                                 0, 0, 0, 0, 0, 0, 0, 9, 12, 255, 255, 255, 255,
                                 0, 0, 0, 0, 0, 1, 1, 0, 24, 1, 2, 3, 4}));

    Reload([&] { return days(1).empty() && days(2).size() == 2; });
    EXPECT_EQ(d.Text(IDC_LCR_ACCESS_MODE), "M13");
    EXPECT_EQ(d.Text(kDayZones[0].hours[0][1]), "24");
    EXPECT_EQ(d.Text(kDayZones[1].hours[1][0]), "NO");
    // The record holds a flag per day and no order, so SAT, added last, now comes first.
    EXPECT_EQ(days(2), (std::vector<CString>{"SAT", "SUN"})) << "read back in weekday order";
}

// Values that no list offers must survive an Apply. The page shows them blank, and writing the
// blanks would lose them, so the test plants such values, applies without an edit and compares the
// write with the planted bytes.
TEST_P(LcrSessionTest, AssignmentWritesBackWhatNoEntryShowsAndIsRefusedUnread) {
    // Access mode 9 and time zone 1 without hours in zone 3; Sunday in no zone.
    Bytes odd{9, 1, 1, 1, 1, 1, 0, 0, 8, 12, 13, 18, 19, 23,
              0, 0, 0, 0, 0, 1, 0, 9, 12, 13, 15, 16, 17,
              0, 0, 0, 0, 0, 0, 0, 255, 255, 30, 255, 3, 4};
    // In the store the access mode is the first byte of the record; in a write it moves to the
    // item.
    Store().Set({kAssignment, 0, 0}, odd);
    auto* page = Open<C220Page>(220, [](C220Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(IDC_LCR_ACCESS_MODE), "");
    // The first time zone has no NO entry, so its 255 appears as blank.
    EXPECT_EQ(d.Text(kDayZones[2].hours[0][0]), "");
    EXPECT_EQ(d.Text(kDayZones[2].hours[1][0]), "") << "30 is no hour";
    PressApply(kCategory);
    const SimRequest write = LastWrite(kAssignment);
    EXPECT_EQ(write.item, 9) << "the mode read, not 255";
    EXPECT_EQ(write.data, Bytes(odd.begin() + 1, odd.end())) << "SUN 0 in all three blocks, hours as read";
}

// With the read refused the page holds no record to apply, and a write would put its unfilled
// fields over the stored assignment. Apply must therefore stop at its message.
TEST_P(LcrSessionTest, AssignmentApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {kAssignment};
    system.SetFaults(faults);
    auto* page = Open<C220Page>(220);
    ASSERT_NE(page, nullptr);
    // Apply is pressed only once the read has gone out and the wait dialog has closed, that is
    // after the refusal was dealt with.
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kAssignment).empty() && !app->IsWaitDialogOpen(); }));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(kAssignment), 0u);
}

// ---- PGM 221 ----

TEST_P(LcrSessionTest, LdtEntryReadIntoItsDialogWrittenAndReadAgain) {
    auto* page = Open<C221Page>(221);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kLeadDigits).empty()) << "read when shown";
    Png(*page, "221");

    boxes.Clear();
    ASSERT_TRUE(DialogDriver(*page).Click(IDC_SET_LDT));
    EXPECT_EQ(boxes.LastText(), kSelectTableIndex);
    EXPECT_TRUE(Sent(kLeadDigits).empty());

    EditEntry(*page, IDC_LDT_INDEX, IDC_SET_LDT, 0, IDD_SET_LEAD_DIGIT, [&](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Set Leading Digit Table");
        EXPECT_EQ(d.Text(IDC_LCR_TYPE), "COL");
        EXPECT_EQ(d.Text(kLdtDmtLists[0]), "NO");
        EXPECT_EQ(d.Text(kLdtDmtLists[1]), "0");
        EXPECT_EQ(d.Text(kLdtDmtLists[8]), "7");
        EXPECT_EQ(d.Text(IDC_LEADING_DIGITS), "90");
        // Without a password in the record the control is disabled and its list empty, hence the 2
        // against 0 items.
        EXPECT_EQ(d.IsEnabled(IDC_LCR_PASSWORD), HasPassword());
        EXPECT_EQ(d.Text(IDC_LCR_PASSWORD), HasPassword() ? "ON" : "");
        EXPECT_EQ(Count(d, IDC_LCR_PASSWORD), HasPassword() ? 2 : 0);
        Png(*d.Dialog(), "221-dialog");
        d.ChooseComboItem(IDC_LCR_TYPE, "BOTH");
        d.ChooseComboItem(kLdtDmtLists[0], "99");
        d.ChooseComboItem(kLdtDmtLists[1], "NO");
        if (HasPassword()) d.ChooseComboItem(IDC_LCR_PASSWORD, "OFF");
        d.SetText(IDC_LEADING_DIGITS, "*#1");
        d.Ok();
    }, true);
    const SimRequest read = Sent(kLeadDigits).front();
    EXPECT_EQ(read.item, 0);
    EXPECT_EQ(read.data, Bytes{0}) << "a read carries one byte 0";
    // Type BOTH is 3. Nine DMT indexes follow: 99, then 255 for NO, then 1 to 7 as read. After the
    // password byte, 0 for OFF and present only from 2.2Ah on, come the digits, with "*#1" as 11,
    // 12, 1.
    Bytes written{3, 99, 255, 1, 2, 3, 4, 5, 6, 7};
    if (HasPassword()) written.push_back(0);
    written.insert(written.end(), {11, 12, 1});
    EXPECT_EQ(LastWrite(kLeadDigits).data, written);
    EXPECT_EQ(LastWrite(kLeadDigits).item, 0);

    // Opening the entry again sends a new read, so these texts come from the system and not from
    // the earlier dialog. Cancel then leaves the write count at one.
    EditEntry(*page, IDC_LDT_INDEX, IDC_SET_LDT, 0, IDD_SET_LEAD_DIGIT, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_LCR_TYPE), "BOTH");
        EXPECT_EQ(d.Text(kLdtDmtLists[0]), "99");
        EXPECT_EQ(d.Text(kLdtDmtLists[1]), "NO");
        EXPECT_EQ(d.Text(IDC_LEADING_DIGITS), "*#1");
        d.Cancel();
    }, false);
    EXPECT_EQ(WritesOf(kLeadDigits), 1u);
}

// The refused digits come first, so that the write count must stay at 0 through all of them; an
// untouched OK then writes the entry back.
TEST_P(LcrSessionTest, LdtRefusesDigitsWithoutACodeAndKeepsAValueNoEntryShows) {
    // Entry 7 of type 9 with a DMT index of 150: no list entry stands for them.
    Bytes entry{9, 150, 0, 0, 0, 0, 0, 0, 0, 0, 1, 5};
    Store().Set({kLeadDigits, 7, 0}, entry);
    auto* page = Open<C221Page>(221);
    ASSERT_NE(page, nullptr);
    const std::pair<const char*, const char*> refused[] = {
        {"1P", "'P' is not valid digit"}, {"E2", "'E' is not valid digit"}, {"e", "'e' is not valid digit"},
        {"d", "'d' is not valid digit"}, {"F", "Input value is not valid digit"}};
    for (const auto& [text, message] : refused) {
        EditEntry(*page, IDC_LDT_INDEX, IDC_SET_LDT, 7, IDD_SET_LEAD_DIGIT, [&](DialogDriver& d) {
            d.SetText(IDC_LEADING_DIGITS, text);
            d.Ok();
        }, false);
        EXPECT_EQ(boxes.LastText(), message) << text;
        EXPECT_EQ(WritesOf(kLeadDigits), 0u) << text;
    }
    EditEntry(*page, IDC_LDT_INDEX, IDC_SET_LDT, 7, IDD_SET_LEAD_DIGIT, [&](DialogDriver& d) {
        // Type 9 and index 150 have no list item, so nothing is selected; OK must then fall back
        // on the values read.
        EXPECT_EQ(d.Text(IDC_LCR_TYPE), "");
        EXPECT_EQ(d.Text(kLdtDmtLists[0]), "");
        d.Ok();
    }, true);
    // Type and nine indexes are the first ten bytes. The stored entry has a password byte of 1
    // after them, which belongs in the write only where the model has a password; the digit 5
    // closes it.
    Bytes written(entry.begin(), entry.begin() + 10);
    if (HasPassword()) written.push_back(1);
    written.push_back(5);
    EXPECT_EQ(LastWrite(kLeadDigits).data, written) << "type 9 and index 150 as read, not 255 or 0";
    EXPECT_EQ(LastWrite(kLeadDigits).item, 7);
}

// ---- PGM 222 ----

TEST_P(LcrSessionTest, DmtEntryWritesLettersAndNotAssignedAndReadsThemBack) {
    auto* page = Open<C222Page>(222);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kDigitMods).empty());
    Png(*page, "222");
    boxes.Clear();
    ASSERT_TRUE(DialogDriver(*page).Click(IDC_SET_DMT));
    EXPECT_EQ(boxes.LastText(), kSelectDmtIndex);

    EditEntry(*page, IDC_DMT_INDEX, IDC_SET_DMT, 0, IDD_SET_DIGIT_MOD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_REMOVAL_POSITION), "1");
        EXPECT_EQ(d.Text(IDC_REMOVED_COUNT), "2");
        EXPECT_EQ(d.Text(IDC_ADD_POSITION), "3");
        EXPECT_EQ(d.Text(IDC_DMT_CO_GROUP), "4");
        EXPECT_EQ(d.Text(IDC_ALTERNATIVE_DMT), "Not Assigned");
        EXPECT_EQ(d.Text(IDC_ADDED_DIGITS), "12");
        // All CO groups plus the item "Not Assigned".
        EXPECT_EQ(Count(d, IDC_DMT_CO_GROUP), GetParam().lastCoGroup + 1);
        Png(*d.Dialog(), "222-dialog");
        d.ChooseComboItem(IDC_REMOVAL_POSITION, "12");
        d.ChooseComboItem(IDC_ADD_POSITION, "13");
        d.ChooseComboItem(IDC_DMT_CO_GROUP, "Not Assigned");
        d.ChooseComboItem(IDC_ALTERNATIVE_DMT, "0");
        // Every character has its own code: d is 14, F 15, the star 11, the hash 12, 0 is 10 and P
        // 13. The small d comes back as D on the next read.
        d.SetText(IDC_ADDED_DIGITS, "1dF*#0P");
        d.Ok();
    }, true);
    EXPECT_EQ(Sent(kDigitMods).front().data, (Bytes{0, 0, 0, 0, 0})) << "a read carries five bytes 0";
    // The two zeros mean different things: CO group 0 is "Not Assigned", while 0 in the
    // alternative index is the entry 0 just chosen.
    EXPECT_EQ(LastWrite(kDigitMods).data, (Bytes{12, 2, 13, 0, 0, 1, 14, 15, 11, 12, 10, 13}));

    EditEntry(*page, IDC_DMT_INDEX, IDC_SET_DMT, 0, IDD_SET_DIGIT_MOD, [&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_ADDED_DIGITS), "1DF*#0P");
        EXPECT_EQ(d.Text(IDC_DMT_CO_GROUP), "Not Assigned");
        EXPECT_EQ(d.Text(IDC_ALTERNATIVE_DMT), "0");
        d.ChooseComboItem(IDC_ALTERNATIVE_DMT, "Not Assigned");
        d.ChooseComboItem(IDC_DMT_CO_GROUP, std::to_string(GetParam().lastCoGroup).c_str());
        d.Ok();
    }, true);
    // Here the alternative index is not assigned, which is 255 and not 0 as for the CO group;
    // apart from these two, the bytes repeat the earlier write.
    EXPECT_EQ(LastWrite(kDigitMods).data, (Bytes{12, 2, 13, BYTE(GetParam().lastCoGroup), 255, 1, 14, 15, 11, 12, 10, 13}));
}

// A refusal after the read must leave nothing outstanding: a reply still counted as pending would
// let the watchdog end the session. Two ticks check that, and the unchanged last message shows
// that they raised no other box.
TEST_P(LcrSessionTest, DmtRefusedDigitSendsNothingAndLeavesTheSessionAlive) {
    auto* page = Open<C222Page>(222);
    ASSERT_NE(page, nullptr);
    EditEntry(*page, IDC_DMT_INDEX, IDC_SET_DMT, 3, IDD_SET_DIGIT_MOD, [](DialogDriver& d) {
        d.SetText(IDC_ADDED_DIGITS, "12E");
        d.Ok();
    }, false);
    EXPECT_EQ(boxes.LastText(), kInvalidDigitMessage);
    EXPECT_EQ(WritesOf(kDigitMods), 0u);
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(app->GetPendingReplies(), 0);
    Tick(kReplyWatchdogTimer);
    Tick(kReplyWatchdogTimer);
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 1) << "the watchdog ended the session";
    EXPECT_EQ(boxes.LastText(), kInvalidDigitMessage);
}

// A reply is what opens the entry dialog, so one that arrives while it is open could open a second
// or overwrite the first. The test lets two stray answers in and then expects entry 9 written as
// it was read.
TEST_P(LcrSessionTest, DmtReplyArrivingWhileTheDialogIsOpenChangesNothingAndLeavesNoWaitWindow) {
    Store().Set({kDigitMods, 9, 0}, {2, 3, 4, 5, 6});
    auto* page = Open<C222Page>(222);
    ASSERT_NE(page, nullptr);
    EditEntry(*page, IDC_DMT_INDEX, IDC_SET_DMT, 9, IDD_SET_DIGIT_MOD, [&](DialogDriver& d) {
        // Another entry's reply and a stray write answer, as if the system answered twice.
        server.SendPayload({0x28, 0x06, 0x07, 0x01, 0x00, 7, 7, 7, 7, 7});
        server.SendPayload({0x28, 0x06, 0x04, 0x01, 0x10, 0x00, 0x00});
        // Waits until the reply buffer holds the stray entry reply, known by its first element 1;
        // checking the dialog any earlier would prove nothing.
        ASSERT_TRUE(PumpUntil([&] { const CDWordArray& e = app->GetReplyBuffer().GetElements();
            return e.GetSize() == 7 && e[0] == 1;
        }));
        PumpEvents();
        EXPECT_EQ(d.Text(IDC_REMOVAL_POSITION), "2") << "the open dialog changed";
        EXPECT_FALSE(app->IsWaitDialogOpen());
        d.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kDigitMods).item, 9);
    EXPECT_EQ(LastWrite(kDigitMods).data, (Bytes{2, 3, 4, 5, 6}));
    EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a second dialog opened";
    EXPECT_FALSE(app->IsWaitDialogOpen());
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

// ---- PGM 223 ----

TEST_P(LcrSessionTest, InitialiseButtonsWriteAtOnceAndALaterReadShowsTheirEffect) {
    auto* page = Open<C223Page>(223);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // This list has the groups alone, one item fewer than in the DMT dialog.
    EXPECT_EQ(Count(d, IDC_INIT_CO_GROUP), GetParam().lastCoGroup);
    Png(*page, "223");

    // Its three messages, nothing sent.
    Press(*page, IDC_INIT_DAY_ZONE_BUTTON, false);
    EXPECT_EQ(boxes.LastText(), kSelectDayZoneFirst);
    ASSERT_TRUE(d.ChooseComboItem(IDC_INIT_DAY_ZONE, "Day Zone 2"));
    // One list set out of the three is not enough when it says NO: day zone 2 is chosen, yet the
    // button still asks for a DMT index.
    ASSERT_TRUE(d.ChooseComboItem(kInitDmtLists[0], "NO"));
    Press(*page, IDC_INIT_DAY_ZONE_BUTTON, false);
    EXPECT_EQ(boxes.LastText(), kSelectDmtIndexFirst);
    Press(*page, IDC_INIT_CO_GROUP_BUTTON, false);
    EXPECT_EQ(boxes.LastText(), kSelectCoGroupFirst);
    ASSERT_TRUE(d.ChooseComboItem(IDC_INIT_ALTERNATIVE, "NO"));
    Press(*page, IDC_INIT_ALTERNATIVE_BUTTON, false);
    EXPECT_EQ(boxes.Count(), 0) << "NO says nothing";
    EXPECT_TRUE(Sent(kInitialise).empty());

    ASSERT_TRUE(d.ChooseComboItem(kInitDmtLists[1], "5"));
    ASSERT_TRUE(d.ChooseComboItem(kInitDmtLists[2], "99"));
    Press(*page, IDC_INIT_DAY_ZONE_BUTTON, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_TRUE(d.ChooseComboItem(IDC_INIT_CO_GROUP, std::to_string(GetParam().lastCoGroup).c_str()));
    Press(*page, IDC_INIT_CO_GROUP_BUTTON, true);
    ASSERT_TRUE(d.ChooseComboItem(IDC_INIT_ALTERNATIVE, "7"));
    Press(*page, IDC_INIT_ALTERNATIVE_BUTTON, true);
    const std::vector<SimRequest> sent = Sent(kInitialise);
    ASSERT_EQ(sent.size(), 3u);
    // The item tells which initialisation is meant: 2 is the day zone chosen, 4 the CO group, 5
    // the alternative index. The data holds the chosen values, with NO as 255.
    EXPECT_EQ(sent[0].item, 2);
    EXPECT_EQ(sent[0].data, (Bytes{255, 5, 99}));
    EXPECT_EQ(sent[1].item, 4);
    EXPECT_EQ(sent[1].data, Bytes{BYTE(GetParam().lastCoGroup)});
    EXPECT_EQ(sent[2].item, 5);
    EXPECT_EQ(sent[2].data, Bytes{7});
    // Byte 0 is the type and bytes 1 to 3 are the indexes of day zone 1, so day zone 2 begins at
    // byte 4.
    EXPECT_EQ(Store().Get({kLeadDigits, 0, 0})[4], 255) << "day zone 2's first DMT index";

    auto* dmt = Open<C222Page>(222);
    ASSERT_NE(dmt, nullptr);
    // Entry 42 was never written on its own, so its values can come only from the two initialise
    // buttons.
    EditEntry(*dmt, IDC_DMT_INDEX, IDC_SET_DMT, 42, IDD_SET_DIGIT_MOD, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_DMT_CO_GROUP), std::to_string(GetParam().lastCoGroup).c_str());
        EXPECT_EQ(dlg.Text(IDC_ALTERNATIVE_DMT), "7");
        dlg.Cancel();
    }, false);

    // The page object is kept between openings, so page is still valid after the visit to PGM 222.
    auto* again = Open<C223Page>(223);
    ASSERT_EQ(again, page);
    Press(*page, IDC_INIT_ALL_BUTTON, true);
    EXPECT_EQ(Sent(kInitialise).back().item, 6);
    EXPECT_TRUE(Sent(kInitialise).back().data.empty());
    // The CO group is 0 and the alternative index 255 again, both "Not Assigned", which undoes the
    // two settings seen in entry 42 above.
    EXPECT_EQ(Store().Get({kDigitMods, 42, 0}), (Bytes{1, 0, 1, 0, 255})) << "all tables back as the model makes them";
}

INSTANTIATE_TEST_SUITE_P(SimModels, LcrSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", "2.2Ag", 24}, ModelCase{"VARO-M", "2.2Ah", 72},
                                           ModelCase{"VARO-L", "2.2Fb", 72}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

}  // namespace
