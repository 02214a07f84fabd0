// The billing tables of a hotel system (PGM 304 to 308) against the simulated hotel
// systems, as the operator uses them: a bin chosen in its list, or chosen and read with
// its select button, is read into the page's fields, written by Apply and read back;
// "Delete" writes the bin's cleared record at once. The tax rates are read when the page
// is shown. On the office systems the sheet and the pages refuse them.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimHtlHandler.h"
#include "core/SimItemStore.h"
#include "pages/304Page.h"
#include "pages/307Page.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using namespace SimHtlHandler;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kHotel = "Hotel";
constexpr int kCategory = 8;
constexpr const char* kOfficeRefusal = "This is not available in office system!!";

// Ties a PGM to its request code and to its page's bin controls and messages, so that one test
// body can run over different pages. bins is a reference, so the object it names must outlive the
// table.
struct BinPage {
    int pgm;
    WORD code;
    const HotelBins& bins;
};
// PGM 307 is left out: it has no bin to choose and reads its rates when it is shown. The tests
// treat it separately.
const BinPage kBinPages[] = {
    {304, kRoomRates, k304Bins},
    {305, kCallChargeRates, k305Bins},
    {306, kBarProducts, k306Bins},
    {308, kPartTimeFees, k308Bins},
};

// One fixture for the rate pages, with the model name as its parameter. The aliases below give it
// a suite name for each page, and a separate one for the office models.
class HotelRatePagesTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    HotelRatePagesTest() : PageSessionFixture(GetParam()) {}

    template <class Page>
    Page* Open(int pgm) {
        // Returns without waiting for data, which suits the bin pages, since they read nothing
        // when shown. The 307 tests do not use it, because that page has a read to wait for.
        return OpenPage<Page>(kHotel, kCategory, pgm, [](Page&) { return true; });
    }
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // The last request of code with operation op: its item and data.
    std::pair<BYTE, Bytes> Last(WORD code, BYTE op) {
        const std::vector<SimRequest> sent = Sent(code);
        // The search starts at the newest request, so a read made after the write does not hide
        // it.
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == op) return {r->item, r->data};
        // An item that no test here expects, so a request that was never sent fails the
        // comparison.
        return {0xEE, {}};
    }
    // Chooses bin in the page's list, as the operator does, and waits for its reply.
    void ChooseBin(CHotelBinPage& page, WORD code, int bin) {
        // Taken before the choice, so that a read from an earlier choice is not mistaken for the
        // new one.
        const size_t reads = Sent(code).size();
        ASSERT_TRUE(DialogDriver(page).ChooseComboIndex(page.Bins().list, bin));
        // The wait dialog has to be closed too: the request shows up as sent before its reply has
        // filled the page.
        ASSERT_TRUE(PumpUntil([&] { return Sent(code).size() > reads && !app->IsWaitDialogOpen(); }));
    }
    // Applies and expects the page's refusal: the message, and nothing written.
    void ExpectRefused(CPropertyBasePage& page, WORD code, const char* message) {
        // Compared with the count afterwards and not with zero, so the helper also works after a
        // successful Apply in the same test.
        const size_t writes = WritesOf(code);
        boxes.Clear();
        EXPECT_EQ(page.ApplyData(), FALSE);
        EXPECT_EQ(boxes.LastText(), message);
        EXPECT_EQ(WritesOf(code), writes);
    }
    void Delete(CHotelBinPage& page) {
        boxes.Clear();
        // Set up before the click, because the click sends the write at once and the dialog
        // belongs to that exchange.
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(page.Bins().remove));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), kSuccess);
    }
    void Png(CUiWnd& page, const char* pgm) {
        DialogDriver(page).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(pgm, GetParam()));
    }
};

// ---- what every bin page shares ----

using HotelBinPages = HotelRatePagesTest;

