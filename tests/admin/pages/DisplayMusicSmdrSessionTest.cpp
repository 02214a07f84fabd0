// The LCD display mode, modem, music, pulse dial ratio, SMDR attribute and date/time
// pages (PGM 169 to 171, 176 to 178) against the simulated system of each model: what
// the system holds shown, changes written and read back, values no entry stands for
// written back as read, and what the pages refuse sending nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/169Page.h"
#include "pages/170Page.h"
#include "pages/171Page.h"
#include "pages/176Page.h"
#include "pages/177Page.h"
#include "pages/178Page.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

constexpr const char* kSuccess = "Update VARO System successfully";
// Each code names the record one page reads and writes. The tests use it both as the key in the
// simulated store and to pick that page's requests out of the ones sent.
constexpr WORD kLcd = 0x2415;
constexpr WORD kModem = 0x2417;
constexpr WORD kMusic = 0x2419;
constexpr WORD kRatio = 0x2423;
constexpr WORD kSmdr = 0x2425;
constexpr WORD kTimeDate = 0x2427;
constexpr int kCategory = 4;
constexpr const char* kVersion = "2.2Fb";

// Runs each test once per model, with the version fixed. A test puts raw bytes in the simulated
// store, opens the page, works its controls through a DialogDriver, applies, and compares the
// bytes of the last write. A Reload afterwards shows whether the page decodes what it wrote.
class DisplayMusicSmdrSession : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    DisplayMusicSmdrSession() : PageSessionFixture(GetParam(), kVersion) {}

    // Returns once the page reports itself filled, so the tests can read its controls straight
    // away. The result may be null, so callers assert on it before using the page.
    template <class Page>
    Page* Open(int pgm) {
        return OpenPage<Page>("System Base Program", kCategory, pgm, [](Page& p) { return p.IsFilled(); });
    }
    // Each later write replaces the earlier one, so the newest remains; with no write the result
    // is empty. After a refused apply this still returns the previous write, which is why the
    // refusal checks compare WritesOf counts instead.
    std::vector<BYTE> LastWrite(WORD code) const {
        std::vector<BYTE> data;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) data = r.data;
        return data;
    }
    // Replaces the whole record under item 0, station 0. A page already open keeps its old values
    // until the test calls Reload.
    void Store(WORD code, std::vector<BYTE> bytes) { system.GroupStore<SimItemStore>().Set({code, 0, 0}, std::move(bytes)); }
    // Clicks a button of the page; dialog, when given, is the dialog it opens, answered by fill.
    void Press(CPropertyPage& page, int button, UINT dialog = 0, ScriptedDialogs::Filler fill = nullptr) {
        // Clearing first means that LastText and Count afterwards speak only of this press.
        boxes.Clear();
        // The answer has to be queued before the click, because the click is what opens the
        // dialog.
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        // An ASSERT inside a helper leaves only the helper; the calling test goes on after it.
        ASSERT_TRUE(DialogDriver(page).Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "button " << button << " opened no dialog " << dialog;
    }
    // Applies and expects the system to take the write.
    void ApplyTaken() {
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess);
    }
    // For PGM 169 on VARO-M the file name is caldra-pgm-169-VARO-M-2.2Fb.png.
    std::string Png(const char* pgm) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + pgm + "-" + GetParam() + "-" + kVersion + ".png")
            .toStdString();
    }
    // The std::string makes this a comparison of text; two const char pointers would be compared
    // by address.
    bool Pictured() const { return GetParam() == std::string("VARO-M"); }
    // The highest CO line number the page accepts on the model. Any model other than VARO-S and
    // VARO-L gets 200, so a model added to the suite with another limit needs its own case here.
    int LastCoLine() const {
        const std::string model = GetParam();
        return model == "VARO-S" ? 40 : model == "VARO-L" ? 400 : 200;
    }
};

