// PGM 201 and 202, the COLP and MSN tables: each reply fills the row of its entry, Set
// writes the entry its row shows with the page's own checks, Delete writes the cleared
// record and changes the row only when the system took it. The round trips against the
// simulated system are in IsdnTablesSessionTest.cpp.
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "core/MessageBox.h"
#include "pages/201Page.h"
#include "pages/202Page.h"
#include "ui/DialogDriver.h"
#include "ui/ListCtrl.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

constexpr int kList = 1220;
constexpr int kSetMsn = 1126, kDeleteMsn = 1334;

// One captured send, with bytes and words both widened to int so that the two probes share the
// type. Equality covers the whole record, so comparing vectors of it also catches an extra,
// missing or misplaced send.
struct Sent {
    int operation, entry;
    std::vector<int> values;
    bool operator==(const Sent&) const = default;
};

// Stands in for the system: SendValues keeps what the page wanted to write and gives back result,
// so a test plays both a taken and a refused write without any connection.
class CProbe202 : public C202Page {
public:
    std::vector<Sent> sent;
    int result = 0;
    // Calls the page's check without the dialog, so that a text the edit control would have cut
    // still reaches it.
    bool Check(const std::vector<CString>& texts) { return CheckEntry(0, texts); }

protected:
    int SendValues(int op, int entry, CWordArray& values) override {
        sent.push_back({op, entry, std::vector<int>(values.begin(), values.end())});
        return result;
    }
};
// PGM 201 sends bytes through Send where 202 sends words through SendValues, so it needs its own
// probe; this one answers 0 to every send.
class CProbe201 : public C201Page {
public:
    std::vector<Sent> sent;

protected:
    int Send(int op, int entry, const CByteArray& data) override {
        sent.push_back({op, entry, std::vector<int>(data.begin(), data.end())});
        return 0;
    }
};

template <class Page>
class CSheet : public CPropertySheet {
public:
    // The base is built before the page member, but this body runs after both, so AddPage gets the
    // address of a finished page. The sheet owns that page: a reference to it ends with the sheet.
    CSheet() : CPropertySheet("ISDN System Base Program") { AddPage(&page); }
    Page page;
};

// The MSN dialog's answer: CO line, DID index, sub number, same MSN, MSN (nullptr: as preset).
struct MsnTexts {
    // An empty text is not nullptr: it overwrites the preset with nothing, which for the CO line
    // and the DID index is written as 0xFFFF.
    const char* coLine;
    const char* didIndex;
    const char* subNumber;
    const char* sameMsn;
    const char* msn;
};

class IsdnTablePagesTest : public CaldraAppFixture {
protected:
    template <class Page>
    std::unique_ptr<CSheet<Page>> Open(const char* mpb) {
        // Set before the page is created, because its column count and the accepted CO lines
        // depend on it. The text puts the model in front of the version: under "90002.2Ah" the
        // last line is 40, under "60002.2Ah" 400 is still accepted.
        app->LogonState().SetMpbVersion(mpb);
        auto sheet = std::make_unique<CSheet<Page>>();
        sheet->page.SetServices(app->PageServices());
        EXPECT_TRUE(sheet->Create());
        PumpEvents();
        return sheet;
    }
    // Plays one answer from the system: fills the reply buffer and calls the page's handler
    // directly. The elements are the entry, a 0 and then its values, so {7, 0, 3, 12, 1, 1, 4, 5}
    // becomes the row 7, 3, 12, 1, ON, 45.
    void Reply(CPropertyBasePage& page, const std::vector<DWORD>& elements) {
        CDWordArray reply;
        for (DWORD e : elements) reply.Add(e);
        app->GetReplyBuffer().Assign(reply);
        page.OnReceiveData();
    }
    static std::vector<CString> Row(CPropertyBasePage& page, int row) {
        DialogDriver d(page);
        std::vector<CString> cells;
        for (int column = 0; column < page.GetControl<CListCtrl>(kList)->GetColumnCount(); ++column)
            cells.push_back(d.ListCell(kList, row, column));
        return cells;
    }
    // Runs one Set from the row selection to the closed dialog. A failed ASSERT leaves only this
    // helper, not the test that called it, so the checks after the call still run.
    void SetMsn(CProbe202& page, int row, const MsnTexts& t) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, row));
        // Queued before the click that opens the dialog. The lambda copies the pointers in t, not
        // the characters, so the caller's strings must live until the dialog is answered.
        dialogs.Expect(IDD_MSN_ENTRY, [t](DialogDriver& dlg) {
            if (t.coLine) dlg.SetText(1222, t.coLine);
            if (t.didIndex) dlg.SetText(1187, t.didIndex);
            if (t.subNumber) dlg.ChooseComboItem(1223, t.subNumber);
            if (t.sameMsn) dlg.ChooseComboItem(1540, t.sameMsn);
            if (t.msn) dlg.SetText(1186, t.msn);
            dlg.Ok();
        });
        ASSERT_TRUE(d.Click(kSetMsn));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "no entry dialog opened";
    }

    ScriptedDialogs dialogs;
};

