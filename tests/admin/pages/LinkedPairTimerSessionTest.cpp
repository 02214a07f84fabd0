// The linked station pairs page (PGM 179) and the system timer pages (PGM 180 to 182)
// against the simulated system of each model: what the system holds shown, pairs written
// at once from both buttons, timers set within their bounds and written whole by Apply,
// PGM 181's timers by MPB version, and what the pages refuse sending nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/179Page.h"
#include "pages/180Page.h"
#include "resources/ResourceIds.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

constexpr const char* kSuccess = "Update VARO System successfully";
// One code serves the test three ways: as the store key in Link, as the filter on what was sent,
// and as the write to refuse.
constexpr WORD kLinkedPairs = 0x2429;
constexpr int kCategory = 4;
constexpr const char* kTitle = "System Base Program";

struct ModelVersion {
    const char* model;
    const char* version;
};

std::string TestName(const ModelVersion& p) {
    std::string name = std::string(p.model) + "_" + p.version;
    for (char& c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

class SystemBaseSession : public PageSessionFixture, public ::testing::WithParamInterface<ModelVersion> {
protected:
    SystemBaseSession() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Keeps the order in which the requests went out and counts from the start of the session, so
    // a second write is found at index 1 and the size grows from step to step.
    std::vector<SimRequest> WritesSentOf(WORD code) const {
        std::vector<SimRequest> writes;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) writes.push_back(r);
        return writes;
    }
    std::string Png(const char* pgm) const {
        return platform::ArtefactsDir().toStdString() + "/caldra-pgm-" + pgm + "-" + TestName(GetParam()) + ".png";
    }
    // The std::string makes this a comparison of text; two const char* would compare addresses.
    // The timer suite runs VARO-M at two versions, and the version in the file name stops one
    // picture from overwriting the other.
    bool Pictured() const { return GetParam().model == std::string("VARO-M"); }
};

// ---- PGM 179 ----

class LinkedPairSession : public SystemBaseSession {
protected:
    int Stations() const { return system.Model().stations; }
    // Stores one direction only, high byte first: partner 202 is 0x00 0xCA under the key of
    // station 201. A complete pair needs a second call with the stations swapped.
    void Link(WORD station, WORD partner) {
        system.GroupStore<SimItemStore>().Set({kLinkedPairs, 0, station}, {BYTE(partner >> 8), BYTE(partner)});
    }
    // The page counts as open once the list has exactly one row per station of the model, so the
    // tests can index rows by station number straight away.
    C179Page* Open() {
        return OpenPage<C179Page>(kTitle, kCategory, 179, [this](C179Page& p) {
            return DialogDriver(p).ListRowCount(k179List) == Stations();
        });
    }
    // The row of a station (the default plan numbers the ports from 100).
    static int RowOf(int station) { return station - 100; }
    CString Partner(C179Page& page, int station) { return DialogDriver(page).ListCell(k179List, RowOf(station), 1); }
    // Presses a button with the row of station selected; dialog, when given, is the pair
    // dialog it opens, answered by fill; writes: the button is expected to write.
    void Press(C179Page& page, int station, int button, ScriptedDialogs::Filler fill = nullptr, bool writes = false) {
        // Old messages go first, so that LastText afterwards can only be from this press. A
        // failing ASSERT in here leaves Press alone; the calling test carries on.
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(k179List, RowOf(station)));
        // Both dialogs are announced before the click that opens them, in the order in which they
        // come: the pair dialog, then the one shown while the write is under way.
        if (fill) dialogs.Expect(IDD_LINKED_PAIR, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(button));
        PumpEvents();
        // An answer still pending means that a dialog the caller expected never opened.
        EXPECT_TRUE(dialogs.Pending().empty()) << "station " << station << " button " << button;
    }
    static ScriptedDialogs::Filler Slave(const char* slave, CString* masterShown = nullptr) {
        // Captured by value because the filler runs after Slave has returned. The pointers
        // themselves must stay valid until the dialog is answered: slave is a literal in the
        // tests, masterShown a local of the test.
        return [slave, masterShown](DialogDriver& d) {
            EXPECT_EQ(d.Caption(), "Add Linked Station Pair");
            EXPECT_FALSE(d.IsEnabled(kLinkedPairMaster)) << "the master is the row's";
            EXPECT_EQ(d.Text(kLinkedPairSlave), "0");
            if (masterShown) *masterShown = d.Text(kLinkedPairMaster);
            d.SetText(kLinkedPairSlave, slave);
            d.Ok();
        };
    }
};