TEST_P(DisplayMusicSmdrSession, Pgm169WritesTheModesAndTheLanguageByItsCode) {
    Store(kLcd, {0, 1, 3});  // 24 hours, MM-DD-YY, French (code 3, the third record)
    auto* page = Open<C169Page>(169);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1174), "24 Hour Mode");
    EXPECT_EQ(d.Text(1175), "MM-DD-YY");
    EXPECT_EQ(d.Text(1176), "French");
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("169")))); }

    // All three choices differ from the stored {0, 1, 3}, so a byte that was merely sent back as
    // read would fail the comparison.
    ASSERT_TRUE(d.ChooseComboItem(1174, "12 Hour Mode"));
    ASSERT_TRUE(d.ChooseComboItem(1175, "DD-MM-YY"));
    ASSERT_TRUE(d.ChooseComboItem(1176, "Korean"));
    ApplyTaken();
    EXPECT_EQ(LastWrite(kLcd), (std::vector<BYTE>{1, 0, 1})) << "Korean goes as its code 1";
    // Dutch is chosen but not applied. Without it the combo would still say Korean and the wait in
    // Reload would be met before any answer had arrived.
    ASSERT_TRUE(d.ChooseComboItem(1176, "Dutch"));
    Reload([&] { return d.Text(1176) == "Korean"; });
    EXPECT_EQ(d.Text(1174), "12 Hour Mode");
    EXPECT_EQ(d.Text(1175), "DD-MM-YY");

    // A language the table lacks shows nothing and goes back unchanged.
    Store(kLcd, {1, 0, 200});
    Reload([&] { return d.Text(1176).IsEmpty(); });
    ApplyTaken();
    // The combo has no selection at this point, so the 200 can only come from the value the page
    // kept when it read the record.
    EXPECT_EQ(LastWrite(kLcd), (std::vector<BYTE>{1, 0, 200}));
}

TEST_P(DisplayMusicSmdrSession, Pgm170WritesAStationOrACoLineWithinTheModel) {
    Store(kModem, {0x00, 0x02, 0x00, 35});
    auto* page = Open<C170Page>(170);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(d.IsChecked(k170CoLineRadio));
    EXPECT_FALSE(d.IsChecked(k170StationRadio));
    EXPECT_EQ(d.Text(k170CoLine), "35");
    EXPECT_TRUE(d.IsEnabled(k170CoLine));
    EXPECT_FALSE(d.IsEnabled(k170Station));
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("170")))); }
    // Applying without touching a control must give back the same four bytes.
    ApplyTaken();
    EXPECT_EQ(LastWrite(kModem), (std::vector<BYTE>{0x00, 0x02, 0x00, 35}));

    // A station: written as kind 4 in binary, answered as kind 4 in packed decimal.
    ASSERT_TRUE(d.Click(k170StationRadio));
    // Choosing the station radio resets the CO line to 0 and disables its field, so just one of
    // the two numbers is open to editing.
    EXPECT_EQ(d.Text(k170CoLine), "0");
    EXPECT_FALSE(d.IsEnabled(k170CoLine));
    ASSERT_TRUE(d.SetText(k170Station, "3999"));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Enter valid station value");
    // Station 201 is 0xC9 in binary, hence the last byte of the expected write.
    ASSERT_TRUE(d.SetText(k170Station, "201"));
    ApplyTaken();
    EXPECT_EQ(LastWrite(kModem), (std::vector<BYTE>{0x00, 0x04, 0x00, 0xC9}));
    // Moves the radio away from the saved state, so that the wait for the station radio proves the
    // record was read again.
    ASSERT_TRUE(d.Click(k170CoLineRadio));
    Reload([&] { return d.IsChecked(k170StationRadio); });
    // In packed decimal 201 is 0x0201. Taken as a binary number that would show as 513, so this
    // line checks the decoding for stations.
    EXPECT_EQ(d.Text(k170Station), "201");
    EXPECT_TRUE(d.IsEnabled(k170Station));

    // The CO line: 1 to the model's last.
    ASSERT_TRUE(d.Click(k170CoLineRadio));
    // Counted before the refused values, since LastWrite cannot tell a refusal from a repeat of
    // the earlier write.
    const size_t writes = WritesOf(kModem);
    // The values just outside both ends of the range: on VARO-S these are 0 and 41.
    for (int line : {0, LastCoLine() + 1}) {
        ASSERT_TRUE(d.SetText(k170CoLine, std::to_string(line).c_str()));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), CString::Formatted("Exceed Limitation! (Range : 1 ~ %d)", LastCoLine())) << line;
    }
    EXPECT_EQ(WritesOf(kModem), writes) << "nothing sent after a refusal";
    // The last line itself must be accepted. On VARO-L it is 400, or 0x0190, which needs both
    // bytes of the number word.
    ASSERT_TRUE(d.SetText(k170CoLine, std::to_string(LastCoLine()).c_str()));
    ApplyTaken();
    Reload([&] { return d.IsChecked(k170CoLineRadio); });
    EXPECT_EQ(d.Text(k170CoLine), std::to_string(LastCoLine()).c_str());
}