// Appends the MSN to head as the codes the page writes: 1 to 9 stand for themselves and 0 becomes
// 10, so "10" gives 1, 10. Meant for digits alone; a star would come out as a negative number.
std::vector<int> Digits(const std::vector<int>& head, const std::string& msn) {
    std::vector<int> values = head;
    for (char c : msn) values.push_back(c == '0' ? 10 : c - '0');
    return values;
}

TEST_F(IsdnTablePagesTest, MsnEntriesAreCheckedAndWrittenAsTheirRecord) {
    struct Case {
        const char* name;
        const char* mpb;
        MsnTexts typed;
        const char* message;  // nullptr: written
        std::vector<int> values;
    };
    // The cases keep c_str pointers into these two strings, so both must be declared ahead of the
    // table and outlive the loop.
    const std::string twenty = "12345678901234567890";
    const std::string twentyOne = twenty + "1";
    // To read a row: "40", "", "9", "ON", "5" is written as 40, 0xFFFF for the empty DID index, 9,
    // 1 for ON and the digit 5. The CO line limit of VARO-S is tried from both sides, 40 against
    // 41.
    const Case cases[] = {
        {"VARO-S has 40 CO lines", "90002.2Ah", {"41", "", nullptr, nullptr, "1"}, "Enter the valid CO number.", {}},
        {"nor is 0 one", "30002.2Ah", {"0", "", nullptr, nullptr, "1"}, "Enter the valid CO number.", {}},
        {"VARO-S's last line, empty DID index", "90002.2Ah", {"40", "", "9", "ON", "5"}, nullptr,
         {40, 0xFFFF, 9, 1, 5}},
        {"VARO-L's 400th, DID index 999", "60002.2Ah", {"400", "999", "0", "OFF", "0"}, nullptr,
         {400, 999, 0, 0, 10}},
        {"empty CO line, no sub number chosen", "30002.2Ah", {"", "12", nullptr, nullptr, twenty.c_str()}, nullptr,
         Digits({0xFFFF, 12, 0xFFFF, 0}, twenty)},
        {"a 21st digit cannot be typed", "30002.2Ah", {"", "", nullptr, nullptr, twentyOne.c_str()}, nullptr,
         Digits({0xFFFF, 0xFFFF, 0xFFFF, 0}, twenty)},
        {"a fourth DID index digit cannot be typed", "30002.2Ah", {"", "1000", nullptr, nullptr, "1"}, nullptr,
         Digits({0xFFFF, 100, 0xFFFF, 0}, "1")},
        {"a star", "30002.2Ah", {"", "", nullptr, nullptr, "1*"}, "'*' is not valid digit", {}},
        {"a hash", "30002.2Ah", {"", "", nullptr, nullptr, "#"}, "'#' is not valid digit", {}},
        {"a letter the checker passes", "30002.2Ah", {"", "", nullptr, nullptr, "12D"}, "Enter the valid number!!",
         {}},
        {"any other letter", "30002.2Ah", {"", "", nullptr, nullptr, "12X"}, "Input value is not valid digit", {}},
        // Below 2.2Ah the digits follow the sub number.
        {"older system", "30002.2Ag", {"7", "3", "2", nullptr, "45"}, nullptr, {7, 3, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = Open<CProbe202>(c.mpb);
        // Entry 5 with nothing assigned. The reply marks a missing sub number with 0xFF, while the
        // page writes it as 0xFFFF.
        Reply(sheet->page, {5, 0, 0xFFFF, 0xFFFF, 0xFF, 0});
        const std::vector<CString> before = Row(sheet->page, 0);
        SetMsn(sheet->page, 0, c.typed);
        if (c.message) {
            EXPECT_EQ(boxes.LastText(), c.message);
            EXPECT_TRUE(sheet->page.sent.empty()) << "a refused entry is not sent";
            EXPECT_EQ(Row(sheet->page, 0), before) << "a refused entry leaves its row";
        } else {
            EXPECT_EQ(sheet->page.sent, (std::vector<Sent>{{int(kOperationWrite), 5, c.values}}));
        }
        sheet->DestroyWindow();
    }
}

// "ON" when the block-same-MSN flag is non-zero, else "OFF"; the dialog
// preselects what the row shows and writes its position.
TEST_F(IsdnTablePagesTest, MsnSameMsnFlagShowsOnForAnyNonZeroValue) {
    struct Case {
        DWORD flag;
        const char* shown;
        // Position in the dialog's list, OFF 0 and ON 1, not the raw flag: a flag of 0x80 shows ON
        // and goes back as 1.
        int written;
    };
    const Case cases[] = {{0, "OFF", 0}, {1, "ON", 1}, {2, "ON", 1}, {0x80, "ON", 1}, {0xFF, "ON", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        auto sheet = Open<CProbe202>("30002.2Ah");
        CProbe202& page = sheet->page;
        Reply(page, {7, 0, 3, 12, 1, c.flag, 4, 5});
        EXPECT_EQ(Row(page, 0), (std::vector<CString>{"7", "3", "12", "1", c.shown, "45"}));
        CString preset;
        dialogs.Expect(IDD_MSN_ENTRY, [&](DialogDriver& dlg) {
            preset = dlg.Text(1540);
            dlg.Ok();
        });
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, 0));
        ASSERT_TRUE(d.Click(kSetMsn));
        PumpEvents();
        EXPECT_EQ(preset, c.shown);
        EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 7, {3, 12, 1, c.written, 4, 5}}}));
        EXPECT_EQ(Row(page, 0), (std::vector<CString>{"7", "3", "12", "1", c.shown, "45"}));
        sheet->DestroyWindow();
    }
}

