// The station ID assignment page (PGM 110) against the simulated system, as the operator
// browses it: a range, all stations, one station, the next and the previous; an ID type
// and an associated station written and read back; the refusals of the DSS/DLS map.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/110Page.h"
#include "shell/CaldraApp.h"
#include "text/LanguageText.h"
#include "ui/ComboBox.h"
#include "pages/StationIds.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kStation = "Station Base Program";
constexpr const char* kInvalidStation = "Enter valid station value";
// The same number picks out the requests sent and, as the first part of the key, the records in
// the simulated store.
constexpr WORD kIdSet = 0x2201;

// Runs each test once per model name, which GetParam() hands to the base fixture. The read helpers
// return only once the page has settled, so a test can check fields and sent requests straight
// after them.
class StationIdTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    StationIdTest() : PageSessionFixture(GetParam()) {}

    // The ready check is true at once because opening this page sends no read that could be waited
    // for.
    C110Page* Open() { return OpenPage<C110Page>(kStation, 2, 110, [](C110Page&) { return true; }); }

    // Presses control, which reads the stations from to to; false when that reply never came.
    bool ReadBy(C110Page& page, int control, int from, int to) {
        // Counted before the press, so that an earlier read of the same stations can't pass for
        // this one.
        const size_t reads = Sent(kIdSet).size();
        if (!DialogDriver(page).Click(control)) return false;
        return PumpUntil(
            [&] {
                // The range alone would not do: reading the same stations twice leaves m_from and
                // m_to as they were. The new request, the empty reply queue and the closed wait
                // dialog together show that this read is over.
                return Sent(kIdSet).size() > reads && app->GetPendingReplies() == 0 && !app->IsWaitDialogOpen() &&
                       page.m_from == from && page.m_to == to;
            });
    }
    bool ReadRange(C110Page& page, int from, int to) {
        // The answer is registered before the press, so it is ready when the button opens the
        // dialog.
        dialogs.Expect(IDD_RANGE, [from, to](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetWindowText(), "Enter Station Range");
            d.SetText(IDC_RANGE_FROM, std::to_string(from).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(to).c_str());
            d.Ok();
        });
        return ReadBy(page, IDC_ID_RANGE_SETTING, from, to);
    }
    bool ReadOne(C110Page& page, int station) {
        DialogDriver d(page);
        d.Click(IDC_ONE_STATION);
        d.SetText(IDC_ONE_STATION_NUMBER, std::to_string(station).c_str());
        // One station is a range whose two ends are equal.
        return ReadBy(page, IDC_SELECT_STATION, station, station);
    }
    // The associated-station "Setting" answered with number.
    void Associate(C110Page& page, int number) {
        // This changes the number on the page only; it reaches the system with the next
        // PressApply.
        dialogs.Expect(IDD_STATION_NUMBER, [number](DialogDriver& n) {
            n.SetText(IDC_STATION_NUMBER, std::to_string(number).c_str());
            n.Ok();
        });
        boxes.Clear();
        // A failed ASSERT in a void helper leaves the helper, not the test that called it.
        ASSERT_TRUE(DialogDriver(page).Click(IDC_ASSOCIATED_SETTING));
        PumpEvents();
        // An answer still pending means that the page never asked. Use this helper only where the
        // dialog is expected to open, even if the number is then refused.
        EXPECT_TRUE(dialogs.Pending().empty()) << "no station number dialog";
    }
    // The index counts from 0 and the types from 1, so index 3 is type 4.
    static int TypeIndex(C110Page& page) { return page.GetControl<CComboBox>(IDC_ID_TYPE)->GetCurSel(); }

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Stations are numbered without gaps from 100: 48 of them would end at 147.
    int LastStation() const { return 100 + system.Model().stations - 1; }
    void Png(C110Page& page, const char* what) {
        // The model is part of the name so that the runs of one test don't overwrite each other's
        // picture.
        DialogDriver(page).SavePng(platform::ArtefactsDir() +
                                   QString("/caldra-pgm-110-%1-%2.png").arg(GetParam(), what));
    }
};

using StationIdPerModel = StationIdTest;

