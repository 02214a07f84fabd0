// The pages that read a station or CO line range, against a system whose stations and
// lines each hold values of their own: three neighbours are read as a range and one by
// one, each shows its own values in its own rows, a row changed on the middle one is
// written to it alone, and reading all three back shows that one row changed and
// nothing else. A page that showed one entry's values for another, shifted its rows or
// wrote to the wrong entry fails here. The station display by COS lists each station
// by its own COS, and one station's changed COS moves that station alone.
#include <algorithm>
#include <string>
#include <tuple>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/111Page.h"
#include "pages/116Page.h"
#include "pages/130Page.h"
#include "pages/141Page.h"
#include "shell/CaldraApp.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using Column = std::vector<CString>;

class RangeRoundTripTest;

// One page of a family that reads a range: where it lives, what it keeps, and the one
// row the test changes (its bytes in the stored record, the text it shows after).
struct RangePage {
    int pgm;
    int category;
    const char* title;
    UINT rangeDialog;
    const char* caption;
    WORD code;   // the request code the system keeps the values under
    WORD first;  // the first of the three neighbours
    size_t changedAt;
    Bytes changedTo;
    int changedRow;
    const char* shownAfter;
    void (*edit)(RangeRoundTripTest& test, CPropertyBasePage& page);
    Column (*shown)(CPropertyBasePage& page);
};

class RangeRoundTripTest : public PageSessionFixture,
                           public ::testing::WithParamInterface<std::tuple<int, const char*>> {
protected:
    RangeRoundTripTest() : PageSessionFixture(std::get<1>(GetParam())) {}

    static Column ListColumn(CPropertyBasePage& page) { return Statuses(static_cast<CAttributeListPage&>(page)); }
    static Column CosLists(CPropertyBasePage& page) {
        DialogDriver d(page);
        return {d.Text(1130), d.Text(1131)};
    }
    static void EditListRow(RangeRoundTripTest& test, CPropertyBasePage& page, int row, const char* typed) {
        test.EditRow(static_cast<CAttributeListPage&>(page), row, IDD_LOGICAL_SLOT, Type(IDC_LOGICAL_SLOT, typed));
    }
    static void EditDayCos(RangeRoundTripTest&, CPropertyBasePage& page) {
        ASSERT_TRUE(DialogDriver(page).ChooseComboItem(1130, "Station COS 2"));
    }

    static const RangePage& Page() {
        static const RangePage kPages[] = {
            {111, 2, "Station Base Program", IDD_RANGE, "Enter Station Range", 0x2203, 101, 8, {7}, 8, "7",
             [](RangeRoundTripTest& t, CPropertyBasePage& p) { EditListRow(t, p, 8, "7"); }, ListColumn},
            {116, 2, "Station Base Program", IDD_RANGE, "Enter Station Range", 0x220D, 101, 0, {2}, 0,
             "Station COS 2", EditDayCos, CosLists},
            {141, 3, "CO Line Base Program", IDD_CO_LINE_RANGE, "Enter CO Line Range", 0x2305, 5, 0, {12}, 0, "12",
             [](RangeRoundTripTest& t, CPropertyBasePage& p) { EditListRow(t, p, 0, "12"); }, ListColumn},
            // Row 3, the hold timer, is the fourth 16-bit value.
            {142, 3, "CO Line Base Program", IDD_CO_LINE_RANGE, "Enter CO Line Range", 0x2307, 5, 6, {0, 250}, 3,
             "250", [](RangeRoundTripTest& t, CPropertyBasePage& p) { EditListRow(t, p, 3, "250"); }, ListColumn},
        };
        for (const RangePage& p : kPages)
            if (p.pgm == std::get<0>(GetParam())) return p;
        throw std::logic_error("no page for this PGM");
    }

    Bytes Stored(WORD entry) { return system.GroupStore<SimItemStore>().Get({Page().code, 0, entry}); }

    template <class PageClass>
    void RoundTrip() {
        const RangePage& p = Page();
        const WORD entries[] = {p.first, WORD(p.first + 1), WORD(p.first + 2)};
        const Bytes held[] = {Stored(entries[0]), Stored(entries[1]), Stored(entries[2])};
        ASSERT_NE(held[0], held[1]);
        ASSERT_NE(held[1], held[2]);
        ASSERT_NE(held[0], held[2]);

        // The range: one answer, the first entry's own values.
        auto* page = OpenWithRange<PageClass>(p.title, p.category, p.pgm, p.rangeDialog, p.caption, entries[0],
                                              entries[2]);
        ASSERT_NE(page, nullptr) << "the range was never read";
        const Column asRange = p.shown(*page);

        Column before[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(ReadRange(*page, p.rangeDialog, p.caption, entries[i], entries[i])) << entries[i];
            before[i] = p.shown(*page);
        }
        EXPECT_EQ(asRange, before[0]) << "a range shows its first entry's values";
        EXPECT_NE(before[0], before[1]) << "two entries shown alike";
        EXPECT_NE(before[1], before[2]) << "two entries shown alike";
        EXPECT_NE(before[0], before[2]) << "two entries shown alike";

        // The middle one, shown and written back unchanged, keeps what it holds: every
        // value went out from the row it was shown in.
        ASSERT_TRUE(ReadRange(*page, p.rangeDialog, p.caption, entries[1], entries[1]));
        PressApply(p.category);
        EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
        EXPECT_EQ(Stored(entries[1]), held[1]) << "an unchanged page wrote other values";

        // One row changed: that entry alone takes it, in that field alone.
        p.edit(*this, *page);
        ASSERT_EQ(p.shown(*page)[size_t(p.changedRow)], p.shownAfter);
        ASSERT_NE(before[1][size_t(p.changedRow)], p.shownAfter) << "the change must change something";
        PressApply(p.category);
        EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
        Bytes changed = held[1];
        std::copy(p.changedTo.begin(), p.changedTo.end(), changed.begin() + long(p.changedAt));
        EXPECT_EQ(Stored(entries[0]), held[0]) << "a neighbour was written";
        EXPECT_EQ(Stored(entries[1]), changed);
        EXPECT_EQ(Stored(entries[2]), held[2]) << "a neighbour was written";

        // Read back, each shows what it held but the one row changed.
        Column after[3];
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(ReadRange(*page, p.rangeDialog, p.caption, entries[i], entries[i])) << entries[i];
            after[i] = p.shown(*page);
        }
        Column expected = before[1];
        expected[size_t(p.changedRow)] = p.shownAfter;
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[1], expected);
        EXPECT_EQ(after[2], before[2]);
    }
};