TEST_P(DisplayMusicSmdrSession, Pgm171WritesTheSourcesAndUpToFiveSltMohStations) {
    // Nothing is stored beforehand: the test counts on the simulated system starting without SLT
    // MOH stations, as 201 and 202 must land in the first two places.
    auto* page = Open<C171Page>(171);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Adds one station through the number dialog. Press clears the message boxes first, so a check
    // after add sees only what that number caused.
    const auto add = [&](const char* number) {
        Press(*page, k171AddMoh, IDD_STATION_NUMBER, [number](DialogDriver& dlg) {
            EXPECT_EQ(dlg.Caption(), "Enter SLT MOH");
            dlg.SetText(IDC_STATION_NUMBER, number);
            dlg.Ok();
        });
    };
    for (const char* number : {"201", "202"}) add(number);
    ASSERT_TRUE(d.ChooseComboItem(1178, "Internal Music"));
    ASSERT_TRUE(d.ChooseComboItem(1179, "External Music"));
    ASSERT_TRUE(d.ChooseComboItem(1180, "Channel 3"));
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("171")))); }
    ApplyTaken();
    // Three source bytes come first, then five big-endian station words with 0 for an unused
    // place, 13 bytes in all. Internal Music is 1, External Music 2 and Channel 3 is 3.
    EXPECT_EQ(LastWrite(kMusic), (std::vector<BYTE>{1, 2, 3, 0, 201, 0, 202, 0, 0, 0, 0, 0, 0}));
    // Station 203 is added but not applied, so the list has three rows until the reload brings it
    // back to the two saved ones.
    Press(*page, k171AddMoh, IDD_STATION_NUMBER, Type(IDC_STATION_NUMBER, "203"));
    Reload([&] { return Rows(d, k171MohStations).size() == 2; });
    EXPECT_EQ(Rows(d, k171MohStations), (std::vector<CString>{"201", "202"}));
    EXPECT_EQ(d.Text(1180), "Channel 3");

    // The order matters. The duplicate and the unknown station are tried while the list still has
    // room, so the limit cannot be what refuses them; 203 to 205 then fill it to five, and 206
    // meets the limit.
    const struct {
        const char* number;
        const char* message;  // nullptr: added
    } adds[] = {
        {"202", "There is the same number!!!"}, {"3999", "Enter valid station value"}, {"203", nullptr},
        {"204", nullptr}, {"205", nullptr}, {"206", "Maximum limit exceeded"},
    };
    for (const auto& a : adds) {
        add(a.number);
        if (a.message) { EXPECT_EQ(boxes.LastText(), a.message) << a.number; }
        else { EXPECT_EQ(boxes.Count(), 0) << a.number; }
    }
    EXPECT_EQ(Rows(d, k171MohStations), (std::vector<CString>{"201", "202", "203", "204", "205"}));
    // No row is selected yet, so the page asks for one and the list stays at five.
    Press(*page, k171RemoveMoh);
    EXPECT_EQ(boxes.LastText(), "Select SLT MOH");
    ASSERT_TRUE(d.SelectListRow(k171MohStations, 0));
    Press(*page, k171RemoveMoh);
    EXPECT_EQ(Rows(d, k171MohStations), (std::vector<CString>{"202", "203", "204", "205"}));

    // A source no entry stands for goes back as read.
    Store(kMusic, {9, 1, 0, 0x00, 0xC9, 0, 0, 0, 0, 0, 0, 0, 0});
    // Both conditions are needed: the source must have turned blank and the four rows of the
    // edited list must have given way to the single stored station.
    Reload([&] { return d.Text(1178).IsEmpty() && Rows(d, k171MohStations).size() == 1; });
    ApplyTaken();
    EXPECT_EQ(LastWrite(kMusic), (std::vector<BYTE>{9, 1, 0, 0, 201, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_P(DisplayMusicSmdrSession, Pgm176TheEmptyThirdRatioRoundTrips) {
    Store(kRatio, {1});
    auto* page = Open<C176Page>(176);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1186), "10 PPS 66/33 %");
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("176")))); }
    // The third entry has an empty text, so it is chosen by index rather than by name.
    ASSERT_TRUE(d.ChooseComboIndex(1186, 2));
    ApplyTaken();
    EXPECT_EQ(LastWrite(kRatio), (std::vector<BYTE>{2}));
    // Leaves the saved entry without applying, so the wait for index 2 can be met only by the
    // reload.
    ASSERT_TRUE(d.ChooseComboIndex(1186, 0));
    // The index is tested because an empty text would look the same with nothing selected.
    Reload([&] { return page->GetControl<CComboBox>(1186)->GetCurSel() == 2; });
    EXPECT_EQ(d.Text(1186), "");
}