// The DID index edit takes at most 3 characters (0 to 999); the page's own check still
// refuses a number past 999 that reached it another way.
TEST_F(IsdnTablePagesTest, MsnDidIndexTakesThreeCharacters) {
    auto sheet = Open<CProbe202>("30002.2Ah");
    CProbe202& page = sheet->page;
    Reply(page, {7, 0, 0xFFFF, 0xFFFF, 0xFF, 0});
    dialogs.Expect(IDD_MSN_ENTRY, [&](DialogDriver& dlg) {
        EXPECT_TRUE(dlg.SetText(1187, "9999"));
        EXPECT_EQ(dlg.Text(1187), "999");
        dlg.Ok();
    });
    DialogDriver d(page);
    ASSERT_TRUE(d.SelectListRow(kList, 0));
    ASSERT_TRUE(d.Click(kSetMsn));
    PumpEvents();
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 7, {0xFFFF, 999, 0xFFFF, 0}}}));
    boxes.Clear();
    // The five texts stand in dialog order: CO line, DID index, sub number, same MSN, MSN. 1000 is
    // the first index past the range, and the empty CO line raises no message of its own.
    EXPECT_FALSE(page.Check({"", "1000", "", "", ""}));
    EXPECT_EQ(boxes.LastText(), "Enter the valid DID Table index(0~999).");
    sheet->DestroyWindow();
}

// Follows the table from the read request through replies in mixed order to a write. Entry and row
// number differ here, with entry 249 in row 1, so a mix-up of the two shows.
TEST_F(IsdnTablePagesTest, MsnRowsAreKeyedByEntryAndShowWhatWasWritten) {
    auto sheet = Open<CProbe202>("30002.2Ah");
    CProbe202& page = sheet->page;
    EXPECT_EQ(page.RequestData(), TRUE);
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationRead), 0, {}}})) << "one read, item 0";
    app->CloseWaitDialog();
    page.sent.clear();
    // Only the assigned entries answer, out of order; one outside the table is ignored.
    Reply(page, {249, 0, 3, 999, 1, 1, 1, 2});
    // Arrives after 249 but takes row 0: rows are ordered by entry, not by arrival.
    Reply(page, {17, 0, 0xFFFF, 0xFFFF, 0xFF, 0});
    Reply(page, {250, 0, 1, 1, 1, 1, 1});
    ASSERT_EQ(DialogDriver(page).ListRowCount(kList), 2);
    EXPECT_EQ(Row(page, 0), (std::vector<CString>{"17", "", "", "", "OFF", ""}));
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"249", "3", "999", "1", "ON", "12"}));
    // The dialog opens with the row's values; the write goes to the entry the row shows.
    std::vector<CString> preset;
    dialogs.Expect(IDD_MSN_ENTRY, [&](DialogDriver& dlg) {
        for (int id : {1222, 1187, 1223, 1540, 1186}) preset.push_back(dlg.Text(id));
        EXPECT_TRUE(dlg.SavePng(platform::ArtefactsDir() + "/caldra-pgm-202-entry-dialog.png"));
        // Only the MSN is retyped, so the other values in the write can come only from the
        // presets.
        dlg.SetText(1186, "99");
        dlg.Ok();
    });
    DialogDriver d(page);
    ASSERT_TRUE(d.SelectListRow(kList, 1));
    ASSERT_TRUE(d.Click(kSetMsn));
    PumpEvents();
    EXPECT_EQ(preset, (std::vector<CString>{"3", "999", "1", "ON", "12"}));
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 249, {3, 999, 1, 1, 9, 9}}}));
    // No reply follows the write, so the page itself puts the new digits into the row.
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"249", "3", "999", "1", "ON", "99"}));
    ASSERT_TRUE(d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-202-rows.png"));
    sheet->DestroyWindow();
}