TEST_P(StationIdPerModel, ARangeIsReadAndOneStationGetsATypeAndAnAssociatedStation) {
    // Type 3, then the associated station 150 as two packed decimal bytes. Only station 100 is
    // seeded, and the page shows its values after reading 100 to 105.
    Store().Set({kIdSet, 0, 100}, {3, 0x01, 0x50});
    C110Page* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kIdSet).empty()) << "nothing is read before stations are chosen";
    ASSERT_TRUE(ReadRange(*page, 100, 105));
    DialogDriver d(*page);
    EXPECT_EQ(TypeIndex(*page), 2) << "type 3 is the third record";
    EXPECT_TRUE(d.IsEnabled(IDC_ID_TYPE));
    EXPECT_TRUE(d.IsEnabled(IDC_ASSOCIATED_SETTING)) << "type 3 is a DSS/DLS map type";
    EXPECT_EQ(d.Text(IDC_ASSOCIATED_STATION), "150") << "0x0150 is packed decimal";
    // A read carries item 0, while a write carries the type there.
    EXPECT_EQ(Sent(kIdSet).back().item, 0);
    // Each station takes two bytes, high byte first: 0, 100 and 0, 105. The associated station's
    // two bytes stay zero in a read.
    EXPECT_EQ(Sent(kIdSet).back().data, (Bytes{0, 100, 0, 105, 0, 0}));
    Png(*page, "range");

    ASSERT_TRUE(ReadOne(*page, 100));
    d.ChooseComboIndex(IDC_ID_TYPE, 3);
    Associate(*page, 201);
    EXPECT_EQ(d.Text(IDC_ASSOCIATED_STATION), "201");
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const SimRequest written = Sent(kIdSet).back();
    EXPECT_EQ(written.op, 0x10);
    EXPECT_EQ(written.item, 4) << "index 3 goes out as type 4";
    EXPECT_EQ(written.data, (Bytes{0, 100, 0, 100, 0x00, 0xC9})) << "201 goes out in binary";
    // The number has two forms: 0x00C9 in the request, 0x0201 in the store.
    EXPECT_EQ(Store().Get({kIdSet, 0, 100}), (Bytes{4, 0x02, 0x01}));

    // The page is given wrong values that are not applied, so type 4 and 201 can only come back
    // from the system.
    page->m_associated = 0;
    page->UpdateData(FALSE);
    d.ChooseComboIndex(IDC_ID_TYPE, 0);
    Reload([&] { return TypeIndex(*page) == 3 && d.Text(IDC_ASSOCIATED_STATION) == "201"; });
    EXPECT_EQ(TypeIndex(*page), 3);
    Png(*page, "one");
}

TEST_P(StationIdPerModel, NextAndPreviousStepByOneAndStopAtAGap) {
    C110Page* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ReadOne(*page, 101));
    ASSERT_TRUE(ReadBy(*page, IDC_NEXT_STATION, 102, 102));
    EXPECT_EQ(page->m_oneStation, 102);
    ASSERT_TRUE(ReadBy(*page, IDC_PREVIOUS_STATION, 101, 101));
    ASSERT_TRUE(ReadBy(*page, IDC_PREVIOUS_STATION, 100, 100));

    // Below the first and above the last station there is none.
    const size_t reads = Sent(kIdSet).size();
    boxes.Clear();
    // Pressed directly, since ReadBy would wait for a read that a refused step never sends.
    DialogDriver(*page).Click(IDC_PREVIOUS_STATION);
    EXPECT_EQ(boxes.LastText(), kInvalidStation);
    ASSERT_TRUE(ReadOne(*page, LastStation()));
    boxes.Clear();
    DialogDriver(*page).Click(IDC_NEXT_STATION);
    EXPECT_EQ(boxes.LastText(), kInvalidStation);
    // The one extra read is ReadOne of the last station, between the two refusals.
    EXPECT_EQ(Sent(kIdSet).size(), reads + 1) << "a refused step sent a read";
    EXPECT_EQ(page->m_from, LastStation());

    boxes.Clear();
    DialogDriver(*page).SetText(IDC_ONE_STATION_NUMBER, "99");
    DialogDriver(*page).Click(IDC_SELECT_STATION);
    EXPECT_EQ(boxes.LastText(), kInvalidStation);
}

TEST_P(StationIdPerModel, AllStationRangeTakesTheFirstAndLastAssignedStations) {
    C110Page* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ReadBy(*page, IDC_ALL_STATIONS, 100, LastStation()));
    // The last station may need its high byte: 355 would go out as 1, 99.
    EXPECT_EQ(Sent(kIdSet).back().data, (Bytes{0, 100, BYTE(LastStation() >> 8), BYTE(LastStation()), 0, 0}));

    // The last two ports without a station: the range ends at the one before them.
    CStationNumberTable& table = app->LogonState().Stations();
    const int ports = table.GetCapacity();
    // Entries count from 1, so the capacity is itself the number of the last entry.
    table.SetEntry(ports, CStationNumberTable::kNoStation);
    table.SetEntry(ports - 1, CStationNumberTable::kNoStation);
    ASSERT_TRUE(ReadBy(*page, IDC_ALL_STATIONS, 100, LastStation() - 2));
    const Bytes sent = Sent(kIdSet).back().data;
    EXPECT_EQ(WORD(sent[2] << 8 | sent[3]), LastStation() - 2) << "0xFFFF is no station";
}

