// The hotel attribute and per-room pages (PGM 300 to 303) against the simulated hotel
// systems, as the operator uses them: a payment bin chosen in its list or with "Select"
// is read, the lists and the payment method are changed and written to the bin; a
// station range chosen with "Setting" is read, its values written to every station of
// it and read back. On the office systems the sheet and the pages refuse them.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimHtlHandler.h"
#include "core/SimItemStore.h"
#include "pages/300Page.h"
#include "pages/301Page.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using namespace SimHtlHandler;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kHotel = "Hotel";
constexpr int kCategory = 8;
constexpr int kBath = 1336, kBaseTime = 1337, kPrint = 1338, kEcho = 1339, kToll = 1344;
// Three stations, 101 to 103, so a write can be checked on both ends of the range and on the one
// between.
constexpr WORD kFrom = 101, kTo = 103;
constexpr const char* kOfficeRefusal = "This is not available in office system!!";

// Builds the data of a range request, each station as two bytes with the high byte first and then
// the values. Range(101, 103, {0, 1}) gives 00 65 00 67 00 01.
Bytes Range(WORD from, WORD to, const Bytes& then = {}) {
    Bytes bytes{BYTE(from >> 8), BYTE(from), BYTE(to >> 8), BYTE(to)};
    bytes.insert(bytes.end(), then.begin(), then.end());
    return bytes;
}

// The parameter is the model name, handed to the base fixture. Further down, aliases of this class
// serve as separate suite names, so that the attribute page, the room pages and the office
// refusals can each be instantiated with their own models.
class HotelPagesTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    HotelPagesTest() : PageSessionFixture(GetParam()) {}

    template <class Page>
    Page* Open(int pgm) {
        // The condition is met at once: these pages read nothing until a bin or a range is chosen,
        // so there is no filled state to wait for.
        return OpenPage<Page>(kHotel, kCategory, pgm, [](Page&) { return true; });
    }
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // The last request of code: its item and data.
    std::pair<BYTE, Bytes> Last(WORD code, BYTE op) {
        // Held in a local so that rbegin and rend belong to the same list.
        const std::vector<SimRequest> sent = Sent(code);
        // Goes from the newest request back and passes over those with another operation, so a
        // write is still found after the read that followed it.
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == op) return {r->item, r->data};
        // Stands for no such request. The tests expect items such as 3, 5 and 9, so item 0xEE with
        // no data fails their comparison.
        return {0xEE, {}};
    }
    // Chooses bin in the list, as the operator does, and waits for its reply.
    void ChooseBin(C300Page& page, int bin) {
        // Counted before the choice, so that reads made earlier cannot end the wait below.
        const size_t reads = Sent(kAttributes).size();
        // ASSERT in a void helper returns from the helper alone. The calling test goes on, and its
        // own checks then run on whatever the page shows.
        ASSERT_TRUE(DialogDriver(page).ChooseComboIndex(kBinList, bin));
        ASSERT_TRUE(PumpUntil([&] { return Sent(kAttributes).size() > reads && !app->IsWaitDialogOpen(); }));
    }
    // Opens a per-room page, which reads nothing before a range is chosen and refuses
    // Apply until one is read, then reads kFrom to kTo with "Setting".
    template <class Page>
    Page* OpenRoomPage(int pgm, WORD code) {
        auto* page = Open<Page>(pgm);
        if (!page) return nullptr;
        EXPECT_TRUE(Sent(code).empty()) << "a read before a range was chosen";
        // Cleared so that the text checked below must come from this ApplyData call.
        boxes.Clear();
        EXPECT_EQ(page->ApplyData(), FALSE);
        EXPECT_EQ(boxes.LastText(), "Enter the station range!!");
        // Null tells the caller that the range was not read. The tests assert on the result before
        // they touch the page.
        return ReadRange(*page, IDD_RANGE, "Enter Station Range", kFrom, kTo) ? page : nullptr;
    }
    // Reads 201 to 210 with "Setting" and writes the values shown back to it with Apply.
    // The system answers the range in packed decimal (201 as 02 01); the page shows the
    // numbers and sends them as themselves (201 as 00 C9), in the read and the write alike.
    template <class Page>
    void ReadAndWriteBack201To210(int pgm, WORD code, const RangeHeader& header) {
        SCOPED_TRACE(pgm);
        auto* page = Open<Page>(pgm);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(ReadRange(*page, IDD_RANGE, "Enter Station Range", 201, 210)) << "the range read was not shown";
        EXPECT_EQ(Sent(code).back().data, Range(201, 210)) << "the read's range";
        // Elements 2 and 3 of the reply hold the two stations, so the size is checked first. In
        // packed decimal each hex digit is a decimal one: 201 arrives as 0x0201, which as a plain
        // number would be 513.
        const CDWordArray& reply = app->GetReplyBuffer().GetElements();
        ASSERT_GE(reply.GetSize(), 4);
        EXPECT_EQ(reply[2], 0x0201u) << "the range as the system answered it";
        EXPECT_EQ(reply[3], 0x0210u);
        DialogDriver d(*page);
        EXPECT_EQ(d.Text(header.from), "201");
        EXPECT_EQ(d.Text(header.to), "210");

        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        // The write is the range in four bytes, then the page's values. Asking for more than four
        // bytes proves that a value was sent and keeps the iterators below within the data.
        const Bytes written = Last(code, kSimWrite).second;
        ASSERT_GT(written.size(), 4u);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + 4), Range(201, 210)) << "the write's range";
        const Bytes values(written.begin() + 4, written.end());
        // The store is looked up by plain station number, so the values are found under 201 and
        // 210 only if the write's range was understood as numbers. A range sent as 02 01 would
        // have named station 513.
        for (WORD station : {WORD(201), WORD(210)}) EXPECT_EQ(Store().Get({code, 0, station}), values) << station;
    }
    void Png(CUiWnd& page, const char* pgm) {
        // The file name holds the PGM and the model, so the runs for different models do not
        // overwrite each other's picture: caldra-pgm-300-VARO-S-Hotel.png.
        DialogDriver(page).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(pgm, GetParam()));
    }
};

