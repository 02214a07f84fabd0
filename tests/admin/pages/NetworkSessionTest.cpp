// The networking pages (PGM 320 to 323) against the simulated system, as the operator
// uses them: each office model on both sides of the versions that change an item (2.2Aa,
// 2.2Ah, 2.2Bc), the page's controls changed, Apply writing the item, Reload showing
// what the system now holds; the refusals of the pages and of their sheet, on office and
// hotel systems.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimNetworkHandler.h"
#include "pages/320Page.h"
#include "pages/322Page.h"
#include "ui/IPAddressCtrl.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using namespace SimNetworkHandler;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kNetwork = "Network";
constexpr const char* kWholeItem = "Read the data from the VARO System first.";
// The number names the sheet the pages live on: opening a page and pressing Apply both take it,
// and the two must agree, or Apply would be pressed on another sheet.
constexpr int kCategory = 9;
// Both bounds stay below 256 because the expected write spells each as a zero high byte and the
// number itself, {0, 5, 0, 7}. As compile-time constants they also fit a BYTE list without a
// narrowing error.
constexpr WORD kFrom = 5, kTo = 7;

// One run of a test: the model the simulated system plays and the version it reports. The version
// decides which controls are enabled and how long an item is.
struct VersionCase {
    const char* model;
    const char* version;
};

// GoogleTest builds test names from this and does not take dashes or dots in them, so VARO-S with
// 2.2Bb becomes VARO_S_2_2Bb. The version has to stay in the name, since a model may stand twice
// in one suite and names there must be unique.
std::string CaseName(const ::testing::TestParamInfo<VersionCase>& info) {
    std::string name = std::string(info.param.model) + "_" + info.param.version;
    for (char& c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

// Shared fixture of all the suites here. Each suite is an alias of it, which gives the suite its
// own name and so its own list of models and versions, without a class of its own.
class NetworkPagesTest : public PageSessionFixture, public ::testing::WithParamInterface<VersionCase> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already be
    // used here to choose the system.
    NetworkPagesTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Asks the application's own logon state rather than the case's version text, so a test
    // branches on the version the pages themselves go by.
    bool AtLeast(const char* version) const { return app->LogonState().IsMpbVersionAtLeast(version) != 0; }
    // Opens the page and waits for its read to be answered (or refused).
    template <class Page>
    Page* Open(int pgm, const std::function<bool(Page&)>& filled = [](Page&) { return true; }) {
        // With the default condition the page counts as filled at once. That suits a page that
        // reads nothing on opening, such as PGM 322; the others pass a test on a control that
        // stays empty until the reply is shown.
        return OpenPage<Page>(kNetwork, kCategory, pgm, filled);
    }
    // Searches from the newest request back, so reads sent after the write, as by a reload, are
    // passed over. With no write at all the result is empty, and a comparison with the expected
    // bytes fails instead of reading past the end.
    Bytes LastWrite(WORD code) const {
        const std::vector<SimRequest> sent = Sent(code);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) return r->data;
        return {};
    }
    void Png(CUiWnd& page, int pgm) {
        const std::string name = "/caldra-pgm-" + std::to_string(pgm) + "-" + GetParam().model + ".png";
        EXPECT_TRUE(DialogDriver(page).SavePng(platform::ArtefactsDir() + name.c_str()));
    }
};

// ---- PGM 320: seven bytes, eight from 2.2Bc ----

using BasicAttributesTest = NetworkPagesTest;

