// The numbering plan pages (PGM 104 to 107, 109) against the simulated system of each
// model, as the operator uses them: a plan type written renumbers the stations and
// moves the station groups, which the station number and plan A pages show after a
// reload; station numbers and plan entries are changed one at a time.
#include <string>

#include "admin/PageSessionFixture.h"
#include "pages/PreProgrammedIds.h"
#include "pages/104Page.h"
#include "pages/105Page.h"
#include "pages/106Page.h"

namespace {

using platform::DialogDriver;

constexpr const char* kSuccess = "Update VARO System successfully";

// A model and its number of station ports. The count gives the length of the station list and the
// size at which a range of numbers becomes too long.
struct ModelCase {
    const char* model;
    int ports;
};

// Fixture for one model on the version the base fixture uses when none is given; the case below a
// version limit has a fixture of its own further down.
class NumberingPlanSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    NumberingPlanSessionTest() : PageSessionFixture(GetParam().model) {}

    template <class Page>
    Page* OpenPage(int pgm, const std::function<bool(Page&)>& filled) {
        // This overload hides the base's function of the same name, so the base must be named
        // here; without that the call would not reach it.
        return PageSessionFixture::OpenPage<Page>("Pre-Programmed", 1, pgm, filled);
    }
    std::string Png(const char* page) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + page + "-" + GetParam().model + ".png").toStdString();
    }
    // Presses a page button whose dialog is filled by fill and whose write, when it
    // sends one, waits for the system's answer.
    void PressWithDialog(CPropertyPage& page, int button, UINT dialog, platform::ScriptedDialogs::Filler fill,
                         bool writes) {
        // Boxes are cleared first so that a caller's check of the last text can only see a message
        // from this press.
        boxes.Clear();
        dialogs.Expect(dialog, std::move(fill));
        // The dialog shown during a write is expected without a filler, after the entry dialog. If
        // no write is sent it stays pending and the check at the end fails.
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << (writes ? "nothing was written" : "the dialog never opened");
    }
    // The filler runs later, when the dialog opens, and holds only the two pointers. The texts
    // passed in must live until then, as string literals do.
    static platform::ScriptedDialogs::Filler Range(const char* from, const char* to) {
        return [=](DialogDriver& r) {
            r.SetText(IDC_RANGE_FROM, from);
            r.SetText(IDC_RANGE_TO, to);
            r.Ok();
        };
    }
    // Gives the texts of all boxes in the order they appeared, for tests that must also rule out
    // an extra message.
    std::vector<CString> Texts() const {
        std::vector<CString> texts;
        for (const auto& r : boxes.Records()) texts.push_back(r.text);
        return texts;
    }
};