TEST_P(HotelBinPages, SelectReadsTheBinChosenAndDeleteWithoutABinAsksForOne) {
    for (const BinPage& p : kBinPages) {
        SCOPED_TRACE(p.pgm);
        auto* page = Open<CHotelBinPage>(p.pgm);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(Sent(p.code).empty()) << "the page read when shown";
        DialogDriver d(*page);

        // Done before any bin is chosen. Each button must name its own missing choice, and neither
        // may send a request.
        boxes.Clear();
        ASSERT_TRUE(d.Click(p.bins.remove));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), p.bins.noBinToDelete);
        boxes.Clear();
        ASSERT_TRUE(d.Click(p.bins.select));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), p.bins.noBinToRead);
        EXPECT_TRUE(Sent(p.code).empty());

        ChooseBin(*page, p.code, 1);
        EXPECT_EQ(Last(p.code, kSimRead), (std::pair<BYTE, Bytes>{1, {}}));
        // A bin chosen without its own read: "Select" reads it, not the one shown before.
        const int last = p.bins.count - 1;
        page->GetControl<CComboBox>(p.bins.list)->SetCurSel(last);
        // Counted after the list was moved, so only the click on "Select" can satisfy the wait.
        const size_t reads = Sent(p.code).size();
        ASSERT_TRUE(d.Click(p.bins.select));
        ASSERT_TRUE(PumpUntil([&] { return Sent(p.code).size() > reads && !app->IsWaitDialogOpen(); }));
        EXPECT_EQ(Last(p.code, kSimRead).first, last);
        // The early click on "Delete" had no bin to work on, and nothing after it writes, so the
        // count must still be zero.
        EXPECT_EQ(WritesOf(p.code), 0u);
    }
}

// ---- PGM 304 ----

using RoomRatePage = HotelRatePagesTest;
// The ids of the six part-time fields are not consecutive, 1404 being followed by 1410, so they
// are listed and not counted up from the first.
constexpr int kParts[] = {1404, 1410, 1411, 1412, 1413, 1414};

TEST_P(RoomRatePage, CostNameAndPartTimeBinsTravelAsTheSystemKeepsThem) {
    // Cost 10,000,000; "ABC"; part-time bins none, zero, 5, 31, none, 1.
    const Bytes stored{0x00, 0x98, 0x96, 0x80, 'A', 'B', 'C', 0, 0, 0, 0xFF, 0xAA, 5, 31, 0xFF, 1};
    // Sixteen bytes: the cost in four with the high byte first (00 98 96 80 is 10,000,000), the
    // name in six filled up with zeros, and six part-time bins. There 0xFF stands for none and
    // 0xAA for zero.
    Store().Set({kRoomRates, 3, 0}, stored);
    auto* page = Open<C304Page>(304);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, kRoomRates, 3);
    EXPECT_EQ(d.Text(kRoomCost), "10000000");
    EXPECT_EQ(d.Text(kRoomName), "ABC");
    // None shows as an empty field and 0xAA as 0, so the operator can tell the two apart.
    const char* shown[] = {"", "0", "5", "31", "", "1"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.Text(kParts[i]), shown[i]) << i;
    Png(*page, "304");

    // Untouched, the bin goes back as it came: a bin read as none stays none.
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Last(kRoomRates, kSimWrite), (std::pair<BYTE, Bytes>{3, stored}));

    // A name of three characters and three zeros; 0 and an empty field are written as 0xAA.
    d.SetText(kRoomCost, "2500");
    d.SetText(kRoomName, "SUI");
    // The fields cover the different ways to a zero: the first was none and gets 0, the second was
    // zero and is emptied. The fifth was none and stays empty.
    const char* typed[] = {"0", "", "7", "31", "", "12"};
    for (int i = 0; i < 6; ++i) d.SetText(kParts[i], typed[i]);
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // 2500 is 00 00 09 C4. The emptied second field goes out as 0xAA but the equally empty fifth
    // as 0xFF, so the text alone does not decide: what was read for the field counts too.
    const Bytes written{0x00, 0x00, 0x09, 0xC4, 'S', 'U', 'I', 0, 0, 0, 0xAA, 0xAA, 7, 31, 0xFF, 12};
    EXPECT_EQ(Store().Get({kRoomRates, 3, 0}), written);

    // Bin 0 replaces the typed values on the page, so those compared below have been read from the
    // system.
    ChooseBin(*page, kRoomRates, 0);
    ChooseBin(*page, kRoomRates, 3);
    EXPECT_EQ(d.Text(kRoomCost), "2500");
    EXPECT_EQ(d.Text(kRoomName), "SUI");
    // Differs from what was typed in the second field: left empty, it was written as 0xAA and
    // comes back as 0.
    const char* readBack[] = {"0", "0", "7", "31", "", "12"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.Text(kParts[i]), readBack[i]) << i;
}

