// The toll tables (PGM 224 to 226) against the simulated system of each model, as the
// operator uses them: 224 and 225 read the table chosen with "Get Selected Table" and
// write into the table they show, 226 reads its table when shown and on Reload; an entry
// is typed into "Enter Digit" and written at once, or deleted; refused digits and writes
// the system refuses change nothing; rows stay keyed by their entry when a reply is missing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimTtHandler.h"
#include "pages/224Page.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;
using SimTtHandler::kCannedTables, SimTtHandler::kEmergencyCodes, SimTtHandler::kExceptTables;

// Names of the window and of the page category that OpenPage is given for the three toll pages.
constexpr const char* kTables = "Tables";
constexpr int kCategory = 7;
// The helpers address one list control id on whichever page is open, which is why they can serve
// PGM 224, 225 and 226 alike.
constexpr int kList = IDC_TOLL_ENTRIES;
constexpr const char* kSuccess = "Update VARO System successfully";

// One simulated system: the model name and the MPB version it logs on with. Both go straight to
// the base fixture, so each test below runs once per model.
struct ModelCase {
    const char* model;
    const char* version;
};

class TollTablesSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    TollTablesSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Opens the page and waits until its list has the given number of rows. Pass 0 for 224 and
    // 225, which read nothing when shown, and 10 for 226, which fills its list by itself. The
    // tests check the result against nullptr before using it.
    template <class Page>
    Page* Open(int pgm, int rows) {
        return OpenPage<Page>(kTables, kCategory, pgm,
                              [rows](Page& p) { return DialogDriver(p).ListRowCount(kList) == rows; });
    }
    // Chooses the table in the list and reads it with "Get Selected Table".
    void GetTable(CTollTablePage& page, const char* table, int rows) {
        // The row count alone cannot tell that the new table has arrived, since going from DENY B
        // to ALLOW A keeps 30 rows. The wait therefore also needs the wait dialog closed. An
        // ASSERT failing here leaves only this helper; the test body goes on.
        DialogDriver d(page);
        boxes.Clear();
        ASSERT_TRUE(d.ChooseComboItem(IDC_TOLL_TABLE, table));
        ASSERT_TRUE(d.Click(IDC_GET_SELECTED_TABLE));
        ASSERT_TRUE(PumpUntil([&] { return d.ListRowCount(kList) == rows && !app->IsWaitDialogOpen(); }))
            << table << " never showed " << rows << " rows";
    }
    // "Program table" on the row with text typed into "Enter Digit" (nullptr: Cancel);
    // writes: the page writes and waits for the answer.
    void Program(CPropertyPage& page, int row, const char* text, bool writes, const char* png = nullptr) {
        // Emptied first, so that a later look at boxes.LastText() or boxes.Count() concerns this
        // entry alone.
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, row));
        // The dialogs are scripted before the click, because the click is what opens them. The
        // entry dialog comes first and the communicating dialog after it, and only if a write is
        // expected.
        dialogs.Expect(IDD_ENTER_DIGIT, [this, text, png](DialogDriver& dlg) {
            EXPECT_EQ(dlg.Caption(), "Enter Digit");
            EXPECT_EQ(dlg.Text(IDC_ENTER_DIGIT), "") << "the dialog opens empty";
            if (!text) {
                dlg.Cancel();
                return;
            }
            dlg.SetText(IDC_ENTER_DIGIT, text);
            if (png) Png(*dlg.Dialog(), png);
            dlg.Ok();
        });
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(IDC_PROGRAM_TABLE));
        PumpEvents();
        // An expectation still pending means its dialog never came up. With writes set that points
        // to a write that did not happen, otherwise to the entry dialog itself.
        EXPECT_TRUE(dialogs.Pending().empty()) << (writes ? "nothing was written" : "the dialog never opened");
    }
    // Deleting asks for no digits, so the only dialog scripted is the communicating one. The row
    // is a list index from 0, not the entry number.
    void Delete(CPropertyPage& page, int row) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, row));
        dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(IDC_DELETE_VALUE));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "nothing was written";
    }
    // The two cells of a row: the entry number in column 0 and its digits in column 1.
    static std::vector<CString> Row(CPropertyPage& page, int row) {
        DialogDriver d(page);
        return {d.ListCell(kList, row, 0), d.ListCell(kList, row, 1)};
    }
    // Counts every read since the log of requests began, not just those of the last action. After
    // two canned tables of 20 entries the result holds 40, and back() belongs to the second table.
    std::vector<SimRequest> Reads(WORD code) const {
        std::vector<SimRequest> reads;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimRead) reads.push_back(r);
        return reads;
    }
    // Runs through the whole log and keeps the last match; without a write it returns a default
    // request.
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    // Looks past the page into the simulated system's own store, keyed by program code, table and
    // entry. An erased entry and one that was never filled both come back empty.
    Bytes Stored(WORD code, BYTE table, BYTE entry) { return system.GroupStore<SimItemStore>().Get({code, table, entry}); }
    // The model is part of the file name, so the runs of the three models do not overwrite each
    // other's pictures.
    void Png(CUiWnd& wnd, const char* name) {
        DialogDriver(wnd).SavePng(platform::ArtefactsDir() + QString("/caldra-pgm-%1-%2.png").arg(name, GetParam().model));
    }
};

