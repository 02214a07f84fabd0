// PGM 232, the system speed zones, against the simulated system of each model, as the
// operator uses it: a zone selected, changed and written from its dialog and read back in
// the record of each MPB version (station range below 2.2Bh, toll checking moved at
// 2.2Cb, the auth check from 2.2Da); the dialog's checks in their order; from 2.2Cb the
// zone's station access list edited and written in frames of 25.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimTblHandler.h"
#include "pages/232Page.h"
#include "shell/ButtonViewDlg.h"
#include "shell/CaldraApp.h"
#include "ui/ComboBox.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;
using Bytes = std::vector<BYTE>;
using SimTblHandler::kSpeedZones, SimTblHandler::kSpeedAccessZones;

constexpr const char* kTables = "Tables";
constexpr int kCategory = 7;
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

// How the zone record travels at the case's MPB version.
enum class Layout { StationRange, TollThird, TollFifth, WithAuth };

struct ZoneCase {
    const char* model;
    const char* version;
    Layout layout;
    int low, high;  // the bins a zone may cover
};

Bytes Words(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.insert(bytes.end(), {BYTE(v >> 8), BYTE(v)});
    return bytes;
}

std::string Exceed(int low, int high) {
    return std::string(CString::Formatted("Exceed Limitation! (Range : %d ~ %d)", low, high).c_str());
}

class SpeedZoneSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ZoneCase> {
protected:
    SpeedZoneSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    Layout ZoneLayout() const { return GetParam().layout; }
    bool HasAccessList() const { return ZoneLayout() == Layout::TollFifth || ZoneLayout() == Layout::WithAuth; }
    bool HasAuth() const { return ZoneLayout() == Layout::WithAuth; }
    bool HasStationRange() const { return ZoneLayout() == Layout::StationRange; }
    int Low() const { return GetParam().low; }
    int High() const { return GetParam().high; }
    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }

    C232Page* Open() {
        return OpenPage<C232Page>(kTables, kCategory, 232, [](C232Page&) { return true; });
    }
    void Png(CUiWnd& wnd, const char* name) {
        DialogDriver(wnd).SavePng(platform::ArtefactsDir() +
                                  QString("/caldra-pgm-%1-%2-%3.png").arg(name, GetParam().model, GetParam().version));
    }
    // Chooses the zone and presses "Select"; its dialog is answered by fill (null: none is
    // to open); writes: the dialog's OK writes and waits for the answer. Returns once the
    // reads are answered and the dialog has run.
    void SelectZone(C232Page& page, int zone, ScriptedDialogs::Filler fill, bool writes) {
        boxes.Clear();
        if (fill) dialogs.Expect(IDD_SPEED_ZONE, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        DialogDriver d(page);
        ASSERT_TRUE(d.ChooseComboIndex(IDC_SPEED_ZONE_NUMBER, zone - 1));
        ASSERT_TRUE(d.Click(IDC_SPEED_ZONE_SELECT));
        ASSERT_TRUE(PumpUntil([&] {
            return dialogs.Pending().empty() && !app->IsWaitDialogOpen() && app->GetPendingReplies() == 0 &&
                   !page.IsReplyDialogPending();
        })) << "zone " << zone << ": the read or its dialog never ended";
        PumpEvents();
    }
    // The stations are typed only where the dialog takes them (below 2.2Bh).
    static void SetZone(DialogDriver& dlg, int firstBin, int lastBin, int firstStation, int lastStation) {
        EXPECT_TRUE(dlg.SetText(IDC_ZONE_FIRST_BIN, std::to_string(firstBin).c_str()));
        EXPECT_TRUE(dlg.SetText(IDC_ZONE_LAST_BIN, std::to_string(lastBin).c_str()));
        if (!dlg.IsEnabled(IDC_ZONE_FIRST_STATION)) return;
        EXPECT_TRUE(dlg.SetText(IDC_ZONE_FIRST_STATION, std::to_string(firstStation).c_str()));
        EXPECT_TRUE(dlg.SetText(IDC_ZONE_LAST_STATION, std::to_string(lastStation).c_str()));
    }
    // The access list as the system keeps it: binary stations.
    void StoreAccessList(BYTE zone, const std::vector<int>& stations) {
        Bytes held;
        for (int s : stations) held.insert(held.end(), {BYTE(s >> 8), BYTE(s)});
        Store().Set({kSpeedAccessZones, zone, 0}, held);
    }
    static std::vector<int> Stations(int first, int count) {
        std::vector<int> stations;
        for (int i = 0; i < count; ++i) stations.push_back(first + i);
        return stations;
    }
    // In the zone dialog: "Station Speed Access Assign", the Button View dialog checking
    // exactly the first `checked` rows, and its write, which waits when write is set.
    void AssignFirstRows(DialogDriver& dlg, int checked, bool write = true) {
        dialogs.Expect(IDD_BUTTON_VIEW, [checked](DialogDriver& view) {
            EXPECT_EQ(view.Caption(), "Speed Access Zone Selection");
            auto* list = &static_cast<CButtonViewDlg*>(view.Dialog())->m_list;
            for (int row = 0; row < view.ListRowCount(IDC_BUTTON_LIST); ++row)
                if ((list->GetCheck(row) == BST_CHECKED) != (row < checked))
                    view.SetListItemCheck(IDC_BUTTON_LIST, row, row < checked);
            view.Ok();
        });
        if (write) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(dlg.Click(IDC_ZONE_ACCESS_ASSIGN));
        EXPECT_TRUE(dialogs.Pending().empty()) << "the access list was not edited and written";
        EXPECT_TRUE(dlg.Dialog()->IsWindowVisible()) << "the zone dialog stays open after the write";
    }
    // The operations of the access list's writes since `from`.
    std::vector<BYTE> AccessWriteOps(size_t from) const {
        std::vector<BYTE> ops;
        const std::vector<SimRequest> sent = Sent(kSpeedAccessZones);
        for (size_t i = from; i < sent.size(); ++i)
            if (sent[i].op != 0) ops.push_back(sent[i].op);
        return ops;
    }
};