TEST_P(DisplayMusicSmdrSession, Pgm177WritesTheRecordAndTheLongDistanceCodesAsNibbles) {
    // Save OFF, print ON, LD CALL, counter 9, incoming OFF, lost ON, detail ON, hidden 3,
    // fraction 2, timer 30, RIGHT, "US", cost 000100, codes 9, 0, 10, 01, 00.
    const std::vector<BYTE> record{0, 1, 1, 9, 0, 1, 1, 3, 2, 30, 1, 'U', 'S', 0, '0', '0', '0', '1', '0', '0',
                                   0x09, 0x0A, 0x1A, 0xA1, 0xAA};
    // Each code takes one byte, a nibble per digit. A digit 0 is stored as A, because a nibble of
    // 0 means no digit: "9" is 0x09, "0" is 0x0A, "10" is 0x1A, "01" is 0xA1 and "00" is 0xAA.
    Store(kSmdr, record);
    auto* page = Open<C177Page>(177);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1187), "OFF");
    EXPECT_EQ(d.Text(1189), "LD CALL");
    EXPECT_EQ(d.Text(1190), "9");
    EXPECT_EQ(d.Text(1194), "3");
    EXPECT_EQ(d.Text(1121), "30");
    EXPECT_EQ(d.Text(1198), "RIGHT");
    EXPECT_EQ(d.Text(k177Currency), "US");
    EXPECT_EQ(d.Text(k177Cost), "000100");
    EXPECT_EQ(Rows(d, k177Codes), (std::vector<CString>{"9", "0", "10", "01", "00"}));
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("177")))); }
    ApplyTaken();
    EXPECT_EQ(LastWrite(kSmdr), record) << "written as read";

    // The codes: a sixth refused, one of three digits refused, a change in place.
    Press(*page, k177AddCode);
    EXPECT_EQ(boxes.LastText(), "Can't Add Long Distance Code");
    // Frees one place, so that the next add gets as far as the check on the number of digits.
    ASSERT_TRUE(d.SelectListRow(k177Codes, 4));
    Press(*page, k177RemoveCode);
    Press(*page, k177AddCode, IDD_VALUE_ENTRY, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "Long Distance Code");
        EXPECT_EQ(dlg.Text(IDC_STATION_NUMBER), "");
        dlg.SetText(IDC_STATION_NUMBER, "123");
        dlg.Ok();
    });
    EXPECT_EQ(boxes.LastText(), "You must enter only 1 digit or 2 digit");
    // Takes the free fifth place, which also shows that the refused "123" was not kept.
    Press(*page, k177AddCode, IDD_VALUE_ENTRY, Type(IDC_STATION_NUMBER, "12"));
    ASSERT_TRUE(d.SelectListRow(k177Codes, 0));
    Press(*page, k177ChangeCode, IDD_VALUE_ENTRY, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_STATION_NUMBER), "9") << "preset with the entry";
        dlg.SetText(IDC_STATION_NUMBER, "05");
        dlg.Ok();
    });
    // The changed code stays in the first row instead of moving to the end.
    EXPECT_EQ(Rows(d, k177Codes), (std::vector<CString>{"05", "0", "10", "01", "12"}));

    // Counter 15, currency of one letter, timer 250.
    ASSERT_TRUE(d.ChooseComboItem(1190, "15"));
    // One letter shorter than before: the write must carry 'E', 0, 0, with no 'S' left over from
    // "US".
    ASSERT_TRUE(d.SetText(k177Currency, "E"));
    ASSERT_TRUE(d.SetText(1121, "250"));
    // Among the codes, "05" must go out as 0xA5 and "12" as 0x12.
    ApplyTaken();
    const std::vector<BYTE> changed{0, 1, 1, 15, 0, 1, 1, 3, 2, 250, 1, 'E', 0, 0, '0', '0', '0', '1', '0', '0',
                                    0xA5, 0x0A, 0x1A, 0xA1, 0x12};
    EXPECT_EQ(LastWrite(kSmdr), changed);
    // An unsaved currency, so that seeing "E" again means the record was reread.
    ASSERT_TRUE(d.SetText(k177Currency, "X"));
    Reload([&] { return d.Text(k177Currency) == "E"; });
    EXPECT_EQ(Rows(d, k177Codes), (std::vector<CString>{"05", "0", "10", "01", "12"}));
    EXPECT_EQ(d.Text(1190), "15");

    // Refusals: nothing is sent.
    const size_t writes = WritesOf(kSmdr);
    // "12345" fails on length, "12345*" has the right length but a wrong character, and 251 is one
    // past the 250 accepted above.
    const struct {
        int control;
        const char* text;
        const char* message;  // nullptr: the framework's range message
    } refusals[] = {
        {k177Cost, "12345", "You must enter 6 digit in SMDR Cost Per Unit Pulse"},
        {k177Cost, "12345*", "'*' is not valid digit"},
        {1121, "251", nullptr},
    };
    for (const auto& r : refusals) {
        ASSERT_TRUE(d.SetText(r.control, r.text));
        PressApply(kCategory, false);
        // Where the table gives no message, only the appearance of exactly one box is checked, not
        // its wording.
        if (r.message) { EXPECT_EQ(boxes.LastText(), r.message) << r.text; }
        else { EXPECT_EQ(boxes.Count(), 1) << r.text; }
        // Both fields are put back to valid values, so that the next case is refused for its own
        // value alone.
        ASSERT_TRUE(d.SetText(k177Cost, "000100"));
        ASSERT_TRUE(d.SetText(1121, "30"));
    }
    EXPECT_EQ(WritesOf(kSmdr), writes);
}

