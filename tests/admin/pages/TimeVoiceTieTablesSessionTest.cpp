// The weekly time, voice-mail dialing and tie routing tables (PGM 233 to 235) against the
// simulated system of each model, as the operator uses them: a record chosen on the page,
// read with "Select" into its dialog and written by the dialog's OK; the dialogs' checks,
// "Remove", Cancel, a refused read, and a record whose list code the dialog lacks.
#include <array>
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimTblHandler.h"
#include "pages/233Page.h"
#include "pages/234Page.h"
#include "pages/235Page.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;
using Bytes = std::vector<BYTE>;
using SimTblHandler::kWeekTimes, SimTblHandler::kVoiceMailDigits, SimTblHandler::kTieRouting;

// Runs each table page against a simulated system, once per model, and compares what went over the
// line with what the dialogs showed. A test opens a page through the fixture, queues the dialogs
// it expects together with the code that fills them in, and then presses the button or pushes a
// reply. After pumping events until the queue is used up, it checks the recorded requests, the
// last message box and sometimes the simulated store. Expectations have to be queued before the
// action that opens a dialog, and the request log grows through a test, so write counts are totals
// since its start. The byte helpers build the expected records, high byte first.
constexpr const char* kTables = "Tables";
constexpr int kCategory = 7;
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

// One run of the whole suite: the model name goes to the fixture's constructor, and the highest CO
// line sets the limit that the tie routing test types up to and one past.
struct ModelCase {
    const char* model;
    int highestCoLine;
};

// Day, night and weekend start as the record carries them.
Bytes Times(WORD day, WORD night, WORD weekend) {
    // A time is hour * 100 + minute in one word, high byte first: 8:30 is 830 = 0x033E, sent as 03
    // 3E. 0xFFFF stands for no start time, so midnight can be a plain 0.
    return {HIBYTE(day), LOBYTE(day), HIBYTE(night), LOBYTE(night), HIBYTE(weekend), LOBYTE(weekend)};
}
Bytes Lines(const std::array<int, 6>& lines) {
    Bytes bytes;
    // Line numbers can exceed one byte: 400 is 0x0190 and becomes 01 90.
    for (int line : lines) bytes.insert(bytes.end(), {HIBYTE(WORD(line)), LOBYTE(WORD(line))});
    return bytes;
}
// Takes the first part by value, so the append works on a copy and the caller's bytes stay as they
// were.
Bytes Then(Bytes first, const Bytes& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The model is handed to the base class during construction, so the simulated system is already
// the right one when a test body starts.
class TimeVoiceTieTablesTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    TimeVoiceTieTablesTest() : PageSessionFixture(GetParam().model) {}

    // Direct access to the simulated system's records, past the pages: used to plant a record
    // before a read and to check that a write really arrived there.
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Walks the whole log and keeps the last write. Without any write it returns a default request
    // instead of failing, so pair it with a WritesOf count where a missing write could go
    // unnoticed.
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    template <class Page>
    Page* Open(int pgm) {
        // The condition is true at once because these pages request nothing when shown, so there
        // is no reply to wait for. The result can be null and the tests assert on it.
        return OpenPage<Page>(kTables, kCategory, pgm, [](Page&) { return true; });
    }
    void Png(CUiWnd& wnd, const char* name) {
        // The model is part of the file name, as in caldra-pgm-233-VARO-S.png, so the runs of the
        // suite do not overwrite each other's pictures.
        DialogDriver(wnd).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(name, GetParam().model));
    }
    // Gives -1 when the control is missing or is no combo box, which keeps that case apart from an
    // empty list.
    static int Count(DialogDriver& d, int id) {
        const auto* combo = dynamic_cast<const CComboBox*>(d.Window().GetDlgItem(id));
        return combo ? combo->GetCount() : -1;
    }
    // Chooses an entry in each list (position), presses "Select"; the reply opens dialog,
    // answered by fill; writes: the dialog's OK writes and waits for the answer.
    void Select(CPropertyBasePage& page, std::initializer_list<std::pair<int, int>> choices, UINT dialog,
                ScriptedDialogs::Filler fill, bool writes) {
        DialogDriver d(page);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // checks still run and may fail as a consequence.
        for (const auto& [list, position] : choices) ASSERT_TRUE(d.ChooseComboIndex(list, position)) << list;
        // Clears older messages so that a LastText check after the call can only see a box from
        // this round.
        boxes.Clear();
        dialogs.Expect(dialog, std::move(fill));
        // Queued second because the communicating dialog appears after the record's dialog has
        // been accepted. With Cancel it must not be queued, or the wait below would never see an
        // empty queue.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        // All three pages use the same control id for this button, which lets one helper serve
        // them.
        ASSERT_TRUE(d.Click(1308));
        // Waits for both conditions: each queued dialog has appeared, and the page has finished
        // with the reply that opened it.
        ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !page.IsReplyDialogPending(); }))
            << "the dialog " << dialog << " never opened or closed";
        PumpEvents();
    }
    // Presses "Select" expecting no read: the page's own message instead.
    void SelectRefused(CPropertyBasePage& page, const char* message) {
        // Without this an earlier box with the same text would satisfy the check. No dialog is
        // queued here, since none should open.
        boxes.Clear();
        ASSERT_TRUE(DialogDriver(page).Click(1308));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), message);
    }
    // Shows nothing read and nothing written by showing, Reload and Apply.
    void ExpectShowingReloadAndApplySendNothing(WORD code) {
        Reload([] { return true; });
        PressApply(kCategory, false);
        EXPECT_TRUE(Sent(code).empty()) << "showing the page, Reload and Apply send nothing";
    }
};

