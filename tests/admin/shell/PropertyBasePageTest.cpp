// The programming page base: what a new page starts with, its first display asking
// its sheet to load it, and the helpers of the attribute lists: a cell edited through
// the dialog of its word, and list columns turned into request bytes and words.
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "core/Paths.h"
#include "resources/ResourceIds.h"
#include "shell/DataTable.h"
#include "shell/PropertyBasePage.h"
#include "shell/SetStatusDlg.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogDriver.h"
#include "ui/ListBox.h"
#include "ui/ListCtrl.h"
#include "ui/PropertySheet.h"
#include "ui/ScriptedDialogs.h"

namespace {

using platform::DialogDriver;

// Both page classes below use this template id, and the fixture of each registers its own layout
// under it before creating the sheet.
constexpr UINT kListPage = 9301;
constexpr int kList = 1118;
constexpr int kStatusColumn = 1;
constexpr int kNumbers = 1119;  // a list box of numbers, as PGM 103's slot lists

// An attribute page as the station and CO line pages have them: item and status.
class CListPage : public CPropertyBasePage {
public:
    CListPage() : CPropertyBasePage(kListPage) {}
    // Usable only once the page's window exists. The cast is unchecked, so the template must keep
    // a list control under kList.
    CListCtrl& List() { return *static_cast<CListCtrl*>(GetDlgItem(kList)); }
    // Replaces the rows: one per cell of the status column.
    void SetCells(const std::vector<std::string>& cells) {
        // Dropping the old rows also drops their selection, which the test for an unselected list
        // depends on.
        List().DeleteAllItems();
        for (size_t i = 0; i < cells.size(); ++i) {
            // Rows count from 0 and labels from 1, so row 0 reads "Item 1". The row has to be
            // inserted before its status cell can be set.
            List().InsertItem(int(i), CString::Formatted("Item %zu", i + 1));
            List().SetItemText(int(i), kStatusColumn, cells[i].c_str());
        }
    }

protected:
    BOOL OnInitDialog() override {
        // The base runs first, then both columns are added, so SetCells always finds a status
        // column to write to.
        CPropertyBasePage::OnInitDialog();
        List().InsertColumn(0, "Item", LVCFMT_LEFT, 120);
        List().InsertColumn(kStatusColumn, "Status", LVCFMT_LEFT, 80);
        return TRUE;
    }
};

// Notes the PGM number of the active page whenever WM_PAGE_READY arrives and requests nothing, so
// a test can check the announcement by itself.
class CReadySheet : public CPropertySheet {
public:
    CReadySheet() : CPropertySheet("Station Base Program") {
        page.SetPgmNumber(111);
        AddPage(&page);
        MapMessage(WM_PAGE_READY, [this](WPARAM, LPARAM) -> LRESULT {
            readyPgms.push_back(static_cast<CPropertyBasePage*>(GetActivePage())->GetPgmNumber());
            return 0;
        });
    }
    // Owned by value and added to the sheet by address, so the sheet's window is destroyed in
    // TearDown while the page still exists.
    CListPage page;
    std::vector<int> readyPgms;
};

class PropertyBasePageTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a fixture that is only half built.
        if (HasFatalFailure()) return;
        platform::RegisterDialogTemplate(
            {kListPage, "Station Attribute", 0, 0, {platform::dlg::List(kList).Size(220, 160), platform::dlg::ListBox(kNumbers)},
             platform::DS_CHILD_PAGE});
        // Set here and not in the sheet's constructor, because the application object is ready
        // only after the base SetUp.
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        // WM_PAGE_READY is posted, not sent, so it has to be pumped through before a test looks at
        // readyPgms.
        PumpEvents();
    }
    void TearDown() override {
        // The page holds services that belong to the application, so its window goes before the
        // base fixture takes the application down.
        sheet.DestroyWindow();
        CaldraAppFixture::TearDown();
    }

    // Edits the status cell of row as the page's Setting button does.
    CString EditRow(int row, const CDataTable* limits = nullptr) {
        // EditListCell takes no row and works on the selected one, hence the selection first. A
        // test must queue the dialog's script with Expect before calling this, since the dialog
        // runs inside the call. The returned text is read back from the list, so a refused or
        // cancelled edit yields the old cell.
        DialogDriver(sheet.page).SelectListRow(kList, row);
        EditListCell(sheet.page.List(), kStatusColumn, limits);
        return sheet.page.List().GetItemText(row, kStatusColumn);
    }

    CReadySheet sheet;
    // Plays the queued scripts when dialogs open and keeps records of them, which lets a test
    // prove that none opened.
    platform::ScriptedDialogs dialogs;
};