// ---- PGM 300 ----

using HotelAttributesPage = HotelPagesTest;

TEST_P(HotelAttributesPage, ABinIsReadWhenChosenInItsListOrWithSelect) {
    // The record is bath 5, base time 7, print 1 (ON), echo 0 (OFF) and toll 1 (ON), followed by
    // the payment digits 1, 2, 3.
    Store().Set({kAttributes, 3, 0}, {5, 7, 1, 0, 1, 1, 2, 3});
    // Ends after the five list values, so the payment method has no digits.
    Store().Set({kAttributes, 5, 0}, {20, 23, 0, 1, 0});
    auto* page = Open<C300Page>(300);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kAttributes).empty()) << "the page read when shown";
    EXPECT_FALSE(d.IsEnabled(kBath)) << "a list before any read";

    ChooseBin(*page, 3);
    // The bin travels as the item of the read, and the data stays empty.
    EXPECT_EQ(Last(kAttributes, kSimRead), (std::pair<BYTE, Bytes>{3, {}}));
    EXPECT_EQ(d.Text(kBath), "5");
    EXPECT_EQ(d.Text(kBaseTime), "7");
    EXPECT_EQ(d.Text(kPrint), "ON");
    EXPECT_EQ(d.Text(kEcho), "OFF");
    EXPECT_EQ(d.Text(kToll), "ON");
    EXPECT_EQ(d.Text(kPaymentMethod), "123");
    EXPECT_TRUE(d.IsEnabled(kBath));
    Png(*page, "300");

    // "Select" reads the bin the list shows, chosen without its own read.
    page->GetControl<CComboBox>(kBinList)->SetCurSel(5);
    // Counted after the list was set, so only a read caused by the click can end the wait.
    const size_t reads = Sent(kAttributes).size();
    ASSERT_TRUE(d.Click(kSelectBin));
    ASSERT_TRUE(PumpUntil([&] { return Sent(kAttributes).size() > reads && !app->IsWaitDialogOpen(); }));
    EXPECT_EQ(Last(kAttributes, kSimRead).first, 5);
    EXPECT_EQ(d.Text(kBath), "20");
    EXPECT_EQ(d.Text(kBaseTime), "23");
    EXPECT_EQ(d.Text(kPrint), "OFF");
    EXPECT_EQ(d.Text(kPaymentMethod), "") << "bin 5 has no payment method";
}