// ---- PGM 233 ----

// The six hour and minute texts of a dialog, day first.
std::array<CString, 6> TimeTexts(DialogDriver& dlg) {
    std::array<CString, 6> texts;
    // Entry i fills places 2 * i and 2 * i + 1, so the weekend (i = 2) lands in 4 and 5. The array
    // has room for three entries in kStartTimeLists and no more.
    for (size_t i = 0; i < kStartTimeLists.size(); ++i) {
        texts[2 * i] = dlg.Text(kStartTimeLists[i].hour);
        texts[2 * i + 1] = dlg.Text(kStartTimeLists[i].minute);
    }
    return texts;
}
// Sets the text instead of choosing an entry, so values outside the lists such as "25" or "ab" can
// be entered. An empty string clears a field, and all six are set on each call, leaving nothing
// from the call before.
void TypeTimes(DialogDriver& dlg, const std::array<const char*, 6>& texts) {
    for (size_t i = 0; i < kStartTimeLists.size(); ++i) {
        EXPECT_TRUE(dlg.SetText(kStartTimeLists[i].hour, texts[2 * i]));
        EXPECT_TRUE(dlg.SetText(kStartTimeLists[i].minute, texts[2 * i + 1]));
    }
}

// The rounds build on each other: the second Select reads back what the first one wrote, and the
// write counts include the rounds before.
TEST_P(TimeVoiceTieTablesTest, WeekTimeIsSelectedReadIntoItsDialogAndWrittenOnOk) {
    auto* page = Open<C233Page>(233);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(Count(d, IDC_WEEK_TABLE), 16);
    EXPECT_EQ(Count(d, IDC_WEEK_DAY), 7);
    // With neither list chosen the table is asked for first; once it is chosen, the next press
    // asks for the day.
    SelectRefused(*page, kChooseTableIndex);
    ASSERT_TRUE(d.ChooseComboIndex(IDC_WEEK_TABLE, 0));
    SelectRefused(*page, kChooseDayIndex);
    ExpectShowingReloadAndApplySendNothing(kWeekTimes);

    // Table 0 is the list's first entry; "TUE" is weekday 2, as the system has it to start with.
    Select(*page, {{IDC_WEEK_TABLE, 0}, {IDC_WEEK_DAY, 1}}, IDD_WEEK_TIME, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "Set Day Zone");
        EXPECT_EQ(dlg.Text(IDC_WEEK_DAY), "TUE");
        EXPECT_FALSE(dlg.IsEnabled(IDC_WEEK_DAY)) << "the weekday cannot be changed";
        EXPECT_EQ(Count(dlg, kStartTimeLists[0].hour), 24);
        EXPECT_EQ(Count(dlg, kStartTimeLists[0].minute), 60);
        // The weekend has no start time in the system's initial record and is shown as two empty
        // texts, not as 0:00.
        EXPECT_EQ(TimeTexts(dlg), (std::array<CString, 6>{"9", "0", "18", "0", "", ""}));
        TypeTimes(dlg, {"8", "30", "0", "0", "", ""});
        Png(*dlg.Dialog(), "233-week-time");
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_FALSE(Sent(kWeekTimes).empty());
    // The read is the first request logged for this code, hence front(). The parentheses in
    // Bytes(6, 0) matter: braces would make the two bytes 6 and 0.
    EXPECT_EQ(Sent(kWeekTimes).front().data, Then({2}, Bytes(6, 0))) << "the read: the weekday and six zeros";
    EXPECT_EQ(LastWrite(kWeekTimes).item, 0);
    EXPECT_EQ(LastWrite(kWeekTimes).data, Then({2}, Times(830, 0, 0xFFFF))) << "0:00 is a time, distinct from none";
    Png(*page, "233");

    // Read back; Cancel writes nothing.
    Select(*page, {{IDC_WEEK_TABLE, 0}, {IDC_WEEK_DAY, 1}}, IDD_WEEK_TIME, [&](DialogDriver& dlg) {
        EXPECT_EQ(TimeTexts(dlg), (std::array<CString, 6>{"8", "30", "0", "0", "", ""}));
        dlg.Cancel();
    }, false);
    EXPECT_EQ(WritesOf(kWeekTimes), 1u);

    // An hour without a minute, or a minute without an hour, is no start time.
    Select(*page, {{IDC_WEEK_TABLE, 15}, {IDC_WEEK_DAY, 6}}, IDD_WEEK_TIME, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_WEEK_DAY), "SUN");
        TypeTimes(dlg, {"7", "", "", "45", "23", "5"});
        dlg.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kWeekTimes).item, 15);
    EXPECT_EQ(LastWrite(kWeekTimes).data, Then({7}, Times(0xFFFF, 0xFFFF, 2305)));
    // The store's key is the code, the table and the weekday, so the stored value holds the six
    // time bytes without the leading weekday.
    EXPECT_EQ(Store().Get({kWeekTimes, 15, 7}), Times(0xFFFF, 0xFFFF, 2305));
}