// ---- PGM 224 ----

TEST_P(TollTablesSessionTest, ExceptionTableReadOnItsButtonProgrammedAndDeleted) {
    auto* page = Open<C224Page>(224, 0);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_TRUE(Sent(kExceptTables).empty()) << "read when shown";
    EXPECT_FALSE(d.IsEnabled(IDC_PROGRAM_TABLE)) << "nothing to program before a table is read";

    // With no table chosen the button only brings up the message; the request log must stay empty.
    boxes.Clear();
    ASSERT_TRUE(d.Click(IDC_GET_SELECTED_TABLE));
    EXPECT_EQ(boxes.LastText(), kSelectTollTable);
    EXPECT_TRUE(Sent(kExceptTables).empty()) << "no table chosen, nothing read";

    GetTable(*page, "DENY B", 30);
    const std::vector<SimRequest> reads = Reads(kExceptTables);
    ASSERT_EQ(reads.size(), 30u);
    // A table is read with one request per entry: the item carries the table number and the single
    // data byte the entry, counted from 1.
    for (size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].item, 4) << "DENY B is table 4";
        EXPECT_EQ(reads[i].data, (Bytes{BYTE(i + 1)})) << "entry " << i + 1;
    }
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{"1", "900"}));
    EXPECT_EQ(Row(*page, 29), (std::vector<CString>{"30", ""}));

    // Row 1 is entry 2, so the write starts with 2. The digits follow as codes: 1 to 9 as
    // themselves, 0 as 10, * as 11, # as 12 and D as 14, which makes 1#D the bytes 2, 1, 12, 14.
    Program(*page, 1, "1#D", true, "224-dialog");
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWrite(kExceptTables).item, 4);
    EXPECT_EQ(LastWrite(kExceptTables).data, (Bytes{2, 1, 12, 14}));
    EXPECT_EQ(Row(*page, 1), (std::vector<CString>{"2", "1#D"}));

    // Typed one key at a time: the 15th does not enter the edit.
    Program(*page, 2, "123456789*0#dD5", true);
    // Fourteen codes follow the entry number 3. The typed 5 at the end was the fifteenth key, and
    // both d and D are sent as 14.
    EXPECT_EQ(LastWrite(kExceptTables).data, (Bytes{3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12, 14, 14}));
    // After a write the row shows the text as typed, here with a small d. The codes do not keep
    // the case, so reading the table again further down gives DD.
    EXPECT_EQ(Row(*page, 2)[1], "123456789*0#dD");

    Program(*page, 3, "", true);
    EXPECT_EQ(LastWrite(kExceptTables).data, (Bytes{4})) << "an empty text writes the entry alone";

    // Taken before the refused texts, so that one comparison afterwards covers all four of them
    // and the Cancel.
    const size_t writes = WritesOf(kExceptTables);
    // One bad character refuses the whole text, even behind valid digits as in 12P. Each refusal
    // must bring exactly one message, and no communicating dialog is scripted.
    for (const char* refused : {"12P", "E", "p", "9e"}) {
        Program(*page, 1, refused, false);
        EXPECT_EQ(boxes.Count(), 1) << refused;
        EXPECT_EQ(boxes.LastText().Find("is not valid digit") >= 0, true) << refused << ": " << boxes.LastText().c_str();
    }
    Program(*page, 1, nullptr, false);
    EXPECT_EQ(WritesOf(kExceptTables), writes) << "a refused text or Cancel writes nothing";
    EXPECT_EQ(Row(*page, 1)[1], "1#D");

    Delete(*page, 0);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // A delete is a write of 15 bytes: the entry number and 14 zeros, one for each possible digit.
    // This differs from programming an empty text, which sends the entry number alone.
    Bytes erased{1};
    erased.insert(erased.end(), 14, 0);
    EXPECT_EQ(LastWrite(kExceptTables).data, erased);
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{"1", ""}));
    EXPECT_TRUE(Stored(kExceptTables, 4, 1).empty());
    Png(*page, "224");

    // The list changed without a read: the rows still show DENY B, and the write goes there.
    ASSERT_TRUE(d.ChooseComboItem(IDC_TOLL_TABLE, "ALLOW A"));
    // Row 4 is entry 5 of the table shown. The choice in the combo box has moved to table 1, so
    // the item tells which of the two the page writes to, and entry 5 of table 1 must stay empty.
    Program(*page, 4, "55", true);
    EXPECT_EQ(LastWrite(kExceptTables).item, 4) << "written into the table shown";
    EXPECT_EQ(Stored(kExceptTables, 1, 5), Bytes{});

    // Reading both tables again compares the rows with what the system holds, rather than with
    // what the page put into its list after each write.
    GetTable(*page, "DENY B", 30);
    EXPECT_EQ(Row(*page, 0)[1], "");
    EXPECT_EQ(Row(*page, 1)[1], "1#D") << "read back";
    EXPECT_EQ(Row(*page, 2)[1], "123456789*0#DD");
    EXPECT_EQ(Row(*page, 4)[1], "55");
    GetTable(*page, "ALLOW A", 30);
    EXPECT_EQ(Row(*page, 0)[1], "1800");
    EXPECT_EQ(Row(*page, 4)[1], "");
}