// Apply sends the item whole, so the test changes two controls and checks that the other bytes go
// back with the values read. The stored item has eight bytes in each case; below 2.2Bc only the
// first seven are written.
TEST_P(BasicAttributesTest, ReadWrittenAndReadBackInTheVersionsLayout) {
    const bool retain = AtLeast("2.2Bc");
    // Network Enable 2 (any value but 0 is ON), signal method UUS, retain mode ON.
    Stored().Set({kBasicAttributes, 0, 0}, {2, 5, 1, 0, 0, 1, 0, 1});
    // The first combo is empty until the reply has been shown, so a text in it marks the end of
    // the read.
    auto* page = Open<C320Page>(320, [](C320Page& p) { return DialogDriver(p).Text(1372) != ""; });
    ASSERT_NE(page, nullptr) << "the page never showed the system's data";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1372), "ON");
    EXPECT_EQ(d.Text(1373), "5");
    EXPECT_EQ(d.Text(1375), "OFF");
    EXPECT_EQ(d.Text(1376), "UUS");
    EXPECT_EQ(d.Text(1378), "OFF");
    EXPECT_EQ(d.IsEnabled(1575), retain) << "Net CC Retain Mode only from 2.2Bc";
    if (retain) {
        EXPECT_EQ(d.Text(1575), "ON");
    }

    ASSERT_TRUE(d.SetText(1373, "12"));
    ASSERT_TRUE(d.ChooseComboItem(1376, "FAC"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Against the stored bytes, the first goes from 2 to 1, the second from 5 to the 12 typed, and
    // the fifth from 0 to 1 as UUS becomes FAC. The rest are unchanged.
    Bytes expected{1, 12, 1, 0, 1, 1, 0};
    if (retain) expected.push_back(1);
    EXPECT_EQ(LastWrite(kBasicAttributes), expected) << "the 2 read is written as ON, 1";

    // Out of its range the retry count is refused with the standard message.
    ASSERT_TRUE(d.SetText(1373, "100"));
    // One write has already gone out above, so the refusal is proved by an unchanged count, not by
    // a count of zero.
    const size_t writes = WritesOf(kBasicAttributes);
    PressApply(kCategory, false);
    EXPECT_EQ(WritesOf(kBasicAttributes), writes);
    // The refused 100 is still in the edit, so the wait can end only when the reload has put the
    // stored 12 back, which also shows that the first write was kept.
    Reload([&] { return d.Text(1373) == "12"; });
    EXPECT_EQ(d.Text(1376), "FAC");
    Png(*page, 320);
}

// 2.2Bb is the last step before the retain byte and 2.2Bc the first with it. VARO-L runs on both
// sides, so a difference there comes from the version and not from the model.
INSTANTIATE_TEST_SUITE_P(Models, BasicAttributesTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.2Bb"}, VersionCase{"VARO-M", "2.2Bc"},
                                           VersionCase{"VARO-L", "2.2Ah"}, VersionCase{"VARO-L", "2.2Bc"}),
                         CaseName);

// ---- PGM 321: ports as 16 bits, two addresses, the recall timer ----

using SupplementaryAttributesTest = NetworkPagesTest;