TEST_F(PropertyBasePageTest, NewPageRefusesEveryDialCharacterButDigitsAndAsksItsSheetToLoadIt) {
    // Built without a template or a window: these starting values come from the constructor alone.
    CPropertyBasePage fresh;
    EXPECT_EQ(fresh.GetPgmNumber(), 0);
    EXPECT_EQ(fresh.m_received, 0);
    std::vector<std::string> refused;
    for (const CString& digit : fresh.m_refusedDigits) refused.push_back(digit.str());
    EXPECT_EQ(refused, (std::vector<std::string>{"P", "p", "#", "E", "e", "*", "D", "d"}));
    EXPECT_EQ(CheckDigits("0123456789", fresh.m_refusedDigits), 1);
    // One refused character is enough to fail the whole text, even after valid digits.
    EXPECT_EQ(CheckDigits("12*", fresh.m_refusedDigits), 0);

    // Exactly one entry is expected, so a page that announced itself twice would fail here too.
    EXPECT_EQ(sheet.readyPgms, std::vector<int>{111}) << "the first display posts WM_PAGE_READY to the sheet";
    EXPECT_EQ(sheet.page.GetPgmNumber(), 111);
    // CListPage overrides neither call, so these are the base's own answers: a page with nothing
    // to write or read still reports success.
    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    EXPECT_EQ(sheet.page.OnReceiveData(), TRUE);
}

TEST_F(PropertyBasePageTest, RequestDataOpensTheWaitWindowOnce) {
    // The result tells whether this call opened the window: 1 for the first call, 0 for the
    // second, which finds it already open.
    EXPECT_EQ(sheet.page.RequestData(), 1);
    EXPECT_TRUE(app->IsWaitDialogOpen());
    EXPECT_EQ(sheet.page.RequestData(), 0) << "a second wait window while one is open";
    app->CloseWaitDialog();
}

TEST_F(PropertyBasePageTest, SubRequestNamesWhichReadAReplyAnswers) {
    IPageServices& services = app->PageServices();
    // Written through the services and read back both there and through Route, which shows that
    // the two share one value and keep no separate copies.
    services.SetSubRequest(3);
    EXPECT_EQ(services.GetSubRequest(), 3);
    EXPECT_EQ(app->Route().GetSubRequest(), 3);
    services.SetSubRequest(0);
    EXPECT_EQ(services.GetSubRequest(), 0);
}

// ---- a modal dialog opened from a reply ----

// A page whose reply opens its dialog, as the CO service type page's sub-attributes do.
class CReplyDialogPage : public CPropertyBasePage {
public:
    CReplyDialogPage() : CPropertyBasePage(kListPage) {}
    int OnReceiveData() override {
        // While a dialog is pending or open, a further reply is dropped here before it can change
        // the page's data or ask for a second dialog.
        if (IsReplyDialogPending()) {
            ++ignored;
            return TRUE;
        }
        ++read;
        // Called for every reply that is read, including those with more still due. The base
        // decides whether the dialog may open yet. The 7 comes back as the argument of
        // OnReplyDialog.
        OpenDialogFromReply(7);
        return TRUE;
    }
    void OnReplyDialog(int dialog) override {
        // The state is recorded before whileOpen runs, because that callback delivers further
        // replies and could change the count.
        opened.push_back({dialog, GetApp()->GetPendingReplies(), IsReplyDialogPending()});
        // Stands for the time a modal dialog is up. Returning from this method is what closing the
        // dialog would be, and the pending mark is cleared after that.
        if (whileOpen) whileOpen();
    }
    struct Opened {
        int dialog, repliesDue;
        bool pending;
        bool operator==(const Opened&) const = default;
    };
    // Every delivered reply raises exactly one of these two, so their sum is the number of
    // deliveries.
    int read = 0, ignored = 0;
    std::vector<Opened> opened;
    std::function<void()> whileOpen;
};

// Maps no handler for WM_PAGE_READY, so the first display loads nothing and the replies are only
// those a test delivers by hand.
class CReplyDialogSheet : public CPropertySheet {
public:
    CReplyDialogSheet() : CPropertySheet("CO Line Base Program") {
        page.SetPgmNumber(140);
        AddPage(&page);
    }
    CReplyDialogPage page;
};

class ReplyDialogTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        if (HasFatalFailure()) return;
        platform::RegisterDialogTemplate({kListPage, "CO Service Type", 0, 0, {}, platform::DS_CHILD_PAGE});
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        PumpEvents();
    }
    void TearDown() override {
        sheet.DestroyWindow();
        CaldraAppFixture::TearDown();
    }
    // One reply as the main frame hands it over: counted first, then read.
    void Deliver() {
        // The count has to drop before the page reads the reply, since the page base opens the
        // dialog only when none is due. With 2 due, the first delivery leaves 1 and no dialog; the
        // second leaves 0 and the dialog becomes pending.
        app->DecrementPendingReplies();
        // Replies beyond the expected number must not leave a count below zero, which would upset
        // the reckoning of the next request.
        if (app->GetPendingReplies() <= 0) app->ClearPendingReplies();
        sheet.page.OnReceiveData();
    }
    CReplyDialogSheet sheet;
};

TEST_F(ReplyDialogTest, DialogOpensOnceAfterTheLastReplyFromTheEventLoop) {
    CReplyDialogPage& page = sheet.page;
    app->AddPendingReplies(2);
    Deliver();
    PumpEvents();
    // The first reply was read and did ask for the dialog, but one reply is still due, so the
    // request leaves no trace.
    EXPECT_TRUE(page.opened.empty()) << "opened while a reply was still due";
    EXPECT_FALSE(page.IsReplyDialogPending());

    Deliver();
    // The count is now 0, so the dialog is pending, yet it opens only from the posted message once
    // the event loop runs.
    EXPECT_TRUE(page.opened.empty()) << "opened inside the reply's handling";
    EXPECT_TRUE(page.IsReplyDialogPending());
    // A further reply before the posted message runs: nothing read, no second dialog.
    Deliver();
    page.whileOpen = [&] {
        // And one while the dialog is open.
        Deliver();
        // Pumping inside the open dialog gives a wrongly posted second message its chance to run.
        // It would show up as a second entry in opened.
        PumpEvents();
    };
    PumpEvents();
    // Dialog 7, no replies due, and still marked pending while it is open, which is what makes the
    // guard in OnReceiveData work.
    const std::vector<CReplyDialogPage::Opened> once{{7, 0, true}};
    EXPECT_EQ(page.opened, once);
    // Four deliveries so far: the two that were due are read, and the one before the dialog and
    // the one during it are ignored.
    EXPECT_EQ(page.read, 2);
    EXPECT_EQ(page.ignored, 2);
    EXPECT_FALSE(page.IsReplyDialogPending());
    EXPECT_EQ(app->GetPendingReplies(), 0) << "the extra replies left a count behind";

    // Closed: the next read's reply opens it again.
    page.whileOpen = nullptr;
    app->AddPendingReplies(1);
    Deliver();
    PumpEvents();
    // The pending mark was cleared on closing, so a single due reply is enough to open the dialog
    // a second time.
    EXPECT_EQ(page.opened.size(), 2u);
    EXPECT_EQ(page.read, 3);
}

TEST(PageHelpers, NumbersToAndFromText) {
    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // digit, so "300ms" gives 300 and "x12" gives 0. Numbers too large for an int stop at its
    // limits instead of wrapping, which the range checks on typed values need.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},          {"0", 0},        {"", 0},     {"Not Assigned", 0},       {"300ms", 300},
        {" 42", 42},         {"-7", -7},      {"+5", 5},   {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
        {"x12", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ToInt(text), value) << '"' << text << '"';
    EXPECT_EQ(FormatInt(-12), "-12");
    EXPECT_EQ(FormatInt(255), "255");
}

// ---- EditListCell ----

TEST_F(PropertyBasePageTest, EachWordOpensItsDialogStartingOnTheCellsWordAndWritesTheChoice) {
    // One row serves two kinds of dialog. For a two-choice dialog the list fields stay empty; for
    // IDD_SET_STATUS the two radio fields stay 0.
    struct Case {
        const char* cell;
        UINT dialog;
        // Two-choice dialogs: the radio the dialog starts on and the one clicked.
        // Status lists: the entries offered, the one shown first and the index chosen.
        int startChoice, clickChoice;
        std::vector<std::string> offered;
        const char* shown;
        // An index into offered, so the order of the entries matters: for "H" the list is S, H,
        // BOTH and index 2 writes "BOTH".
        int chosenIndex;
        const char* written;
    };
    const Case cases[] = {
        {"ON", IDD_SET_ON_OFF, IDC_CHOICE_FIRST, IDC_CHOICE_SECOND, {}, "", 0, "OFF"},
        {"OFF", IDD_SET_ON_OFF, IDC_CHOICE_SECOND, IDC_CHOICE_FIRST, {}, "", 0, "ON"},
        {"EXT", IDD_SET_ATD_EXT, IDC_CHOICE_SECOND, IDC_CHOICE_FIRST, {}, "", 0, "ATD"},
        {"AUTO", IDD_SET_AUTO_FIX, IDC_CHOICE_FIRST, IDC_CHOICE_SECOND, {}, "", 0, "FIX"},
        {"DISABLE", IDD_SET_ENABLE_DISABLE, IDC_CHOICE_SECOND, IDC_CHOICE_FIRST, {}, "", 0, "ENABLE"},
        {"HOT", IDD_SET_HOT_WARM, IDC_CHOICE_FIRST, IDC_CHOICE_SECOND, {}, "", 0, "WARM"},
        // "DTMF" is also a word of the pulse list: the first row of the table wins.
        {"DTMF", IDD_SET_KEYPAD_DTMF, IDC_CHOICE_SECOND, IDC_CHOICE_FIRST, {}, "", 0, "KEYPAD"},
        {"CLI", IDD_SET_RED_CLI, IDC_CHOICE_SECOND, IDC_CHOICE_FIRST, {}, "", 0, "RED"},
        {"LONG", IDD_SET_LONG_SHORT, IDC_CHOICE_FIRST, IDC_CHOICE_SECOND, {}, "", 0, "SHORT"},
        {"ONE", IDD_SET_STATUS, 0, 0, {"ZERO", "ONE"}, "ONE", 0, "ZERO"},
        {"LOOP", IDD_SET_STATUS, 0, 0, {"POL", "LOOP"}, "LOOP", 0, "POL"},
        {"PBX", IDD_SET_STATUS, 0, 0, {"PBX", "CO"}, "PBX", 1, "CO"},
        {"ORI", IDD_SET_STATUS, 0, 0, {"CFW", "ORI"}, "ORI", 0, "CFW"},
        {"PULSE", IDD_SET_STATUS, 0, 0, {"DTMF", "PULSE"}, "PULSE", 0, "DTMF"},
        {"GROUND", IDD_SET_STATUS, 0, 0, {"GROUND", "LOOP"}, "GROUND", 1, "LOOP"},
        {"YES", IDD_SET_STATUS, 0, 0, {"YES", "NO"}, "YES", 1, "NO"},
        {"ALL", IDD_SET_STATUS, 0, 0, {"EXT", "ALL"}, "ALL", 0, "EXT"},
        {"DIS", IDD_SET_STATUS, 0, 0, {"EN", "DIS"}, "DIS", 0, "EN"},
        {"LIFO", IDD_SET_STATUS, 0, 0, {"LIFO", "FIFO"}, "LIFO", 1, "FIFO"},
        {"H", IDD_SET_STATUS, 0, 0, {"S", "H", "BOTH"}, "H", 2, "BOTH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Row 1 is edited and row 0 holds a number as a neighbour, to show that the write goes to
        // the selected row alone.
        sheet.page.SetCells({"7", c.cell});
        // The script captures the case by reference. That holds because it runs inside EditRow
        // below, within the same pass of the loop.
        dialogs.Expect(c.dialog, [&](DialogDriver& d) {
            if (c.dialog != IDD_SET_STATUS) {
                EXPECT_TRUE(d.IsChecked(c.startChoice)) << "starts on the cell's word";
                d.Click(c.clickChoice);
            } else {
                // The entries are read from the dialog's own combo box, because the comparison
                // needs the complete list and not just the text shown.
                CComboBox& combo = static_cast<CSetStatusDlg*>(d.Dialog())->m_combo;
                std::vector<std::string> offered;
                for (int i = 0; i < combo.GetCount(); ++i) offered.push_back(combo.GetLBText(i).str());
                EXPECT_EQ(offered, c.offered);
                EXPECT_EQ(d.Text(IDC_STATUS_LIST), c.shown);
                d.ChooseComboIndex(IDC_STATUS_LIST, c.chosenIndex);
            }
            d.Ok();
        });
        EXPECT_EQ(EditRow(1), c.written);
        EXPECT_EQ(sheet.page.List().GetItemText(0, kStatusColumn), "7") << "other rows keep their cells";
    }
    // An expected dialog that never opened would still be pending, and one of the wrong kind would
    // count as unexpected. Both checks are needed to tie each word to its dialog.
    EXPECT_TRUE(dialogs.Pending().empty());
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);
}

TEST_F(PropertyBasePageTest, CancelOrNoSelectedRowLeavesTheCell) {
    sheet.page.SetCells({"ON", "12"});
    dialogs.Expect(IDD_SET_ON_OFF, [](DialogDriver& d) {
        // The other choice is clicked before cancelling, so an unchanged cell proves that Cancel
        // discards it.
        d.Click(IDC_CHOICE_SECOND);
        d.Cancel();
    });
    EXPECT_EQ(EditRow(0), "ON");
    // "12" is none of the known words, so the cell gets the number dialog.
    dialogs.Expect(IDD_LOGICAL_SLOT, [](DialogDriver& d) {
        d.SetText(IDC_LOGICAL_SLOT, "40");
        d.Cancel();
    });
    EXPECT_EQ(EditRow(1), "12");


    // Rows made afresh: none is selected.
    sheet.page.SetCells({"ON", "12"});
    ASSERT_EQ(GetSelectedListItem(sheet.page.List()), -1);
    // The number of records is compared as well as the cell, because a dialog that opened and was
    // cancelled would leave the cell unchanged too.
    const size_t before = dialogs.Records().size();
    // Called directly, since EditRow would select a row first.
    EditListCell(sheet.page.List(), kStatusColumn, nullptr);
    EXPECT_EQ(dialogs.Records().size(), before) << "no selected row, yet a dialog opened";
    EXPECT_EQ(sheet.page.List().GetItemText(0, kStatusColumn), "ON");
}

TEST_F(PropertyBasePageTest, NumberCellIsBoundedByItsRowOfTheValueTable) {
    QTemporaryDir programDir;
    ASSERT_TRUE(programDir.isValid());
    // The output stream below creates no directories, so dataM has to exist before the file is
    // written.
    QDir(programDir.path()).mkpath("dataM");
    // Row 0 from 0 to 255; row 1 has no range.
    std::ofstream(programDir.filePath("dataM/990.dat").toStdString()) << "2\nRing\t0\t255\t0\nName\t0\t0\t0\n";
    // The file is already complete here: the stream that wrote it was a temporary, closed at the
    // end of its statement.
    platform::SetProgramDirForTesting(programDir.path().toUtf8().constData());
    CDataTable limits(".\\dataM\\990.dat");
    // Put back before the assertion below, so a failure there cannot leave later tests with this
    // temporary directory.
    platform::SetProgramDirForTesting(nullptr);
    ASSERT_EQ(limits.GetCount(), 2);

    // Three rows against a table of two records, so that row 2 has no record of its own.
    sheet.page.SetCells({"12", "5", "3"});
    dialogs.Expect(IDD_LOGICAL_SLOT, [](DialogDriver& d) {
        EXPECT_EQ(d.Caption(), "Enter Number");
        EXPECT_EQ(d.Text(IDC_INPUT_GROUP), "Enter Number");
        EXPECT_EQ(d.Text(IDC_LOGICAL_SLOT), "12") << "starts on the cell's number";
        d.SetText(IDC_LOGICAL_SLOT, "300");
        d.Ok();
    });
    // 300 is above row 0's maximum of 255, so the cell keeps its 12 although the dialog was closed
    // with OK.
    EXPECT_EQ(EditRow(0, &limits), "12");
    EXPECT_EQ(boxes.LastText(), "Limit exceed");

    dialogs.Expect(IDD_LOGICAL_SLOT, [](DialogDriver& d) {
        d.SetText(IDC_LOGICAL_SLOT, "255");
        d.Ok();
    });
    // The maximum itself is accepted.
    EXPECT_EQ(EditRow(0, &limits), "255");

    dialogs.Expect(IDD_LOGICAL_SLOT, [](DialogDriver& d) {
        d.SetText(IDC_LOGICAL_SLOT, "5000");
        d.Ok();
    });
    // Row 1's limits are 0 and 0, which mean no limit; taken literally they would allow nothing
    // but 0.
    EXPECT_EQ(EditRow(1, &limits), "5000") << "a record without a range takes any number";

    // The first refusal left the same text behind. Without clearing it, the check after the next
    // edit would pass even if no message appeared.
    boxes.Clear();
    dialogs.Expect(IDD_LOGICAL_SLOT, [](DialogDriver& d) {
        d.SetText(IDC_LOGICAL_SLOT, "4");
        d.Ok();
    });
    EXPECT_EQ(EditRow(2, &limits), "3") << "a row beyond the table is never in range";
    EXPECT_EQ(boxes.LastText(), "Limit exceed");

    dialogs.Expect(IDD_LOGICAL_SLOT, [](DialogDriver& d) {
        d.SetText(IDC_LOGICAL_SLOT, "4");
        d.Ok();
    });
    // The same row and value as just refused: what changes is the missing table, which switches
    // the range check off.
    EXPECT_EQ(EditRow(2), "4") << "without a table any number is taken";
}

// ---- list columns to request data ----

TEST_F(PropertyBasePageTest, ListColumnToBytesAndWordsCodeEveryCell) {
    struct Case {
        const char* cell;
        int byte;
        int word;
    };
    // Words match by exact case, so "on" is read as a number and gives 0 where "ON" gives 1. "Not
    // Assigned" is known in two spellings and is 255 in a word as well, not 65535. "DIS" and
    // "FIFO" are the cells where the byte and the word differ.
    const Case cases[] = {
        {"OFF", 0, 0},      {"ON", 1, 1},       {"EXT", 0, 0},      {"ATD", 1, 1},        {"FIX", 0, 0},
        {"AUTO", 1, 1},     {"DISABLE", 0, 0},  {"ENABLE", 1, 1},   {"WARM", 0, 0},       {"HOT", 1, 1},
        {"DTMF", 0, 0},     {"KEYPAD", 1, 1},   {"CLI", 0, 0},      {"RED", 1, 1},        {"SHORT", 0, 0},
        {"LONG", 1, 1},     {"ZERO", 0, 0},     {"ONE", 1, 1},      {"LOOP", 0, 0},       {"POL", 1, 1},
        {"CO", 0, 0},       {"PBX", 1, 1},      {"PULSE", 0, 0},    {"GROUND", 1, 1},     {"NO", 0, 0},
        {"YES", 1, 1},      {"ALL", 0, 0},      {"S", 1, 1},        {"H", 2, 2},          {"BOTH", 3, 3},
        // The word lists give these four no code of their own: they read as numbers.
        {"EN", 0, 0},       {"DIS", 1, 0},      {"LIFO", 0, 0},     {"FIFO", 1, 0},
        {"Not Assigned", 255, 255}, {"NOT ASSIGNED", 255, 255}, {"7", 7, 7}, {"on", 0, 0}, {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.cell + "\"");
        sheet.page.SetCells({c.cell});
        CByteArray bytes{9};
        // The result counts the rows coded by this call, not the size of the array, which already
        // held one byte.
        EXPECT_EQ(ListColumnToBytes(bytes, sheet.page.List(), kStatusColumn), 1);
        ASSERT_EQ(bytes.GetSize(), 2) << "appended after what the array held";
        EXPECT_EQ(bytes[1], c.byte);
        CWordArray words;
        EXPECT_EQ(ListColumnToWords(words, sheet.page.List(), kStatusColumn), 1);
        ASSERT_EQ(words.GetSize(), 1);
        EXPECT_EQ(words[0], c.word);
    }

    sheet.page.SetCells({"ON", "OFF", "Not Assigned", "7"});
    CByteArray bytes;
    EXPECT_EQ(ListColumnToBytes(bytes, sheet.page.List(), kStatusColumn), 4);
    // One byte per row, in row order.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), (std::vector<BYTE>{1, 0, 255, 7}));
}

// Where a typed value meets its field: a number that does not fit its byte, its word or a
// station's four digit codes is refused with the field's range message, never cut or wrapped.
TEST_F(PropertyBasePageTest, ANumberThatDoesNotFitItsFieldIsRefusedNotCut) {
    constexpr const char* kByteRange = "Exceed Limitation! (Range : 0 ~ 255)";
    constexpr const char* kWordRange = "Exceed Limitation! (Range : 0 ~ 65535)";
    struct Case {
        const char* cell;
        std::optional<int> byte, word;  // none: refused
    };
    // Values on both sides of each limit. 4294967297 is 2 to the power of 32 plus 1: cut to 32
    // bits it would become a harmless looking 1, so it has to be refused by its size.
    const Case cases[] = {
        {"255", 255, 255},           {"256", std::nullopt, 256},          {"300", std::nullopt, 300},
        {"65535", std::nullopt, 65535}, {"65536", std::nullopt, std::nullopt}, {"-1", std::nullopt, std::nullopt},
        {"4294967297", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.cell + "\"");
        // The tested value comes second, after a cell that fits, so the result must be -1 for the
        // whole column and not a count of the rows that did.
        sheet.page.SetCells({"ON", c.cell});
        boxes.Clear();
        CByteArray bytes;
        const int byteRows = ListColumnToBytes(bytes, sheet.page.List(), kStatusColumn);
        if (c.byte) {
            EXPECT_EQ(byteRows, 2);
            ASSERT_EQ(bytes.GetSize(), 2);
            EXPECT_EQ(bytes[1], *c.byte);
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            // On failure the message shows what a plain cast would have sent: 300 would become 44,
            // and -1 would become 255, the code of "Not Assigned".
            EXPECT_EQ(byteRows, -1) << "cut to " << int(BYTE(ToInt(c.cell)));
            EXPECT_EQ(boxes.LastText(), kByteRange);
        }
        // The byte refusal must not linger: "300" fails as a byte but fits a word, and then no
        // message at all is expected.
        boxes.Clear();
        CWordArray words;
        const int wordRows = ListColumnToWords(words, sheet.page.List(), kStatusColumn);
        if (c.word) {
            EXPECT_EQ(wordRows, 2);
            ASSERT_EQ(words.GetSize(), 2);
            EXPECT_EQ(words[1], *c.word);
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            EXPECT_EQ(wordRows, -1) << "wrapped to " << WORD(ToInt(c.cell));
            EXPECT_EQ(boxes.LastText(), kWordRange);
        }
    }

    // A station number its gateway packs as four digit codes.
    for (const auto& [number, fits] : {std::pair{9999, true}, {10000, false}, {-1, false}}) {
        SCOPED_TRACE(number);
        boxes.Clear();
        CWordArray words;
        // The field kind sets the limit, not the array's type: 10000 would fit a word but needs
        // five digits. A refused number is not appended.
        EXPECT_EQ(AppendFitting(words, number, WireField::StationDigits), fits);
        EXPECT_EQ(words.GetSize(), fits ? 1 : 0);
        EXPECT_EQ(boxes.LastText(), fits ? "" : "Exceed Limitation! (Range : 0 ~ 9999)");
    }

    // A list box of numbers, one byte each.
    auto* numbers = static_cast<CListBox*>(sheet.page.GetDlgItem(kNumbers));
    ASSERT_NE(numbers, nullptr);
    for (const auto& [last, fits] : {std::pair{"255", true}, {"256", false}, {"300", false}, {"-1", false}}) {
        SCOPED_TRACE(last);
        // The same list box serves all passes, so the entries of the last one have to go first.
        numbers->ResetContent();
        // The tested number is last, so a refusal has to be noticed after two entries that fit.
        for (const char* text : {"1", "12", last}) numbers->AddString(text);
        boxes.Clear();
        // Filled beforehand to show a difference from ListColumnToBytes: this call replaces what
        // the array held, so the two 9s are gone from the expected 1, 12, 255.
        CByteArray bytes{9, 9};
        // Reports plain success or failure, where the column helpers return a row count or -1.
        EXPECT_EQ(ListNumbersToBytes(bytes, *numbers), fits);
        if (fits) {
            EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.end()), (std::vector<BYTE>{1, 12, 255}));
            EXPECT_EQ(boxes.Count(), 0);
        } else {
            EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 0 ~ 255)");
        }
    }
}

}  // namespace