TEST_P(TollTablesSessionTest, ExceptionRowsKeepTheirEntryWhenAReplyIsMissing) {
    SimFaults faults;
    // The system refuses the read of entry 3 only. All 30 requests still go out, but 29 rows
    // arrive, so from row 2 on the row index is two less than the entry number instead of one.
    faults.refuseReadOfEntry = {{kExceptTables, 3}};
    system.SetFaults(faults);
    auto* page = Open<C224Page>(224, 0);
    ASSERT_NE(page, nullptr);
    GetTable(*page, "ALLOW B", 29);
    EXPECT_EQ(Reads(kExceptTables).size(), 30u);
    EXPECT_EQ(Row(*page, 2)[0], "4") << "the row after the gap is entry 4";
    // Row 2 shows entry 4. Deriving the entry from the index would give 3, and the write would
    // fill the entry that could not be read.
    Program(*page, 2, "7", true);
    EXPECT_EQ(LastWrite(kExceptTables).item, 3);
    EXPECT_EQ(LastWrite(kExceptTables).data, (Bytes{4, 7})) << "the entry its first column shows";
    EXPECT_EQ(Stored(kExceptTables, 3, 4), (Bytes{7}));
    EXPECT_TRUE(Stored(kExceptTables, 3, 3).empty());
}

// ---- PGM 225 ----