// ---- the zone record ----

TEST_P(SpeedZoneSessionTest, ZoneIsSelectedChangedWrittenAndReadBack) {
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kSpeedZones).empty()) << "nothing is read when shown";
    const auto* zones = dynamic_cast<const CComboBox*>(page->GetDlgItem(IDC_SPEED_ZONE_NUMBER));
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->GetCount(), 10);
    ASSERT_TRUE(d.Click(IDC_SPEED_ZONE_SELECT));
    PumpEvents();
    EXPECT_TRUE(Sent(kSpeedZones).empty()) << "no zone chosen: nothing happens";

    // Zone 1 as the system starts: its first hundred bins, toll checking on.
    SelectZone(*page, 1, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "System Speed Zone");
        EXPECT_EQ(dlg.Text(IDC_ZONE_FIRST_BIN), std::to_string(Low()).c_str());
        EXPECT_EQ(dlg.Text(IDC_ZONE_LAST_BIN), std::to_string(Low() + 99).c_str());
        EXPECT_EQ(dlg.Text(IDC_ZONE_FIRST_STATION), "0");
        // From 2.2Bh the record has no station range: shown, not editable.
        for (int id : {IDC_ZONE_FIRST_STATION, IDC_ZONE_LAST_STATION}) {
            EXPECT_EQ(dlg.IsEnabled(id), HasStationRange()) << id;
        }
        EXPECT_TRUE(dlg.IsChecked(IDC_ZONE_TOLL_ON));
        EXPECT_FALSE(dlg.IsChecked(IDC_ZONE_TOLL_OFF));
        EXPECT_EQ(dlg.IsEnabled(IDC_ZONE_AUTH), HasAuth());
        EXPECT_EQ(dlg.Text(IDC_ZONE_AUTH), HasAuth() ? "OFF" : "Not Used");
        EXPECT_EQ(dlg.Text(IDC_ZONE_AUTH_ZONE), HasAccessList() ? "1" : "");
        Png(*dlg.Dialog(), "232-zone");
        if (!HasAccessList()) {
            boxes.Clear();
            ASSERT_TRUE(dlg.Click(IDC_ZONE_ACCESS_ASSIGN));
            EXPECT_EQ(boxes.LastText(), kAccessListVersionMessage);
        }
        dlg.Cancel();
    }, false);
    ASSERT_EQ(Sent(kSpeedZones).size(), 1u);
    EXPECT_EQ(Sent(kSpeedZones).back().item, 1);
    EXPECT_EQ(Sent(kSpeedZones).back().data, Bytes(10, 0)) << "a read carries five values 0";
    EXPECT_EQ(Sent(kSpeedAccessZones).size(), HasAccessList() ? 1u : 0u) << "the access list is read from 2.2Cb only";
    EXPECT_EQ(WritesOf(kSpeedZones), 0u) << "Cancel writes nothing";

    // Zone 4, empty: new bins, toll checking on, the stations below 2.2Bh, auth from 2.2Da.
    const int first = Low() + 10, last = Low() + 20;
    const bool stations = ZoneLayout() == Layout::StationRange;
    SelectZone(*page, 4, [&](DialogDriver& dlg) {
        EXPECT_TRUE(dlg.IsChecked(IDC_ZONE_TOLL_OFF));
        SetZone(dlg, first, last, stations ? 101 : 0, stations ? 105 : 0);
        dlg.Click(IDC_ZONE_TOLL_ON);
        if (HasAuth()) { EXPECT_TRUE(dlg.ChooseComboItem(IDC_ZONE_AUTH, "ON")); }
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(WritesOf(kSpeedZones), 1u);
    const SimRequest write = Sent(kSpeedZones).back();
    EXPECT_EQ(write.item, 4);
    switch (ZoneLayout()) {
    case Layout::StationRange: EXPECT_EQ(write.data, Words({first, last, 101, 105, 1})) << "stations binary"; break;
    case Layout::TollThird: EXPECT_EQ(write.data, Words({first, last, 1, 0, 0})); break;
    case Layout::TollFifth: EXPECT_EQ(write.data, Words({first, last, 0, 0, 1})); break;
    case Layout::WithAuth: EXPECT_EQ(write.data, Words({first, last, 0, 0, 1, 1})); break;
    }

    SelectZone(*page, 4, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_ZONE_FIRST_BIN), std::to_string(first).c_str());
        EXPECT_EQ(dlg.Text(IDC_ZONE_LAST_BIN), std::to_string(last).c_str());
        EXPECT_EQ(dlg.Text(IDC_ZONE_FIRST_STATION), stations ? "101" : "0");
        EXPECT_EQ(dlg.Text(IDC_ZONE_LAST_STATION), stations ? "105" : "0");
        EXPECT_TRUE(dlg.IsChecked(IDC_ZONE_TOLL_ON));
        if (HasAuth()) { EXPECT_EQ(dlg.Text(IDC_ZONE_AUTH), "ON"); }
        EXPECT_EQ(dlg.Text(IDC_ZONE_AUTH_ZONE), HasAccessList() ? "4" : "");
        dlg.Cancel();
    }, false);
    EXPECT_EQ(page->ZoneNumber(), 4);
    Png(*page, "232");
}

