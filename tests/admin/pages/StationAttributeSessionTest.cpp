// The station attribute pages (PGM 111 to 114) against the simulated system, as the
// operator uses them: a station range is chosen, the page reads it, cells are changed
// with each editor, Apply writes the column to every station of the range and Reload
// shows what the system now holds. The rows a version lacks are gated on both sides.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/111Page.h"
#include "shell/CaldraApp.h"
#include "text/LanguageText.h"
#include "ui/ListCtrl.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

// Compared word for word with the last message box, so a change to this wording fails the tests
// that end in an accepted Apply.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kStation = "Station Base Program";
// Both ends belong to the range, so a write reaches 100, 101 and 102. Where a test presets a
// station it presets kFrom, and the page shows that station's values for the whole range.
constexpr WORD kFrom = 100, kTo = 102;

// Both strings go to the fixture's constructor. The version is also compared by At and, like the
// model, becomes part of the picture names.
struct StationCase {
    const char* model;
    const char* version;
};

// One fixture serves two suites: the aliases StationPagesPerModel and StationPagesPerVersion give
// it two suite names, so each list of cases below runs its own tests. The usual path is Store() to
// preset the system, OpenWithRange to read it, EditRow to change cells, PressApply to write and
// StoredAt or Reloaded to check the result.
class StationPagesTest : public PageSessionFixture, public ::testing::WithParamInterface<StationCase> {
protected:
    StationPagesTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // The versions are compared as text, character by character: "2.0Ce" is at or past "2.0As"
    // because 'C' sorts after 'A', and "2.0Ab" is before it because 'b' sorts before 's'. This
    // orders releases correctly while the numbers have one digit; "2.10" would sort before "2.2".
    bool At(const char* version) const { return std::string(GetParam().version) >= version; }

    // Opens the page and reads kFrom to kTo through its range "Setting".
    template <class Page>
    Page* OpenWithRange(int pgm) {
        // The base class name is needed because this template hides the base's template of the
        // same name, and an unqualified call would find just this one.
        return PageSessionFixture::OpenWithRange<Page>(kStation, 2, pgm, IDD_RANGE, "Enter Station Range", kFrom, kTo);
    }

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // The key is code, item, station. The station attributes are kept per station under item 0.
    Bytes StoredAt(WORD code, WORD station) { return Store().Get({code, 0, station}); }

    // The cells are overwritten with "?" first. Without that the wait would be met by the text
    // already on the page, and a Reload that read nothing would pass.
    void Reloaded(CAttributeListPage& page, const std::vector<CString>& expected) {
        for (int row = 0; row < int(expected.size()); ++row) page.GetControl<CListCtrl>(kAttributeList)->SetItemText(row, 1, "?");
        Reload([&] { return Statuses(page) == expected; });
        // The comparison is made again as an expectation so that a mismatch prints both lists.
        EXPECT_EQ(Statuses(page), expected);
    }
    void Png(CAttributeListPage& page, const char* pgm) {
        const QString name =
            QString("/caldra-pgm-%1-%2-%3.png").arg(pgm, GetParam().model, GetParam().version);
        // The three values are filled in together, which gives names such as
        // /caldra-pgm-111-VARO-S-2.2Ah.png, one per page and case.
        DialogDriver(page).SavePng(platform::ArtefactsDir() + name);
    }
};

// ---- the pages as the operator uses them, on every model ----

using StationPagesPerModel = StationPagesTest;