TEST_P(HotelAttributesPage, ListsAndPaymentMethodAreWrittenToTheBinAndReadBackAsTyped) {
    auto* page = Open<C300Page>(300);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, 9);
    // Positions and values differ from list to list: position 19 of this one is the value 20,
    // while position 0 of the base time is 0. In the three switches position 0 is ON, written as
    // 1, and position 1 is OFF, written as 0.
    d.ChooseComboIndex(kBath, 19);     // 20
    d.ChooseComboIndex(kBaseTime, 0);  // 0
    d.ChooseComboIndex(kPrint, 1);     // OFF
    d.ChooseComboIndex(kEcho, 0);      // ON
    d.ChooseComboIndex(kToll, 1);      // OFF
    d.SetText(kPaymentMethod, "9012345");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Five list values, then one byte for each digit of 9012345. The digit 0 goes out as 10, and
    // the others as themselves.
    const Bytes written{20, 0, 0, 1, 0, 9, 10, 1, 2, 3, 4, 5};
    EXPECT_EQ(Last(kAttributes, kSimWrite), (std::pair<BYTE, Bytes>{9, written}));
    EXPECT_EQ(Store().Get({kAttributes, 9, 0}), written);

    // Another bin is read in between, so its values replace the typed ones. What bin 9 shows
    // afterwards then comes from the system and is not left over from typing.
    ChooseBin(*page, 0);
    EXPECT_NE(d.Text(kPaymentMethod), "9012345");
    ChooseBin(*page, 9);
    EXPECT_EQ(d.Text(kBath), "20");
    EXPECT_EQ(d.Text(kBaseTime), "0");
    EXPECT_EQ(d.Text(kPrint), "OFF");
    EXPECT_EQ(d.Text(kEcho), "ON");
    EXPECT_EQ(d.Text(kToll), "OFF");
    EXPECT_EQ(d.Text(kPaymentMethod), "9012345");
}

TEST_P(HotelAttributesPage, RefusalsSendNothing) {
    auto* page = Open<C300Page>(300);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // No bin has been chosen yet, so both Apply and "Select" must refuse, each with its own
    // message and without a request.
    boxes.Clear();
    EXPECT_EQ(page->ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), "Select the Payment Bin number!!");
    boxes.Clear();
    ASSERT_TRUE(d.Click(kSelectBin));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "Select the valid Bin Number!!");
    EXPECT_TRUE(Sent(kAttributes).empty());

    ChooseBin(*page, 2);
    // One bad entry: the field, the text typed into it and the message that Apply must answer
    // with.
    struct Refusal {
        int control;
        const char* text;
        const char* message;
    };
    for (const Refusal& r : {Refusal{kBath, "25", "Select value using combo box!! \n Do not enter value directly!!"},
                             Refusal{kToll, "ONN", "Select value using combo box!! \n Do not enter value directly!!"},
                             Refusal{kPaymentMethod, "12*", "'*' is not valid digit"},
                             Refusal{kPaymentMethod, "#1", "'#' is not valid digit"}}) {
        // Reading the bin again replaces the bad text of the row before. Otherwise the 25 in the
        // bath list would still be there when ONN is tried, and the message might belong to the
        // wrong field.
        ChooseBin(*page, 2);
        ASSERT_TRUE(d.SetText(r.control, r.text));
        boxes.Clear();
        EXPECT_EQ(page->ApplyData(), FALSE) << r.text;
        EXPECT_EQ(boxes.LastText(), r.message) << r.text;
    }
    // Counts writes alone, because the reads made by ChooseBin are expected here.
    EXPECT_EQ(WritesOf(kAttributes), 0u);
}