// Numbers wider than a byte travel high byte first: 0x1F, 0x40 is 8000 and 0x02, 0x58 is 600. The
// timer takes the last two of the sixteen bytes in the same order.
TEST_P(SupplementaryAttributesTest, PortsAddressesAndTimerRoundTrip) {
    // JOIN, TCP 8000, UDP 600, BLF manager 10.0.0.1, 5 seconds, multicast 224.0.0.9, no timer.
    Stored().Set({kSupplementaryAttributes, 0, 0}, {0, 0x1F, 0x40, 0x02, 0x58, 10, 0, 0, 1, 5, 224, 0, 0, 9, 0, 0});
    // The wait looks at the first combo and not at the timer, because a stored timer of 0 leaves
    // the timer edit empty even after the reply.
    auto* page = Open<C321Page>(321, [](C321Page& p) { return DialogDriver(p).Text(1379) != ""; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1379), "JOIN");
    EXPECT_EQ(d.Text(1380), "8000");
    EXPECT_EQ(d.Text(1381), "600");
    EXPECT_EQ(d.Text(1383), "5");
    EXPECT_EQ(d.Text(kRecallTimer), "") << "a timer 0 shows empty";
    BYTE f[4] = {};
    page->GetControl<CIPAddressCtrl>(kMulticastIp)->GetAddress(f[0], f[1], f[2], f[3]);
    EXPECT_EQ(Bytes(f, f + 4), (Bytes{224, 0, 0, 9}));

    // The timer must be 1 to 300 before anything is written.
    for (const char* timer : {"", "0", "301"}) {
        // 0 and 301 lie just outside the range, and the 300 used further down is its upper end.
        // Nothing has been written yet, so the count must still be zero after each refusal.
        ASSERT_TRUE(d.SetText(kRecallTimer, timer));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), "Enter the value from 1 to 300!!") << '"' << timer << '"';
        EXPECT_EQ(WritesOf(kSupplementaryAttributes), 0u);
    }
    // A valid timer comes first, so that the refusals below can only be due to the addresses.
    ASSERT_TRUE(d.SetText(kRecallTimer, "300"));
    ASSERT_TRUE(d.SetText(1381, "9999"));
    // An address the system cannot take is refused, naming it, and nothing is written.
    const struct { int id; const char* typed; const char* message; } refusals[] = {
        {kBlfManagerIp, "172.16.0.999", "BLF Manager IP must be four numbers, each 0 to 255."},
        {kMulticastIp, "224.0.0.", "Multicast IP address must be four numbers, each 0 to 255."},
    };
    // Each address is put back after its refusal; otherwise the bad first one would still be there
    // when the second is tried, and the final Apply could not succeed.
    for (const auto& r : refusals) {
        const CString before = d.Text(r.id);
        ASSERT_TRUE(d.SetText(r.id, r.typed));
        // Reads back what the control made of the typed text, so the check after Apply asks only
        // that the refusal left the field alone, not that the control kept each character.
        const CString typed = d.Text(r.id);
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), r.message);
        EXPECT_EQ(WritesOf(kSupplementaryAttributes), 0u) << r.typed;
        EXPECT_EQ(d.Text(r.id), typed);
        ASSERT_TRUE(d.SetText(r.id, before));
    }
    page->GetControl<CIPAddressCtrl>(kBlfManagerIp)->SetAddress(172, 16, 0, 254);
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // 9999 is 0x270F and becomes 0x27, 0x0F; 300 is 0x012C and becomes 0x01, 0x2C. The TCP port,
    // the 5 seconds and the multicast address were not changed and return as read.
    EXPECT_EQ(LastWrite(kSupplementaryAttributes),
              (Bytes{0, 0x1F, 0x40, 0x27, 0x0F, 172, 16, 0, 254, 5, 224, 0, 0, 9, 0x01, 0x2C}));

    // This edit is never applied. It makes the wait condition false, so that the wait ends on the
    // reloaded data and not on the 8000 already showing.
    ASSERT_TRUE(d.SetText(1380, "1"));
    Reload([&] { return d.Text(1380) == "8000"; });
    EXPECT_EQ(d.Text(1381), "9999");
    EXPECT_EQ(d.Text(kRecallTimer), "300");
    page->GetControl<CIPAddressCtrl>(kBlfManagerIp)->GetAddress(f[0], f[1], f[2], f[3]);
    EXPECT_EQ(Bytes(f, f + 4), (Bytes{172, 16, 0, 254}));
    Png(*page, 321);
}

// The timer edit takes digits alone from the keys; a text that is no whole number, put in
// it by any other way, is refused as no timer, never written as its leading digits.
TEST_P(SupplementaryAttributesTest, ATimerThatIsNoWholeNumberIsRefused) {
    // Kept by name because the same bytes are compared with the stored item after the refusals.
    // The last two, 0 and 12, are the timer.
    const Bytes held{0, 0x1F, 0x40, 0x02, 0x58, 10, 0, 0, 1, 5, 224, 0, 0, 9, 0, 12};
    Stored().Set({kSupplementaryAttributes, 0, 0}, held);
    auto* page = Open<C321Page>(321, [](C321Page& p) { return DialogDriver(p).Text(kRecallTimer) == "12"; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // The driver's text goes through the edit's key filter, which drops the x and leaves 5. Bad
    // text therefore has to be set another way below.
    ASSERT_TRUE(d.SetText(kRecallTimer, "5x"));
    EXPECT_EQ(d.Text(kRecallTimer), "5") << "a key that is no digit reached the edit";

    const size_t writes = WritesOf(kSupplementaryAttributes);
    // A lenient conversion such as atoi would take a number from several of these: 5 from "5x", "
    // 5" and "+5", and 1 from "1e2". Each must be refused as a whole.
    for (const char* text : {"5x", "1e2", " 5", "5 ", "+5", "abc", "0x1"}) {
        page->SetDlgItemText(kRecallTimer, text);
        // Makes sure the bad text really is in the edit; had it been filtered, the refusal that
        // follows would prove nothing.
        ASSERT_EQ(d.Text(kRecallTimer), text);
        PressApply(kCategory, false);
        // Compares the complete list of boxes, so a second message after the refusal would fail
        // the test as well.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Enter the value from 1 to 300!!"})) << '"' << text << '"';
        EXPECT_EQ(d.Text(kRecallTimer), text) << "the timer as typed";
    }
    EXPECT_EQ(WritesOf(kSupplementaryAttributes), writes);
    EXPECT_EQ(Stored().Get({kSupplementaryAttributes, 0, 0}), held);

    // A whole number is written as it stands, leading zeros and all.
    page->SetDlgItemText(kRecallTimer, "007");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kSupplementaryAttributes), (Bytes{0, 0x1F, 0x40, 0x02, 0x58, 10, 0, 0, 1, 5, 224, 0, 0, 9, 0, 7}));
}