TEST_P(StationPagesPerModel, Attributes1AreReadEditedWrittenToTheRangeAndReloaded) {
    // Byte n belongs to row n on this page, 18 bytes for 18 rows. The bytes left at 0 show "OFF",
    // except the last, whose 0 reads "EN".
    Bytes preset(18, 0);
    preset[8] = 3, preset[9] = 2, preset[11] = 4, preset[12] = 10, preset[16] = 1;
    Store().Set({0x2203, 0, kFrom}, preset);
    auto* page = OpenWithRange<C111Page>(111);
    ASSERT_NE(page, nullptr) << "the range was never read";
    EXPECT_EQ(Statuses(*page), (std::vector<CString>{"OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "3", "H",
                                                     "OFF", "4", "10", "OFF", "OFF", "OFF", "FIFO", "EN"}));
    Png(*page, "111");

    EditRow(*page, 0, IDD_SET_ON_OFF, Choose(IDC_CHOICE_FIRST));
    // The editor itself refuses 12, so the cell keeps its old value and the row can be edited
    // again at once with a value in range.
    EditRow(*page, 8, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "12"));
    EXPECT_EQ(boxes.LastText(), "Limit exceed") << "row 8 holds 0 to 9";
    EditRow(*page, 8, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "5"));
    // The position in the list is not the stored value on this row: position 2 is "BOTH" and goes
    // out as 3. On row 16 position 0 is "LIFO" and goes out as 0.
    EditRow(*page, 9, IDD_SET_STATUS, Pick(2));
    EditRow(*page, 16, IDD_SET_STATUS, Pick(0));
    // Station 103 is taken before Apply and compared afterwards, which catches a write that runs
    // one station past the end of the range.
    const Bytes beyond = StoredAt(0x2203, kTo + 1);
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Built from zeros rather than from the preset, so bytes 11 and 12 are named again: the rows
    // not edited must go back with the values that were read.
    Bytes written(18, 0);
    written[0] = 1, written[8] = 5, written[9] = 3, written[11] = 4, written[12] = 10;
    for (WORD station = kFrom; station <= kTo; ++station) EXPECT_EQ(StoredAt(0x2203, station), written) << station;
    EXPECT_EQ(StoredAt(0x2203, kTo + 1), beyond) << "beyond the range";
    Reloaded(*page, {"ON", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "OFF", "5", "BOTH", "OFF", "4", "10", "OFF",
                     "OFF", "OFF", "LIFO", "EN"});

    // A hands-free mode no word stands for shows as its number and goes back unchanged.
    written[9] = 7;
    // Just station 100 gets the 7. Station 102 still holds 3 from the first Apply, so finding 7
    // there afterwards proves that the number went out with the column.
    Store().Set({0x2203, 0, kFrom}, written);
    Reload([&] { return Statuses(*page)[9] == "7"; });
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredAt(0x2203, kTo)[9], 7);
}

TEST_P(StationPagesPerModel, Attributes2KeepTheirOwnWordsAndRefuseARingPatternAboveSeven) {
    // The preset holds an 8 in byte 16, past the 0 to 7 that Apply accepts. The page shows it as
    // read, and the check comes when the column is about to be written.
    Bytes preset(20, 0);
    preset[16] = 8;
    Store().Set({0x2205, 0, kFrom}, preset);
    auto* page = OpenWithRange<C112Page>(112);
    ASSERT_NE(page, nullptr);
    auto shown = Statuses(*page);
    EXPECT_EQ(shown[11], "ALL");
    EXPECT_EQ(shown[15], "SHORT");
    EXPECT_EQ(shown[16], "8");
    EXPECT_EQ(shown[18], "N/A") << "2.2Ah has no row 18";

    // Requests of this code are counted before and after, reads included, so the refusal has to
    // come before anything goes out.
    const size_t before = Sent(0x2205).size();
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), "Enter the valid number(0~7).\n");
    EXPECT_EQ(Sent(0x2205).size(), before) << "a refused Apply sent something";

    // The editor must open on the word the cell shows, "ALL", which is stored as 0. Position 0 of
    // its list is "EXT", stored as 1, so again position and value differ.
    EditRow(*page, 11, IDD_SET_STATUS, [](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_STATUS_LIST), "ALL") << "preselected on the cell's word";
        d.ChooseComboIndex(IDC_STATUS_LIST, 0);
        d.Ok();
    });
    EditRow(*page, 15, IDD_SET_STATUS, Pick(2));
    EditRow(*page, 16, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "3"));
    EditRow(*page, 3, IDD_SET_ENABLE_DISABLE, Choose(IDC_CHOICE_FIRST));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    Bytes written(18, 0);
    written[3] = 1, written[11] = 1, written[15] = 2, written[16] = 3;
    for (WORD station = kFrom; station <= kTo; ++station) {
        // Rows 18 and 19 belong to later versions than the 2.2Ah used here, so the stored bytes
        // are cut to the 18 this version has before they are compared.
        Bytes stored = StoredAt(0x2205, station);
        stored.resize(18);
        EXPECT_EQ(stored, written) << station;
    }
    // Just the four edited rows change; the rest, the "N/A" of row 18 included, must read the same
    // after the Reload.
    shown[3] = "ENABLE", shown[11] = "EXT", shown[15] = "FAR", shown[16] = "3";
    Reloaded(*page, shown);
    Png(*page, "112");
}