TEST_P(HotelAttributesPage, AValueNoEntryStandsForIsWrittenBackAsRead) {
    // Bath 0, base time 30 and print 2 have no entry in their lists. Echo 1, toll 0 and the
    // payment digit 7 are ordinary values.
    Store().Set({kAttributes, 4, 0}, {0, 30, 2, 1, 0, 7});
    auto* page = Open<C300Page>(300);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ChooseBin(*page, 4);
    EXPECT_EQ(d.Text(kBath), "");
    EXPECT_EQ(d.Text(kBaseTime), "");
    EXPECT_EQ(d.Text(kPrint), "");
    // One list is changed so that the write mixes a new value with kept ones: the fourth byte goes
    // from 1 to 0, and 0, 30 and 2 must return as read although their lists show nothing.
    d.ChooseComboIndex(kEcho, 1);  // OFF
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Last(kAttributes, kSimWrite).second, (Bytes{0, 30, 2, 0, 0, 7}));
}

// ---- PGM 301 to 303 ----

using HotelRoomPages = HotelPagesTest;

TEST_P(HotelRoomPages, RoomAttributeIsReadWrittenToTheRangeAndReadBack) {
    // Only the first station of the range gets values. The page shows them for the range: 1 as ON
    // and 0 as OFF.
    Store().Set({kRoomAttributes, 0, kFrom}, {1, 0});
    auto* page = OpenRoomPage<C301Page>(301, kRoomAttributes);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(k301RangeHeader.from), "101");
    EXPECT_EQ(d.Text(k301RangeHeader.to), "103");
    EXPECT_EQ(d.Text(1394), "ON");
    EXPECT_EQ(d.Text(1395), "OFF");
    Png(*page, "301");

    d.ChooseComboIndex(1394, 1);
    d.ChooseComboIndex(1395, 0);
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // One write covers the three stations: 00 65 00 67 for 101 to 103, then 0 for OFF and 1 for
    // ON.
    EXPECT_EQ(Last(kRoomAttributes, kSimWrite).second, Range(kFrom, kTo, {0, 1}));
    // Stations 102 and 103 were given nothing beforehand, so finding the values there shows that
    // the write reached past the first station.
    for (WORD station = kFrom; station <= kTo; ++station)
        EXPECT_EQ(Store().Get({kRoomAttributes, 0, station}), (Bytes{0, 1})) << station;
    // Set back to ON without Apply. Reload then has to bring OFF from the system before its
    // condition holds.
    d.ChooseComboIndex(1394, 0);
    Reload([&] { return d.Text(1394) == "OFF"; });
    EXPECT_EQ(d.Text(1395), "ON");
}