TEST_P(LinkedPairSession, ShowsEveryStationWithItsPartnerAndWritesOnePairAtOnce) {
    Link(201, 202);
    Link(202, 201);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(d.ListRowCount(k179List), Stations()) << "one row per reply, one reply per station";
    EXPECT_EQ(d.ListCell(k179List, RowOf(201), 0), "201");
    EXPECT_EQ(Partner(*page, 201), "202");
    EXPECT_EQ(Partner(*page, 202), "201");
    EXPECT_EQ(Partner(*page, 203), "0") << "0xFFFF reads as 0";
    EXPECT_FALSE(d.IsVisible(k179RemoveAll));
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("179")))); }

    // Change on 203 with the slave 204: the pair is written, both rows show it.
    CString master;
    Press(*page, 203, k179Change, Slave("204", &master), true);
    EXPECT_EQ(master, "203");
    EXPECT_EQ(boxes.LastText(), kSuccess);
    auto writes = WritesSentOf(kLinkedPairs);
    ASSERT_EQ(writes.size(), 1u);
    // Master then slave, two bytes each, high byte first: 203 is 0x00CB and 204 is 0x00CC. This
    // single write has to change both rows.
    EXPECT_EQ(writes[0].data, (std::vector<BYTE>{0x00, 0xCB, 0x00, 0xCC}));
    EXPECT_EQ(Partner(*page, 203), "204");
    EXPECT_EQ(Partner(*page, 204), "203");

    // Remove on 201: written with 0xFFFF, both sides show "0".
    Press(*page, 201, k179Remove, nullptr, true);
    writes = WritesSentOf(kLinkedPairs);
    ASSERT_EQ(writes.size(), 2u);
    // 201 is 0x00C9. The write does not name the former partner 202, yet its row must fall back to
    // "0" as well.
    EXPECT_EQ(writes[1].data, (std::vector<BYTE>{0x00, 0xC9, 0xFF, 0xFF}));
    EXPECT_EQ(Partner(*page, 201), "0");
    EXPECT_EQ(Partner(*page, 202), "0");

    // Apply writes nothing; a Reload shows what the system holds.
    PressApply(kCategory, false);
    // The count runs over the whole session, so it stays at the two writes made by Change and
    // Remove.
    EXPECT_EQ(WritesSentOf(kLinkedPairs).size(), 2u);
    // This pair is put into the store behind the page's back, so row 205 can show it only after a
    // new read.
    Link(205, 206);
    Link(206, 205);
    Reload([&] { return d.ListRowCount(k179List) == Stations(); });
    EXPECT_EQ(Partner(*page, 201), "0");
    EXPECT_EQ(Partner(*page, 202), "0");
    EXPECT_EQ(Partner(*page, 203), "204");
    EXPECT_EQ(Partner(*page, 204), "203");
    EXPECT_EQ(Partner(*page, 205), "206") << "read afresh, not what the page wrote";
}

TEST_P(LinkedPairSession, ChangeRefusesBeforeSending) {
    Link(201, 202);
    Link(202, 201);
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    // The first two cases are refused on the row itself, before a dialog opens; the other four get
    // through the dialog and are refused on the slave that was typed.
    struct Case {
        const char* name;
        int station;
        const char* slave;  // nullptr: no dialog opens
        const char* message;
    };
    const Case cases[] = {
        {"a linked row", 201, nullptr, kSlaveCannotChange},
        {"the slave of a pair", 202, nullptr, kSlaveCannotChange},
        {"a slave of no station", 203, "9999", kInvalidStation},
        {"a slave of 0", 203, "0", kInvalidStation},
        {"the master itself", 203, "203", kSameMasterSlave},
        {"a slave linked already", 203, "202", kSlaveAlreadyLinked},
    };
    // All cases share one page, which works only because a refusal changes nothing; the partners
    // are checked once more at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a slave no dialog is announced, and writes stays false, so no communicating
        // dialog is expected in any case.
        Press(*page, c.station, k179Change, c.slave ? Slave(c.slave) : nullptr);
        EXPECT_EQ(boxes.LastText(), c.message);
    }
    // A cancelled dialog and no selection send nothing either.
    Press(*page, 203, k179Change, [](DialogDriver& d) { d.Cancel(); });
    EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a dialog opened for a linked row";
    EXPECT_TRUE(WritesSentOf(kLinkedPairs).empty());
    EXPECT_EQ(Partner(*page, 201), "202");
    EXPECT_EQ(Partner(*page, 202), "201");
    EXPECT_EQ(Partner(*page, 203), "0");
}

