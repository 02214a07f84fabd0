// The station COS, CO line group access, page zone and ICM tenancy pages (PGM 116 to
// 120) against the simulated system, as the operator uses them: a station range is
// chosen and read, the lists or the Button View check list are changed, the write goes
// out (from Apply for 116 and 120, from the check list's OK for 117 to 119) and a
// Reload or Get Data shows what the system now holds.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/116Page.h"
#include "pages/120Page.h"
#include "shell/ButtonViewDlg.h"
#include "shell/CaldraApp.h"
#include "ui/CheckListBox.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

constexpr const char* kSuccess = "Update VARO System successfully";
// The text a refused write must show, compared word for word like the success.
constexpr const char* kFailure = "Can't update VARO System successfully";
constexpr const char* kStation = "Station Base Program";
constexpr const char* kChooseGroup = "You must select ICM Tenancy Group Index";
constexpr WORD kFrom = 100, kTo = 102;
// Each code serves twice: as the first part of the key under which the system stores the data, and
// as the filter over the requests sent.
constexpr WORD kCos = 0x220D, kGroupAccess = 0x220F, kInternalZones = 0x2211, kConferenceZones = 0x2213,
               kTenancy = 0x2215;

// The counts that differ between models. In the cases below the conference zones are numbered on
// from the internal ones, so the first is internalZones + 1: 11 after 10, 31 after 30.
struct ModelCase {
    const char* model;
    int groupAccessFlags;  // CO line groups of the model
    int internalZones, conferenceZones;
    int firstConferenceZone;  // as the check list numbers it
    int tenancyGroups;
};

// The pages are driven in two ways. 116 and 120 are edited in place and written by PressApply; 117
// to 119 open the Button View, whose OK writes at once, so those tests queue the dialogs before
// they click and then look at WritesWith and StoredAt.
class CosZonePagesTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    CosZonePagesTest() : PageSessionFixture(GetParam().model) {}

    bool Small() const { return std::string(GetParam().model) == "VARO-S"; }

    // Opens the page and reads kFrom to kTo through its range "Setting", whose dialog
    // has the caption given.
    template <class Page>
    Page* OpenWithRange(int pgm, const char* caption = "Enter Station Range") {
        // Qualified because this template hides the base's template of the same name.
        return PageSessionFixture::OpenWithRange<Page>(kStation, 2, pgm, IDD_RANGE, caption, kFrom, kTo);
    }

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    Bytes StoredAt(WORD code, WORD station) { return Store().Get({code, 0, station}); }

    // The Button View as it opens: its caption, item texts and checks; then toggles
    // the items given and saves its picture.
    static platform::ScriptedDialogs::Filler CheckList(const char* caption, const char* first, int count,
                                                       std::vector<int> toggle, std::string png) {
        // The filler runs later, when the dialog opens, so it takes copies. Of the caption and the
        // first item it copies just the pointers, so their text must live until then.
        return [=](DialogDriver& d) {
            EXPECT_EQ(d.Dialog()->GetWindowText(), caption);
            EXPECT_EQ(d.ListRowCount(IDC_BUTTON_LIST), count);
            EXPECT_EQ(d.ListCell(IDC_BUTTON_LIST, 0, 0), first);
            auto* view = dynamic_cast<CButtonViewDlg*>(d.Dialog());
            // An ASSERT in here leaves the filler, not the test: the rows below would need the
            // view, and OK is then not pressed.
            ASSERT_NE(view, nullptr);
            // Each row listed is turned to the opposite of what it shows, so the result depends on
            // the checks the page passed in. With the first and last checked, toggling first,
            // second and last leaves just the second.
            for (int row : toggle)
                d.SetListItemCheck(IDC_BUTTON_LIST, row, view->m_list.GetCheck(row) != BST_CHECKED);
            d.SavePng(platform::ArtefactsDir() + QString::fromStdString(png));
            d.Ok();
        };
    }
    QString Png(const char* what) const {
        return platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(what, GetParam().model);
    }
    std::string ViewPng(const char* kind) const {
        return std::string("/caldra-button-view-") + kind + "-" + GetParam().model + ".png";
    }
    // Writes of code since the log-on, with their operation.
    std::vector<SimRequest> WritesWith(WORD code) const {
        // Reads carry operation 0. The writes seen in these tests carry 0x10, or 0x11 and 0x1F
        // when split, so anything but 0 counts as a write.
        std::vector<SimRequest> writes;
        for (const SimRequest& r : Sent(code))
            if (r.op != 0) writes.push_back(r);
        return writes;
    }
};