TEST_P(DisplayMusicSmdrSession, Pgm178WritesTheDateAndTimeWithinTheCenturyTheSystemKeeps) {
    // The bytes are hour, minute, month, day and a two-digit year: 13:05 on 29 February 2004.
    Store(kTimeDate, {13, 5, 2, 29, 4});
    auto* page = Open<C178Page>(178);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(k178Date), "2004-02-29");
    EXPECT_EQ(d.Text(1202), "13");
    EXPECT_EQ(d.Text(1203), "5");
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("178")))); }
    ApplyTaken();
    EXPECT_EQ(LastWrite(kTimeDate), (std::vector<BYTE>{13, 5, 2, 29, 4}));

    // Year 1999 must go out as 99. The next date, in 2000, is left unapplied so that the reload
    // has something to replace.
    ASSERT_TRUE(d.SetDate(k178Date, 1999, 12, 31));
    ASSERT_TRUE(d.SetText(1202, "23"));
    ASSERT_TRUE(d.SetText(1203, "59"));
    ApplyTaken();
    EXPECT_EQ(LastWrite(kTimeDate), (std::vector<BYTE>{23, 59, 12, 31, 99}));
    ASSERT_TRUE(d.SetDate(k178Date, 2000, 1, 1));
    Reload([&] { return d.Text(k178Date) == "1999-12-31"; });
    EXPECT_EQ(d.Text(1202), "23");

    // The years 0 to 50 stand for 2000 to 2050 and 51 to 99 for 1951 to 1999. 2050 is the upper
    // end, and the stored 51 further down must show as 1951.
    ASSERT_TRUE(d.SetDate(k178Date, 2050, 1, 1));
    ApplyTaken();
    EXPECT_EQ(LastWrite(kTimeDate)[4], 50);
    Reload([&] { return d.Text(k178Date) == "2050-01-01"; });
    // A year the system's two digits cannot keep cannot be chosen.
    EXPECT_FALSE(d.SetDate(k178Date, 2051, 1, 1));
    // 1950 would have the same two digits as 2050, so the picker must refuse it as well.
    EXPECT_FALSE(d.SetDate(k178Date, 1950, 12, 31));
    EXPECT_EQ(d.Text(k178Date), "2050-01-01");
    Store(kTimeDate, {0, 0, 1, 1, 51});
    Reload([&] { return d.Text(k178Date) == "1951-01-01"; });
    // A date the picker cannot show (30 February) goes back as the system had it.
    Store(kTimeDate, {10, 30, 2, 30, 7});
    // Waits on the hour, which goes from 0 to 10, because the picker has no valid date to wait
    // for.
    Reload([&] { return d.Text(1202) == "10"; });
    PressApply(kCategory);
    EXPECT_EQ(LastWrite(kTimeDate), (std::vector<BYTE>{10, 30, 2, 30, 7}));
    // Once a date is picked it replaces the kept 30 February, while the time of 10:30 stays as
    // read.
    ASSERT_TRUE(d.SetDate(k178Date, 2007, 3, 1));
    ApplyTaken();
    EXPECT_EQ(LastWrite(kTimeDate), (std::vector<BYTE>{10, 30, 3, 1, 7})) << "a date chosen since goes";

    const size_t writes = WritesOf(kTimeDate);
    // Each value is one past the last valid hour or minute. It is set back to 0 afterwards so that
    // the minute case is not refused because of the hour.
    for (auto [control, text] : {std::pair{1202, "24"}, std::pair{1203, "60"}}) {
        ASSERT_TRUE(d.SetText(control, text));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.Count(), 1) << text << ": the range message";
        ASSERT_TRUE(d.SetText(control, "0"));
    }
    EXPECT_EQ(WritesOf(kTimeDate), writes);
}

TEST_P(DisplayMusicSmdrSession, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    // The simulated system turns down the read of each listed record, so these pages open with
    // nothing read.
    faults.refuseRead = {kLcd, kMusic, kRatio, kSmdr, kTimeDate};
    system.SetFaults(faults);
    struct {
        int pgm;
        WORD code;
    } pages[] = {{169, kLcd}, {171, kMusic}, {176, kRatio}, {177, kSmdr}, {178, kTimeDate}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pgm);
        // Opened directly rather than through Open, which waits for a filled page, something a
        // refused read does not provide.
        ASSERT_EQ(frame->OpenPgmWindow("System Base Program", kCategory, p.pgm), 1);
        // Waits until the read has gone out and the wait dialog has closed, so that the apply
        // comes after the refusal and not in the middle of the read.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(p.code).empty() && !app->IsWaitDialogOpen(); }));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
        EXPECT_EQ(WritesOf(p.code), 0u) << "made-up values went over the system's";
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so VARO-S becomes VARO_S.
INSTANTIATE_TEST_SUITE_P(Models, DisplayMusicSmdrSession, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