TEST_P(HotelRoomPages, ServiceStationNamesAreSentAsTypedAndNormalAsTwelveZeros) {
    // The first byte is the type, 1 for SERVICE, and the characters of the name follow it.
    Store().Set({kServiceStations, 0, kFrom}, {1, 'B', 'A', 'R'});
    auto* page = OpenRoomPage<C302Page>(302, kServiceStations);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1396), "SERVICE");
    EXPECT_EQ(d.Text(kServiceStationName), "BAR");
    EXPECT_TRUE(d.IsEnabled(kServiceStationName));
    Png(*page, "302");

    // One choice of type and name with its expected result. An empty sent marks a refusal, which
    // is why NORMAL's thirteen zeros are spelt out.
    struct Case {
        int type;  // list position: 0 SERVICE, 1 NORMAL
        const char* name;
        Bytes sent;  // none: refused with the message
        const char* message;
    };
    const Bytes twelve{'R', 'E', 'S', 'T', 'A', 'U', 'R', 'A', 'N', 'T', ' ', '1'};
    // The type byte and twelve characters, thirteen bytes in all: the longest name that is
    // accepted.
    Bytes service12{1};
    service12.insert(service12.end(), twelve.begin(), twelve.end());
    // RESTAURANT 1 has twelve characters and passes, RESTAURANT 12 has thirteen and is refused.
    // For NORMAL the write is the type 0 and twelve zeros, whatever name the case gives.
    const Case cases[] = {
        {0, "RESTAURANT 1", service12, kSuccess},
        {0, "SPA", {1, 'S', 'P', 'A'}, kSuccess},
        {1, "SPA", Bytes(13, 0), kSuccess},
        {0, "RESTAURANT 12", {}, "Maximum String length exceeded! (Maximum length : 12)"},
        {0, "BAR*", {}, "* and # are not allowed in this feature.."},
        {0, "#1", {}, "* and # are not allowed in this feature.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, because the cases before it have already written.
        const size_t writes = WritesOf(kServiceStations);
        d.ChooseComboIndex(1396, c.type);
        // A NORMAL station's write carries no name: it is not typed then.
        EXPECT_EQ(d.IsEnabled(kServiceStationName), c.type == 0);
        // SetText reports false on a disabled field, so the name of the NORMAL case never gets
        // into it.
        EXPECT_EQ(d.SetText(kServiceStationName, c.name), c.type == 0);
        if (c.sent.empty()) {
            boxes.Clear();
            EXPECT_EQ(page->ApplyData(), FALSE);
            EXPECT_EQ(boxes.LastText(), c.message);
            EXPECT_EQ(WritesOf(kServiceStations), writes);
            continue;
        }
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), c.message);
        EXPECT_EQ(Last(kServiceStations, kSimWrite).second, Range(kFrom, kTo, c.sent));
        // Emptied so that a name shown after Reload must have been read back. In the NORMAL case
        // the field is disabled.
        d.SetText(kServiceStationName, "");
        Reload([&] { return !d.Text(1396).IsEmpty(); });
        EXPECT_EQ(d.Text(1396), c.type == 0 ? "SERVICE" : "NORMAL");
        EXPECT_EQ(d.Text(kServiceStationName), c.type == 0 ? CString(c.name) : CString());
        EXPECT_EQ(d.IsEnabled(kServiceStationName), c.type == 0) << "as read back";
    }
}

TEST_P(HotelRoomPages, ClassOfRoomRateNotAssignedIs255AndAClassNoEntryStandsForIsWrittenBack) {
    // 255 stands for a room without a rate class and has its own list entry, "Not Assigned".
    Store().Set({kRoomRateClasses, 0, kFrom}, {255});
    auto* page = OpenRoomPage<C303Page>(303, kRoomRateClasses);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1398), "Not Assigned");
    Png(*page, "303");

    struct Case {
        int position;
        BYTE sent;
        const char* shown;
    };
    // Both ends of the numbered classes and the last entry. Positions 0 and 19 are sent as
    // themselves, but position 20 is sent as 255.
    for (const Case& c : {Case{0, 0, "0"}, Case{19, 19, "19"}, Case{20, 255, "Not Assigned"}}) {
        d.ChooseComboIndex(1398, c.position);
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess) << c.shown;
        EXPECT_EQ(Last(kRoomRateClasses, kSimWrite).second, Range(kFrom, kTo, {c.sent})) << c.shown;
        for (WORD station = kFrom; station <= kTo; ++station)
            EXPECT_EQ(Store().Get({kRoomRateClasses, 0, station}), Bytes{c.sent}) << station;
        // Moves the list to an entry other than the one just written: to 1 when that was position
        // 0, otherwise to 0. The condition of Reload is then false until the reply arrives.
        d.ChooseComboIndex(1398, c.position == 0 ? 1 : 0);
        Reload([&] { return d.Text(1398) == c.shown; });
    }

    // A class the list has no entry for shows none, and Apply keeps it.
    for (BYTE odd : {BYTE(20), BYTE(42)}) {
        Store().Set({kRoomRateClasses, 0, kFrom}, {odd});
        Reload([&] { return d.Text(1398).IsEmpty(); });
        PressApply(kCategory);
        // The kept class goes to the whole range, not just to the station it was read from.
        EXPECT_EQ(Last(kRoomRateClasses, kSimWrite).second, Range(kFrom, kTo, {odd}));
    }
}