TEST_P(CosZonePagesTest, StationCosIsWrittenToTheRangeAndReloaded) {
    // The first byte is the day COS and the second the night COS. They differ so that exchanged
    // lists would show.
    Store().Set({kCos, 0, kFrom}, {2, 5});
    auto* page = OpenWithRange<C116Page>(116);
    ASSERT_NE(page, nullptr) << "the range was never read";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(kStationRangeFrom), "100");
    EXPECT_EQ(d.Text(kStationRangeTo), "102");
    EXPECT_EQ(d.Text(1130), "Station COS 2") << "day";
    EXPECT_EQ(d.Text(1131), "Station COS 5") << "night";
    ASSERT_TRUE(d.ChooseComboItem(1130, "Station COS 3"));
    ASSERT_TRUE(d.ChooseComboItem(1131, "Station COS 7"));
    d.SavePng(Png("116"));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(WritesWith(kCos).size(), 1u);
    // Each end of the range goes out in two bytes, high byte first: 100 is 0, 100 and 102 is 0,
    // 102. The day and night COS follow.
    EXPECT_EQ(WritesWith(kCos)[0].data, (Bytes{0, 100, 0, 102, 3, 7}));
    for (WORD station = kFrom; station <= kTo; ++station) EXPECT_EQ(StoredAt(kCos, station), (Bytes{3, 7})) << station;

    // The day list is emptied so that the wait below can be met only by a fresh read, not by the
    // choice made earlier.
    page->GetControl<CComboBox>(1130)->SetCurSel(-1);
    Reload([&] { return d.Text(1130) == "Station COS 3"; });
    EXPECT_EQ(d.Text(1131), "Station COS 7");
}

TEST_P(CosZonePagesTest, GroupAccessIsWrittenFromTheCheckListInOneWriteOrTwoParts) {
    const int count = GetParam().groupAccessFlags;
    Bytes preset(size_t(count), 0);
    // The first and the last flag are set, so a reply that lost its beginning or its end on the
    // way to the page is noticed.
    preset[0] = 1, preset[size_t(count) - 1] = 1;
    Store().Set({kGroupAccess, 0, kFrom}, preset);
    auto* page = OpenWithRange<C117Page>(117);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Flags().size(), size_t(count)) << "a reply in parts was not assembled whole";
    EXPECT_EQ(page->Flags().front(), 1);
    EXPECT_EQ(page->Flags().back(), 1);
    DialogDriver d(*page);
    EXPECT_TRUE(d.IsEnabled(kSetCoLineGroupAccess));
    d.SavePng(Png("117"));

    // Apply writes nothing on this page.
    boxes.Clear();
    // Apply is clicked on the sheet directly and the events are run, since here no write and no
    // result are to be waited for.
    ASSERT_TRUE(DialogDriver(*Sheet(2)).Click(ID_APPLY_NOW));
    PumpEvents();
    EXPECT_TRUE(WritesWith(kGroupAccess).empty()) << "Apply wrote";

    // Both dialogs are queued in the order they open: the check list first, then the box shown
    // while its OK writes.
    dialogs.Expect(IDD_BUTTON_VIEW,
                   CheckList("Set Access Group", "Access Group 1", count, {0, 1, count - 1}, ViewPng("0")));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_TRUE(d.Click(kSetCoLineGroupAccess));
    PumpEvents();
    // If the write had not started, the second dialog would still be waiting in the queue.
    EXPECT_TRUE(dialogs.Pending().empty()) << "the check list's OK wrote nothing";
    EXPECT_EQ(boxes.LastText(), kSuccess);

    // Flags 0 and count - 1 were set and are toggled off, flag 1 is toggled on, so it alone
    // remains.
    Bytes expected(size_t(count), 0);
    expected[1] = 1;
    const auto writes = WritesWith(kGroupAccess);
    if (count <= C117Page::kFlagsInOneWrite) {
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].op, 0x10);
        EXPECT_EQ(writes[0].data.size(), 4u + size_t(count));
    } else {
        // The split is made after 50 flags. Of 72 the first part takes 50 and the second 22, and
        // with four more bytes in each they are 54 and 26 bytes long. 0x11 marks the first part
        // and 0x1F the last.
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_EQ(writes[0].op, 0x11);
        EXPECT_EQ(writes[0].data.size(), 4u + 50u);
        EXPECT_EQ(writes[1].op, 0x1F);
        EXPECT_EQ(writes[1].data.size(), 4u + size_t(count) - 50u);
    }
    // The parts must have been joined again in the system, for all three stations and not just for
    // the first.
    for (WORD station = kFrom; station <= kTo; ++station)
        EXPECT_EQ(StoredAt(kGroupAccess, station), expected) << station;

    // The page keeps its flags as int, so the bytes are converted before the two are compared.
    std::vector<int> shown(expected.begin(), expected.end());
    Reload([&] { return page->Flags() == shown; });
}

