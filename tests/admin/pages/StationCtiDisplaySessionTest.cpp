// The CTI attribute, SMDR account group, DSS copy and station display pages (PGM 123 to
// 125, 130, 131) against the simulated system, as the operator uses them: a range is
// read and written back, a copy is sent once with Apply, and a query fills its list.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
#include "pages/123Page.h"
#include "pages/125Page.h"
#include "pages/130Page.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kStation = "Station Base Program";
constexpr WORD kFrom = 100, kTo = 102;
constexpr WORD kCti = 0x221B, kSmdr = 0x221D, kCopyDss = 0x2221, kCos = 0x220D, kGroupAccess = 0x220F;
constexpr WORD kFlexButtons = 0x220B;

// The limits that differ by model. Each number is used by one of the tests below as the edge
// between an accepted and a refused entry, or as the expected length of a list.
struct ModelCase {
    const char* model;
    int lastSmdrGroup;  // the last numbered SMDR group
    int highestIcmGroup;
    // Sizes both the group list of PGM 131 and the access record seeded for a station, which holds
    // one byte per group.
    int coGroups;
};

class StationCtiDisplayTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    // The version must be one at which the copy and the display pages work; StationCtiGateTest
    // runs the same pages at 2.2Aa, where they refuse.
    StationCtiDisplayTest() : PageSessionFixture(GetParam().model, "2.2Bb") {}

    // Hides the base template of the same name, hence the qualified call. The tests take nullptr
    // to mean that the range was never read.
    template <class Page>
    Page* OpenWithRange(int pgm) {
        return PageSessionFixture::OpenWithRange<Page>(kStation, 2, pgm, IDD_RANGE, "Enter Station Range", kFrom, kTo);
    }

    // Returns a reference into the running simulator, so a record set here is what a page reads
    // next, and a page's write can be looked up here.
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // Covers records whose middle key is 0. The flexible buttons are kept under middle key 3, so
    // the DSS test asks the store directly.
    Bytes StoredAt(WORD code, WORD station) { return Store().Get({code, 0, station}); }
    // Drops the requests with op 0, so that reading a range or reloading does not add to the
    // count. The vector is built anew on each call and covers the whole session, not just the last
    // Apply.
    std::vector<SimRequest> Writes(WORD code) const {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : Sent(code))
            if (r.op != 0) writes.push_back(r);
        return writes;
    }
    // The model is part of the name, as in caldra-pgm-123-VARO-S.png, so the runs for the three
    // models do not overwrite each other's picture.
    QString Png(const char* what) const {
        return platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(what, GetParam().model);
    }
};

TEST_P(StationCtiDisplayTest, CtiModeAndBaudAreWrittenToTheRangeAndReloaded) {
    // Seeds just the first station of the range; the page is expected to show that station's
    // values, mode 1 as "PC Link" and baud code 3 as "9600 bps".
    Store().Set({kCti, 0, kFrom}, {1, 3});
    auto* page = OpenWithRange<C123Page>(123);
    ASSERT_NE(page, nullptr) << "the range was never read";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(kCtiModeList), "PC Link");
    EXPECT_EQ(d.Text(kCtiBaudList), "9600 bps");
    ASSERT_TRUE(d.ChooseComboItem(kCtiModeList, "Modem Link"));
    ASSERT_TRUE(d.ChooseComboItem(kCtiBaudList, "38400 bps"));
    d.SavePng(Png("123"));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(Writes(kCti).size(), 1u);
    // The range comes first, each station as two bytes with the high byte first (0, 100 and 0,
    // 102), then the mode and the baud code. One request covers the three stations.
    EXPECT_EQ(Writes(kCti)[0].data, (Bytes{0, 100, 0, 102, 2, 5}));
    // The system spreads the single range write over one record per station, so the middle station
    // 101 is checked too.
    for (WORD station = kFrom; station <= kTo; ++station) EXPECT_EQ(StoredAt(kCti, station), (Bytes{2, 5}));

    // Without clearing the list the condition below would hold before the reload, and the test
    // would pass on the old text.
    page->GetControl<CComboBox>(kCtiModeList)->SetCurSel(-1);
    Reload([&] { return d.Text(kCtiModeList) == "Modem Link"; });
    EXPECT_EQ(d.Text(kCtiBaudList), "38400 bps");
}