TEST_P(StationIdPerModel, TheDssMapRefusesARangeAndItsOwnStation) {
    C110Page* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ReadRange(*page, 100, 105));
    DialogDriver(*page).ChooseComboIndex(IDC_ID_TYPE, 1);
    ASSERT_TRUE(DialogDriver(*page).IsEnabled(IDC_ASSOCIATED_SETTING));
    boxes.Clear();
    // The type enables the button even for a range; the refusal comes on the press, before any
    // number dialog, so Associate would not fit here.
    DialogDriver(*page).Click(IDC_ASSOCIATED_SETTING);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "Start range and Stop Range should be same in DSS/DLS MAP!!");

    ASSERT_TRUE(ReadOne(*page, 103));
    DialogDriver(*page).ChooseComboIndex(IDC_ID_TYPE, 1);
    ASSERT_TRUE(DialogDriver(*page).IsEnabled(IDC_ASSOCIATED_SETTING));
    // A valid number goes in first, so that the refusal of 103 has something to keep.
    Associate(*page, 150);
    Associate(*page, 103);
    EXPECT_EQ(boxes.LastText(), "Associated Station Number is same as DSS station number!!");
    EXPECT_EQ(page->m_associated, 150) << "the number before is kept";

    // A type outside the map sends no associated station.
    DialogDriver(*page).ChooseComboIndex(IDC_ID_TYPE, 9);
    EXPECT_FALSE(DialogDriver(*page).IsEnabled(IDC_ASSOCIATED_SETTING));
    PressApply(2);
    EXPECT_EQ(Sent(kIdSet).back().item, 10);
    // The last two bytes are zero although 150 was accepted earlier.
    EXPECT_EQ(Sent(kIdSet).back().data, (Bytes{0, 103, 0, 103, 0, 0}));
}

TEST_P(StationIdPerModel, LabelsInKorean) {
    g_languageSelect = kLanguageKorean;
    C110Page* page = Open();
    // Restored before the ASSERT, which could otherwise leave the test with Korean still set for
    // the next ones. The open page keeps its Korean labels.
    g_languageSelect = kLanguageEnglish;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ReadOne(*page, 100));
    EXPECT_EQ(DialogDriver(*page).Text(1613), "연결 내선 번호 선택 (DSS/DLS MAP의 경우)");
    EXPECT_EQ(DialogDriver(*page).Text(1612), "내선 번호");
    Png(*page, "ko");
}

INSTANTIATE_TEST_SUITE_P(SimModels, StationIdPerModel, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

// The DSS/DLS map of a VARO-S office system ends at type 5: type 6 goes out without
// its associated station checked, while a VARO-S hotel system checks it.
using StationIdSmallSystems = StationIdTest;

TEST_P(StationIdSmallSystems, TypeSixChecksItsStationOnlyOutsideTheSmallOffice) {
    const bool office = std::string(GetParam()) == "VARO-S";
    C110Page* page = Open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ReadOne(*page, 100));
    // The test rests on this zero: it is no valid station, so a check must refuse it.
    ASSERT_EQ(page->m_associated, 0);
    DialogDriver(*page).ChooseComboIndex(IDC_ID_TYPE, 5);
    const size_t writes = WritesOf(kIdSet);
    PressApply(2, office);
    if (office) {
        EXPECT_EQ(boxes.LastText(), kSuccess);
        EXPECT_EQ(Sent(kIdSet).back().item, 6);
        EXPECT_EQ(Sent(kIdSet).back().data, (Bytes{0, 100, 0, 100, 0, 0}));
    } else {
        EXPECT_EQ(boxes.LastText(), kInvalidStation);
        // The refusal comes before anything is written.
        EXPECT_EQ(WritesOf(kIdSet), writes);
    }
}

// The alias gives the fixture a second suite name, so these two models run only the type 6 test.
INSTANTIATE_TEST_SUITE_P(SimModels, StationIdSmallSystems, ::testing::Values("VARO-S", "VARO-S-Hotel"),
                         [](const auto& info) { return std::string(info.param) == "VARO-S" ? "Office" : "Hotel"; });
}  // namespace