TEST_P(CosZonePagesTest, PageZonesAreWrittenFromTheCheckListAndReadBack) {
    const ModelCase& m = GetParam();
    // This page's range dialog has a caption of its own, unlike the other pages that use the
    // default.
    auto* internal = OpenWithRange<C118Page>(118, "Enter Range");
    ASSERT_NE(internal, nullptr);
    ASSERT_EQ(internal->Flags().size(), size_t(m.internalZones));
    DialogDriver(*internal).SavePng(Png("118"));
    dialogs.Expect(IDD_BUTTON_VIEW,
                   CheckList("Set Internal Page Zone", "Int Page Zone 1", m.internalZones, {0, 2}, ViewPng("1")));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_TRUE(DialogDriver(*internal).Click(kSetInternalPageZone));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Nothing was preset, so the toggled rows 0 and 2 go from off to on and the others stay 0.
    Bytes zones(size_t(m.internalZones), 0);
    zones[0] = zones[2] = 1;
    // The last station of the range is checked here and the first one for the conference zones.
    EXPECT_EQ(StoredAt(kInternalZones, kTo), zones);
    Reload([&] { return internal->Flags() == std::vector<int>(zones.begin(), zones.end()); });

    auto* conference = OpenWithRange<C119Page>(119);
    ASSERT_NE(conference, nullptr);
    ASSERT_EQ(conference->Flags().size(), size_t(m.conferenceZones));
    DialogDriver(*conference).SavePng(Png("119"));
    // The string stays alive until the end of the test, because the filler keeps a pointer to its
    // text.
    const std::string first = "Conf. Page Zone " + std::to_string(m.firstConferenceZone);
    dialogs.Expect(IDD_BUTTON_VIEW, CheckList("Set Conference Page Zone", first.c_str(), m.conferenceZones,
                                              {m.conferenceZones - 1}, ViewPng("2")));
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    ASSERT_TRUE(DialogDriver(*conference).Click(kSetConferencePageZone));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The last zone alone is set, which shows that the list reaches the model's full count of
    // conference zones.
    Bytes conferenceZones(size_t(m.conferenceZones), 0);
    conferenceZones.back() = 1;
    EXPECT_EQ(StoredAt(kConferenceZones, kFrom), conferenceZones);
    Reload([&] { return conference->Flags() == std::vector<int>(conferenceZones.begin(), conferenceZones.end()); });

    // Neither page writes from Apply.
    for (int pgm : {118, 119}) {
        // Both pages are reached through their common base class, as nothing here depends on which
        // of them is open.
        ASSERT_NE(OpenPage<CStationFlagsPage>(kStation, 2, pgm, [](auto&) { return true; }), nullptr);
        ASSERT_TRUE(DialogDriver(*Sheet(2)).Click(ID_APPLY_NOW));
        PumpEvents();
    }
    // The one write of each page is the one its check list made above; a second would have come
    // from Apply.
    EXPECT_EQ(WritesWith(kInternalZones).size(), 1u);
    EXPECT_EQ(WritesWith(kConferenceZones).size(), 1u);
}