TEST_P(TollTablesSessionTest, CannedTablesEachReadAndWritten) {
    auto* page = Open<C225Page>(225, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kCannedTables).empty()) << "read when shown";
    // The condition is true from the start because no read is expected to wait for; the checks
    // after it see that none was sent.
    Reload([] { return true; });
    EXPECT_TRUE(Sent(kCannedTables).empty()) << "read on Reload";
    EXPECT_EQ(DialogDriver(*page).ListRowCount(kList), 0);

    GetTable(*page, "ALLOW", 20);
    EXPECT_EQ(Reads(kCannedTables).size(), 20u);
    EXPECT_EQ(Reads(kCannedTables).back().item, 1);
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{"1", "411"}));
    // The last row is entry 20, and 0*# becomes 10, 11, 12. The same entry is looked at again in
    // the DENY table, to show that the two tables do not share their entries.
    Program(*page, 19, "0*#", true);
    EXPECT_EQ(LastWrite(kCannedTables).item, 1);
    EXPECT_EQ(LastWrite(kCannedTables).data, (Bytes{20, 10, 11, 12}));
    Png(*page, "225");

    GetTable(*page, "DENY", 20);
    EXPECT_EQ(Reads(kCannedTables).size(), 40u);
    EXPECT_EQ(Reads(kCannedTables).back().item, 2);
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{"1", "976"}));
    EXPECT_EQ(Row(*page, 19)[1], "") << "DENY keeps its own entry 20";
    Delete(*page, 0);
    EXPECT_EQ(LastWrite(kCannedTables).item, 2);
    EXPECT_TRUE(Stored(kCannedTables, 2, 1).empty());
    // Neither reading DENY nor deleting in it may touch what was written to table 1.
    EXPECT_EQ(Stored(kCannedTables, 1, 20), (Bytes{10, 11, 12}));
}

// ---- PGM 226 ----

TEST_P(TollTablesSessionTest, EmergencyCodesReadWhenShownAndARefusedWriteChangesNothing) {
    auto* page = Open<C226Page>(226, 10);
    ASSERT_NE(page, nullptr) << "the page never showed its table";
    // This program has a single table, so its requests carry item 0, and the entry from 1 to 10 is
    // the only data byte.
    std::vector<SimRequest> reads = Reads(kEmergencyCodes);
    ASSERT_EQ(reads.size(), 10u);
    EXPECT_EQ(reads.front().item, 0);
    EXPECT_EQ(reads.back().data, (Bytes{10}));
    EXPECT_EQ(Row(*page, 0), (std::vector<CString>{"1", "911"}));
    EXPECT_EQ(Row(*page, 1), (std::vector<CString>{"2", "112"}));
    Png(*page, "226");

    Program(*page, 9, "999", true);
    EXPECT_EQ(LastWrite(kEmergencyCodes).item, 0);
    EXPECT_EQ(LastWrite(kEmergencyCodes).data, (Bytes{10, 9, 9, 9}));

    SimFaults faults;
    faults.refuseWrite = {kEmergencyCodes};
    system.SetFaults(faults);
    // The page still sends the write and waits for the answer, hence writes is true. The refusal
    // comes back from the system, and the row must keep 911 although 118 was accepted by the
    // dialog.
    Program(*page, 0, "118", true);
    EXPECT_NE(boxes.LastText(), kSuccess);
    EXPECT_EQ(Row(*page, 0)[1], "911") << "a refused write leaves the row";
    Delete(*page, 1);
    EXPECT_EQ(Row(*page, 1)[1], "112") << "a refused delete leaves the row";
    system.SetFaults({});

    // The list already has 10 rows before the reload, so the wait also counts reads: 10 from
    // showing the page and 10 more from the reload.
    Reload([&] { return Reads(kEmergencyCodes).size() == 20 && DialogDriver(*page).ListRowCount(kList) == 10; });
    EXPECT_EQ(Row(*page, 9)[1], "999") << "read back";
    EXPECT_EQ(Row(*page, 0)[1], "911");
}

// Test names may hold only letters, digits and underscores, so the first five characters, up to
// and including the hyphen, are dropped and S, M or L remains.
INSTANTIATE_TEST_SUITE_P(SimModels, TollTablesSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", "2.2Ag"}, ModelCase{"VARO-M", "2.2Ah"},
                                           ModelCase{"VARO-L", "2.2Fb"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

}  // namespace