TEST_P(SpeedZoneSessionTest, DialogChecksKeepItOpenInTheirOrder) {
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    struct Check {
        int firstBin, lastBin, firstStation, lastStation;
        std::string message;
    };
    // Stations 101 to 105 are on every model; 999 on none.
    const std::vector<Check> checks = {
        // All four set: bins in order, within the model's, known stations in order.
        {Low(), Low(), 101, 102, kSpeedBinRangeMessage},
        {Low() + 1, Low(), 101, 102, kSpeedBinRangeMessage},
        {Low() - 1, Low() + 1, 101, 102, Exceed(Low(), High())},
        {Low(), High() + 1, 101, 102, Exceed(Low(), High())},
        {Low(), Low() + 1, 999, 102, kZoneStationMessage},
        {Low(), Low() + 1, 101, 999, kZoneStationMessage},
        {Low(), Low() + 1, 105, 101, kZoneStationRangeMessage},
        // The bins are checked before the stations.
        {High() + 1, High() + 2, 999, 101, Exceed(Low(), High())},
        // One of them 0: the order of each pair alone.
        {Low() + 1, Low(), 0, 0, kSpeedBinRangeMessage},
        {0, 0, 105, 101, kZoneStationRangeMessage},
        {5, 1, 0, 101, kSpeedBinRangeMessage},
        // Past the record's 16 bits, unchecked by the range above: refused, never wrapped.
        {2200, 99999, 0, 0, Exceed(0, 0xFFFF)},
        {0, 65536, 0, 0, Exceed(0, 0xFFFF)},
        {200, 66000, 0, 0, Exceed(0, 0xFFFF)},
        {-1, 2300, 0, 0, Exceed(0, 0xFFFF)},
        {0, 0, 0, 70000, Exceed(0, 0xFFFF)},
    };
    SelectZone(*page, 5, [&](DialogDriver& dlg) {
        for (const Check& c : checks) {
            // From 2.2Bh the stations stay 0: the checks of typed stations have nothing to check.
            if (!HasStationRange() && (c.firstStation != 0 || c.lastStation != 0)) continue;
            boxes.Clear();
            SetZone(dlg, c.firstBin, c.lastBin, c.firstStation, c.lastStation);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), c.message.c_str())
                << c.firstBin << " " << c.lastBin << " " << c.firstStation << " " << c.lastStation;
            EXPECT_TRUE(dlg.Dialog()->IsWindowVisible()) << c.firstBin << " " << c.lastBin;
        }
        if (std::string(GetParam().model) == "VARO-S" && HasStationRange()) {
            boxes.Clear();
            SetZone(dlg, 2200, 3500, 101, 102);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 2200 ~ 3499)");
        }
        if (HasAuth()) {
            // "Not Used" is refused at once and again at OK.
            boxes.Clear();
            ASSERT_TRUE(dlg.ChooseComboItem(IDC_ZONE_AUTH, "Not Used"));
            EXPECT_EQ(boxes.LastText(), kZoneAuthMessage);
            boxes.Clear();
            SetZone(dlg, 2200, 2300, 0, 0);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), kZoneAuthMessage);
            EXPECT_TRUE(dlg.Dialog()->IsWindowVisible());
            ASSERT_TRUE(dlg.ChooseComboItem(IDC_ZONE_AUTH, "OFF"));
        }
        // 2200 and 2300 with stations 0 pass without a range or station check, on a hotel
        // system too.
        boxes.Clear();
        SetZone(dlg, 2200, 2300, 0, 0);
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    ASSERT_EQ(WritesOf(kSpeedZones), 1u);
    const Bytes data = Sent(kSpeedZones).back().data;
    ASSERT_GE(data.size(), 4u);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 4), Words({2200, 2300}));
}