TEST_P(CosZonePagesTest, TenancyGroupIsReadOnGetDataAndWrittenByApply) {
    const int groups = GetParam().tenancyGroups;
    // Two bytes hold the attendant's number, high byte first, and one byte per tenancy group
    // follows, so flag n is at byte 2 + n.
    Bytes preset(size_t(2 + groups), 0);
    preset[0] = 0, preset[1] = 101, preset[2] = 1;  // attendant 101, access group 1
    // These data belong to a tenancy group and not to a station: the group is the item and the
    // station is 0.
    Store().Set({kTenancy, 1, 0}, preset);
    auto* page = OpenPage<C120Page>(kStation, 2, 120, [](C120Page&) { return true; });
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kTenancy).empty()) << "the page read when shown";
    DialogDriver d(*page);
    EXPECT_EQ(page->GetControl<CComboBox>(kTenancyGroupList)->GetCount(), groups);
    // The attendant can be edited only after Get Data has filled the page.
    EXPECT_FALSE(d.IsEnabled(kTenancyAttendant));

    // Neither a read nor a write without a group.
    for (bool apply : {false, true}) {
        // The boxes are cleared on each pass, or the message from Get Data would still be the last
        // one when Apply is tested.
        boxes.Clear();
        if (apply) PressApply(2, false);
        else ASSERT_TRUE(d.Click(kTenancyGetData));
        EXPECT_EQ(boxes.LastText(), kChooseGroup) << (apply ? "Apply" : "Get Data");
    }
    EXPECT_TRUE(Sent(kTenancy).empty());

    // The list counts from 0 as the system's items do, so position 1 is group 2 and matches the
    // preset above.
    ASSERT_TRUE(d.ChooseComboIndex(kTenancyGroupList, 1));
    ASSERT_TRUE(d.Click(kTenancyGetData));
    // The text and the closed wait dialog are both needed: the field may be filled while the read
    // is still being finished.
    ASSERT_TRUE(PumpUntil([&] { return d.Text(kTenancyAttendant) == "101" && !app->IsWaitDialogOpen(); }));
    EXPECT_EQ(Sent(kTenancy).back().item, 1) << "group 2 is item 1";
    ASSERT_EQ(page->Flags().size(), size_t(groups));
    EXPECT_EQ(page->Flags()[0], 1);

    // The attendant's checks, each refusing before anything is sent; digits past an int
    // are no station, not the station 102 their low bits make.
    const struct {
        // The last two are 2^32 + 102 and 2^64 + 102, so a conversion that overflowed would turn
        // them into the existing station 102 and let them through. 9999 is short enough but is no
        // station here.
        const char* text;
        const char* message;
    } refusals[] = {{"12*", "'*' is not valid digit"},
                    {"9999", "Enter valid station value"},
                    {"4294967398", "Enter valid station value"},
                    {"18446744073709551718", "Enter valid station value"}};
    for (const auto& r : refusals) {
        d.SetText(kTenancyAttendant, r.text);
        PressApply(2, false);
        EXPECT_EQ(boxes.LastText(), r.message) << r.text;
    }
    // Checked after the whole loop: none of the four attempts may have left a write behind.
    EXPECT_EQ(WritesWith(kTenancy).size(), 0u);

    // No communicating box is queued here, because on this page OK just keeps the checks and Apply
    // sends them together with the attendant. Group 1 was on and goes off, the last group goes on.
    dialogs.Expect(IDD_BUTTON_VIEW, CheckList("Set Access Group", "Access Group 1", groups, {0, groups - 1},
                                              "/caldra-button-view-0-120-" + std::string(GetParam().model) + ".png"));
    ASSERT_TRUE(d.Click(kTenancySetAccessGroup));
    PumpEvents();
    d.SetText(kTenancyAttendant, "102");
    d.SavePng(Png("120"));
    PressApply(2);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    Bytes written(size_t(2 + groups), 0);
    // 102 fits in the low byte, so the high byte stays 0, and the flag of group 1 has to be gone
    // again.
    written[1] = 102, written.back() = 1;
    EXPECT_EQ(Store().Get({kTenancy, 1, 0}), written) << "the attendant goes in binary";

    // An empty attendant is written as 0; Get Data shows it empty again.
    d.SetText(kTenancyAttendant, "");
    PressApply(2);
    EXPECT_EQ(Store().Get({kTenancy, 1, 0})[1], 0);
    // The "?" makes sure that the empty field comes from the 0 that was read, and not from the
    // text cleared before Apply.
    d.SetText(kTenancyAttendant, "?");
    ASSERT_TRUE(d.Click(kTenancyGetData));
    ASSERT_TRUE(PumpUntil([&] { return d.Text(kTenancyAttendant).IsEmpty() && !app->IsWaitDialogOpen(); }));
    // Changing the attendant alone must not lose the group's flags, which went out again with it.
    EXPECT_EQ(page->Flags().back(), 1);
}