TEST_F(IsdnTablePagesTest, MsnDeleteWritesTheClearedRecordAndClearsTheRowOnlyWhenTaken) {
    struct Case {
        const char* mpb;
        int result;
        std::vector<CString> after;  // the row after Delete
    };
    // The cleared record is 0xFFFF for CO line, DID index and sub number, then 20 zeros, 23 values
    // in all, expected alike with and without the flag column.
    std::vector<int> cleared{0xFFFF, 0xFFFF, 0xFFFF};
    cleared.resize(23, 0);
    const Case cases[] = {
        {"30002.2Ah", 0, {"8", "", "", "", "OFF", ""}},
        {"30002.2Ag", 0, {"8", "", "", "", ""}},
        // The system refused it: entry and row stay as they were.
        {"30002.2Ah", -1, {"8", "12", "34", "5", "ON", "678"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpb + std::string(c.result ? " refused" : ""));
        auto sheet = Open<CProbe202>(c.mpb);
        CProbe202& page = sheet->page;
        const bool flag = app->LogonState().IsMpbVersionAtLeast("2.2Ah");
        std::vector<DWORD> reply{8, 0, 12, 34, 5};
        // The flag sits between the sub number and the digits, so it goes in before 6, 7, 8;
        // without it the digits follow the 5 directly.
        if (flag) reply.push_back(1);
        reply.insert(reply.end(), {6, 7, 8});
        Reply(page, reply);
        page.result = c.result;
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, 0));
        ASSERT_TRUE(d.Click(kDeleteMsn));
        PumpEvents();
        EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 8, cleared}}));
        EXPECT_EQ(Row(page, 0), c.after);
        // A Set after it opens on what the row shows.
        if (c.result == 0) {
            std::vector<CString> preset;
            dialogs.Expect(IDD_MSN_ENTRY, [&](DialogDriver& dlg) {
                for (int id : {1222, 1187, 1223}) preset.push_back(dlg.Text(id));
                dlg.Cancel();
            });
            ASSERT_TRUE(d.Click(kSetMsn));
            PumpEvents();
            EXPECT_EQ(preset, (std::vector<CString>{"", "", ""})) << "a deleted entry has nothing assigned";
        }
        sheet->DestroyWindow();
    }
}

TEST_F(IsdnTablePagesTest, ColpRowsFollowTheirEntriesWhateverRepliesCame) {
    auto sheet = Open<CProbe201>("30002.2Ah");
    CProbe201& page = sheet->page;
    EXPECT_EQ(page.RequestData(), TRUE);
    ASSERT_EQ(page.sent.size(), 50u);
    EXPECT_EQ(page.sent.back(), (Sent{int(kOperationRead), 49, {}}));
    app->CloseWaitDialog();
    page.sent.clear();
    // Entry 1 never answered.
    Reply(page, {0, 0, 1, 2, 12});
    // 11 shows as a star and the 0 after it adds nothing, so the row reads "*"; in entry 0 the 12
    // became the hash.
    Reply(page, {2, 0, 11, 0});
    Reply(page, {50, 0, 1});
    ASSERT_EQ(DialogDriver(page).ListRowCount(kList), 2);
    EXPECT_EQ(Row(page, 0), (std::vector<CString>{"0", "12#"}));
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"2", "*"}));
    ASSERT_TRUE(DialogDriver(page).SavePng(platform::ArtefactsDir() + "/caldra-pgm-201-rows.png"));
    dialogs.Expect(IDD_COLP_DIGIT, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(1221), "*");
        EXPECT_TRUE(dlg.SavePng(platform::ArtefactsDir() + "/caldra-pgm-201-entry-dialog.png"));
        dlg.SetText(1221, "");
        dlg.Ok();
    });
    DialogDriver d(page);
    ASSERT_TRUE(d.SelectListRow(kList, 1));
    ASSERT_TRUE(d.Click(1330));
    PumpEvents();
    ASSERT_TRUE(d.Click(1331));
    PumpEvents();
    // An emptied text is a write without data, while Delete writes ten bytes of 0xFF; both name
    // entry 2, not row 1.
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 2, {}},
                                            {int(kOperationWrite), 2, std::vector<int>(10, 0xFF)}}));
    sheet->DestroyWindow();
}

}  // namespace