// The hotel systems' bins lie below 2200: a zone of them is taken with all four fields set.
TEST_P(SpeedZoneSessionTest, HotelBinsAreTakenFrom200) {
    if (Low() != 200) GTEST_SKIP() << "an office system";
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    const int last = std::min(300, High());
    SelectZone(*page, 6, [&](DialogDriver& dlg) {
        SetZone(dlg, 200, last, 101, 102);
        dlg.Ok();
    }, true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    SelectZone(*page, 6, [&](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(IDC_ZONE_FIRST_BIN), "200");
        EXPECT_EQ(dlg.Text(IDC_ZONE_LAST_BIN), std::to_string(last).c_str());
        if (last < 300) {
            boxes.Clear();
            SetZone(dlg, 200, 300, 101, 102);
            dlg.Ok();
            EXPECT_EQ(boxes.LastText(), Exceed(200, High()).c_str()) << "past the hotel system's last bin";
        }
        dlg.Cancel();
    }, false);
}

TEST_P(SpeedZoneSessionTest, ARefusedZoneReadOpensNoDialog) {
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    StoreAccessList(3, {101, 102});
    SimFaults faults;
    faults.refuseRead = {kSpeedZones};
    system.SetFaults(faults);
    SelectZone(*page, 3, nullptr, false);
    EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a dialog opened";
    for (const auto& record : dialogs.Records()) EXPECT_NE(record.templateId, IDD_SPEED_ZONE);
    EXPECT_EQ(page->ZoneNumber(), 0);
    // From 2.2Cb the access list's reply came all the same, and is taken as what it is.
    EXPECT_EQ(Sent(kSpeedAccessZones).size(), HasAccessList() ? 1u : 0u);
    if (HasAccessList()) { EXPECT_EQ(page->AccessList(), (std::vector<int>{101, 102})); }
}