TEST_P(RoomRatePage, RefusalsSendNothingAndDeleteWritesSixteenZeros) {
    auto* page = Open<C304Page>(304);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ExpectRefused(*page, kRoomRates, "Select the Class number!!");
    ChooseBin(*page, kRoomRates, 19);
    struct Refusal {
        int control;
        const char* text;
        const char* message;
    };
    // The bad values sit just past the limits: 10,000,000 and bin 31 are accepted in the test
    // above, 10,000,001 and 32 are refused here.
    for (const Refusal& r : {Refusal{kRoomCost, "10000001", "Enter valid range in Cost Of Room Type Field!!"},
                             Refusal{kRoomCost, "-1", "Enter valid range in Cost Of Room Type Field!!"},
                             Refusal{kRoomName, "A*", "* and # are not allowed in this feature.."},
                             Refusal{kRoomName, "#", "* and # are not allowed in this feature.."},
                             Refusal{kParts[0], "32", "Invalid value is used in Part Time Bin field!!"},
                             Refusal{kParts[4], "100", "Invalid value is used in Part Time Bin field!!"},
                             // Past an int: not the bin 1 its low bits make.
                             Refusal{kParts[4], "4294967297", "Invalid value is used in Part Time Bin field!!"}}) {
        SCOPED_TRACE(r.text);
        // Restores the fields from the system, so that each row is refused for its own text and
        // not for the one before.
        ChooseBin(*page, kRoomRates, 19);
        ASSERT_TRUE(d.SetText(r.control, r.text));
        ExpectRefused(*page, kRoomRates, r.message);
    }

    // The last refused text is still in its field, so the bin is read once more before it is
    // deleted.
    ChooseBin(*page, kRoomRates, 19);
    Delete(*page);
    // Sixteen zeros, the length of a full room record. A part-time bin is 0 here, neither the 0xFF
    // of none nor the 0xAA of a typed zero.
    EXPECT_EQ(Last(kRoomRates, kSimWrite), (std::pair<BYTE, Bytes>{19, Bytes(16, 0)}));
    EXPECT_EQ(Store().Get({kRoomRates, 19, 0}), Bytes(16, 0));
    // Looked at directly after the delete, with no new choice of the bin in between.
    EXPECT_EQ(d.Text(kRoomName), "");
    EXPECT_EQ(d.Text(kParts[0]), "");
}

// ---- PGM 305 ----

using CallChargeRatePage = HotelRatePagesTest;