TEST_P(HotelRoomPages, TheRangeComesBackInPackedDecimalAndGoesOutAsTheNumbers) {
    // Pages 301 and 302 use the same pair of range fields, and page 303 has its own.
    ReadAndWriteBack201To210<C301Page>(301, kRoomAttributes, k301RangeHeader);
    ReadAndWriteBack201To210<C302Page>(302, kServiceStations, k301RangeHeader);
    ReadAndWriteBack201To210<C303Page>(303, kRoomRateClasses, k303RangeHeader);
}

// GoogleTest allows no dash in a test name, so the model is shortened: the character at index 5 of
// VARO-S-Hotel is S, which gives SHotel.
INSTANTIATE_TEST_SUITE_P(HotelModels, HotelAttributesPage,
                         ::testing::Values("VARO-S-Hotel", "VARO-M-Hotel", "VARO-L-Hotel"),
                         [](const auto& info) { return std::string(info.param).substr(5, 1) + "Hotel"; });
INSTANTIATE_TEST_SUITE_P(HotelModels, HotelRoomPages,
                         ::testing::Values("VARO-S-Hotel", "VARO-M-Hotel", "VARO-L-Hotel"),
                         [](const auto& info) { return std::string(info.param).substr(5, 1) + "Hotel"; });

// ---- the office systems ----

using HotelPagesOnOffice = HotelPagesTest;

TEST_P(HotelPagesOnOffice, TheSheetRefusesThePagesAndTheirReadsSendNothing) {
    // Refused in two places: opening the page brings the sheet's message, and Apply brings another
    // one.
    for (int pgm : {300, 301, 302, 303}) {
        SCOPED_TRACE(pgm);
        boxes.Clear();
        frame->OpenPgmWindow(kHotel, kCategory, pgm);
        Drain();
        EXPECT_EQ(boxes.LastText(), " The feature is only for HOTEL Version! \n Check your system category!!");
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), "This menu is only for HOTEL system !!!");
    }
    // The refused pages are still found on the sheet, so their own handlers can be tried directly.
    auto* sheet = Sheet(kCategory);
    ASSERT_NE(sheet, nullptr);
    // Asked for a read all the same, each page refuses it.
    auto* attributes = dynamic_cast<C300Page*>(sheet->FindPgmPage(300));
    // GetSafeHwnd is null for a null page or one without a window. The driver needs both, so this
    // is checked before its use.
    ASSERT_TRUE(attributes && attributes->GetSafeHwnd());
    DialogDriver d(*attributes);
    boxes.Clear();
    ASSERT_TRUE(d.ChooseComboIndex(kBinList, 1));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kOfficeRefusal);
    // The click must give the same text as the list choice before it, so without clearing, the old
    // message would pass for the new one.
    boxes.Clear();
    ASSERT_TRUE(d.Click(kSelectBin));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kOfficeRefusal);
    for (int pgm : {301, 302, 303}) {
        // The three room pages are reached through their common base, since the range button has
        // the same id on each.
        auto* page = dynamic_cast<CRangeFormPage*>(sheet->FindPgmPage(pgm));
        ASSERT_TRUE(page && page->GetSafeHwnd()) << pgm;
        boxes.Clear();
        ASSERT_TRUE(DialogDriver(*page).Click(kHotelRangeSetting)) << pgm;
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), kOfficeRefusal) << pgm << ": the range dialog opened";
    }
    // Checked at the end, over everything the session did: no opening, Apply or click sent any of
    // the four requests.
    for (WORD code : {kAttributes, kRoomAttributes, kServiceStations, kRoomRateClasses})
        EXPECT_TRUE(Sent(code).empty()) << code;
}

// With no suffix in the model name, index 5 is its last character: VARO-S gives SOffice.
INSTANTIATE_TEST_SUITE_P(OfficeModels, HotelPagesOnOffice, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5, 1) + "Office"; });

}  // namespace