// After each Apply the new type must be found in three places: the logon state, its station table
// and the simulated system's store.
TEST_P(NumberingPlanSessionTest, PlanTypeWrittenRenumbersTheStationsAndMovesTheGroups) {
    C104Page* page = OpenPage<C104Page>(104, [](C104Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr) << "the page never read the plan type";
    DialogDriver d(*page);
    EXPECT_EQ(page->m_planType, 1);
    EXPECT_TRUE(d.IsChecked(IDC_PLAN_TYPE_1));
    d.SavePng(QString::fromStdString(Png("104")));

    struct Step {
        int type;
        int firstGroup;
        int firstStation;  // of port 1, by the type's default numbering
    };
    // The system starts with type 1, so type 4 comes first; the step back to 1 is then a real
    // change too and shows that the default numbers return.
    for (const Step& s : {Step{4, 9700, 700}, Step{1, 620, 100}}) {
        SCOPED_TRACE(s.type);
        // The radio buttons have consecutive ids, so type 4 is the first button's id plus 3.
        ASSERT_TRUE(d.Click(IDC_PLAN_TYPE_1 + s.type - 1));
        PageSessionFixture::PressApply(1);
        EXPECT_EQ(Texts(), (std::vector<CString>{kSuccess, kPlanTypeReloadNotice}));
        EXPECT_EQ(app->LogonState().GetPlanType(), s.type);
        EXPECT_EQ(app->LogonState().GetFirstStationGroup(), s.firstGroup);
        EXPECT_EQ(app->LogonState().Stations().GetPlanType(), s.type);
        // The station table counts ports from 1, while StoredStationNumber counts from 0, so entry
        // 1 and index 0 are the same port.
        EXPECT_EQ(app->LogonState().Stations().GetEntry(1), s.firstStation);
        EXPECT_EQ(StoredPlanType(), s.type);
        EXPECT_EQ(StoredStationNumber(0), s.firstStation);
    }
}

// The steps build on one another: port 2 gets 5555, port 3 is emptied, and the range written at
// the end replaces both. The write counts depend on this order.
TEST_P(NumberingPlanSessionTest, StationNumbersFollowThePlanTypeAndAreChangedOneAtATime) {
    const ModelCase& m = GetParam();
    // Waits for one row per port, since the checks below read the last row as well as the first.
    C105Page* page = OpenPage<C105Page>(
        105, [&](C105Page& p) { return DialogDriver(p).ListRowCount(IDC_STATION_LIST) == m.ports; });
    ASSERT_NE(page, nullptr) << "the page never showed every port";
    DialogDriver d(*page);
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 0, 0), "1");
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 0, 1), "100");
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, m.ports - 1, 0), CString(FormatInt(m.ports)));
    EXPECT_TRUE(d.IsEnabled(IDC_SET_STATION_RANGE));

    // Port 2 gets 5555; a number another port shows is refused without a write.
    ASSERT_TRUE(d.SelectListRow(IDC_STATION_LIST, 1));
    PressWithDialog(*page, IDC_CHANGE_STATION, IDD_STATION_NUMBER, [](DialogDriver& n) {
        EXPECT_EQ(n.Caption(), "Enter Station Number");
        n.SetText(IDC_STATION_NUMBER, "5555");
        n.Ok();
    }, true);
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 1, 1), "5555");
    EXPECT_EQ(app->LogonState().Stations().GetEntry(2), 5555);
    ASSERT_TRUE(d.SelectListRow(IDC_STATION_LIST, 2));
    // 0x210B is the request that carries station numbers. The count taken here is the base for
    // each refusal below and, plus one, for the removal of port 3.
    const size_t writes = WritesOf(0x210B);
    PressWithDialog(*page, IDC_CHANGE_STATION, IDD_STATION_NUMBER, [](DialogDriver& n) {
        n.SetText(IDC_STATION_NUMBER, "5555");
        n.Ok();
    }, false);
    EXPECT_EQ(boxes.LastText(), "Station number is already used");
    EXPECT_EQ(WritesOf(0x210B), writes);
    // A number past the record's 16 bits is refused, never written wrapped.
    for (const char* number : {"99999", "65536"}) {
        // 65536 is the first number that does not fit; cut to 16 bits it would be 0, and 99999
        // would become 34463.
        PressWithDialog(*page, IDC_CHANGE_STATION, IDD_STATION_NUMBER, [number](DialogDriver& n) {
            n.SetText(IDC_STATION_NUMBER, number);
            n.Ok();
        }, false);
        EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 0 ~ 65535)") << number;
    }
    EXPECT_EQ(WritesOf(0x210B), writes);
    // Port 3 loses its number, no question asked.
    boxes.Clear();
    // No entry dialog opens on a removal, so only the dialog of the write is expected and
    // PressWithDialog is not used. The row selected is still that of port 3.
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_TRUE(d.Click(IDC_REMOVE_STATION));
    PumpEvents();
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 2, 1), "0");
    // Indexes from 0 again: 1 is port 2, which keeps its 5555, and 2 is port 3, where 0 stands for
    // no number.
    EXPECT_EQ(StoredStationNumber(1), 5555);
    EXPECT_EQ(StoredStationNumber(2), 0);

    // The range dialog only from the first port; No to the erase question keeps it open.
    ASSERT_TRUE(d.SelectListRow(IDC_STATION_LIST, 1));
    boxes.Clear();
    ASSERT_TRUE(d.Click(IDC_SET_STATION_RANGE));
    EXPECT_EQ(boxes.LastText(), "You can change station number only from the first physical port");
    ASSERT_TRUE(d.SelectListRow(IDC_STATION_LIST, 0));
    // The answer is queued before the dialog opens, because the question is asked while the filler
    // is still running.
    boxes.QueueAnswer(IDNO);
    PressWithDialog(*page, IDC_SET_STATION_RANGE, IDD_SET_STATION_RANGE, [&](DialogDriver& r) {
        EXPECT_EQ(r.Text(IDC_RANGE_PORT), "1");
        r.SetText(IDC_RANGE_FROM, "0");
        r.SetText(IDC_RANGE_TO, "0");
        r.Ok();
        EXPECT_EQ(boxes.LastText(), "Do you want to erase all station number?");
        // Four digits carry a bound, and the numbers end at the last port.
        const std::string pastLastPort = std::to_string(1000 + m.ports);
        // The three pairs fail for different reasons: a bound of five digits, bounds in reverse
        // order, and more numbers than ports.
        for (const auto& [from, to] : {std::pair<const char*, const char*>{"100", "10000"}, {"131", "100"},
                                       {"1000", pastLastPort.c_str()}}) {
            boxes.Clear();
            r.SetText(IDC_RANGE_FROM, from);
            r.SetText(IDC_RANGE_TO, to);
            r.Ok();
            EXPECT_EQ(boxes.LastText(), "Enter Valid Range") << from << " to " << to;
        }
        r.SetText(IDC_RANGE_FROM, "100");
        r.SetText(IDC_RANGE_TO, "131");
        r.SavePng(QString::fromStdString(Png("105-range")));
        // The range entered last is valid, so it is Cancel alone that keeps it from being written.
        r.Cancel();
    }, false);
    // Guards the access to the last record in the next check.
    ASSERT_FALSE(dialogs.Records().empty());
    EXPECT_EQ(dialogs.Records().back().result, IDCANCEL) << "a refusal or No closed the dialog";
    // The one write beyond the earlier count is the removal of port 3; nothing tried in the range
    // dialog was sent.
    EXPECT_EQ(WritesOf(0x210B), writes + 1);

    PressWithDialog(*page, IDC_SET_STATION_RANGE, IDD_SET_STATION_RANGE,
                    Range("100", "131"), true);
    const auto sent = Sent(0x210B);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().item, 1);
    // After two zero bytes each bound takes four bytes, one for each digit with leading zeros: 100
    // is 0, 1, 0, 0 and 131 is 0, 1, 3, 1.
    EXPECT_EQ(sent.back().data, (std::vector<BYTE>{0, 0, 0, 0x01, 0, 0, 0, 0x01, 0x03, 0x01}));
    // The range gives 32 numbers from port 1 on, so row 31, port 32, shows 100 plus 31. Port 2
    // gets 101 in place of its 5555.
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 31, 1), "131");
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 1, 1), "101");
    EXPECT_EQ(app->LogonState().Stations().GetEntry(32), 131);
    // Both parts are needed: the row count shows that the list is complete, and the cell that it
    // holds the numbers of the range.
    Reload([&] { return d.ListRowCount(IDC_STATION_LIST) == m.ports && d.ListCell(IDC_STATION_LIST, 31, 1) == "131"; });
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 2, 1), "102");
    d.SavePng(QString::fromStdString(Png("105")));
}