TEST_P(TimeVoiceTieTablesTest, WeekTimeOutOfTheClockOrNoNumberKeepsTheDialogOpenAndWritesNothing) {
    struct Case {
        std::array<const char*, 6> typed;
        const char* message;
    };
    // Each row has exactly one offending field, so the message shows which field was checked and
    // with which range.
    const Case cases[] = {
        {{"25", "0", "18", "0", "", ""}, "Day Start Time Hour: Exceed Limitation! (Range : 0 ~ 23)"},
        {{"9", "60", "18", "0", "", ""}, "Day Start Time Minute: Exceed Limitation! (Range : 0 ~ 59)"},
        {{"9", "0", "24", "0", "", ""}, "Night Start Time Hour: Exceed Limitation! (Range : 0 ~ 23)"},
        {{"9", "0", "18", "0", "7", "99"}, "Weekend Start Time Minute: Exceed Limitation! (Range : 0 ~ 59)"},
        // Refused even where the missing half would make it no time at all.
        {{"9", "0", "", "75", "", ""}, "Night Start Time Minute: Exceed Limitation! (Range : 0 ~ 59)"},
        {{"-1", "0", "18", "0", "", ""}, "Day Start Time Hour: Exceed Limitation! (Range : 0 ~ 23)"},
        // Letters, alone or after a digit: never their leading digits, never 0.
        {{"8", "ab", "18", "0", "", ""}, "Day Start Time Minute: Exceed Limitation! (Range : 0 ~ 59)"},
        {{"ab", "59", "18", "0", "", ""}, "Day Start Time Hour: Exceed Limitation! (Range : 0 ~ 23)"},
        {{"9", "0", "1a", "0", "", ""}, "Night Start Time Hour: Exceed Limitation! (Range : 0 ~ 23)"},
        {{"9", "0", "18", "0", "7", "3x"}, "Weekend Start Time Minute: Exceed Limitation! (Range : 0 ~ 59)"},
        {{"9", "0", "18", " ", "", ""}, "Night Start Time Minute: Exceed Limitation! (Range : 0 ~ 59)"},
    };
    auto* page = Open<C233Page>(233);
    ASSERT_NE(page, nullptr);
    // All rows are typed into the same open dialog, which shows that a refusal leaves it usable
    // for the next attempt.
    Select(*page, {{IDC_WEEK_TABLE, 0}, {IDC_WEEK_DAY, 1}}, IDD_WEEK_TIME, [&](DialogDriver& dlg) {
        for (const Case& c : cases) {
            boxes.Clear();
            TypeTimes(dlg, c.typed);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), CString(c.message)) << c.typed[0] << ":" << c.typed[1];
            EXPECT_TRUE(dlg.Dialog()->IsWindowVisible()) << c.message << ": the dialog stays open";
            EXPECT_EQ(TimeTexts(dlg), (std::array<CString, 6>{c.typed[0], c.typed[1], c.typed[2], c.typed[3],
                                                               c.typed[4], c.typed[5]}))
                << "the entries as typed";
        }
        // Counted inside the filler, while the dialog is still open, so the write of the final OK
        // cannot blur the result.
        EXPECT_EQ(WritesOf(kWeekTimes), 0u) << "a refused OK writes nothing";
        // The last minute of the day is a time.
        TypeTimes(dlg, {"23", "59", "0", "0", "", ""});
        // This OK has to pass: it closes the dialog and brings up the queued communicating dialog,
        // without which Select's wait would fail.
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(WritesOf(kWeekTimes), 1u) << "only the OK that passed wrote";
    EXPECT_EQ(Store().Get({kWeekTimes, 0, 2}), Times(2359, 0, 0xFFFF));
}