// A code the table lacks shows no entry and goes back as it was read, not as 0xFF.
TEST_P(StationCtiDisplayTest, ACtiCodeTheTableLacksIsWrittenBackUnchanged) {
    // Mode 9 has no entry in the list, while baud code 2 has one.
    Store().Set({kCti, 0, kFrom}, {9, 2});
    auto* page = OpenWithRange<C123Page>(123);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(page->GetControl<CComboBox>(kCtiModeList)->GetCurSel(), -1);
    // Changing the baud alone shows that the record is put together from both sources: the mode 9
    // as it was read and the new baud code 0.
    ASSERT_TRUE(d.ChooseComboItem(kCtiBaudList, "1200 bps"));
    PressApply(2);
    ASSERT_EQ(Writes(kCti).size(), 1u);
    EXPECT_EQ(Writes(kCti)[0].data, (Bytes{0, 100, 0, 102, 9, 0}));
}

TEST_P(StationCtiDisplayTest, SmdrGroupZeroReadsBackAsNotAssigned) {
    const int last = GetParam().lastSmdrGroup;
    Store().Set({kSmdr, 0, kFrom}, {5});
    auto* page = OpenWithRange<C124Page>(124);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    auto* list = page->GetControl<CComboBox>(kSmdrGroupList);
    // For a last group of 23 that makes 24 numbers from "0" to "23" and one more entry, 25 in
    // total.
    ASSERT_EQ(list->GetCount(), last + 2) << "\"0\" to the last group, then \"Not Assigned\"";
    EXPECT_EQ(d.Text(kSmdrGroupList), "5");
    d.SavePng(Png("124"));
    struct Choice {
        std::string entry;
        BYTE written;
        const char* readBack;
    };
    // Must outlive the loop, because one of the choices keeps a pointer into this string as its
    // expected text.
    const std::string lastText = std::to_string(last);
    // "0" and "Not Assigned" are two entries for the same written byte, 0. Since the byte cannot
    // tell them apart, both come back as "Not Assigned".
    for (const Choice& c : {Choice{"0", 0, "Not Assigned"}, Choice{lastText, BYTE(last), lastText.c_str()},
                            Choice{"Not Assigned", 0, "Not Assigned"}}) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(d.ChooseComboItem(kSmdrGroupList, c.entry.c_str()));
        // The writes of earlier rounds stay in the list, so each Apply is judged by the growth of
        // the count.
        const size_t before = Writes(kSmdr).size();
        PressApply(2);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        ASSERT_EQ(Writes(kSmdr).size(), before + 1);
        EXPECT_EQ(Writes(kSmdr).back().data, (Bytes{0, 100, 0, 102, c.written}));
        // For the last group and for "Not Assigned" the text expected back equals the entry just
        // chosen, so the selection is removed to make the reload prove itself.
        list->SetCurSel(-1);
        Reload([&] { return d.Text(kSmdrGroupList) == c.readBack; });
    }
}