TEST_P(CallChargeRatePage, PercentAndTextAreWrittenAndReadBackAsTyped) {
    auto* page = Open<C305Page>(305);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, kCallChargeRates, 2);
    // Nothing was stored for this bin, so 20 is the percentage that the simulated system starts
    // with.
    EXPECT_EQ(d.Text(kCallChargePercent), "20");
    // The highest percentage accepted; 1000 is refused below. It is written in two bytes, high
    // byte first: 999 is 03 E7.
    d.SetText(kCallChargePercent, "999");
    d.SetText(kCallChargePartTime, "105");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The text as dial codes, as the reply carries it.
    EXPECT_EQ(Last(kCallChargeRates, kSimWrite), (std::pair<BYTE, Bytes>{2, {0x03, 0xE7, 1, 10, 5}}));
    // Leaves bin 2 and returns to it, so that the typed text is replaced before it is compared.
    ChooseBin(*page, kCallChargeRates, 0);
    EXPECT_EQ(d.Text(kCallChargePartTime), "");
    ChooseBin(*page, kCallChargeRates, 2);
    EXPECT_EQ(d.Text(kCallChargePercent), "999");
    EXPECT_EQ(d.Text(kCallChargePartTime), "105");
    Png(*page, "305");

    struct Refusal {
        int control;
        const char* text;
        const char* message;
    };
    // The characters * and # get a message of their own, while the letter P is reported as an
    // invalid digit. The percentage is refused by its range.
    for (const Refusal& r : {Refusal{kCallChargePartTime, "1*", "* and # are not allowed in this field!!"},
                             Refusal{kCallChargePartTime, "#", "* and # are not allowed in this field!!"},
                             Refusal{kCallChargePartTime, "1P", "'P' is not valid digit"},
                             Refusal{kCallChargePercent, "1000", "Please enter an integer between 0 and 999."}}) {
        SCOPED_TRACE(r.text);
        // Brings back the stored 999 and 105, so that the bad text of one row does not decide the
        // message of the next.
        ChooseBin(*page, kCallChargeRates, 2);
        ASSERT_TRUE(d.SetText(r.control, r.text));
        ExpectRefused(*page, kCallChargeRates, r.message);
    }

    // Deleted: percent 0xFFFF, shown as 0, and six zeros.
    Delete(*page);
    EXPECT_EQ(Store().Get({kCallChargeRates, 2, 0}), (Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0}));
    // Reads the deleted bin again through another one, to show that the 0xFFFF kept by the system
    // is displayed as 0 and not as 65535.
    ChooseBin(*page, kCallChargeRates, 0);
    ChooseBin(*page, kCallChargeRates, 2);
    EXPECT_EQ(d.Text(kCallChargePercent), "0");
    EXPECT_EQ(d.Text(kCallChargePartTime), "");
}

// ---- PGM 306 ----

using BarProductPage = HotelRatePagesTest;

TEST_P(BarProductPage, TaxBinAndNameAreWrittenAndReadBackAndDeleteClearsThem) {
    // One byte for the tax bin, then the name. The zeros after TEA are padding and do not appear
    // in the field.
    Store().Set({kBarProducts, 42, 0}, {3, 'T', 'E', 'A', 0, 0});
    auto* page = Open<C306Page>(306);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, kBarProducts, 42);
    EXPECT_EQ(d.Text(kProductTaxBin), "3");
    EXPECT_EQ(d.Text(kProductName), "TEA");

    d.ChooseComboIndex(kProductTaxBin, 4);
    d.SetText(kProductName, "ORANGE JUICE");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The tax bin and twelve characters, thirteen bytes, so this name fills the record to the
    // length that the delete below clears.
    const Bytes written{4, 'O', 'R', 'A', 'N', 'G', 'E', ' ', 'J', 'U', 'I', 'C', 'E'};
    EXPECT_EQ(Last(kBarProducts, kSimWrite), (std::pair<BYTE, Bytes>{42, written}));
    ChooseBin(*page, kBarProducts, 0);
    ChooseBin(*page, kBarProducts, 42);
    EXPECT_EQ(d.Text(kProductTaxBin), "4");
    EXPECT_EQ(d.Text(kProductName), "ORANGE JUICE");
    Png(*page, "306");

    // The bin is not read again between the two names, because the second replaces the first in
    // the same field.
    for (const char* name : {"BEER*", "#1"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(d.SetText(kProductName, name));
        ExpectRefused(*page, kBarProducts, "* and # are not allowed in this field!!");
    }

    // #1 is still in the name field and would stop an Apply. The delete goes through all the same
    // and writes the cleared record, not the fields.
    Delete(*page);
    EXPECT_EQ(Last(kBarProducts, kSimWrite), (std::pair<BYTE, Bytes>{42, Bytes(13, 0)}));
    EXPECT_EQ(d.Text(kProductTaxBin), "0");
    EXPECT_EQ(d.Text(kProductName), "");
    // Read again, to show that the system now holds the cleared values and that they are not
    // merely what the page displays.
    ChooseBin(*page, kBarProducts, 42);
    EXPECT_EQ(d.Text(kProductTaxBin), "0");
    EXPECT_EQ(d.Text(kProductName), "");
}