// The edit holds what the operator types to three digits, never what the system sent: a
// timer of 1000 is shown whole and refused as out of range, never written as 100.
TEST_P(SupplementaryAttributesTest, ATimerLongerThanTheEditsLimitIsShownWholeAndRefused) {
    // 0x03, 0xE8 is 1000, one digit more than the edit lets an operator type.
    const Bytes held{0, 0x1F, 0x40, 0x02, 0x58, 10, 0, 0, 1, 5, 224, 0, 0, 9, 0x03, 0xE8};
    Stored().Set({kSupplementaryAttributes, 0, 0}, held);
    // Waits for any text rather than for 1000, so that a shortened value reaches the check below
    // and fails there with its own message instead of as a timeout.
    auto* page = Open<C321Page>(321, [](C321Page& p) { return DialogDriver(p).Text(kRecallTimer) != ""; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(kRecallTimer), "1000") << "the system's timer was cut to the edit's limit";
    // Apply is pressed with nothing edited. Cut to 100 the timer would be in range and would be
    // written over the system's 1000; shown whole, it is refused.
    PressApply(kCategory, false);
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Enter the value from 1 to 300!!"}));
    EXPECT_EQ(WritesOf(kSupplementaryAttributes), 0u);
    EXPECT_EQ(Stored().Get({kSupplementaryAttributes, 0, 0}), held);

    // What the operator types stops at the limit.
    ASSERT_TRUE(d.SetText(kRecallTimer, "2999"));
    // The fourth digit is dropped, and the 299 left is in range, so it is written as 0x01, 0x2B.
    EXPECT_EQ(d.Text(kRecallTimer), "299");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kSupplementaryAttributes),
              (Bytes{0, 0x1F, 0x40, 0x02, 0x58, 10, 0, 0, 1, 5, 224, 0, 0, 9, 0x01, 0x2B}));
}

// The tests of this suite have no branch on the version, so the cases serve to run the same layout
// on each model.
INSTANTIATE_TEST_SUITE_P(Models, SupplementaryAttributesTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.2Ah"}, VersionCase{"VARO-M", "2.2Ah"},
                                           VersionCase{"VARO-L", "2.2Bc"}),
                         CaseName);

// ---- PGM 322: a CO line range, the CO type from 2.2Ah ----

using CoLineAttributesTest = NetworkPagesTest;

