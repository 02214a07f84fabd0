// PGM 201 and 202, the COLP and MSN tables, against the simulated system of each model,
// as the operator uses them: the page reads the table, an entry is set or deleted from
// its row and written at once, Reload shows what the system now holds; entries the page
// refuses, and writes the system refuses, change nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimIsdnHandler.h"
#include "core/SimItemStore.h"
#include "pages/201Page.h"
#include "pages/202Page.h"
#include "ui/ListCtrl.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

constexpr int kCategory = 6;
constexpr int kList = 1220;
constexpr int kSetColp = 1330, kDeleteColp = 1331;
constexpr int kSetMsn = 1126, kDeleteMsn = 1334;
constexpr const char* kSuccess = "Update VARO System successfully";

struct ModelCase {
    const char* model;
    const char* version;
    // Highest CO line the page accepts for this model; the number after it must be refused.
    int lastCoLine;
};

// Runs every test once per ModelCase. The tests look at the row, at the last request and at the
// simulated store, so a value that is wrong in only one of them is found.
class IsdnTablesSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    IsdnTablesSessionTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Waits until the list has exactly this many rows, so the count must match what the system
    // will answer: 49 when one COLP read is refused, 2 when only the assigned MSN entries answer.
    // Callers check for nullptr, the result when that count never comes.
    template <class Page>
    Page* Open(int pgm, int rows) {
        return OpenPage<Page>("ISDN System Base Program", kCategory, pgm,
                              [rows](Page& p) { return DialogDriver(p).ListRowCount(kList) == rows; });
    }
    // Selects the row, presses the button; the entry dialog, when given, is answered by
    // fill; writes: the page writes and waits for the answer.
    void Press(CPropertyPage& page, int row, int button, UINT dialog, ScriptedDialogs::Filler fill, bool writes) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, row));
        // The dialogs are queued before the click and in the order they open: the entry dialog
        // first, then the communicating one while the write waits. A dialog of 0 means that the
        // button opens none, as with Delete.
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << (writes ? "nothing was written" : "the dialog never opened");
    }
    static std::vector<CString> Row(CPropertyPage& page, int row, int columns) {
        DialogDriver d(page);
        std::vector<CString> cells;
        for (int column = 0; column < columns; ++column) cells.push_back(d.ListCell(kList, row, column));
        return cells;
    }
    // Keeps the last write and skips the reads around it, such as those of a Reload. With no write
    // so far it returns a default SimRequest.
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    // Looks into the simulated system past the page, so a row that shows a value the system never
    // stored is noticed.
    std::vector<BYTE> Stored(WORD code, BYTE entry) {
        return system.GroupStore<SimItemStore>().Get({code, entry, 0});
    }
    // Plain text comparison, enough for the versions listed below: "2.2Ag" sorts before "2.2Ah",
    // and "2.2Cb" after it since C follows A.
    bool HasFlag() const { return std::string(GetParam().version) >= "2.2Ah"; }
};

TEST_P(IsdnTablesSessionTest, ColpEntriesSetAndDeletedByTheRowTheyShow) {
    // The answer of entry 1 is lost: the row after it is still entry 2's.
    SimIsdnHandler::RefuseColpRead(system, 1);
    // 50 entries less the refused one.
    auto* page = Open<C201Page>(201, 49);
    ASSERT_NE(page, nullptr) << "the page never showed the table";
    EXPECT_EQ(Sent(SimIsdnHandler::kColpTable).size(), 50u) << "one read per entry";
    EXPECT_EQ(Row(*page, 0, 2), (std::vector<CString>{"0", "12#"}));
    EXPECT_EQ(Row(*page, 1, 2), (std::vector<CString>{"2", ""}));

    // Builds the filler for the digit dialog. It keeps only the pointer, which is enough for the
    // string literals passed below.
    const auto type = [](const char* text) {
        return [text](DialogDriver& dlg) {
            dlg.SetText(1221, text);
            dlg.Ok();
        };
    };
    Press(*page, 1, kSetColp, IDD_COLP_DIGIT, type("12#"), true);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    SimRequest written = LastWrite(SimIsdnHandler::kColpTable);
    EXPECT_EQ(written.item, 2) << "the entry the row's Index shows";
    // The hash travels as 12, so "12#" is three bytes.
    EXPECT_EQ(written.data, (std::vector<BYTE>{1, 2, 12}));
    EXPECT_EQ(Stored(SimIsdnHandler::kColpTable, 2), (std::vector<BYTE>{1, 2, 12}));

    Press(*page, 0, kSetColp, IDD_COLP_DIGIT, type(""), true);
    written = LastWrite(SimIsdnHandler::kColpTable);
    EXPECT_EQ(written.item, 0);
    EXPECT_TRUE(written.data.empty()) << "an empty text writes no bytes";

    Press(*page, 1, kDeleteColp, 0, nullptr, true);
    written = LastWrite(SimIsdnHandler::kColpTable);
    EXPECT_EQ(written.item, 2);
    EXPECT_EQ(written.data, std::vector<BYTE>(10, 0xFF));
    EXPECT_EQ(Row(*page, 1, 2), (std::vector<CString>{"2", ""}));

    // Row 2 is entry 3 while entry 1 is missing. Once -1 lifts the refusal and the table is
    // reloaded, row and entry numbers agree again, so this text is looked for in row 3.
    Press(*page, 2, kSetColp, IDD_COLP_DIGIT, type("0*9"), true);
    SimIsdnHandler::RefuseColpRead(system, -1);
    Reload([&] { return DialogDriver(*page).ListRowCount(kList) == 50; });
    EXPECT_EQ(Row(*page, 3, 2), (std::vector<CString>{"3", "0*9"})) << "read back";
    EXPECT_EQ(Row(*page, 2, 2), (std::vector<CString>{"2", ""}));
    EXPECT_EQ(Row(*page, 0, 2), (std::vector<CString>{"0", ""}));
}