// Pushes a reply the page did not ask for, because the day list offers no way to request such a
// weekday.
TEST_P(TimeVoiceTieTablesTest, WeekTimeOfAWeekdayTheListLacksIsWrittenBackWithItsCode) {
    auto* page = Open<C233Page>(233);
    ASSERT_NE(page, nullptr);
    // A record of weekday code 9, as if the system had answered it.
    dialogs.Expect(IDD_WEEK_TIME, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_WEEK_DAY), "") << "no entry stands for 9";
        EXPECT_EQ(TimeTexts(dlg), (std::array<CString, 6>{"8", "30", "0", "0", "", ""}));
        dlg.Ok();
    });
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    // The third byte counts those after it, here 9. Then come table 3 as 03 00, weekday 9, and the
    // times 830 (03 3E), 0 and 0xFFFF.
    server.SendPayload({0x2A, 0x0E, 0x09, 0x03, 0x00, 9, 0x03, 0x3E, 0x00, 0x00, 0xFF, 0xFF});
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !page->IsReplyDialogPending(); }));
    PumpEvents();
    // The write does go out and is counted; it is the system that turns it down, which is why the
    // message checked below is the failure text.
    ASSERT_EQ(WritesOf(kWeekTimes), 1u);
    EXPECT_EQ(LastWrite(kWeekTimes).item, 3);
    EXPECT_EQ(LastWrite(kWeekTimes).data, Then({9}, Times(830, 0, 0xFFFF))) << "the weekday read, not 0";
    EXPECT_EQ(boxes.LastText(), kFailure) << "the system has no weekday 9";
}