// The page works on a range of lines: one write carries the range and a single set of values, and
// the system stores those values for each line in it. The version decides which controls can be
// edited and whether three or four value bytes are sent.
TEST_P(CoLineAttributesTest, RangeReadWrittenToEveryLineAndReadBack) {
    const bool typed = AtLeast("2.2Ah");
    auto* page = Open<C322Page>(322);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kCoLineAttributes).empty()) << "nothing is read before a range is chosen";
    EXPECT_FALSE(d.IsEnabled(1384));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Enter the valid CO Range!!");
    Reload([] { return true; });
    EXPECT_TRUE(Sent(kCoLineAttributes).empty()) << "Reload reads only a range a reply has shown";

    // Only the first line of the range is given known values, and these are the ones the page is
    // expected to show for the whole range.
    Stored().Set({kCoLineAttributes, 0, kFrom}, {7, 1, 1, 1});
    ASSERT_TRUE(ReadRange(*page, IDD_CO_LINE_RANGE, "Enter CO Line Range", kFrom, kTo));
    EXPECT_EQ(d.Text(1257), "5");
    EXPECT_EQ(d.Text(1258), "7");
    EXPECT_EQ(d.Text(1384), "7");
    EXPECT_EQ(d.Text(1131), "ON");
    EXPECT_EQ(d.Text(1132), "ON");
    EXPECT_EQ(d.IsEnabled(1131), !typed) << "OutSend is written only below 2.2Ah";
    EXPECT_EQ(d.IsEnabled(1132), !typed);
    EXPECT_EQ(d.IsEnabled(1559), typed) << "the CO type only from 2.2Ah";
    if (typed) {
        EXPECT_EQ(d.Text(1559), "NET");
    }

    ASSERT_TRUE(d.ChooseComboItem(1384, "9"));
    // The assertion macros are built to stand in an if and else without braces. The control
    // changed is the one the version leaves enabled: the CO type from 2.2Ah, the second ON/OFF
    // combo below it.
    if (typed) ASSERT_TRUE(d.ChooseComboItem(1559, "PSTN"));
    else ASSERT_TRUE(d.ChooseComboItem(1132, "OFF"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // From 2.2Ah the two ON/OFF bytes are written as 0, although they were read and shown as ON,
    // and the fourth byte is the CO type, 0 for PSTN. Below that, three bytes go out: the 9, ON
    // left as it was, and the OFF just chosen.
    const Bytes values = typed ? Bytes{9, 0, 0, 0} : Bytes{9, 1, 0};
    Bytes expected{0, kFrom, 0, kTo};
    expected.insert(expected.end(), values.begin(), values.end());
    EXPECT_EQ(LastWrite(kCoLineAttributes), expected);
    for (WORD line = kFrom; line <= kTo; ++line) {
        const Bytes held = Stored().Get({kCoLineAttributes, 0, line});
        ASSERT_GE(held.size(), values.size());
        EXPECT_EQ(Bytes(held.begin(), held.begin() + long(values.size())), values) << "line " << line;
    }

    // Moves the combo away from 9 so that the wait needs the reloaded value.
    ASSERT_TRUE(d.ChooseComboItem(1384, "3"));
    Reload([&] { return d.Text(1384) == "9"; });
    // Holds for both layouts: below 2.2Ah OFF was chosen, from 2.2Ah the byte was written as 0.
    EXPECT_EQ(d.Text(1132), "OFF");
    if (typed) {
        EXPECT_EQ(d.Text(1559), "PSTN");
    }
    Png(*page, 322);
}

// 2.2Ag is the last step before the CO type and 2.2Ah the first with it.
INSTANTIATE_TEST_SUITE_P(Models, CoLineAttributesTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.2Ag"}, VersionCase{"VARO-M", "2.2Ah"},
                                           VersionCase{"VARO-L", "2.2Ag"}, VersionCase{"VARO-L", "2.2Bc"}),
                         CaseName);

// ---- PGM 323: below 2.2Aa only ----

using AttendantAssignmentTest = NetworkPagesTest;

// No item is stored by the test, so the first values checked are those the simulated system starts
// with.
TEST_P(AttendantAssignmentTest, PrefixWrittenAsDigitCodesAndReadBack) {
    auto* page = Open<C323Page>(323, [](C323Page& p) { return DialogDriver(p).Text(1371) != ""; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1371), "5");
    EXPECT_EQ(d.Text(1177), "2");
    EXPECT_EQ(d.Text(kCasPrefixCode), "9");

    ASSERT_TRUE(d.SetText(kCasPrefixCode, "1A"));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), "Invalid CAS Prefix Code. Check your input data.");
    EXPECT_EQ(WritesOf(kAttendantAssignment), 0u);

    ASSERT_TRUE(d.SetText(kCasPrefixCode, "*12#"));
    ASSERT_TRUE(d.ChooseComboItem(1371, "71"));
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The first two bytes are the 71 chosen and the untouched 2. The prefix then fills eight
    // places with one code for each character, here 11 for the star, 1, 2 and 12 for the hash, and
    // zeros for the places left over.
    EXPECT_EQ(LastWrite(kAttendantAssignment), (Bytes{71, 2, 11, 1, 2, 12, 0, 0, 0, 0}));
    // Cleared so that the wait below is met only by the prefix decoded from the reply.
    ASSERT_TRUE(d.SetText(kCasPrefixCode, ""));
    Reload([&] { return d.Text(kCasPrefixCode) == "*12#"; });
    EXPECT_EQ(d.Text(1371), "71");
    Png(*page, 323);
}

INSTANTIATE_TEST_SUITE_P(Models, AttendantAssignmentTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.0Ba"}, VersionCase{"VARO-M", "2.1Zz"},
                                           VersionCase{"VARO-L", "2.0Ce"}),
                         CaseName);

using AttendantAssignmentFromTest = NetworkPagesTest;