// As in the other suites the name is the model without "VARO-", since a hyphen is not allowed in a
// test name.
INSTANTIATE_TEST_SUITE_P(SimModels, CosZonePagesTest,
                         ::testing::Values(ModelCase{"VARO-S", 24, 10, 5, 11, 5},
                                           ModelCase{"VARO-M", 72, 30, 10, 31, 15},
                                           ModelCase{"VARO-L", 72, 30, 10, 31, 15}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- rules beyond the per-model walk ----

class CosZoneRulesTest : public PageSessionFixture {
protected:
    // This model has 72 access groups, enough for the write to be split in two parts, which the
    // first two tests rely on.
    CosZoneRulesTest() : PageSessionFixture("VARO-M") {}
};

// When the first part of the split write cannot be sent, the second is not sent
// either: one lost line, not two.
TEST_F(CosZoneRulesTest, ASplitWriteStopsWhenItsFirstPartCannotBeSent) {
    auto* page = OpenPage<C117Page>(kStation, 2, 117, [](C117Page& p) { return p.m_received != 0; });
    ASSERT_NE(page, nullptr);
    dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
        d.SetText(IDC_RANGE_FROM, "100");
        d.SetText(IDC_RANGE_TO, "100");
        d.Ok();
    });
    ASSERT_TRUE(DialogDriver(*page).Click(kStationRangeSetting));
    // All 72 flags must be there before the check list opens, or the write would be shorter and
    // might not be split.
    ASSERT_TRUE(PumpUntil([&] { return page->Flags().size() == 72 && !app->IsWaitDialogOpen(); }));
    // The line is closed from inside the dialog, after the range was read and just before OK
    // starts the write, so the first part is the first thing to fail.
    dialogs.Expect(IDD_BUTTON_VIEW, [&](DialogDriver& d) {
        app->m_protocol.Close();
        d.Ok();
    });
    boxes.Clear();
    ASSERT_TRUE(DialogDriver(*page).Click(kSetCoLineGroupAccess));
    Drain();
    // The matching boxes are counted rather than looked at last, because a second attempt would
    // show the same text again.
    size_t lost = 0;
    for (const auto& record : boxes.Records()) lost += record.text.str() == "Physical Line is disconnected";
    EXPECT_EQ(lost, 1u) << "the second part was sent after the first failed";
    // The read of the range did reach the system, so requests of this code are allowed as long as
    // they are reads.
    for (const SimRequest& r : Sent(kGroupAccess)) EXPECT_EQ(r.op, 0) << "a part reached the system";
}