// ---- PGM 234 ----

TEST_P(TimeVoiceTieTablesTest, VoiceMailDigitsAreReadIntoTheDialogWrittenAndRemoved) {
    auto* page = Open<C234Page>(234);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(Count(d, IDC_VM_TABLE), 9);
    EXPECT_EQ(Count(d, IDC_VM_PART), 2);
    SelectRefused(*page, kChooseTableIndex);
    ASSERT_TRUE(d.ChooseComboIndex(IDC_VM_TABLE, 0));
    SelectRefused(*page, kChoosePrefixOrSuffix);
    ExpectShowingReloadAndApplySendNothing(kVoiceMailDigits);

    // Takes the table number as the system counts it, from 1, and turns it into a list position:
    // table 9 is position 8. The part needs no such step, as prefix 0 and suffix 1 match their
    // positions.
    const auto write = [&](int table, int part, const char* digits) {
        Select(*page, {{IDC_VM_TABLE, table - 1}, {IDC_VM_PART, part}}, IDD_VOICE_DIAL, [&](DialogDriver& dlg) {
            ASSERT_TRUE(dlg.SetText(IDC_VM_DIGITS, digits));
            dlg.Ok();
        }, true);
        EXPECT_EQ(boxes.LastText(), kSuccess) << digits;
    };
    // Table 1's prefix, "*8" to start with.
    Select(*page, {{IDC_VM_TABLE, 0}, {IDC_VM_PART, 0}}, IDD_VOICE_DIAL, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "Set Voice Dialing Table");
        EXPECT_EQ(dlg.Text(IDC_VM_PART_SHOWN), "Prefix");
        EXPECT_FALSE(dlg.IsEnabled(IDC_VM_PART_SHOWN)) << "the part cannot be changed";
        EXPECT_EQ(dlg.Text(IDC_VM_DIGITS), "*8");
        ASSERT_TRUE(dlg.SetText(IDC_VM_DIGITS, "12*P"));
        Png(*dlg.Dialog(), "234-voice-dial");
        dlg.Ok();
    }, true);
    EXPECT_EQ(Sent(kVoiceMailDigits).front().data, (Bytes{0})) << "the read: the part alone";
    EXPECT_EQ(LastWrite(kVoiceMailDigits).item, 1);
    // The part comes first, then one code per character: 1 and 2 as themselves, "*" as 11 and "P"
    // as 13.
    EXPECT_EQ(LastWrite(kVoiceMailDigits).data, (Bytes{0, 1, 2, 11, 13}));
    Select(*page, {{IDC_VM_TABLE, 0}, {IDC_VM_PART, 0}}, IDD_VOICE_DIAL, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_VM_DIGITS), "12*P");
        dlg.Cancel();
    }, false);
    EXPECT_EQ(WritesOf(kVoiceMailDigits), 1u) << "Cancel writes nothing";
    Png(*page, "234");

    write(9, 1, "#0");
    EXPECT_EQ(LastWrite(kVoiceMailDigits).item, 9);
    // "#" is 12 and the digit 0 is 10, so a zero byte in the digits does not mean the digit 0.
    EXPECT_EQ(LastWrite(kVoiceMailDigits).data, (Bytes{1, 12, 10}));
    // An empty text writes the part alone.
    write(1, 0, "");
    EXPECT_EQ(LastWrite(kVoiceMailDigits).data, (Bytes{0}));
    EXPECT_EQ(Store().Get({kVoiceMailDigits, 1, 0}), Bytes{});

    // "Remove" writes twelve zeros, whatever the text.
    Select(*page, {{IDC_VM_TABLE, 0}, {IDC_VM_PART, 1}}, IDD_VOICE_DIAL, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_VM_PART_SHOWN), "Suffix");
        EXPECT_EQ(dlg.Text(IDC_VM_DIGITS), "#");
        // OK would refuse this text because of the "D"; the write that follows shows that "Remove"
        // does not go through the digit check.
        ASSERT_TRUE(dlg.SetText(IDC_VM_DIGITS, "1D"));
        dlg.Click(IDC_VM_REMOVE);
    }, true);
    // Twelve zeros are sent, but the store ends up with an empty record rather than twelve zero
    // bytes, as the next check shows.
    EXPECT_EQ(LastWrite(kVoiceMailDigits).data, Then({1}, Bytes(12, 0)));
    EXPECT_EQ(Store().Get({kVoiceMailDigits, 1, 1}), Bytes{}) << "removed";
}