TEST_P(StationCtiDisplayTest, DssButtonsAreCopiedToAStationAndToAnIcmGroup) {
    // The page has nothing to read when it opens, so the condition to wait for is simply true.
    auto* page = OpenPage<C125Page>(kStation, 2, 125, [](C125Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kCopyDss).empty()) << "showing the page sent a request";
    // The source record can be set after the page was opened, because the copy happens inside the
    // system and the page never holds the buttons.
    Store().Set({kFlexButtons, 3, 100}, {0, 5, 0x02, 0x01});
    DialogDriver d(*page);
    d.SetText(kCopyDssStation, "100");
    ASSERT_TRUE(d.ChooseComboItem(kCopyDssType, "To Station"));
    d.SetText(kCopyDssDestination, "101");
    d.SavePng(Png("125"));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(Writes(kCopyDss).size(), 1u);
    // Source station in two bytes, then 0 for "To Station", then the destination in two bytes. For
    // a group the middle byte is 1.
    EXPECT_EQ(Writes(kCopyDss)[0].data, (Bytes{0, 100, 0, 0, 101}));
    EXPECT_EQ(Store().Get({kFlexButtons, 3, 101}), (Bytes{0, 5, 0x02, 0x01})) << "the buttons were not copied";

    const int highest = GetParam().highestIcmGroup;
    struct Case {
        int group;
        const char* refusal;
    };
    // Tries both sides of the limit: on VARO-S 6 and 0 are refused and 5 is sent. The source
    // station "100" stays in its field from the copy above.
    for (const Case& c : {Case{highest + 1, kEnterValidIcmGroup}, Case{0, kEnterValidIcmGroup}, Case{highest, nullptr}}) {
        SCOPED_TRACE(c.group);
        ASSERT_TRUE(d.ChooseComboItem(kCopyDssType, "To ICM Group"));
        d.SetText(kCopyDssDestination, std::to_string(c.group).c_str());
        const size_t before = Writes(kCopyDss).size();
        // The second argument is false where the page must refuse, so that no write is expected to
        // follow.
        PressApply(2, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_EQ(boxes.LastText(), c.refusal);
            EXPECT_EQ(Writes(kCopyDss).size(), before);
        } else {
            EXPECT_EQ(boxes.LastText(), kSuccess);
            ASSERT_EQ(Writes(kCopyDss).size(), before + 1);
            EXPECT_EQ(Writes(kCopyDss).back().data, (Bytes{0, 100, 1, 0, BYTE(highest)}));
        }
    }
}