TEST_P(IsdnTablesSessionTest, MsnEntrySetCheckedAndReadBack) {
    const ModelCase& m = GetParam();
    auto* page = Open<C202Page>(202, SimIsdnHandler::kMsnEntries);
    ASSERT_NE(page, nullptr) << "the page never showed the table";
    EXPECT_EQ(Sent(SimIsdnHandler::kMsnTable).size(), 1u) << "one read for the whole table";
    const int columns = HasFlag() ? 6 : 5;
    ASSERT_EQ(page->GetControl<CListCtrl>(kList)->GetColumnCount(), columns);
    // Entry 0 as seeded: CO line 1, DID index 10, sub number 0, "5551000".
    std::vector<CString> first{"0", "1", "10", "0", "5551000"};
    // The flag column stands just before the MSN, the last column.
    if (HasFlag()) first.insert(first.end() - 1, "OFF");
    EXPECT_EQ(Row(*page, 0, columns), first);

    struct Entry {
        const char* name;
        const char* coLine;
        const char* didIndex;
        const char* msn;
        const char* message;  // nullptr: written
    };
    // The table below points into these strings, so they have to outlive it.
    const std::string last = std::to_string(m.lastCoLine), past = std::to_string(m.lastCoLine + 1);
    const Entry entries[] = {
        {"the model's last CO line, DID index 999", last.c_str(), "999", "12", nullptr},
        {"a CO line past the model's", past.c_str(), "", "1", "Enter the valid CO number."},
        {"a star", "", "", "1*", "'*' is not valid digit"},
        {"a letter", "", "", "5D", "Enter the valid number!!"},
        // Texts that are no number, never written as their leading digits or as 0.
        {"a CO line with a letter after it", "1a", "", "1", "Enter the valid CO number."},
        {"a DID index of letters", "", "ab", "1", "Enter the valid DID Table index(0~999)."},
        {"a DID index with a letter after it", "", "1a", "1", "Enter the valid DID Table index(0~999)."},
        {"a DID index of a blank", "", " ", "1", "Enter the valid DID Table index(0~999)."},
        {"a DID index of a sign alone", "", "-", "1", "Enter the valid DID Table index(0~999)."},
        {"no CO line, 21 digits typed", "", "0", "123456789012345678901", nullptr},
    };
    const size_t writesBefore = WritesOf(SimIsdnHandler::kMsnTable);
    // Running count of the writes expected so far: a refused entry must leave it as it was, an
    // accepted one adds one.
    size_t writes = writesBefore;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const std::string coLine = e.coLine;
        // All entries answered, so row 5 is entry 5. The last argument follows the case: only an
        // entry without a message brings up the communicating dialog.
        Press(*page, 5, kSetMsn, IDD_MSN_ENTRY, [&](DialogDriver& dlg) {
            dlg.SetText(1222, coLine.c_str());
            dlg.SetText(1187, e.didIndex);
            dlg.ChooseComboItem(1223, "3");
            if (HasFlag()) dlg.ChooseComboItem(1540, "ON");
            dlg.SetText(1186, e.msn);
            dlg.Ok();
        }, !e.message);
        if (e.message) {
            EXPECT_EQ(boxes.LastText(), e.message);
            EXPECT_EQ(WritesOf(SimIsdnHandler::kMsnTable), writes) << "a refused entry sent a write";
            continue;
        }
        EXPECT_EQ(boxes.LastText(), kSuccess);
        ++writes;
        const SimRequest w = LastWrite(SimIsdnHandler::kMsnTable);
        EXPECT_EQ(w.item, 5);
        const WORD co = coLine.empty() ? 0xFFFF : WORD(std::stoi(coLine));
        // Only written cases get here and both carry a number; an empty DID index in a new one
        // would make stoi throw.
        const WORD did = WORD(std::stoi(e.didIndex));
        std::vector<BYTE> expected{HIBYTE(co), LOBYTE(co), HIBYTE(did), LOBYTE(did), 0, 3};
        if (HasFlag()) expected.push_back(1);
        // The dialog keeps 20 digits, so the 21st typed is missing from the record.
        const std::string digits = std::string(e.msn).substr(0, 20);
        for (char c : digits) expected.push_back(c == '0' ? 10 : BYTE(c - '0'));
        EXPECT_EQ(w.data, expected);
    }
    // The last entry written, read back.
    Reload([&] { return DialogDriver(*page).ListRowCount(kList) == SimIsdnHandler::kMsnEntries; });
    // A missing CO line is shown as an empty cell, while DID index 0 is a real value and shows as
    // 0. The final digit was sent as 10 and reads as 0 again.
    std::vector<CString> row5{"5", "", "0", "3", "12345678901234567890"};
    if (HasFlag()) row5.insert(row5.end() - 1, "ON");
    EXPECT_EQ(Row(*page, 5, columns), row5);
    if (m.model == std::string("VARO-M")) {
        ASSERT_TRUE(DialogDriver(*page).SavePng(platform::ArtefactsDir() + "/caldra-pgm-202-" + m.model + "-" + m.version +
                                                ".png"));
    }
}