TEST_P(BarProductPage, ATaxBinNoEntryStandsForIsWrittenBackAndNoneChosenIsRefused) {
    // 9 has no entry in the tax bin list, so it can be kept only if the page remembers what it
    // read.
    Store().Set({kBarProducts, 7, 0}, {9, 'X'});
    auto* page = Open<C306Page>(306);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Bin 5 is shown in the list but was never read. Apply must refuse it, since the fields do not
    // hold that bin's values.
    page->GetControl<CComboBox>(k306Bins.list)->SetCurSel(5);
    ExpectRefused(*page, kBarProducts, "Select the valid Bin number!!");
    ChooseBin(*page, kBarProducts, 7);
    EXPECT_EQ(d.Text(kProductTaxBin), "");
    PressApply(kCategory);
    // The tax bin comes back as 9 although its list shows nothing, and the name goes out without
    // padding, as it was read.
    EXPECT_EQ(Last(kBarProducts, kSimWrite), (std::pair<BYTE, Bytes>{7, {9, 'X'}}));
}

// ---- PGM 307 ----

using TaxRatePage = HotelRatePagesTest;

TEST_P(TaxRatePage, FiveRatesAreReadWhenShownWrittenTogetherAndReadBack) {
    // Unlike the bin pages this one reads as soon as it is shown, so the test waits until it is
    // filled.
    auto* page = OpenPage<C307Page>(kHotel, kCategory, 307, [](C307Page& p) { return p.IsFilled(); });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // The five rates form one record, read as item 0 without data.
    EXPECT_EQ(Last(kTaxRates, kSimRead), (std::pair<BYTE, Bytes>{0, {}}));
    // The system's rates 0.00, 5.00, 7.50, 10.00 and 12.25.
    const char* shown[] = {"0", "0", "5", "0", "7", "50", "10", "0", "12", "25"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d.Text(kFirstTaxRate + i), shown[i]) << i;
    Png(*page, "307");

    // 7.50 entered as 7 and 50 in bin 0.
    d.SetText(kFirstTaxRate, "7");
    d.SetText(kFirstTaxRate + 1, "50");
    // Field 9 holds the hundredths of the last rate, which goes from 12.25 to 12.99, the highest
    // value the field takes.
    d.SetText(kFirstTaxRate + 9, "99");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The write holds the ten bytes together, so the three rates nobody touched must go out as
    // they were read.
    const Bytes written{7, 50, 5, 0, 7, 50, 10, 0, 12, 99};
    EXPECT_EQ(Last(kTaxRates, kSimWrite), (std::pair<BYTE, Bytes>{0, written}));
    EXPECT_EQ(Store().Get({kTaxRates, 0, 0}), written);
    // Emptied so that the 7 awaited by Reload has to come from the system.
    d.SetText(kFirstTaxRate, "");
    Reload([&] { return d.Text(kFirstTaxRate) == "7"; });
    EXPECT_EQ(d.Text(kFirstTaxRate + 1), "50");

    // Field 3 holds the hundredths of the second rate. 100 is one more than allowed and is refused
    // before anything is sent.
    ASSERT_TRUE(d.SetText(kFirstTaxRate + 3, "100"));
    ExpectRefused(*page, kTaxRates, "Please enter an integer between 0 and 99.");
}

TEST_P(TaxRatePage, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {kTaxRates};
    system.SetFaults(faults);
    // Opened through the frame and not with OpenPage: the read is refused, so the test waits for
    // the end of the exchange and not for a filled page.
    ASSERT_EQ(frame->OpenPgmWindow(kHotel, kCategory, 307), 1);
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kTaxRates).empty() && !app->IsWaitDialogOpen(); }));
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    // The write carries all the rates at once, so an Apply from a page that was never filled would
    // replace the whole table.
    EXPECT_EQ(WritesOf(kTaxRates), 0u) << "zeros went over the system's rates";
}

// ---- PGM 308 ----

using PartTimeFeePage = HotelRatePagesTest;
// Positions 0 to 24 of the hour lists are the hours themselves. Position 25 must not be sent as it
// is: it is written as 255.
constexpr int kNotAssigned = 25;  // the hour lists' last entry