TEST_P(StationCtiDisplayTest, StationsOfACosAreListedFromEveryPart) {
    // Every station in day and night COS 1 (each starts in a COS of its own), but five.
    for (WORD station : SimStationsIn(system, 1, 0xFFFF)) Store().Set({kCos, 0, station}, {1, 1});
    int holding = 0;
    for (WORD station : {WORD(100), WORD(101), WORD(102), WORD(103), WORD(104)}) {
        // The record is day COS, then night COS. These five move to night COS 3 but keep day COS
        // 1, so they still belong to the full day list queried further down.
        Store().Set({kCos, 0, station}, {1, 3});
        ++holding;
    }
    auto* page = OpenPage<C130Page>(kStation, 2, 130, [](C130Page&) { return true; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(d.IsEnabled(kDisplayGetData));
    ASSERT_TRUE(d.ChooseComboItem(kDisplayCosType, "NIGHT"));
    ASSERT_TRUE(d.ChooseComboItem(kDisplayCosLevel, "3"));
    d.Click(kDisplayGetData);
    // A filled list is not enough, since a reply may come in parts; the wait dialog must be gone
    // as well.
    ASSERT_TRUE(PumpUntil([&] { return !page->Stations().empty() && !app->IsWaitDialogOpen(); }));
    ASSERT_FALSE(Sent(0x2223).empty());
    // The query carries 2 for "NIGHT" and then the level as shown in the list.
    EXPECT_EQ(Sent(0x2223).back().data, (Bytes{2, 3}));
    const std::vector<CString> stations = page->Stations();
    ASSERT_EQ(stations.size(), size_t(holding));
    EXPECT_EQ(stations.front(), "Station 100");
    EXPECT_EQ(stations.back(), "Station 104");
    // Filling the list must leave the operator's choices as they were, so that the same query can
    // be repeated.
    EXPECT_EQ(d.Text(kDisplayCosType), "NIGHT");
    EXPECT_EQ(d.Text(kDisplayCosLevel), "3");
    d.SavePng(Png("130"));

    // Every station in day COS 1: a list long enough to come in parts.
    std::vector<WORD> all = SimStationsIn(system, 1, 0xFFFF);
    // Guards the purpose of the test: with a short list the checks below would pass without any
    // parts having been joined.
    ASSERT_GT(all.size(), 50u) << "too few stations for a reply in three parts";
    ASSERT_TRUE(d.ChooseComboItem(kDisplayCosType, "DAY"));
    ASSERT_TRUE(d.ChooseComboItem(kDisplayCosLevel, "1"));
    d.Click(kDisplayGetData);
    // The five stations of the night query are still listed at first, so waiting for a list that
    // is not empty would end at once. A changed size marks the new reply.
    ASSERT_TRUE(PumpUntil([&] { return page->Stations().size() != size_t(holding) && !app->IsWaitDialogOpen(); }));
    const std::vector<CString> everyStation = page->Stations();
    ASSERT_EQ(everyStation.size(), all.size()) << "the parts were not all listed, or listed twice";
    EXPECT_EQ(everyStation.front(), "Station " + FormatInt(all.front()));
    EXPECT_EQ(everyStation.back(), "Station " + FormatInt(all.back()));
}

TEST_P(StationCtiDisplayTest, StationsOfACoGroupAreListedAndAnEmptyReplyEmptiesTheList) {
    Bytes flags(size_t(GetParam().coGroups), 0);
    // The bytes count from 0 and the groups from 1, so index 4 gives access to group 5.
    flags[4] = 1;
    for (WORD station : {WORD(100), WORD(102)}) Store().Set({kGroupAccess, 0, station}, flags);
    auto* page = OpenPage<C131Page>(kStation, 2, 131, [](C131Page&) { return true; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    auto* groups = page->GetControl<CComboBox>(kDisplayCoGroup);
    // Unlike the SMDR list there is no extra entry here: the list has exactly one line per group.
    ASSERT_EQ(groups->GetCount(), GetParam().coGroups);
    ASSERT_TRUE(d.ChooseComboItem(kDisplayCoGroup, "5"));
    d.Click(kDisplayGetData);
    ASSERT_TRUE(PumpUntil([&] { return page->Stations().size() == 2 && !app->IsWaitDialogOpen(); }));
    // The query sends the group number as displayed, 5, not the list index 4.
    EXPECT_EQ(Sent(0x2225).back().data, (Bytes{5}));
    EXPECT_EQ(page->Stations()[0], "Station 100");
    d.SavePng(Png("131"));

    // Neither seeded station has group 6. The list holds two stations at this point, so finding it
    // empty shows that the second query took effect.
    ASSERT_TRUE(d.ChooseComboItem(kDisplayCoGroup, "6"));
    d.Click(kDisplayGetData);
    ASSERT_TRUE(PumpUntil([&] { return page->Stations().empty() && !app->IsWaitDialogOpen(); }))
        << "a reply without stations left the list as it was";
    EXPECT_EQ(d.Text(kDisplayCoGroup), "6");
}

// The suffix cuts the five characters of "VARO-" and leaves S, M or L, because gtest does not
// accept a hyphen in a parameter name.
INSTANTIATE_TEST_SUITE_P(SimModels, StationCtiDisplayTest,
                         ::testing::Values(ModelCase{"VARO-S", 23, 5, 24}, ModelCase{"VARO-M", 99, 15, 72},
                                           ModelCase{"VARO-L", 99, 15, 72}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- the version gates and the refusals before any field ----

class StationCtiGateTest : public PageSessionFixture {
protected:
    StationCtiGateTest() : PageSessionFixture("VARO-M", "2.2Aa") {}
};

// The three pages refuse at different moments: the copy on Apply, the COS display on opening with
// its controls disabled, and the CO group display on opening and again on each request for data.
TEST_F(StationCtiGateTest, BelowTheirVersionsTheCopyAndTheDisplaysRefuse) {
    auto* copy = OpenPage<C125Page>(kStation, 2, 125, [](C125Page&) { return true; });
    ASSERT_NE(copy, nullptr);
    // The fields are still empty here. If the page checked them before the version, the message
    // would be about the station instead.
    PressApply(2, false);
    EXPECT_EQ(boxes.LastText(), kCopyDssNeedsVersion) << "fields were looked at first";
    EXPECT_TRUE(Sent(kCopyDss).empty());

    // The next wait ends as soon as some message is recorded, so the one from the copy page has to
    // go first.
    boxes.Clear();
    auto* byCos = OpenPage<C130Page>(kStation, 2, 130, [](C130Page&) { return true; });
    ASSERT_NE(byCos, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Records().empty(); }));
    EXPECT_EQ(boxes.LastText(), k130NeedsVersion);
    DialogDriver d130(*byCos);
    for (int id : {kDisplayGetData, kDisplayStations, kDisplayCosType, kDisplayCosLevel})
        EXPECT_FALSE(d130.IsEnabled(id)) << id;

    boxes.Clear();
    auto* byGroup = OpenPage<C131Page>(kStation, 2, 131, [](C131Page&) { return true; });
    ASSERT_NE(byGroup, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.Records().empty(); }));
    EXPECT_EQ(boxes.LastText(), k131NeedsVersion);
    // The click below must bring up the same text again; without clearing, the message from
    // opening the page would satisfy the check.
    boxes.Clear();
    DialogDriver d131(*byGroup);
    EXPECT_TRUE(d131.IsEnabled(kDisplayGetData));
    d131.Click(kDisplayGetData);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), k131NeedsVersion);
    EXPECT_TRUE(Sent(0x2225).empty());
}