TEST_P(StationPagesPerModel, Attributes3HaveElevenRowsOnVaroSAndTwelveElsewhere) {
    const bool small = std::string(GetParam().model) == "VARO-S";
    // Twelve bytes are stored on all the models, so on VARO-S the page has to leave the twelfth
    // out by itself.
    Store().Set({0x2207, 0, kFrom}, Bytes(12, 0));
    auto* page = OpenWithRange<C113Page>(113);
    ASSERT_NE(page, nullptr);
    std::vector<CString> shown{"DISABLE", "DISABLE", "DISABLE", "DISABLE", "DISABLE", "DISABLE", "WARM",
                               "OFF",     "OFF",     "OFF",     "OFF"};
    if (!small) shown.push_back("OFF");
    EXPECT_EQ(Statuses(*page), shown);
    EditRow(*page, 6, IDD_SET_HOT_WARM, Choose(IDC_CHOICE_FIRST));
    // The last row is index 10 on VARO-S and 11 elsewhere. Changing it shows that the final byte
    // of the column is both written and read back.
    EditRow(*page, int(shown.size()) - 1, IDD_SET_ON_OFF, Choose(IDC_CHOICE_FIRST));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_FALSE(Sent(0x2207).empty());
    // The payload is four bytes of range, two for each end, followed by one byte per row: 15 bytes
    // on VARO-S and 16 elsewhere.
    EXPECT_EQ(Sent(0x2207).back().data.size(), 4 + shown.size());
    shown[6] = "HOT", shown.back() = "ON";
    Reloaded(*page, shown);
    Png(*page, "113");
}

TEST_P(StationPagesPerModel, IsdnAttributesTakeTheStationNumberAndADigitName) {
    Bytes preset(32, 0);
    // Each digit takes four bits and the digit 0 is coded as A, so that a 0 can fill the unused
    // leading places. 102 becomes 0, 1, A, 2, which is 01 A2.
    preset[11] = 0x01, preset[12] = 0xA2;  // station 102 as its digit codes
    Store().Set({0x2209, 0, kFrom}, preset);
    auto* page = OpenWithRange<C114Page>(114);
    ASSERT_NE(page, nullptr);
    auto shown = Statuses(*page);
    EXPECT_EQ(shown[9], "Reserved");
    EXPECT_EQ(shown[11], "102");
    EXPECT_EQ(shown[18], "");

    // The 0 stands for no dialog: a reserved row answers with a message and opens no editor.
    EditRow(*page, 9, 0);
    EXPECT_EQ(boxes.LastText(), "This feature is reserved!!");
    EditRow(*page, 7, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, "9"));
    EXPECT_EQ(boxes.LastText(), "Limit exceed");
    // The editor must open with the decoded number. The new one has four digits and ends in 0, so
    // it fills both bytes and needs the code for 0 at the end as well.
    EditRow(*page, 11, IDD_STATION_NUMBER, [](DialogDriver& d) {
        EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Station Number");
        EXPECT_EQ(d.Text(IDC_STATION_NUMBER), "102");
        d.SetText(IDC_STATION_NUMBER, "1020");
        d.Ok();
    });
    // The refused text must not reach the cell, which is still empty when the next edit starts.
    EditRow(*page, 18, IDD_STRING_DATA, Type(IDC_STRING_DATA, "12*4"));
    EXPECT_EQ(boxes.LastText(), "'*' is not valid digit");
    EXPECT_EQ(Statuses(*page)[18], "");
    EditRow(*page, 18, IDD_STRING_DATA, Type(IDC_STRING_DATA, "5551234"));
    EditRow(*page, 2, IDD_SET_RED_CLI, Choose(IDC_CHOICE_FIRST));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_FALSE(Sent(0x2209).empty());
    const Bytes data = Sent(0x2209).back().data;
    ASSERT_EQ(data.size(), 4u + 32u);
    EXPECT_EQ(data[4 + 2], 1) << "RED";
    EXPECT_EQ((Bytes{data[4 + 11], data[4 + 12]}), (Bytes{0x1A, 0x2A})) << "1020 as its digit codes";
    // The station number fills bytes 11 and 12, so the rows after it sit one byte past their
    // index. Row 18 begins at byte 19 and holds twelve characters, the unused ones sent as 0.
    EXPECT_EQ(Bytes(data.begin() + 4 + 19, data.begin() + 4 + 31),
              (Bytes{'5', '5', '5', '1', '2', '3', '4', 0, 0, 0, 0, 0}));
    shown[2] = "RED", shown[11] = "1020", shown[18] = "5551234";
    Reloaded(*page, shown);
    Png(*page, "114");
}