TEST_P(LinkedPairSession, SixtyFourPairsAreTheMost) {
    // Pairs neighbouring ports: i = 0 links 100 with 101, i = 63 links 226 with 227, so ports 100
    // to 227 are all taken.
    for (WORD i = 0; i < 64; ++i) {
        Link(WORD(100 + 2 * i), WORD(101 + 2 * i));
        Link(WORD(101 + 2 * i), WORD(100 + 2 * i));
    }
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    // Station 100 is itself linked, yet the message is the one for a full table: that check has to
    // come before the one for a linked row.
    Press(*page, 100, k179Change);
    EXPECT_EQ(boxes.LastText(), kLinkedPairsFull);
    EXPECT_TRUE(WritesSentOf(kLinkedPairs).empty());
}

TEST_P(LinkedPairSession, ARefusedWriteLeavesTheRowsAsTheyWere) {
    auto* page = Open();
    ASSERT_NE(page, nullptr);
    SimFaults faults;
    // The write is still sent and its communicating dialog still opens, hence true in Press below;
    // only the answer is a refusal. The rows may change only once a write has succeeded.
    faults.refuseWrite = {kLinkedPairs};
    system.SetFaults(faults);
    Press(*page, 203, k179Change, Slave("204"), true);
    EXPECT_NE(boxes.LastText(), kSuccess);
    EXPECT_EQ(Partner(*page, 203), "0");
    EXPECT_EQ(Partner(*page, 204), "0");
}

INSTANTIATE_TEST_SUITE_P(Models, LinkedPairSession,
                         ::testing::Values(ModelVersion{"VARO-S", "2.2Ah"}, ModelVersion{"VARO-M", "2.2Ah"},
                                           ModelVersion{"VARO-L", "2.2Ah"}),
                         [](const auto& info) { return TestName(info.param); });

// ---- PGM 180 to 182 ----

struct TimerPage {
    int pgm;
    WORD code;
    const char* caption;
    int rows;  // the records of its value table
};
constexpr TimerPage kTimerPages[] = {
    {180, 0x2701, "System Timers - l", 22},
    {181, 0x2703, "System Timers - ll", 16},
    {182, 0x2705, "System Timers - lll", 12},
};

class TimerSession : public SystemBaseSession {
protected:
    // The timers PGM 181 has at the version: 13; 14 from 2.2Ah, 15 from 2.2Ba, 16 from 2.2Fb.
    int Timers(const TimerPage& t) const {
        // Only PGM 181 depends on the version; the other pages have a timer for every row.
        if (t.pgm != 181) return t.rows;
        const std::string v = GetParam().version;
        // Compared as text, newest first, since a late version passes the earlier thresholds too:
        // 2.2Az sorts below 2.2Ba and gives 14, 2.2Fa gives 15. This holds while versions keep the
        // same shape; 2.10 would sort before 2.2.
        return v >= "2.2Fb" ? 16 : v >= "2.2Ba" ? 15 : v >= "2.2Ah" ? 14 : 13;
    }
    CAttributeListPage* Open(const TimerPage& t) {
        return OpenPage<CAttributeListPage>(kTitle, kCategory, t.pgm, [](CAttributeListPage& p) { return p.IsFilled(); });
    }
    std::vector<CString> Column(CAttributeListPage& page, int column) {
        DialogDriver d(page);
        std::vector<CString> cells;
        for (int row = 0; row < d.ListRowCount(kPlainList); ++row) cells.push_back(d.ListCell(kPlainList, row, column));
        return cells;
    }
    // One record holds all timers of a page, two bytes each, high byte first: 300 is 0x01 0x2C.
    // Testing at + 1 copes with an empty record and ignores an odd last byte.
    std::vector<WORD> Held(const TimerPage& t) {
        const std::vector<BYTE> bytes = system.GroupStore<SimItemStore>().Get({t.code, 0, 0});
        std::vector<WORD> timers;
        for (size_t at = 0; at + 1 < bytes.size(); at += 2) timers.push_back(WORD(bytes[at] << 8 | bytes[at + 1]));
        return timers;
    }
    // "Setting" on row, the Set Timer dialog answered with typed (nullptr: none expected).
    void Set(CAttributeListPage& page, int row, const char* typed) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kPlainList, row));
        if (typed) dialogs.Expect(IDD_TIMER_VALUE, Type(IDC_TIMER_VALUE, typed));
        ASSERT_TRUE(d.Click(kPlainSetting));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "row " << row;
    }
};