class StationCopyRulesTest : public PageSessionFixture, public ::testing::WithParamInterface<const char*> {
protected:
    StationCopyRulesTest() : PageSessionFixture(GetParam(), "2.2Ba") {}
};

// Every refusal of the copy, in the order the fields are looked at, sends nothing; at
// the first version that has it, a copy to the highest ICM group goes out.
TEST_P(StationCopyRulesTest, RefusalsSendNothingAndTheFirstVersionCopies) {
    auto* page = OpenPage<C125Page>(kStation, 2, 125, [](C125Page&) { return true; });
    ASSERT_NE(page, nullptr);
    const bool small = std::string(GetParam()) == "VARO-S";
    struct Case {
        const char* station;
        const char* type;  // nullptr: none chosen
        const char* destination;
        const char* message;
    };
    // Each row is refused by one field, with the fields checked before it valid, so the message
    // tells which check stopped the copy. The groups 6 and 16 are one above the limit of their
    // model.
    const Case cases[] = {
        {"9999", "To Station", "101", kEnterValidStation},
        {"", "To Station", "101", kEnterValidStation},
        {"100", "To Station", "9999", kEnterValidStation},
        {"100", nullptr, "101", kSelectDestinationTypeFirst},
        {"100", "To ICM Group", small ? "6" : "16", kEnterValidIcmGroup},
        // Texts that are no number, though their leading digits are a station or a group.
        {"100a", "To Station", "101", kEnterValidStation},
        {"100", "To Station", "101a", kEnterValidStation},
        {"100", "To ICM Group", "1x", kEnterValidIcmGroup},
        {"100", "To ICM Group", "ab", kEnterValidIcmGroup},
    };
    DialogDriver d(*page);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.station) + "/" + (c.type ? c.type : "none") + "/" + c.destination);
        d.SetText(kCopyDssStation, c.station);
        // A row without a type has to remove the selection, since the list still holds the type of
        // the row before.
        if (c.type) ASSERT_TRUE(d.ChooseComboItem(kCopyDssType, c.type));
        else page->GetControl<CComboBox>(kCopyDssType)->SetCurSel(-1);
        d.SetText(kCopyDssDestination, c.destination);
        PressApply(2, false);
        EXPECT_EQ(boxes.LastText(), c.message);
    }
    // Checked once after the loop, which is enough because requests of earlier rows would still be
    // counted.
    EXPECT_TRUE(Sent(kCopyDss).empty());

    // The first version that has the copy takes the highest ICM group.
    const BYTE highest = small ? 5 : 15;
    ASSERT_TRUE(d.ChooseComboItem(kCopyDssType, "To ICM Group"));
    // A BYTE is promoted to int by to_string, so 5 becomes the text "5" and not a control
    // character. The station field still holds "100" from the last row.
    d.SetText(kCopyDssDestination, std::to_string(highest).c_str());
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(Sent(kCopyDss).size(), 1u);
    EXPECT_EQ(Sent(kCopyDss)[0].data, (Bytes{0, 100, 1, 0, highest}));
}

// Two models are enough to cover both group limits, 5 and 15.
INSTANTIATE_TEST_SUITE_P(SimModels, StationCopyRulesTest, ::testing::Values("VARO-S", "VARO-M"),
                         [](const auto& info) { return std::string(info.param).substr(5); });
}  // namespace