// The station number goes out as four digit codes: a longer number, or a negative one,
// is refused at Apply with the field's range, and nothing is written.
TEST_P(StationPagesPerModel, IsdnAttributesRefuseAStationNumberPastFourDigits) {
    auto* page = OpenWithRange<C114Page>(114);
    ASSERT_NE(page, nullptr);
    // The values lie on both sides of the range: 10000 is the first number past it and -1 the
    // first below.
    for (const char* typed : {"99999", "12345", "10000", "-1"}) {
        SCOPED_TRACE(typed);
        EditRow(*page, 11, IDD_STATION_NUMBER, Type(IDC_STATION_NUMBER, typed));
        // The cell has to take the number first. If the editor refused it, the check at Apply
        // would not be tested at all.
        ASSERT_EQ(Statuses(*page)[11], typed) << "the dialog has no range of its own";
        const size_t writes = WritesOf(0x2209);
        PressApply(2, false);
        // The whole list of boxes is compared, so a second box, such as a success after the
        // refusal, fails the test.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Exceed Limitation! (Range : 0 ~ 9999)"}));
        EXPECT_EQ(WritesOf(0x2209), writes) << "written as its first four digits";
    }
    // The highest number allowed still goes out, as 99 99, which puts the limit exactly between
    // 9999 and 10000.
    EditRow(*page, 11, IDD_STATION_NUMBER, Type(IDC_STATION_NUMBER, "9999"));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_FALSE(Sent(0x2209).empty());
    const Bytes data = Sent(0x2209).back().data;
    ASSERT_EQ(data.size(), 4u + 32u);
    EXPECT_EQ((Bytes{data[4 + 11], data[4 + 12]}), (Bytes{0x99, 0x99}));
}

// Apply needs a range the system has shown: none chosen yet, or its read refused.
TEST_P(StationPagesPerModel, ApplyBeforeARangeOrAfterARefusedReadSendsNothing) {
    // The condition is met at once, so the page is opened without waiting for a reply, and no
    // request may have gone out by then.
    auto* page = OpenPage<C113Page>(kStation, 2, 113, [](C113Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(0x2207).empty()) << "a read without a range";
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);

    // The fault has to be in place before the range is chosen, because choosing it starts the
    // read.
    SimFaults faults;
    faults.refuseRead = {0x2205};
    system.SetFaults(faults);
    auto* page112 = OpenPage<C112Page>(kStation, 2, 112, [](C112Page&) { return true; });
    ASSERT_NE(page112, nullptr);
    // The answer is queued before the click, since the click is what opens the dialog.
    dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
        d.SetText(IDC_RANGE_FROM, "100");
        d.SetText(IDC_RANGE_TO, "102");
        d.Ok();
    });
    DialogDriver(*page112).Click(kRangeSetting);
    // The test waits until the one read has gone out and the wait dialog has closed, so Apply is
    // pressed after the refusal has come back.
    ASSERT_TRUE(PumpUntil([&] { return Sent(0x2205).size() == 1 && !app->IsWaitDialogOpen(); }));
    Drain();
    PressApply(2, false);
    // The message is the same as with no range chosen: picking a range is not enough, its values
    // must have arrived.
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(0x2205), 0u);
}