TEST_P(TimeVoiceTieTablesTest, VoiceMailDigitsTheTableHasNoCodeForKeepTheDialogOpen) {
    // Planted before the page reads it, since a "D" cannot be entered through the dialog itself.
    // The key is table 2, part 0, so the Select below uses position 1.
    Store().Set({kVoiceMailDigits, 2, 0}, {1, 14, 2});
    auto* page = Open<C234Page>(234);
    ASSERT_NE(page, nullptr);
    Select(*page, {{IDC_VM_TABLE, 1}, {IDC_VM_PART, 0}}, IDD_VOICE_DIAL, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_VM_DIGITS), "1D2") << "a stored 14 shows as \"D\"";
        // The first text is the very one just read: a stored "D" can be shown but not written
        // back. "D" and "e" are named in the message as typed, while "A" gets the general wording.
        for (const auto& [text, message] : {std::pair{"1D2", "'D' is not valid digit"},
                                            std::pair{"1e2", "'e' is not valid digit"},
                                            std::pair{"1A", "Input value is not valid digit"}}) {
            boxes.Clear();
            ASSERT_TRUE(dlg.SetText(IDC_VM_DIGITS, text));
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), message) << text;
            EXPECT_TRUE(dlg.Dialog()->IsWindowVisible()) << text << ": the dialog stays open";
        }
        // A lower-case "p" is accepted and written with the same code as "P", 13.
        ASSERT_TRUE(dlg.SetText(IDC_VM_DIGITS, "1p2"));
        dlg.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kVoiceMailDigits).data, (Bytes{0, 1, 13, 2}));
    EXPECT_EQ(WritesOf(kVoiceMailDigits), 1u);
}

// Works like the weekday 9 test: the reply is pushed because the part list has no entry for 5, and
// OK must keep the code that was read.
TEST_P(TimeVoiceTieTablesTest, VoiceMailPartTheListLacksIsWrittenBackWithItsCode) {
    auto* page = Open<C234Page>(234);
    ASSERT_NE(page, nullptr);
    dialogs.Expect(IDD_VOICE_DIAL, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_VM_PART_SHOWN), "") << "no entry stands for 5";
        EXPECT_EQ(dlg.Text(IDC_VM_DIGITS), "12");
        dlg.Ok();
    });
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    // Five bytes follow the count: table 4 as 04 00, part 5, and the digits 1 and 2.
    server.SendPayload({0x2A, 0x10, 0x05, 0x04, 0x00, 5, 1, 2});
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !page->IsReplyDialogPending(); }));
    PumpEvents();
    ASSERT_EQ(WritesOf(kVoiceMailDigits), 1u);
    EXPECT_EQ(LastWrite(kVoiceMailDigits).item, 4);
    EXPECT_EQ(LastWrite(kVoiceMailDigits).data, (Bytes{5, 1, 2})) << "the part read, not 0xFF";
}

// ---- PGM 235 ----

// The six CO lines a dialog shows.
std::array<CString, 6> LineTexts(DialogDriver& dlg) {
    std::array<CString, 6> texts;
    // The array holds six texts, so kTieRoutingEdits must not grow beyond six entries without it.
    for (size_t i = 0; i < kTieRoutingEdits.size(); ++i) texts[i] = dlg.Text(kTieRoutingEdits[i]);
    return texts;
}
// Takes strings rather than literals because some lines are worked out from the model, such as
// "40" and "41" for a highest line of 40.
void TypeLines(DialogDriver& dlg, const std::array<std::string, 6>& lines) {
    for (size_t i = 0; i < kTieRoutingEdits.size(); ++i) EXPECT_TRUE(dlg.SetText(kTieRoutingEdits[i], lines[i].c_str()));
}