// ---- the access list, from 2.2Cb ----

TEST_P(SpeedZoneSessionTest, AccessListsGoInFramesOf25AndReadBack) {
    if (!HasAccessList()) GTEST_SKIP() << "below MPB 2.2Cb";
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    struct Frames {
        int stations;
        std::vector<BYTE> ops;
    };
    // Stations from 100 on, port by port; 0 last, emptying the list.
    for (const Frames& f : {Frames{24, {0x10}}, Frames{25, {0x1F}}, Frames{50, {0x11, 0x1F}},
                            Frames{51, {0x11, 0x11, 0x1F}}, Frames{0, {0x10}}}) {
        SCOPED_TRACE(f.stations);
        const size_t before = Sent(kSpeedAccessZones).size();
        SelectZone(*page, 2, [&](DialogDriver& dlg) {
            AssignFirstRows(dlg, f.stations);
            EXPECT_EQ(boxes.LastText(), kSuccess);
            if (f.stations == 51) Png(*dlg.Dialog(), "232-after-assign");
            dlg.Cancel();
        }, false);
        EXPECT_EQ(AccessWriteOps(before), f.ops);
        const std::vector<SimRequest> sent = Sent(kSpeedAccessZones);
        for (size_t i = before; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].item, 2);
            EXPECT_LE(sent[i].data.size(), 50u) << "more than 25 stations in a frame";
        }
        const std::vector<int> expected = Stations(100, f.stations);
        Bytes held;
        for (int s : expected) held.insert(held.end(), {BYTE(s >> 8), BYTE(s)});
        EXPECT_EQ(Store().Get({kSpeedAccessZones, 2, 0}), held);
        SelectZone(*page, 2, [](DialogDriver& dlg) { dlg.Cancel(); }, false);
        EXPECT_EQ(page->AccessList(), expected) << "read back";
    }
    EXPECT_TRUE(Sent(kSpeedAccessZones).back().data.empty());
}

TEST_P(SpeedZoneSessionTest, ZoneTwoAfterZoneOneNeverWritesZoneOnesStations) {
    if (!HasAccessList()) GTEST_SKIP() << "below MPB 2.2Cb";
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    StoreAccessList(1, Stations(100, 30));
    StoreAccessList(2, {110, 111});
    SelectZone(*page, 1, [](DialogDriver& dlg) { dlg.Cancel(); }, false);
    EXPECT_EQ(page->AccessList().size(), 30u);
    SelectZone(*page, 2, [&](DialogDriver& dlg) {
        dialogs.Expect(IDD_BUTTON_VIEW, [](DialogDriver& view) {
            auto* list = &static_cast<CButtonViewDlg*>(view.Dialog())->m_list;
            std::vector<int> checked;
            for (int row = 0; row < view.ListRowCount(IDC_BUTTON_LIST); ++row)
                if (list->GetCheck(row) == BST_CHECKED) checked.push_back(row);
            EXPECT_EQ(checked, (std::vector<int>{10, 11})) << "zone 2's stations, and only they, are checked";
            view.Ok();
        });
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(dlg.Click(IDC_ZONE_ACCESS_ASSIGN));
        dlg.Cancel();
    }, false);
    const SimRequest write = Sent(kSpeedAccessZones).back();
    EXPECT_EQ(write.op, 0x10);
    EXPECT_EQ(write.item, 2);
    EXPECT_EQ(write.data, Words({110, 111}));
}