// The range and status labels come from the language file in the language chosen.
TEST_P(StationPagesPerModel, ThePagesInKorean) {
    g_languageSelect = kLanguageKorean;
    auto* page111 = OpenWithRange<C111Page>(111);
    auto* page112 = OpenWithRange<C112Page>(112);
    auto* page113 = OpenWithRange<C113Page>(113);
    auto* page114 = OpenWithRange<C114Page>(114);
    // The language is a global, so it is set back before the first assertion. A failing ASSERT
    // leaves the test at once and would otherwise leave Korean on for the tests after it.
    g_languageSelect = kLanguageEnglish;
    ASSERT_TRUE(page111 && page112 && page113 && page114);
    EXPECT_EQ(DialogDriver(*page111).Text(1619), "범위");
    EXPECT_EQ(DialogDriver(*page114).Text(1631), "상태");
    Png(*page111, "111-ko");
    Png(*page112, "112-ko");
    Png(*page113, "113-ko");
    Png(*page114, "114-ko");
}

// The names drop the first five characters, "VARO-", because a test name may hold just letters,
// digits and underscores: "VARO-S" becomes "S".
INSTANTIATE_TEST_SUITE_P(SimModels, StationPagesPerModel,
                         ::testing::Values(StationCase{"VARO-S", "2.2Ah"}, StationCase{"VARO-M", "2.2Ah"},
                                           StationCase{"VARO-L", "2.2Ah"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- the version gates, on both sides ----

using StationPagesPerVersion = StationPagesTest;

// Every stored value 1: a page that read one element too many or too few would show
// an "ON" where the version has none, or lose the last row's.
TEST_P(StationPagesPerVersion, Attributes1And2ReadWhatTheVersionHas) {
    // Twenty bytes are enough for the longest of the version layouts checked here, whose last row
    // is 19.
    for (WORD code : {0x2203, 0x2205}) Store().Set({code, 0, kFrom}, Bytes(20, 1));
    auto* page111 = OpenWithRange<C111Page>(111);
    ASSERT_NE(page111, nullptr);
    auto shown = Statuses(*page111);
    // Row 14 is expected in all the versions listed and stands just before the first gate, so a
    // column shifted by one shows up here.
    EXPECT_EQ(shown[14], "ON");
    EXPECT_EQ(shown[15], At("2.0Ce") ? "ON" : "N/A");
    EXPECT_EQ(shown[16], At("2.2Ah") ? "FIFO" : "N/A");
    EXPECT_EQ(shown[17], At("2.2Ah") ? "DIS" : "N/A");

    auto* page112 = OpenWithRange<C112Page>(112);
    ASSERT_NE(page112, nullptr);
    shown = Statuses(*page112);
    EXPECT_EQ(shown[15], At("2.0As") ? "LONG" : "N/A");
    EXPECT_EQ(shown[16], At("2.2Ah") ? "1" : "N/A");
    EXPECT_EQ(shown[18], At("2.2Bn") ? "ON" : "N/A");
    EXPECT_EQ(shown[19], At("2.2Fb") ? "ON" : "N/A");

    // Of the versions listed just 2.0Ab is before 2.0As. There no dialog may open, the message
    // names the version needed, and the test ends.
    EditRow(*page112, 15, At("2.0As") ? IDD_SET_STATUS : 0, Pick(2));
    if (!At("2.0As")) {
        EXPECT_EQ(boxes.LastText(), "This field is available from 2.0As!!");
        return;
    }
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredAt(0x2205, kTo)[15], 2) << "FAR";
    // The cell is blanked so that "FAR" can come only from the new read.
    page112->GetControl<CListCtrl>(kAttributeList)->SetItemText(15, 1, "?");
    Reload([&] { return Statuses(*page112)[15] == "FAR"; });
}

// A number typed where the value table gives no bounds (the hands-free mode showing a
// number, the camp-on tone showing "N/A" below 2.0Ce) must still fit its byte.
TEST_P(StationPagesPerVersion, Attributes1RefuseANumberPastItsByte) {
    Bytes preset(18, 0);
    preset[9] = 7;
    Store().Set({0x2203, 0, kFrom}, preset);
    auto* page = OpenWithRange<C111Page>(111);
    ASSERT_NE(page, nullptr);
    // The cell's text decides the editor: with the number 7 shown, row 9 opens the number dialog
    // instead of the list of words that it opens for "H".
    ASSERT_EQ(Statuses(*page)[9], "7");
    std::vector<int> rows{9};
    if (!At("2.0Ce")) rows.push_back(15);
    for (int row : rows) {
        SCOPED_TRACE(row);
        // Cut to a byte these would be 44, 0 and 255, all storable, so a missing check would write
        // a wrong value without any error.
        for (const char* typed : {"300", "256", "-1"}) {
            EditRow(*page, row, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, typed));
            ASSERT_EQ(Statuses(*page)[size_t(row)], typed) << "the row has no bounds";
            const size_t writes = WritesOf(0x2203);
            PressApply(2, false);
            EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Exceed Limitation! (Range : 0 ~ 255)"})) << typed;
            EXPECT_EQ(WritesOf(0x2203), writes) << typed << " was written cut to a byte";
        }
        // A valid value is put back, or the next row's refusal and the final Apply would still
        // meet this row's bad number.
        EditRow(*page, row, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, row == 9 ? "255" : "0"));
    }
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredAt(0x2203, kTo)[9], 255);
}