TEST_P(RangeRoundTripTest, EachEntryShowsItsOwnValuesAndOnlyTheChangedRowOfTheWrittenOneChanges) {
    switch (std::get<0>(GetParam())) {
    case 111: return RoundTrip<C111Page>();
    case 116: return RoundTrip<C116Page>();
    case 141: return RoundTrip<C141Page>();
    case 142: return RoundTrip<C142Page>();
    default: FAIL() << "no page for this PGM";
    }
}

INSTANTIATE_TEST_SUITE_P(PagesAndModels, RangeRoundTripTest,
                         ::testing::Combine(::testing::Values(111, 116, 141, 142),
                                            ::testing::Values("VARO-S", "VARO-M", "VARO-L")),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) +
                                    std::string(std::get<1>(info.param)).substr(5);
                         });

// ---- the station display by COS, over stations of a COS of their own ----

class StationDisplayRoundTripTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    StationDisplayRoundTripTest() : PageSessionFixture(GetParam(), "2.2Bb") {}  // the display is there from 2.2Bb

    // The stations the page lists for that COS type ("DAY", "NIGHT") and level.
    Column Listed(C130Page& page, const char* type, int level) {
        DialogDriver d(page);
        EXPECT_TRUE(d.ChooseComboItem(kDisplayCosType, type));
        EXPECT_TRUE(d.ChooseComboItem(kDisplayCosLevel, std::to_string(level).c_str()));
        const size_t asked = Sent(0x2223).size();
        d.Click(kDisplayGetData);
        EXPECT_TRUE(PumpUntil([&] { return Sent(0x2223).size() > asked && !app->IsWaitDialogOpen(); }));
        Drain();
        return page.Stations();
    }
    static bool Lists(const Column& listed, WORD station) {
        return std::find(listed.begin(), listed.end(), "Station " + std::to_string(station)) != listed.end();
    }
};

TEST_P(StationDisplayRoundTripTest, EachStationIsListedByItsOwnCosAndAChangedOneMovesAlone) {
    const WORD stations[] = {101, 102, 103};
    BYTE day[3], night[3];
    for (int i = 0; i < 3; ++i) {
        const Bytes cos = system.GroupStore<SimItemStore>().Get({0x220D, 0, stations[i]});
        ASSERT_EQ(cos.size(), 2u);
        day[i] = cos[0], night[i] = cos[1];
    }
    ASSERT_TRUE(day[0] != day[1] && day[1] != day[2] && day[0] != day[2]) << "the three must differ";

    auto* page = OpenPage<C130Page>("Station Base Program", 2, 130, [](C130Page&) { return true; });
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 3; ++i) {
        const Column listed = Listed(*page, "DAY", day[i]);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(Lists(listed, stations[j]), i == j) << stations[j] << " in day COS " << int(day[i]);
    }

    // The middle station takes the first one's day COS, as the COS page writes it.
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_EQ(app->RequestSTNStationCOS(0x10, stations[1], stations[1], day[0], night[1]), 0);
    const Column first = Listed(*page, "DAY", day[0]);
    EXPECT_TRUE(Lists(first, stations[0]));
    EXPECT_TRUE(Lists(first, stations[1])) << "the changed station is not listed by its new COS";
    EXPECT_FALSE(Lists(Listed(*page, "DAY", day[1]), stations[1])) << "still listed by its old COS";
    EXPECT_TRUE(Lists(Listed(*page, "DAY", day[2]), stations[2])) << "a neighbour moved";
    EXPECT_TRUE(Lists(Listed(*page, "NIGHT", night[1]), stations[1])) << "its night COS changed too";
}

INSTANTIATE_TEST_SUITE_P(SimModels, StationDisplayRoundTripTest, ::testing::Values("VARO-S", "VARO-M", "VARO-L"),
                         [](const auto& info) { return std::string(info.param).substr(5); });

}  // namespace