TEST_P(TimeVoiceTieTablesTest, TieRoutingLinesAreReadIntoTheDialogCheckedByModelAndWritten) {
    // The limit comes from the test parameter, so the same steps check 40, 200 or 400 as the last
    // line accepted and the number after it as the first one refused.
    const int highest = GetParam().highestCoLine;
    const std::string last = std::to_string(highest);
    const std::string pastLast = std::to_string(highest + 1);
    auto* page = Open<C235Page>(235);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(Count(d, IDC_TIE_TABLE), 30);
    boxes.Clear();
    // Clicked directly instead of through SelectRefused, which expects a message; this page stays
    // silent when no table is chosen.
    ASSERT_TRUE(d.Click(IDC_TIE_SELECT));
    PumpEvents();
    EXPECT_EQ(boxes.Count(), 0) << "no table chosen: nothing, not even a message";
    ExpectShowingReloadAndApplySendNothing(kTieRouting);

    // Table 1 routes over lines 1 and 2 to start with; its unused places are 0xFFFF, shown as 0.
    Select(*page, {{IDC_TIE_TABLE, 0}}, IDD_TIE_ROUTING, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "Routing Number");
        EXPECT_EQ(LineTexts(dlg), (std::array<CString, 6>{"1", "2", "0", "0", "0", "0"}));
        // Past the model's last CO line: refused with the model's range, the dialog open.
        TypeLines(dlg, {"3", "0", pastLast, "4", "0", "0"});
        dlg.Ok();
        EXPECT_EQ(boxes.LastText(), CString::Formatted("Exceed Limitation! (Range : 1 ~ %d)", highest));
        EXPECT_TRUE(dlg.Dialog()->IsWindowVisible());
        // "Remove" only tells how to remove a line.
        boxes.Clear();
        ASSERT_TRUE(dlg.Click(IDC_TIE_REMOVE));
        EXPECT_EQ(boxes.LastText(), kTieRemoveHint);
        EXPECT_TRUE(dlg.Dialog()->IsWindowVisible());
        // The refused number is still in its field, so neither the failed OK nor "Remove" has
        // touched the entries.
        EXPECT_EQ(dlg.Text(kTieRoutingEdits[2]), pastLast.c_str()) << "Remove changes nothing";
        TypeLines(dlg, {"3", "0", last, "4", "0", "0"});
        Png(*dlg.Dialog(), "235-tie-routing");
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_TRUE(Sent(kTieRouting).front().data.empty()) << "the read carries no values";
    EXPECT_EQ(LastWrite(kTieRouting).item, 1);
    // With a highest line of 200 the bytes are 00 03, 00 00, 00 C8, 00 04, 00 00, 00 00. Zeros
    // keep their place in the middle, so the lines behind them do not move up.
    EXPECT_EQ(LastWrite(kTieRouting).data, Lines({3, 0, highest, 4, 0, 0})) << "always six values; 0 removes one";
    EXPECT_EQ(WritesOf(kTieRouting), 1u) << "only the checked OK writes";

    // Six lines into table 30, read back; Cancel writes nothing.
    Select(*page, {{IDC_TIE_TABLE, 29}}, IDD_TIE_ROUTING, [&](DialogDriver& dlg) {
        // The fixed numbers stay within the smallest model's 40 lines, so only the last one
        // depends on the model.
        TypeLines(dlg, {"1", "5", "9", "13", "17", last});
        dlg.Ok();
    }, true);
    EXPECT_EQ(LastWrite(kTieRouting).item, 30);
    Select(*page, {{IDC_TIE_TABLE, 29}}, IDD_TIE_ROUTING, [&](DialogDriver& dlg) {
        EXPECT_EQ(LineTexts(dlg), (std::array<CString, 6>{"1", "5", "9", "13", "17", last.c_str()}));
        dlg.Cancel();
    }, false);
    // Reads table 1 again after table 30 was written, to show that the second write left the first
    // record alone.
    Select(*page, {{IDC_TIE_TABLE, 0}}, IDD_TIE_ROUTING, [&](DialogDriver& dlg) {
        EXPECT_EQ(LineTexts(dlg), (std::array<CString, 6>{"3", "0", last.c_str(), "4", "0", "0"}));
        dlg.Cancel();
    }, false);
    EXPECT_EQ(WritesOf(kTieRouting), 2u);
    Png(*page, "235");
}