TEST_P(StationPagesPerVersion, IsdnAttributesBelow22AhWriteZerosForTheirLastRows) {
    auto* page = OpenWithRange<C114Page>(114);
    ASSERT_NE(page, nullptr);
    const auto shown = Statuses(*page);
    // Null means that the version has the three rows; otherwise it is the text they show in place
    // of a value.
    const char* gated = At("2.2Ah") ? nullptr : "Not Available";
    for (int row : {17, 18, 19}) {
        if (gated) {
            EXPECT_EQ(shown[size_t(row)], gated) << row;
        }
    }
    // Below 2.2Ah no editor may open for row 18, so the "77" is not typed and a message is shown
    // instead.
    EditRow(*page, 18, gated ? 0 : IDD_STRING_DATA, Type(IDC_STRING_DATA, "77"));
    if (gated) {
        EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ah!!\n");
    }
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_FALSE(Sent(0x2209).empty());
    const Bytes data = Sent(0x2209).back().data;
    ASSERT_EQ(data.size(), 4u + 32u) << "every row goes out";
    // Row 17 is byte 18, row 18 takes the twelve bytes 19 to 30 and row 19 is byte 31, 14 bytes
    // together. Row 18's text therefore starts at the second byte of this tail.
    const Bytes tail(data.begin() + 4 + 18, data.end());
    if (gated) {
        EXPECT_EQ(tail, Bytes(14, 0)) << "rows 17 to 19 carry zeros";
    } else {
        EXPECT_EQ(Bytes(tail.begin() + 1, tail.begin() + 3), (Bytes{'7', '7'}));
    }
}

INSTANTIATE_TEST_SUITE_P(SimVersions, StationPagesPerVersion,
                         ::testing::Values(StationCase{"VARO-M", "2.0Ab"}, StationCase{"VARO-M", "2.0Bz"},
                                           StationCase{"VARO-M", "2.0Ce"}, StationCase{"VARO-M", "2.2Ah"},
                                           StationCase{"VARO-M", "2.2Bn"}, StationCase{"VARO-M", "2.2Fb"}),
                         [](const auto& info) {
                             // The dot is not allowed in a test name, so it is cut out: "2.0Ab"
                             // becomes "20Ab".
                             std::string v = info.param.version;
                             return v.substr(0, 1) + v.substr(2);
                         });

}  // namespace