TEST_P(NumberingPlanSessionTest, AfterPlanTypeFourTheReloadedStationsFollowItWithoutARangeButton) {
    C104Page* plan = OpenPage<C104Page>(104, [](C104Page& p) { return p.IsFilled(); });
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(DialogDriver(*plan).Click(IDC_PLAN_TYPE_1 + 3));
    PageSessionFixture::PressApply(1);
    // An assertion that stops the test, because the pages opened next mean nothing unless the new
    // type was accepted.
    ASSERT_EQ(app->LogonState().GetPlanType(), 4);
    C105Page* page = OpenPage<C105Page>(105, [](C105Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    Reload([&] { return d.ListRowCount(IDC_STATION_LIST) == GetParam().ports; });
    EXPECT_EQ(d.ListCell(IDC_STATION_LIST, 0, 1), "700");
    // Under type 1 the same button is enabled, so its state follows the plan type.
    EXPECT_FALSE(d.IsEnabled(IDC_SET_STATION_RANGE));
    C106Page* planA = OpenPage<C106Page>(106, [](C106Page& p) { return p.IsFilled(); });
    ASSERT_NE(planA, nullptr);
    // The first row of plan A shows the station group range, which has moved from 620 to 699 up to
    // 9700 to 9799.
    EXPECT_EQ(DialogDriver(*planA).ListCell(IDC_PLAN_LIST, 0, 1), "9700");
    EXPECT_EQ(DialogDriver(*planA).ListCell(IDC_PLAN_LIST, 0, 2), "9799");
}

// The data of the last write of a plan's request code.
std::vector<BYTE> LastWrite(const std::vector<SimRequest>& sent) {
    // Goes from the newest request back and skips reads. An empty result means nothing was written
    // and matches none of the expected data.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
        if (it->op == kSimWrite) return it->data;
    return {};
}

// Plans A and B send digits as codes, plan C as characters, and each has its own limit on length.
// The test covers both dialogs, the one for a range and the one for a single value.
TEST_P(NumberingPlanSessionTest, PlanEntriesAreChangedOneAtATimeAndReloaded) {
    // The request codes of the three plans; writes are counted and looked up by them.
    constexpr WORD kPlanA = 0x210D, kPlanB = 0x210F, kPlanC = 0x2113;
    C106Page* a = OpenPage<C106Page>(106, [](C106Page& p) { return p.IsFilled(); });
    ASSERT_NE(a, nullptr) << "plan A was never read";
    DialogDriver da(*a);
    EXPECT_EQ(da.ListRowCount(IDC_PLAN_LIST), 24);
    EXPECT_EQ(da.ListCell(IDC_PLAN_LIST, 0, 0), "Station Group Number Range");
    EXPECT_EQ(da.ListCell(IDC_PLAN_LIST, 0, 1), "620");
    EXPECT_EQ(da.ListCell(IDC_PLAN_LIST, 0, 2), "699");
    // One attempt at changing a range. The first group is checked after refusals too, where it
    // must be the one in force before.
    struct RangeCase {
        const char *from, *to;
        std::vector<BYTE> sent;  // empty: refused with message
        const char* message;
        int firstGroup;
    };
    ASSERT_TRUE(da.SelectListRow(IDC_PLAN_LIST, 0));
    // Digits are sent by value, but 0 as 10 and the star as 11, so 640 becomes 6, 4, 10. With *620
    // the first group is still 620, the star being left out. The third case sets 620 to 699 again,
    // which the two refusals and the later reload rely on. 62 with 699 fails on unequal lengths,
    // the nine digits on their length.
    for (const RangeCase& c : {RangeCase{"640", "699", {6, 4, 10, 6, 9, 9}, nullptr, 640},
                               RangeCase{"*620", "*699", {11, 6, 2, 10, 11, 6, 9, 9}, nullptr, 620},
                               RangeCase{"620", "699", {6, 2, 10, 6, 9, 9}, nullptr, 620},
                               RangeCase{"62", "699", {}, "Enter Correct Data", 620},
                               RangeCase{"123456789", "123456789", {}, "Enter a valid digits!!", 620}}) {
        SCOPED_TRACE(c.from);
        const size_t writes = WritesOf(kPlanA);
        // An entry without expected data also tells the helper that no write will follow.
        PressWithDialog(*a, IDC_CHANGE_SETTING, IDD_DIGIT_RANGE, Range(c.from, c.to), !c.sent.empty());
        if (c.sent.empty()) {
            EXPECT_EQ(boxes.LastText(), c.message);
            EXPECT_EQ(WritesOf(kPlanA), writes);
        } else {
            EXPECT_EQ(LastWrite(Sent(kPlanA)), c.sent);
        }
        EXPECT_EQ(app->LogonState().GetFirstStationGroup(), c.firstGroup);
    }
    // A single value: at most four digits on plan A.
    ASSERT_TRUE(da.SelectListRow(IDC_PLAN_LIST, 2));
    // Makes a filler for the dialog that takes a single value; its edit has the same id as the one
    // for a station number.
    const auto value = [](const char* text) {
        return [=](DialogDriver& v) {
            v.SetText(IDC_STATION_NUMBER, text);
            v.Ok();
        };
    };
    PressWithDialog(*a, IDC_CHANGE_SETTING, IDD_VALUE_ENTRY, value("12345"), false);
    EXPECT_EQ(boxes.LastText(), "Enter a valid digits!!");
    PressWithDialog(*a, IDC_CHANGE_SETTING, IDD_VALUE_ENTRY, value("55"), true);
    EXPECT_EQ(LastWrite(Sent(kPlanA)), (std::vector<BYTE>{5, 5}));
    // Single values stand in column 3 and the bounds of a range in columns 1 and 2, so this waits
    // for both kinds of entry to be read back.
    Reload([&] { return da.ListCell(IDC_PLAN_LIST, 2, 3) == "55" && da.ListCell(IDC_PLAN_LIST, 0, 1) == "620"; });
    da.SavePng(QString::fromStdString(Png("106")));

    C107Page* b = OpenPage<C107Page>(107, [](C107Page& p) { return p.IsFilled(); });
    ASSERT_NE(b, nullptr) << "plan B was never read";
    DialogDriver db(*b);
    EXPECT_EQ(db.ListRowCount(IDC_PLAN_LIST), 22);
    ASSERT_TRUE(db.SelectListRow(IDC_PLAN_LIST, 4));
    // With the lower bound left empty only the digits of the upper one are sent, with nothing to
    // mark the gap.
    PressWithDialog(*b, IDC_CHANGE_SETTING, IDD_DIGIT_RANGE, Range("", "88"), true);
    EXPECT_EQ(LastWrite(Sent(kPlanB)), (std::vector<BYTE>{8, 8}));
    PressWithDialog(*b, IDC_CHANGE_SETTING, IDD_DIGIT_RANGE, Range("", ""), true);
    // Two empty bounds are sent as eight bytes of 0xFF. The round brackets matter: in braces the
    // same arguments would make a vector of the two bytes 8 and 0xFF.
    EXPECT_EQ(LastWrite(Sent(kPlanB)), std::vector<BYTE>(8, 0xFF));
    ASSERT_TRUE(db.SelectListRow(IDC_PLAN_LIST, 0));
    // Five digits are accepted here, while plan A refuses the same text.
    PressWithDialog(*b, IDC_CHANGE_SETTING, IDD_VALUE_ENTRY, value("12345"), true);
    EXPECT_EQ(LastWrite(Sent(kPlanB)), (std::vector<BYTE>{1, 2, 3, 4, 5}));
    const size_t writesB = WritesOf(kPlanB);
    PressWithDialog(*b, IDC_CHANGE_SETTING, IDD_VALUE_ENTRY, value("12345678901234567"), false);
    EXPECT_EQ(boxes.LastText(), "Enter a valid digits!!");
    EXPECT_EQ(WritesOf(kPlanB), writesB);
    Reload([&] { return db.ListCell(IDC_PLAN_LIST, 0, 3) == "12345"; });
    db.SavePng(QString::fromStdString(Png("107")));

    C109Page* c = OpenPage<C109Page>(109, [](C109Page& p) { return p.IsFilled(); });
    ASSERT_NE(c, nullptr) << "plan C was never read";
    DialogDriver dc(*c);
    ASSERT_TRUE(dc.SelectListRow(IDC_PLAN_LIST, 0));
    PressWithDialog(*c, IDC_CHANGE_SETTING, IDD_VALUE_ENTRY, value("12345"), false);
    EXPECT_EQ(boxes.LastText(), "Enter a valid digits!!");
    PressWithDialog(*c, IDC_CHANGE_SETTING, IDD_VALUE_ENTRY, value("12"), true);
    // Plan C sends the characters themselves, 0x31 and 0x32 for "12", and fills up to four bytes
    // with zeros.
    EXPECT_EQ(LastWrite(Sent(kPlanC)), (std::vector<BYTE>{0x31, 0x32, 0, 0}));
    Reload([&] { return dc.ListCell(IDC_PLAN_LIST, 0, 3) == "12"; });
    dc.SavePng(QString::fromStdString(Png("109")));
}

// A fixture of its own, without parameters, for 2.2Ag, the last step before the version that
// brings plan C.
class OlderPlanCTest : public PageSessionFixture {
protected:
    OlderPlanCTest() : PageSessionFixture("VARO-M", "2.2Ag") {}
};

TEST_F(OlderPlanCTest, BelowItsVersionPlanCNeitherReadsNorWrites) {
    // Opened through the frame and not through OpenPage, as there is no read here whose data could
    // fill the page.
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 109), 1);
    Drain();
    EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ah!!");
    EXPECT_FALSE(app->IsWaitDialogOpen());
    auto* page = dynamic_cast<C109Page*>(Sheet(1)->FindPgmPage(109));
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // The list has its rows even without a read, so an entry can be selected and the button really
    // tries a change.
    ASSERT_TRUE(d.SelectListRow(IDC_PLAN_LIST, 0));
    // The refusal on opening has the same text as the one expected next, and left in place it
    // would satisfy that check by itself.
    boxes.Clear();
    ASSERT_TRUE(d.Click(IDC_CHANGE_SETTING));
    EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ah!!");
    EXPECT_TRUE(Sent(0x2113).empty());
    EXPECT_TRUE(dialogs.Records().empty()) << "an entry dialog opened";
}