TEST_P(IsdnTablesSessionTest, MsnDeleteRefusedOrTakenAndRowsOfTheAssignedEntriesOnly) {
    SimIsdnHandler::AnswerAssignedMsnOnly(system, true);
    auto* page = Open<C202Page>(202, 2);
    ASSERT_NE(page, nullptr) << "the page never showed the assigned entries";
    const int columns = HasFlag() ? 6 : 5;
    // Row and stored bytes are both taken before the refused delete, since either could change
    // without the other.
    const std::vector<CString> before = Row(*page, 1, columns);
    const std::vector<BYTE> stored = Stored(SimIsdnHandler::kMsnTable, 1);

    SimFaults faults;
    faults.refuseWrite = {SimIsdnHandler::kMsnTable};
    system.SetFaults(faults);
    // The page still sends the write and waits; the refusal comes as its answer, so the
    // communicating dialog is expected here too.
    Press(*page, 1, kDeleteMsn, 0, nullptr, true);
    EXPECT_EQ(Row(*page, 1, columns), before) << "a refused delete changed the row";
    EXPECT_EQ(Stored(SimIsdnHandler::kMsnTable, 1), stored);
    system.SetFaults({});

    Press(*page, 1, kDeleteMsn, 0, nullptr, true);
    const SimRequest w = LastWrite(SimIsdnHandler::kMsnTable);
    EXPECT_EQ(w.item, 1);
    // Three words of 0xFFFF make six bytes, and 20 zero bytes bring the record to 26.
    std::vector<BYTE> record{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    record.resize(26, 0);
    EXPECT_EQ(w.data, record);
    std::vector<CString> cleared(static_cast<size_t>(columns));
    cleared[0] = "1";
    if (HasFlag()) cleared[4] = "OFF";
    EXPECT_EQ(Row(*page, 1, columns), cleared);

    // Set on the row of entry 0 writes entry 0, whatever other entries answered.
    Press(*page, 0, kSetMsn, IDD_MSN_ENTRY, [](DialogDriver& dlg) {
        dlg.SetText(1186, "77");
        dlg.Ok();
    }, true);
    EXPECT_EQ(LastWrite(SimIsdnHandler::kMsnTable).item, 0);
    // The deleted entry no longer counts as assigned, so only entry 0 answers the reload.
    Reload([&] { return DialogDriver(*page).ListRowCount(kList) == 1; });
    EXPECT_EQ(Row(*page, 0, columns).back(), "77");
}

INSTANTIATE_TEST_SUITE_P(Models, IsdnTablesSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", "2.2Ag", 40}, ModelCase{"VARO-M", "2.2Ah", 200},
                                           ModelCase{"VARO-L", "2.2Ah", 400}, ModelCase{"VARO-S", "2.2Cb", 40}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and wants them unique. VARO-S appears twice, so the version
                             // is part of the name: VARO_S_2_2Ag and VARO_S_2_2Cb.
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });
}  // namespace