TEST_P(PartTimeFeePage, HoursAndTaxBinAreWrittenAndReadBackAndHalfARangeIsRefused) {
    // Start 9, end 255 for not assigned, and tax bin 255, which has no such text and is shown as
    // 0.
    Store().Set({kPartTimeFees, 4, 0}, {9, 255, 255});
    auto* page = Open<C308Page>(308);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, kPartTimeFees, 4);
    EXPECT_EQ(d.Text(kPartTimeStart), "9");
    EXPECT_EQ(d.Text(kPartTimeEnd), "Not Assigned");
    EXPECT_EQ(d.Text(kPartTimeTaxBin), "0") << "a tax bin 255 shows 0";

    d.ChooseComboIndex(kPartTimeStart, 8);
    d.ChooseComboIndex(kPartTimeEnd, 24);
    // The highest tax bin accepted; 101 is refused at the end of this test.
    d.SetText(kPartTimeTaxBin, "100");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Last(kPartTimeFees, kSimWrite), (std::pair<BYTE, Bytes>{4, {8, 24, 100}}));
    ChooseBin(*page, kPartTimeFees, 0);
    ChooseBin(*page, kPartTimeFees, 4);
    EXPECT_EQ(d.Text(kPartTimeStart), "8");
    EXPECT_EQ(d.Text(kPartTimeEnd), "24");
    EXPECT_EQ(d.Text(kPartTimeTaxBin), "100");
    Png(*page, "308");

    // One hour without the other would go out as 25.
    d.ChooseComboIndex(kPartTimeEnd, kNotAssigned);
    ExpectRefused(*page, kPartTimeFees, "Set both the start and the end time, or neither.");
    // Turns the case round: now the end is set and the start is missing, which must be refused in
    // the same way.
    d.ChooseComboIndex(kPartTimeEnd, 17);
    d.ChooseComboIndex(kPartTimeStart, kNotAssigned);
    ExpectRefused(*page, kPartTimeFees, "Set both the start and the end time, or neither.");
    // Both hours are set again, so the check on the hours passes and the refusal can come from the
    // tax bin.
    d.ChooseComboIndex(kPartTimeStart, 8);
    d.SetText(kPartTimeTaxBin, "101");
    ExpectRefused(*page, kPartTimeFees, "Invalid Tax Range!!!");
}

TEST_P(PartTimeFeePage, BothHoursUnassignedAreWrittenAfterTheQuestionAndDeleteClearsTheBin) {
    auto* page = Open<C308Page>(308);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, kPartTimeFees, 31);
    d.ChooseComboIndex(kPartTimeStart, kNotAssigned);
    d.ChooseComboIndex(kPartTimeEnd, kNotAssigned);
    d.SetText(kPartTimeTaxBin, "3");

    // Queued before Apply, which asks the question and needs the answer at once. ExpectRefused
    // clears the boxes first, so the queued answer has to outlast that.
    boxes.QueueAnswer(IDNO);
    ExpectRefused(*page, kPartTimeFees, "Start time and End time are not assigned. Do you want to continue?");
    // back() on an empty list is undefined, so the record is checked to exist first.
    ASSERT_FALSE(boxes.Records().empty());
    EXPECT_EQ(boxes.Records().back().caption, "Warning!! VARO Caldra");
    // The type also carries other flags, so the button bits are masked out before they are
    // compared.
    EXPECT_EQ(boxes.Records().back().type & MB_YESNO, UINT(MB_YESNO));

    // The same values are applied again and only the answer differs: No sent nothing, Yes lets the
    // write through and the success message comes last.
    boxes.QueueAnswer(IDYES);
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Both hours were chosen at position 25 and go out as 255. The tax bin is written even without
    // hours.
    EXPECT_EQ(Last(kPartTimeFees, kSimWrite), (std::pair<BYTE, Bytes>{31, {255, 255, 3}}));

    // Changed without Apply, so that "Not Assigned" after the delete shows that the field was
    // really reset.
    d.ChooseComboIndex(kPartTimeStart, 0);
    Delete(*page);
    // A cleared record here is three times 255, not zeros as for the rooms and products, because 0
    // is an hour of its own.
    EXPECT_EQ(Last(kPartTimeFees, kSimWrite), (std::pair<BYTE, Bytes>{31, {255, 255, 255}}));
    EXPECT_EQ(d.Text(kPartTimeStart), "Not Assigned");
    EXPECT_EQ(d.Text(kPartTimeEnd), "Not Assigned");
    EXPECT_EQ(d.Text(kPartTimeTaxBin), "0");
}