TEST_P(AttendantAssignmentFromTest, RefusedBySheetAndPageWithNothingSent) {
    // The call returns 1 although the page is refused, so the refusal shows only in the message
    // box.
    ASSERT_EQ(frame->OpenPgmWindow(kNetwork, kCategory, 323), 1);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "This feature is not used from MPB 2.2Aa!!!");
    Reload([] { return true; });
    EXPECT_EQ(boxes.LastText(), "This feature is not used from MPB 2.2Aa.");
    PressApply(kCategory, false);
    // The two texts differ only in their ending, a full stop for the page and three exclamation
    // marks for the sheet. That is how the test tells who refused, and the list also fixes their
    // order.
    EXPECT_EQ(BoxTexts(), (std::vector<CString>{"This feature is not used from MPB 2.2Aa.",
                                                "This feature is not used from MPB 2.2Aa!!!"}))
        << "the page's own refusal first, the sheet's after it";
    EXPECT_TRUE(Sent(kAttendantAssignment).empty());
}

INSTANTIATE_TEST_SUITE_P(Models, AttendantAssignmentFromTest,
                         ::testing::Values(VersionCase{"VARO-S", "2.2Aa"}, VersionCase{"VARO-L", "2.2Bc"}), CaseName);

// ---- the whole-item rule: Apply after a refused read ----

using RefusedReadTest = NetworkPagesTest;

// PGM 322 is left out because it reads nothing on opening. The version must be below 2.2Aa, or PGM
// 323 would be refused for its version before any read.
TEST_P(RefusedReadTest, ApplyWritesNothingAfterARefusedRead) {
    SimFaults faults;
    faults.refuseRead = {kBasicAttributes, kSupplementaryAttributes, kAttendantAssignment};
    system.SetFaults(faults);
    struct Page {
        int pgm;
        WORD code;
    };
    for (const Page& p : {Page{320, kBasicAttributes}, Page{321, kSupplementaryAttributes},
                          Page{323, kAttendantAssignment}}) {
        SCOPED_TRACE("PGM " + std::to_string(p.pgm));
        ASSERT_EQ(frame->OpenPgmWindow(kNetwork, kCategory, p.pgm), 1);
        // Both conditions are needed: the closed wait dialog alone would also be true before the
        // read has been sent.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(p.code).empty() && !app->IsWaitDialogOpen(); }));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kWholeItem);
        EXPECT_EQ(WritesOf(p.code), 0u);
    }
    system.SetFaults(SimFaults{});
}

INSTANTIATE_TEST_SUITE_P(Models, RefusedReadTest, ::testing::Values(VersionCase{"VARO-M", "2.0Ba"}), CaseName);

// ---- hotel systems: the sheet refuses, a read asked of a page too ----

using HotelNetworkTest = NetworkPagesTest;

// Opening, Apply and Reload are each refused with a text of their own, which tells the refusals
// apart, down to the blank before the exclamation marks.
TEST_P(HotelNetworkTest, PagesAndApplyRefusedNothingSent) {
    for (int pgm : {320, 321, 322, 323}) {
        SCOPED_TRACE("PGM " + std::to_string(pgm));
        // Cleared for each page, as the same texts come up again and one left from the page before
        // would satisfy the check.
        boxes.Clear();
        ASSERT_EQ(frame->OpenPgmWindow(kNetwork, kCategory, pgm), 1);
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), "This is not available for HOTEL system !!!");
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), "This menu is only for NETWORKING system !!!");
        boxes.Clear();
        Reload([] { return true; });
        // PGM 323 tells of its version first, which a hotel system of 2.2Ah has passed.
        EXPECT_EQ(boxes.LastText(), pgm == 323 ? "This feature is not used from MPB 2.2Aa."
                                               : "This is not available for HOTEL system!!!");
    }
    // Checked once after the loop, so it covers opening, Apply and Reload of all four pages
    // together.
    for (WORD code : {kBasicAttributes, kSupplementaryAttributes, kCoLineAttributes, kAttendantAssignment})
        EXPECT_TRUE(Sent(code).empty()) << std::hex << code;
}

INSTANTIATE_TEST_SUITE_P(Models, HotelNetworkTest,
                         ::testing::Values(VersionCase{"VARO-S-Hotel", "2.2Ah"}, VersionCase{"VARO-M-Hotel", "2.2Ah"},
                                           VersionCase{"VARO-L-Hotel", "2.2Bc"}),
                         CaseName);

}  // namespace