// A refused part shows the failure, never the success.
TEST_F(CosZoneRulesTest, ARefusedSplitWriteShowsTheFailure) {
    auto* page = OpenPage<C117Page>(kStation, 2, 117, [](C117Page& p) { return p.m_received != 0; });
    ASSERT_NE(page, nullptr);
    dialogs.Expect(IDD_RANGE, [](DialogDriver& d) {
        d.SetText(IDC_RANGE_FROM, "100");
        d.SetText(IDC_RANGE_TO, "101");
        d.Ok();
    });
    ASSERT_TRUE(DialogDriver(*page).Click(kStationRangeSetting));
    ASSERT_TRUE(PumpUntil([&] { return page->Flags().size() == 72 && !app->IsWaitDialogOpen(); }));
    // The fault is set after the range was read and covers writes alone, so the page is filled
    // normally and the refusal meets the write.
    SimFaults faults;
    faults.refuseWrite = {kGroupAccess};
    system.SetFaults(faults);
    dialogs.Expect(IDD_BUTTON_VIEW, [](DialogDriver& d) {
        // Row 60 lies past the first 50 flags, so the change itself travels in the second part
        // while the first carries nothing new.
        d.SetListItemCheck(IDC_BUTTON_LIST, 60, true);
        d.Ok();
    });
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    boxes.Clear();
    ASSERT_TRUE(DialogDriver(*page).Click(kSetCoLineGroupAccess));
    PumpEvents();
    // Without a box the loop below would check nothing and pass.
    ASSERT_FALSE(boxes.Records().empty());
    // The boxes are all compared, so a success shown for one part and a failure for the other is
    // caught too.
    for (const auto& record : boxes.Records()) EXPECT_EQ(record.text.str(), kFailure);
    // Station 100 must still read 72 zeros, so nothing of the refused write was stored.
    EXPECT_EQ(system.GroupStore<SimItemStore>().Get({kGroupAccess, 0, 100}), Bytes(72, 0));
}

// The zone pages size their flags by every reply: a later reply with more zones than
// the first is read whole, never written past the first reply's flags.
TEST_F(CosZoneRulesTest, ZoneFlagsAreSizedByEveryReply) {
    auto* page = OpenPage<C119Page>(kStation, 2, 119, [](C119Page& p) { return p.m_received != 0; });
    ASSERT_NE(page, nullptr);
    // Each reply has two leading elements, then the first and last station, then one element per
    // zone. Seven elements give 3 flags, ten give 6, four give none and five give 1, so the list
    // has to grow and to shrink between replies.
    const struct {
        std::vector<DWORD> reply;
        std::vector<int> flags;
    } cases[] = {
        {{0, 0, 100, 100, 1, 0, 1}, {1, 0, 1}},
        {{0, 0, 100, 100, 0, 1, 0, 1, 1, 1}, {0, 1, 0, 1, 1, 1}},
        {{0, 0, 100, 100}, {}},
        {{0, 0, 100, 100, 1}, {1}},
    };
    for (const auto& c : cases) {
        // The reply is put into the application's buffer and handed to the page directly, which
        // allows lengths that the simulated system would not choose.
        app->GetReplyBuffer().Assign(CDWordArray(c.reply));
        page->OnReceiveData();
        EXPECT_EQ(page->Flags(), c.flags) << c.reply.size() << " elements";
    }
    // A reply without its range leaves the flags as they were.
    app->GetReplyBuffer().Assign(CDWordArray(std::vector<DWORD>{0, 0}));
    page->OnReceiveData();
    // Two elements end before the range, so the single flag from the last case above must still be
    // there.
    EXPECT_EQ(page->Flags(), std::vector<int>{1});
}

}  // namespace