// Every part of a split write is answered with its own result, and the write waits for
// them all: a refused part fails it, whichever part it is.
TEST_P(SpeedZoneSessionTest, ARefusedPartFailsTheWrite) {
    if (!HasAccessList()) GTEST_SKIP() << "below MPB 2.2Cb";
    C232Page* page = Open();
    ASSERT_NE(page, nullptr);
    struct Answers {
        BYTE firstResult, lastResult;
        const char* shown;
    };
    for (const Answers& a : {Answers{1, 0, kFailure}, Answers{0, 1, kFailure}, Answers{0, 0, kSuccess}}) {
        SCOPED_TRACE(testing::Message() << "results " << int(a.firstResult) << ", " << int(a.lastResult));
        const size_t before = Sent(kSpeedAccessZones).size();
        SelectZone(*page, 7, [&](DialogDriver& dlg) {
            // The system's answers are made here.
            SimFaults faults;
            faults.withholdAnswer = {kSpeedAccessZones};
            system.SetFaults(faults);
            dialogs.Expect(IDD_COMMUNICATING, [&](DialogDriver&) {
                // Both parts are on the line when the wait opens, but the system reads them
                // on its own thread: answered before it has taken them in, it would answer
                // them again once the faults are gone.
                ASSERT_TRUE(PumpUntil([&] { return AccessWriteOps(before).size() == 2; }))
                    << "the system never took both parts in";
                server.SendPayload({0x2A, 0x14, 0x04, 0x07, 0x11, 0x00, a.firstResult});
                server.SendPayload({0x2A, 0x14, 0x04, 0x07, 0x1F, 0x00, a.lastResult});
            });
            AssignFirstRows(dlg, 30, false);
            system.SetFaults({});
            dlg.Cancel();
        }, false);
        EXPECT_EQ(AccessWriteOps(before), (std::vector<BYTE>{0x11, 0x1F}));
        ASSERT_FALSE(boxes.Records().empty());
        EXPECT_EQ(boxes.LastText(), a.shown);
        if (a.shown == kFailure) {
            for (const auto& record : boxes.Records()) EXPECT_NE(record.text, kSuccess) << "a refused part showed success";
        }
        EXPECT_EQ(app->GetPendingReplies(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(SimModels, SpeedZoneSessionTest,
                         ::testing::Values(ZoneCase{"VARO-S", "2.2Bg", Layout::StationRange, 2200, 3499},
                                           ZoneCase{"VARO-M", "2.2Bh", Layout::TollThird, 2200, 4999},
                                           ZoneCase{"VARO-L", "2.2Ca", Layout::TollThird, 2200, 6999},
                                           ZoneCase{"VARO-M", "2.2Cb", Layout::TollFifth, 2200, 4999},
                                           ZoneCase{"VARO-L", "2.2Cz", Layout::TollFifth, 2200, 6999},
                                           ZoneCase{"VARO-S", "2.2Da", Layout::WithAuth, 2200, 3499},
                                           ZoneCase{"VARO-S-Hotel", "2.2Bg", Layout::StationRange, 200, 299},
                                           ZoneCase{"VARO-M-Hotel", "2.2Da", Layout::WithAuth, 200, 799},
                                           ZoneCase{"VARO-L-Hotel", "2.2Cb", Layout::TollFifth, 200, 799}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.model).substr(5) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

// ---- the gateway method ----

class SpeedAccessGatewayTest : public PageSessionFixture {
protected:
    SpeedAccessGatewayTest() : PageSessionFixture("VARO-M", "2.2Da") {}
};

TEST_F(SpeedAccessGatewayTest, CountsAndWaitsByOperation) {
    CWordArray stations{101, 102};
    // An operation it has no rule for sends nothing, and says so with 0.
    EXPECT_EQ(app->RequestTBLSysSpdZonAccessZone(2, 1, stations, 1), 0);
    EXPECT_TRUE(Sent(kSpeedAccessZones).empty());
    EXPECT_EQ(app->GetPendingReplies(), 0);
    // A part before the last counts the caller's answers and goes on at once.
    EXPECT_EQ(app->RequestTBLSysSpdZonAccessZone(0x11, 1, stations, 1), 0);
    EXPECT_FALSE(app->IsWaitDialogOpen()) << "a part waited";
    EXPECT_EQ(app->GetPendingReplies(), 1);
    // The last counts its own and waits for both.
    dialogs.Expect(IDD_COMMUNICATING, nullptr);
    boxes.Clear();
    EXPECT_EQ(app->RequestTBLSysSpdZonAccessZone(0x1F, 1, stations, 0), 0);
    EXPECT_EQ(app->GetPendingReplies(), 0);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Stored().Get({kSpeedAccessZones, 1, 0}), Words({101, 102, 101, 102}));
}

}  // namespace