TEST_P(NumberingPlanSessionTest, RefusedPlanTypeWriteLeavesTheStationTable) {
    C104Page* page = OpenPage<C104Page>(104, [](C104Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    SimFaults faults;
    // 0x2109 is the request that writes the plan type; only its write is refused, so the page
    // could be read as usual.
    faults.refuseWrite = {0x2109};
    system.SetFaults(faults);
    DialogDriver d(*page);
    ASSERT_TRUE(d.Click(IDC_PLAN_TYPE_1 + 3));
    PageSessionFixture::PressApply(1);
    // The failure is the only box: the notice that follows a successful change of type must not
    // appear.
    EXPECT_EQ(Texts(), (std::vector<CString>{"Can't update VARO System successfully"}));
    // Type, first group and station table must all still be those of type 1, since the application
    // may take over the new numbering only once the system has accepted it.
    EXPECT_EQ(app->LogonState().GetPlanType(), 1);
    EXPECT_EQ(app->LogonState().GetFirstStationGroup(), 620);
    EXPECT_EQ(app->LogonState().Stations().GetEntry(1), 100);
}

// The port counts must match those of the simulated models, because the station page is waited on
// until it shows exactly that many rows.
INSTANTIATE_TEST_SUITE_P(Models, NumberingPlanSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", 128}, ModelCase{"VARO-M", 300},
                                           ModelCase{"VARO-L", 600}),
                         [](const auto& info) {
                             std::string name = info.param.model;
                             // Test names may not contain a dash, so VARO-S becomes VAROS. The
                             // three models stay distinct without it.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