// Makes a valid test name from the model: index 5 of VARO-M-Hotel is M, which gives MHotel.
auto ModelName = [](const auto& info) { return std::string(info.param).substr(5, 1) + "Hotel"; };
// Holds two arguments, the list of models and the name function. They land in the variadic tail of
// INSTANTIATE_TEST_SUITE_P, which is why the comma inside the macro works.
#define HOTEL_MODELS ::testing::Values("VARO-S-Hotel", "VARO-M-Hotel", "VARO-L-Hotel"), ModelName
// Each alias used with TEST_P is a suite of its own and needs its own line here. GoogleTest
// reports a parameterised suite without one as a failure.
INSTANTIATE_TEST_SUITE_P(HotelModels, HotelBinPages, HOTEL_MODELS);
INSTANTIATE_TEST_SUITE_P(HotelModels, RoomRatePage, HOTEL_MODELS);
INSTANTIATE_TEST_SUITE_P(HotelModels, CallChargeRatePage, HOTEL_MODELS);
INSTANTIATE_TEST_SUITE_P(HotelModels, BarProductPage, HOTEL_MODELS);
INSTANTIATE_TEST_SUITE_P(HotelModels, TaxRatePage, HOTEL_MODELS);
INSTANTIATE_TEST_SUITE_P(HotelModels, PartTimeFeePage, HOTEL_MODELS);

// ---- the office systems ----

using HotelRatePagesOnOffice = HotelRatePagesTest;

TEST_P(HotelRatePagesOnOffice, TheSheetRefusesThePagesAndABinChoiceSendsNothing) {
    // PGM 307 is included, as the refusal by the sheet does not depend on a bin.
    for (int pgm : {304, 305, 306, 307, 308}) {
        SCOPED_TRACE(pgm);
        boxes.Clear();
        frame->OpenPgmWindow(kHotel, kCategory, pgm);
        Drain();
        EXPECT_EQ(boxes.LastText(), " The feature is only for HOTEL Version! \n Check your system category!!");
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), "This menu is only for HOTEL system !!!");
    }
    auto* sheet = Sheet(kCategory);
    ASSERT_NE(sheet, nullptr);
    // Asked all the same, each page refuses the read.
    for (const BinPage& p : kBinPages) {
        SCOPED_TRACE(p.pgm);
        // The four bin pages are reached through their common base; the table supplies the control
        // ids that differ.
        auto* page = dynamic_cast<CHotelBinPage*>(sheet->FindPgmPage(p.pgm));
        ASSERT_TRUE(page && page->GetSafeHwnd());
        DialogDriver d(*page);
        boxes.Clear();
        ASSERT_TRUE(d.ChooseComboIndex(p.bins.list, 1));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), kOfficeRefusal);
        // Both ways of asking for a read give the same text, so the first message is removed
        // before the second is provoked.
        boxes.Clear();
        ASSERT_TRUE(d.Click(p.bins.select));
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), kOfficeRefusal);
        EXPECT_TRUE(Sent(p.code).empty());
    }
    // This page has no bin list or select button, so its read is requested by a direct call.
    auto* taxRates = dynamic_cast<C307Page*>(sheet->FindPgmPage(307));
    ASSERT_TRUE(taxRates && taxRates->GetSafeHwnd());
    boxes.Clear();
    taxRates->RequestData();
    EXPECT_EQ(boxes.LastText(), kOfficeRefusal);
    EXPECT_TRUE(Sent(kTaxRates).empty());
}

// The office models have names without a suffix. Index 5 is then the last character, and VARO-L
// gives LOffice.
INSTANTIATE_TEST_SUITE_P(OfficeModels, HotelRatePagesOnOffice, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5, 1) + "Office"; });

}  // namespace