// The reply carries two lines instead of six, so the dialog has to fill the other four fields by
// itself.
TEST_P(TimeVoiceTieTablesTest, TieRoutingReplyOfFewerLinesLeavesTheRestAtZero) {
    auto* page = Open<C235Page>(235);
    ASSERT_NE(page, nullptr);
    dialogs.Expect(IDD_TIE_ROUTING, [](DialogDriver& dlg) {
        EXPECT_EQ(LineTexts(dlg), (std::array<CString, 6>{"5", "6", "0", "0", "0", "0"}));
        dlg.Cancel();
    });
    server.SendPayload({0x2A, 0x12, 0x06, 0x07, 0x00, 0x00, 0x05, 0x00, 0x06});
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !page->IsReplyDialogPending(); }));
    EXPECT_EQ(WritesOf(kTieRouting), 0u);
}

// ---- all three ----

TEST_P(TimeVoiceTieTablesTest, ARefusedReadOpensNoDialog) {
    struct Case {
        int pgm;
        WORD code;
        std::vector<std::pair<int, int>> choices;
    };
    const Case cases[] = {
        {233, kWeekTimes, {{IDC_WEEK_TABLE, 1}, {IDC_WEEK_DAY, 0}}},
        {234, kVoiceMailDigits, {{IDC_VM_TABLE, 1}, {IDC_VM_PART, 1}}},
        {235, kTieRouting, {{IDC_TIE_TABLE, 1}}},
    };
    SimFaults faults;
    // Set before any page is opened, so the first read of each table is already refused.
    faults.refuseRead = {kWeekTimes, kVoiceMailDigits, kTieRouting};
    system.SetFaults(faults);
    for (const Case& c : cases) {
        // Opened as the common base class, because the loop needs nothing specific to one of the
        // three pages.
        auto* page = Open<CPropertyBasePage>(c.pgm);
        ASSERT_NE(page, nullptr) << c.pgm;
        DialogDriver d(*page);
        for (const auto& [list, position] : c.choices) ASSERT_TRUE(d.ChooseComboIndex(list, position));
        // Select cannot be used here, as it waits for a dialog that must not open.
        ASSERT_TRUE(d.Click(1308));
        // The request has to be in the log as well: a closed wait dialog alone would also hold
        // before anything was sent.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(c.code).empty() && !app->IsWaitDialogOpen(); })) << c.pgm;
        PumpEvents();
        EXPECT_FALSE(page->IsReplyDialogPending()) << c.pgm;
        EXPECT_EQ(WritesOf(c.code), 0u) << c.pgm;
    }
    // Checked once after the loop, as the count covers all three pages. No dialog was queued, so
    // any that opened counts as unexpected.
    EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a dialog opened";
}

// The name suffix drops the first five characters, turning "VARO-S" into "S": GoogleTest does not
// accept a hyphen in a parameterized test name, and each suffix must be unique.
INSTANTIATE_TEST_SUITE_P(SimModels, TimeVoiceTieTablesTest,
                         ::testing::Values(ModelCase{"VARO-S", 40}, ModelCase{"VARO-M", 200}, ModelCase{"VARO-L", 400}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

}  // namespace