TEST_P(TimerSession, EachPageShowsWritesAndReadsBackItsTimers) {
    for (const TimerPage& t : kTimerPages) {
        SCOPED_TRACE(t.pgm);
        auto* page = Open(t);
        ASSERT_NE(page, nullptr);
        const int timers = Timers(t);
        // Taken before anything is edited, as the later check of a refused value compares with it.
        const std::vector<WORD> held = Held(t);
        // Guards the indexing of held below. The system may hold more than the version's timers,
        // but not fewer.
        ASSERT_GE(int(held.size()), timers);
        const std::vector<CString> values = Column(*page, 1);
        ASSERT_EQ(int(values.size()), t.rows) << "a row per record of its value table";
        // Rows beyond the version's timers are listed but blank: at 2.2Ag, PGM 181 has 16 rows and
        // values in the first 13.
        for (int row = 0; row < t.rows; ++row)
            EXPECT_EQ(values[size_t(row)], row < timers ? FormatInt(held[size_t(row)]) : CString()) << row;
        EXPECT_EQ(Column(*page, 2)[0], t.pgm == 180 ? "0 ~ 300" : "1 ~ 255") << "the bounds of its dataM file";
        if (Pictured()) { ASSERT_TRUE(DialogDriver(*page).SavePng(QString::fromStdString(Png(std::to_string(t.pgm).c_str())))); }

        // Outside the first timer's bounds: refused with them; at the high bound: taken.
        const int high = t.pgm == 180 ? 300 : 255;
        // One above the high bound: 301 on PGM 180, 256 on the others.
        Set(*page, 0, std::to_string(high + 1).c_str());
        EXPECT_EQ(boxes.LastText(), CString::Formatted("You must enter value between %d and %d", t.pgm == 180 ? 0 : 1, high));
        EXPECT_EQ(Column(*page, 1)[0], FormatInt(held[0]));
        Set(*page, 0, std::to_string(high).c_str());
        EXPECT_EQ(Column(*page, 1)[0], FormatInt(high));
        // A timer the system lacks at its version opens nothing.
        if (timers < t.rows) Set(*page, t.rows - 1, nullptr);

        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess);
        const auto writes = WritesOf(t.code);
        // A single write also proves that neither Set above sent anything; the new value waits in
        // the list until Apply.
        ASSERT_EQ(writes, 1u);
        SimRequest written;
        for (const SimRequest& r : Sent(t.code))
            if (r.op == kSimWrite) written = r;
        // Blank rows are left out: PGM 181 at 2.2Ag sends 26 bytes for 13 timers, not 32 for its
        // 16 rows.
        ASSERT_EQ(int(written.data.size()), 2 * timers) << "exactly the timers of the version";
        EXPECT_EQ(Held(t)[0], high);
        Reload([&] { return page->IsFilled(); });
        EXPECT_EQ(Column(*page, 1)[0], FormatInt(high)) << "read back";
    }
}

TEST_P(TimerSession, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    faults.refuseRead = {0x2701, 0x2703, 0x2705};
    system.SetFaults(faults);
    for (const TimerPage& t : kTimerPages) {
        SCOPED_TRACE(t.pgm);
        // Opened without Open, which waits for a filled page, while here the read is refused.
        ASSERT_EQ(frame->OpenPgmWindow(kTitle, kCategory, t.pgm), 1);
        // Apply must not come before the refusal: the read has to be sent and the wait dialog
        // closed again.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(t.code).empty() && !app->IsWaitDialogOpen(); }));
        PressApply(kCategory, false);
        EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
        EXPECT_EQ(WritesOf(t.code), 0u);
    }
}

// The versions sit on both sides of each threshold for PGM 181: 2.2Ag has 13 timers, 2.2Ah and
// 2.2Az 14, 2.2Ba and 2.2Fa 15, 2.2Fb 16.
INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, TimerSession,
                         ::testing::Values(ModelVersion{"VARO-S", "2.2Ag"}, ModelVersion{"VARO-M", "2.2Ah"},
                                           ModelVersion{"VARO-L", "2.2Az"}, ModelVersion{"VARO-S", "2.2Ba"},
                                           ModelVersion{"VARO-M", "2.2Fa"}, ModelVersion{"VARO-L", "2.2Fb"}),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace
