// The attribute list family: a page declared only as a table of status rows lists its
// value table's items, shows each reply element by its row's coding (version-gated
// rows show their fallback and read nothing), and writes the status column to the
// range the reply reported. A list without a range reads at once, shows each record's
// bounds, sets a value within them and writes every row as a word.
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "core/Paths.h"
#include "shell/AttributeListPage.h"
#include "shell/PageHelpers.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"
#include "resources/ResourceIds.h"
#include "ui/ListCtrl.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

namespace {

using platform::DialogDriver;

// The id under which SetUp registers the template and with which the page is constructed; the two
// must agree for the page to find its controls.
constexpr UINT kListTemplate = 9320;

// Declares eight list rows in seven lines, since the first line stands for two. They match the
// eight records of the value table by position. The Chars row takes three reply elements, and the
// last two rows apply from the version named in them on.
constexpr StatusRow kRows[] = {
    {StatusCoding::Pair, "OFF|ON", 2},
    {StatusCoding::Words, "|S|H|BOTH"},
    {StatusCoding::Number},
    {StatusCoding::Bcd},
    {StatusCoding::Chars, nullptr, 1, nullptr, nullptr, 3},
    {StatusCoding::Pair, "LIFO|FIFO", 1, "2.2Ah", "N/A"},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Fb", "N/A"},
};

// One recorded call of Send. The defaulted comparison lets a test check operation, range and
// values in a single EXPECT_EQ; the values stay empty for a read.
struct Sent {
    int operation, from, to;
    std::vector<int> bytes;
    bool operator==(const Sent&) const = default;
};

// Replaces the transfer by a record of what would have been sent, so the tests can drive requests
// and replies by hand.
class CTestListPage : public CAttributeListPage {
public:
    CTestListPage() : CAttributeListPage(kListTemplate, "9111", kRows, RangeKind::Station) {}
    // A read passes no list and records no bytes. A write turns the status column into one byte
    // per row, whatever number of reply elements the row was filled from.
    int Send(int operation, int from, int to, const CListCtrl* list) override {
        CByteArray bytes;
        if (list) ListColumnToBytes(bytes, *list, 1);
        sent.push_back({operation, from, to, std::vector<int>(bytes.begin(), bytes.end())});
        return 0;
    }
    std::vector<Sent> sent;
};

// Rows of the CO line pages' kinds: a choice table's name, 255 as words, a row the
// system still sends below its version, a gated row without fallback, a text to the end.
constexpr UINT kChoiceTemplate = 9321;
// The Choice row takes its names and codes from the second value table, where LOOP is 3 and DID is
// 5. The flag at the end of the Pair row makes it use up its reply element even below its version;
// the Words row after it is gated without that flag and uses up none.
constexpr StatusRow kChoiceRows[] = {
    {StatusCoding::Choice, "9111_1"},
    {StatusCoding::NumberOrWords, "Not Assigned"},
    {StatusCoding::Pair, "OFF|ON", 1, "2.2Fb", "N/A", 0, true},
    {StatusCoding::Words, "DIS|EN", 1, "2.2Fb"},
    {StatusCoding::Text},
};

// Sends nothing and keeps no record, as its test looks only at what a reply shows. The using
// declaration makes UntouchedCode callable from the test.
class CChoiceListPage : public CAttributeListPage {
public:
    CChoiceListPage() : CAttributeListPage(kChoiceTemplate, "9111", kChoiceRows, RangeKind::CoLine) {}
    int Send(int, int, int, const CListCtrl*) override { return 0; }
    using CAttributeListPage::UntouchedCode;
};

// The page is a member and so is built before the constructor body runs, which means AddPage is
// handed a finished object.
class CListSheet : public CPropertySheet {
public:
    CListSheet() : CPropertySheet("Station Base Program") { AddPage(&page); }
    CTestListPage page;
};

class AttributeListPageTest : public CaldraAppFixture {
protected:
    // The order matters: value tables, program directory, version and template must all be in
    // place before Create builds the page from them.
    void SetUp() override {
        CaldraAppFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so the failure
        // has to be checked for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_data.isValid());
        QDir().mkpath(m_data.filePath("dataM"));
        // The first line is the number of records, followed by one record per line with tabs
        // between its fields. The stream is a temporary, so the file is flushed and closed at the
        // end of the statement, before the page reads it.
        std::ofstream(m_data.filePath("dataM/9111.dat").toStdString())
            << "8\nTone A\t0\nTone B\t0\nPickup\t0\nCount\t0\t99\t0\nCode\t0\nName\t0\nQueue\t0\nLate\t0\n";
        std::ofstream(m_data.filePath("dataM/9111_1.dat").toStdString()) << "2\nLOOP\t3\nDID\t5\n";
        platform::SetProgramDirForTesting(m_data.path().toUtf8().constData());
        // The text ends in the version, 2.2Ah. A row gated at 2.2Ah is therefore active and one
        // gated at 2.2Fb is not.
        app->LogonState().SetMpbVersion("30002.2Ah");
        platform::RegisterDialogTemplate(AttributeListTemplate(
            kListTemplate, "Station Attribute", {{1619, nullptr}, {1616, nullptr}, {1617, nullptr}, {1618, nullptr}}));
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        PumpEvents();
    }
    // The window goes first, while the application is still up. The program directory is then
    // reset, because the temporary one is removed along with the fixture.
    void TearDown() override {
        sheet.DestroyWindow();
        platform::SetProgramDirForTesting(nullptr);
        CaldraAppFixture::TearDown();
    }
    // Puts two elements in front of those given, as the page expects its own data from the third
    // element on. For this page the first two of the given elements are the range. OnReceiveData
    // is called directly, without any transfer.
    void Reply(std::vector<DWORD> elements) {
        CDWordArray reply;
        for (DWORD e : std::vector<DWORD>{0, 0}) reply.Add(e);
        for (DWORD e : elements) reply.Add(e);
        app->GetReplyBuffer().Assign(reply);
        sheet.page.OnReceiveData();
    }
    std::vector<CString> Statuses() {
        DialogDriver d(sheet.page);
        std::vector<CString> cells;
        for (int row = 0; row < d.ListRowCount(kAttributeList); ++row) cells.push_back(d.ListCell(kAttributeList, row, 1));
        return cells;
    }

    QTemporaryDir m_data;
    CListSheet sheet;
};

TEST_F(AttributeListPageTest, ReplyFillsTheStatusColumnByEachRowsCodingAndApplyWritesItToTheRange) {
    DialogDriver d(sheet.page);
    EXPECT_EQ(d.ListRowCount(kAttributeList), 8) << "one row per value table record";
    EXPECT_EQ(d.ListCell(kAttributeList, 3, 0), "Count");
    EXPECT_FALSE(d.IsEnabled(kStatusSetting)) << "nothing to edit before a reply";

    // Asking for data without a range succeeds but sends nothing, so the later counts of sent
    // start from 0.
    EXPECT_EQ(sheet.page.RequestData(), TRUE);
    EXPECT_TRUE(sheet.page.sent.empty()) << "no range yet, nothing to read";

    // The range is 5 to 9. Any value but 0 picks the second word of a pair, so 7 shows ON; 2
    // counts into the words and gives H; 0x25 shows its hex digits as 25; three characters join to
    // ABC. The last 1 stays unread because the row at 2.2Fb falls back to N/A.
    Reply({5, 9, 0, 7, 2, 12, 0x25, 'A', 'B', 'C', 1, 1});
    EXPECT_EQ(Statuses(), (std::vector<CString>{"OFF", "ON", "H", "12", "25", "ABC", "FIFO", "N/A"}));
    EXPECT_EQ(d.Text(kRangeFrom), "5");
    EXPECT_EQ(d.Text(kRangeTo), "9");
    EXPECT_TRUE(d.IsEnabled(kStatusSetting));

    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 1u);
    // The bytes come from the texts in the list, not from the reply: the 7 goes back as 1 and the
    // 0x25 as decimal 25, while ABC and N/A go as 0.
    EXPECT_EQ(sheet.page.sent[0], (Sent{int(kOperationWrite), 5, 9, {0, 1, 2, 12, 25, 0, 1, 0}}));

    EXPECT_EQ(sheet.page.RequestData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 2u);
    EXPECT_EQ(sheet.page.sent[1], (Sent{int(kOperationRead), 5, 9, {}})) << "a reload reads the range shown";
    // The read was only recorded and no reply will follow it, so the test closes the wait dialog
    // itself.
    app->CloseWaitDialog();
}

TEST_F(AttributeListPageTest, ApplyIsRefusedUntilAReplyHasShownTheRangeItWouldWrite) {
    EXPECT_EQ(sheet.page.ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(sheet.page.sent.empty()) << "Apply before a range wrote the table's placeholders";
    // A single element cannot hold both ends of a range. Such a reply must not count as the first
    // read, or Apply would be let through with nothing to base it on.
    Reply({7});
    EXPECT_EQ(sheet.page.ApplyData(), FALSE) << "a reply without its range filled nothing";
    EXPECT_TRUE(sheet.page.sent.empty());

    // Two values for eight rows are enough to allow Apply, provided the range came with them.
    Reply({5, 9, 0, 1});
    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 1u);
    EXPECT_EQ(sheet.page.sent[0].from, 5);
}

TEST_F(AttributeListPageTest, WordsWithoutAnEntryShowTheNumberAndAShortReplyKeepsTheRest) {
    // In the Bcd row the hex digit A stands for 0, so 0x1AA shows 100.
    Reply({1, 2, 1, 0, 3, 40, 0x1AA, 'X', 'Y', 'Z', 0});
    EXPECT_EQ(Statuses(), (std::vector<CString>{"ON", "OFF", "BOTH", "40", "100", "XYZ", "LIFO", "N/A"}));
    // The list of words ends at 3, so 9 is shown as a number. The reply ends there, and the rows
    // from the fourth on keep what the reply before it put into them.
    Reply({1, 2, 0, 1, 9});
    EXPECT_EQ(Statuses(), (std::vector<CString>{"OFF", "ON", "9", "40", "100", "XYZ", "LIFO", "N/A"}))
        << "a value no word stands for shows as its number; rows past the reply keep their status";
    // The range fields and m_to must still hold 1 and 2 from the last complete reply, since the
    // next read or write would go to that range.
    Reply({7});
    EXPECT_EQ(DialogDriver(sheet.page).Text(kRangeFrom), "1") << "a reply without its range changed the range";
    EXPECT_EQ(sheet.page.m_to, 2);
}

TEST_F(AttributeListPageTest, AReplyThatEndsBeforeTheLastRowStillOpensTheListForEditing) {
    // A CO line without a name ends its reply after the last word; nothing else is missing.
    DialogDriver d(sheet.page);
    // Only the first three rows get a value here, yet both the list and the setting button must
    // become usable.
    Reply({5, 9, 0, 1, 3});
    EXPECT_EQ(Statuses()[2], "BOTH");
    EXPECT_TRUE(d.IsEnabled(kAttributeList)) << "the list stayed disabled after a short reply";
    EXPECT_TRUE(d.IsEnabled(kStatusSetting)) << "\"Setting Status\" stayed disabled after a short reply";
}

// UntouchedCode returns the number a cell was filled from where its text alone would not give that
// number back, and nothing once the cell was edited. This keeps a code from being lost when the
// list is only shown.
TEST_F(AttributeListPageTest, ChoiceUnassignedAndTextRowsAndTheCodesOfUntouchedCells) {
    platform::RegisterDialogTemplate(AttributeListTemplate(
        kChoiceTemplate, "CO Line Attribute", {{-1, nullptr}, {-1, nullptr}, {-1, nullptr}, {-1, nullptr}}, "CO Line Range"));
    CPropertySheet choiceSheet("CO Line Base Program");
    CChoiceListPage page;
    choiceSheet.AddPage(&page);
    page.SetServices(app->PageServices());
    ASSERT_TRUE(choiceSheet.Create());
    PumpEvents();
    // Feeds one reply to this page and returns the status cells of its five rows. The fixture's
    // own Reply cannot be used, because it talks to the page in the other sheet.
    const auto reply = [&](std::vector<DWORD> elements) {
        CDWordArray array;
        for (DWORD e : std::vector<DWORD>{0, 0}) array.Add(e);
        for (DWORD e : elements) array.Add(e);
        app->GetReplyBuffer().Assign(array);
        page.OnReceiveData();
        DialogDriver d(page);
        std::vector<CString> cells;
        for (int row = 0; row < 5; ++row) cells.push_back(d.ListCell(kAttributeList, row, 1));
        return cells;
    };
    // Below 2.2Fb: the pair's element comes and is dropped; the words' row reads nothing.
    EXPECT_EQ(reply({1, 2, 5, 255, 7, 'A', 'B'}), (std::vector<CString>{"DID", "Not Assigned", "N/A", "", "AB"}));
    // DID is a name from the choice table, so the 5 behind it is kept beside the text.
    EXPECT_EQ(page.UntouchedCode(0), 5);
    EXPECT_EQ(page.UntouchedCode(1), std::nullopt) << "its text leads back to its code";
    // Changes the cell as an edit would. The kept 5 no longer belongs to the text LOOP and must
    // not be handed out.
    page.GetControl<CListCtrl>(kAttributeList)->SetItemText(0, 1, "LOOP");
    EXPECT_EQ(page.UntouchedCode(0), std::nullopt) << "an edited cell";

    // No choice has the code 9, so the cell stays blank, but the code is still available. The 0 is
    // the element dropped for the gated pair, which leaves C as the text.
    EXPECT_EQ(reply({1, 2, 9, 40, 0, 'C'}), (std::vector<CString>{"", "40", "N/A", "", "C"}));
    EXPECT_EQ(page.UntouchedCode(0), 9) << "a code no record stands for";

    // From here on both gated rows read their element: 1 gives ON, and 4 lies beyond DIS and EN
    // and shows as a number. The page goes by the version at the time of each reply, without being
    // created again.
    app->LogonState().SetMpbVersion("30002.2Fb");
    EXPECT_EQ(reply({1, 2, 3, 1, 1, 4, 'D'}), (std::vector<CString>{"LOOP", "1", "ON", "4", "D"}));
    EXPECT_EQ(page.UntouchedCode(3), 4) << "a value no word stands for";
    // The page is declared after the sheet and so is destroyed before it; the window is taken down
    // while both still exist.
    choiceSheet.DestroyWindow();
}

TEST_F(AttributeListPageTest, TemplateIsLaidOutAutomaticallyWithTheFamilysControls) {
    // Each pair gives a label's control id and its text key. The template must carry the key
    // through to the label and keep the English text beside it, as the checks on 1616 and 1618
    // show.
    const platform::DialogTemplate t =
        AttributeListTemplate(kListTemplate, "Station Attribute", {{1619, "#:r"}, {1616, "#:f"}, {1617, "#:t"}, {1618, "#:s"}});
    EXPECT_FALSE(t.IsPlaced());
    for (int id : {kAttributeList, kRangeSetting, kStatusSetting, kRangeFrom, kRangeTo})
        EXPECT_NE(t.Find(id), nullptr) << id;
    EXPECT_EQ(t.Find(1616)->key, "#:f");
    EXPECT_EQ(t.Find(1618)->text, "Status");
}

// A list without a range, as the system timer lists have it: a row the system has only
// from a version on, and the records' bounds in the value table.
constexpr UINT kPlainTemplate = 9321;

// Three plain numbers and a fourth that applies from 2.2Fb on, one for each of the four records in
// the value table.
constexpr StatusRow kTimerRows[] = {
    {StatusCoding::Number, nullptr, 3},
    {StatusCoding::Number, nullptr, 1, "2.2Fb"},
};

// Leaving out the range argument makes this a list without a range: from and to are recorded as 0,
// and the page uses the kPlainList and kPlainSetting controls.
class CTestTimerPage : public CAttributeListPage {
public:
    CTestTimerPage() : CAttributeListPage(kPlainTemplate, "9180", kTimerRows) {}
    // Values are recorded as words, because timers such as 300 or 1000 do not fit into a byte. If
    // StatusWords yields nothing, the record is left with no values.
    int Send(int operation, int from, int to, const CListCtrl* list) override {
        CWordArray words;
        if (list) words = StatusWords(*list).value_or(CWordArray());
        sent.push_back({operation, from, to, std::vector<int>(words.begin(), words.end())});
        return 0;
    }
    std::vector<Sent> sent;
};

class CTimerSheet : public CPropertySheet {
public:
    CTimerSheet() : CPropertySheet("System Base Program") { AddPage(&page); }
    CTestTimerPage page;
};

class PlainAttributeListTest : public CaldraAppFixture {
protected:
    // The records cover the kinds of bounds: two with a range of their own, Any without one, which
    // is shown as 0 ~ 0, and Late Timer for the gated row.
    void SetUp() override {
        CaldraAppFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_data.isValid());
        QDir().mkpath(m_data.filePath("dataM"));
        std::ofstream(m_data.filePath("dataM/9180.dat").toStdString())
            << "4\nHold Recall\t10\t300\t0\nPause\t1\t9\t0\nAny\t0\nLate Timer\t0\t600\t0\n";
        platform::SetProgramDirForTesting(m_data.path().toUtf8().constData());
        app->LogonState().SetMpbVersion("30002.2Ah");
        platform::RegisterDialogTemplate(AttributeListTemplate(kPlainTemplate, "System Timers"));
        sheet.page.SetServices(app->PageServices());
        ASSERT_TRUE(sheet.Create());
        PumpEvents();
    }
    void TearDown() override {
        sheet.DestroyWindow();
        platform::SetProgramDirForTesting(nullptr);
        CaldraAppFixture::TearDown();
    }
    // The same two leading elements as for a list with a range, but the values follow them at
    // once; there is no range to skip.
    void Reply(std::vector<DWORD> elements) {
        CDWordArray reply;
        for (DWORD e : std::vector<DWORD>{0, 0}) reply.Add(e);
        for (DWORD e : elements) reply.Add(e);
        app->GetReplyBuffer().Assign(reply);
        sheet.page.OnReceiveData();
    }
    // Column 0 holds the names, 1 the values and 2 the bounds.
    std::vector<CString> Column(int column) {
        DialogDriver d(sheet.page);
        std::vector<CString> cells;
        for (int row = 0; row < d.ListRowCount(kPlainList); ++row) cells.push_back(d.ListCell(kPlainList, row, column));
        return cells;
    }

    QTemporaryDir m_data;
    CTimerSheet sheet;
};

TEST_F(PlainAttributeListTest, ReadsWithoutARangeAndWritesEveryRowAsAWord) {
    EXPECT_EQ(Column(0), (std::vector<CString>{"Hold Recall", "Pause", "Any", "Late Timer"}));
    EXPECT_EQ(Column(2), (std::vector<CString>{"10 ~ 300", "1 ~ 9", "0 ~ 0", "0 ~ 600"}));
    EXPECT_FALSE(DialogDriver(sheet.page).IsEnabled(kPlainSetting)) << "nothing to set before a reply";

    EXPECT_EQ(sheet.page.RequestData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 1u);
    EXPECT_EQ(sheet.page.sent[0], (Sent{int(kOperationRead), 0, 0, {}})) << "a list without a range reads at once";
    app->CloseWaitDialog();

    // Below its version the last row is not in the reply; it shows nothing and is not
    // written, so the system gets exactly the values it has.
    Reply({300, 4, 1000, 77});
    EXPECT_EQ(Column(1), (std::vector<CString>{"300", "4", "1000", ""}));
    EXPECT_TRUE(DialogDriver(sheet.page).IsEnabled(kPlainSetting));
    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 2u);
    // Three words for four rows: the gated row is left out altogether, not sent as 0, and the 77
    // at the end of the reply was ignored.
    EXPECT_EQ(sheet.page.sent[1], (Sent{int(kOperationWrite), 0, 0, {300, 4, 1000}}));

    // From its version on the row is read and written.
    app->LogonState().SetMpbVersion("30002.2Fb");
    // The same reply now fills the fourth row too, and the next write grows to four words.
    Reply({300, 4, 1000, 77});
    EXPECT_EQ(Column(1), (std::vector<CString>{"300", "4", "1000", "77"}));
    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 3u);
    EXPECT_EQ(sheet.page.sent[2].bytes, (std::vector<int>{300, 4, 1000, 77}));
    EXPECT_TRUE(DialogDriver(sheet.page).SavePng(platform::ArtefactsDir() + "/attribute-list-without-range.png"));
}

TEST_F(PlainAttributeListTest, ApplyIsRefusedUntilAReplyHasBroughtTheValues) {
    EXPECT_EQ(sheet.page.ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    // An empty reply must leave Apply refused, just as no reply does.
    Reply({});
    EXPECT_EQ(sheet.page.ApplyData(), FALSE) << "a reply without values filled nothing";
    EXPECT_TRUE(sheet.page.sent.empty()) << "Apply wrote the empty column as zeros";
    Reply({20});
    EXPECT_EQ(sheet.page.ApplyData(), TRUE);
    ASSERT_EQ(sheet.page.sent.size(), 1u);
    // The two rows the reply did not reach are sent as 0. There is no fourth word, since the
    // version here is 2.2Ah.
    EXPECT_EQ(sheet.page.sent[0].bytes, (std::vector<int>{20, 0, 0})) << "rows past a short reply go as 0";
}

TEST_F(PlainAttributeListTest, SettingTakesAValueWithinTheRowsBoundsOnly) {
    // The starting values for the cases below; the fourth is not shown, as its row is gated.
    Reply({100, 5, 7, 0});
    struct Case {
        int row;
        const char* typed;  // nullptr: the dialog is cancelled
        CString shown;
        const char* message;
        CString label;
    };
    // The cases build on each other. The second leaves 10 in row 0, which is why the refused 301
    // is expected to show 10 and not the 100 of the reply. Both limits, 10 and 300, are accepted.
    const Case cases[] = {
        {0, "300", "300", "", "Set Timer (Range : 10 ~ 300)"},
        {0, "10", "10", "", "Set Timer (Range : 10 ~ 300)"},
        {0, "301", "10", "You must enter value between 10 and 300", "Set Timer (Range : 10 ~ 300)"},
        {1, "0", "5", "You must enter value between 1 and 9", "Set Timer (Range : 1 ~ 9)"},
        {2, "65000", "65000", "", "Set Timer (Range : 0 ~ 0)"},  // bounds 0 ~ 0 take any value
        {1, nullptr, "5", "", "Set Timer (Range : 1 ~ 9)"},
    };
    platform::ScriptedDialogs dialogs;
    DialogDriver d(sheet.page);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + (c.typed ? c.typed : "cancel"));
        // Cleared for each case, so that an expected empty message really means that no box came
        // up.
        boxes.Clear();
        ASSERT_TRUE(d.SelectListRow(kPlainList, c.row));
        CString label, start;
        // The handler runs during the click or the pumping after it, so it may write to the locals
        // of this round. It only collects the texts; they are compared once the dialog has closed.
        dialogs.Expect(IDD_TIMER_VALUE, [&](DialogDriver& dlg) {
            label = dlg.Text(IDC_INPUT_GROUP);
            start = dlg.Text(IDC_TIMER_VALUE);
            // The cast to void allows the call and the return in one statement of a handler that
            // returns nothing.
            if (!c.typed) return void(dlg.Cancel());
            dlg.SetText(IDC_TIMER_VALUE, c.typed);
            dlg.Ok();
        });
        ASSERT_TRUE(d.Click(kPlainSetting));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty());
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(start, "0") << "the dialog starts at 0, not at the value shown";
        EXPECT_EQ(d.ListCell(kPlainList, c.row, 1), c.shown);
        EXPECT_EQ(boxes.LastText(), c.message);
    }
    // The last row is the system's only from 2.2Fb: below it "Setting" opens nothing.
    ASSERT_TRUE(d.SelectListRow(kPlainList, 3));
    // No dialog is scripted for this click, so one that opened would be counted as unexpected.
    ASSERT_TRUE(d.Click(kPlainSetting));
    PumpEvents();
    EXPECT_EQ(d.ListCell(kPlainList, 3, 1), "");
    EXPECT_EQ(dialogs.UnexpectedCount(), 0);
}

// A list whose nineteenth row is a name the system keeps in 12 characters, and whose
// last two rows it has from a version on, as the ISDN station attributes are.
constexpr UINT kNameTemplate = 9322;
// Eighteen pairs, then the name and a number make the 20 rows of the value table. In a write the
// name takes 12 words instead of one, so the words no longer match the rows from there on.
constexpr StatusRow kNameRows[] = {
    {StatusCoding::Pair, "OFF|ON", 18},
    {StatusCoding::Chars, nullptr, 1, "2.2Ah", "Not Available", 12},
    {StatusCoding::Number, nullptr, 1, "2.2Ah", "Not Available"},
};

// The using declarations open the list and StatusColumnWords to the test, which fills cells
// directly and looks at the words without sending them.
class CNameListPage : public CAttributeListPage {
public:
    CNameListPage() : CAttributeListPage(kNameTemplate, "9114", kNameRows, RangeKind::Station) {}
    int Send(int, int, int, const CListCtrl*) override { return 0; }
    using CAttributeListPage::List;
    using CAttributeListPage::StatusColumnWords;
};

class CNameSheet : public CPropertySheet {
public:
    CNameSheet() : CPropertySheet("Station Base Program") { AddPage(&page); }
    CNameListPage page;
};

// Creates no sheet in SetUp, because the version differs from call to call and must be set before
// the page is created. WordsOf builds and destroys one each time.
class NameRowListTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_data.isValid());
        QDir().mkpath(m_data.filePath("dataM"));
        // A named stream has to be closed by hand here, so that the records are on disk before a
        // page reads them.
        std::ofstream table(m_data.filePath("dataM/9114.dat").toStdString());
        table << "20\n";
        for (int i = 1; i <= 20; ++i) table << "Item " << i << "\t0\n";
        table.close();
        platform::SetProgramDirForTesting(m_data.path().toUtf8().constData());
        platform::RegisterDialogTemplate(AttributeListTemplate(
            kNameTemplate, "ISDN Station Attribute", {{-1, nullptr}, {-1, nullptr}, {-1, nullptr}, {-1, nullptr}}));
    }
    void TearDown() override {
        platform::SetProgramDirForTesting(nullptr);
        CaldraAppFixture::TearDown();
    }
    // The words a write sends with the status column showing cells.
    std::vector<WORD> WordsOf(const char* mpbVersion, const std::vector<std::string>& cells) {
        app->LogonState().SetMpbVersion(mpbVersion);
        CNameSheet sheet;
        sheet.page.SetServices(app->PageServices());
        EXPECT_TRUE(sheet.Create());
        PumpEvents();
        CListCtrl& list = *sheet.page.List();
        // The cells are set straight into the status column and no reply is involved, so the words
        // depend on the texts and the version only.
        for (size_t i = 0; i < cells.size(); ++i) list.SetItemText(int(i), CAttributeListPage::kStatusColumn, cells[i].c_str());
        // No words at all become an empty list, which cannot equal the 31 words the test expects.
        const CWordArray words = sheet.page.StatusColumnWords().value_or(CWordArray());
        sheet.DestroyWindow();
        return {words.begin(), words.end()};
    }

    QTemporaryDir m_data;
};

TEST_F(NameRowListTest, ANameRowIsWrittenAsItsWidthInCharactersAndARowBelowItsVersionAsZeros) {
    struct Case {
        const char* name;
        std::vector<WORD> nameWords;
    };
    // Names shorter than the field are filled up with zeros and one of exactly 12 characters has
    // no zero after it. ON is the telling case: the pair rows send that text as 1, the name row as
    // the letters O and N.
    const Case cases[] = {
        {"HELLO", {'H', 'E', 'L', 'L', 'O', 0, 0, 0, 0, 0, 0, 0}},
        {"", std::vector<WORD>(12, 0)},
        {"ABCDEFGHIJKL", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}},
        // The name field holds 12 characters: a longer name is cut, not sent whole.
        {"ABCDEFGHIJKLMNOP", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}},
        // A word in the name row is a name too.
        {"ON", {'O', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> cells(18, "ON");
        cells.push_back(c.name);
        cells.push_back("3");
        // Eighteen words of 1 for the pairs, 12 for the name and a 3 for the last row, 31 in all.
        std::vector<WORD> expected(18, 1);
        expected.insert(expected.end(), c.nameWords.begin(), c.nameWords.end());
        expected.push_back(3);
        EXPECT_EQ(WordsOf("30002.2Ah", cells), expected);
    }
    // Below its version the name shows "Not Available": the system gets zeros, never
    // the characters of that text.
    std::vector<std::string> cells(18, "OFF");
    cells.push_back("Not Available");
    cells.push_back("Not Available");
    std::vector<WORD> expected(18, 0);
    // Thirteen zeros: 12 for the width of the name and one for the number row. Rows with a
    // fallback keep their place in the write, so its length is the same at 2.2Ag as at 2.2Ah.
    expected.insert(expected.end(), 13, 0);
    EXPECT_EQ(WordsOf("30002.2Ag", cells), expected);
}

}  // namespace
