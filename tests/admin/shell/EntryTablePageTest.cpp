// The entry table family: a page declared only as a table of fields reads its entries,
// shows each reply in the row of its entry, writes one entry at once from the entry
// dialog as that entry's bytes, clears one with Delete, and sends nothing on Apply.
#include <algorithm>
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "core/MessageBox.h"
#include "shell/EntryTablePage.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"
#include "ui/PropertySheet.h"
#include "ui/RenderWidget.h"
#include "ui/ScriptedDialogs.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

// SetUp registers a page template and an entry dialog for five tables together, so the ids 9330 to
// 9339 must stay distinct.
constexpr UINT kIndexedTemplate = 9330;
constexpr UINT kNumberedTemplate = 9331;
constexpr UINT kEntryDialog = 9332;
constexpr UINT kDigitDialog = 9333;
constexpr int kList = 1220;
constexpr int kSet = 1126;
constexpr int kDelete = 1334;

// Every coding once, one field from a version on, as the ISDN tables have them.
constexpr EntryField kFields[] = {
    {1222, "CO Line No.", "#:test_entry_co_line", EntryCoding::Word, nullptr, 1, 200},
    {1223, "Sub Number", nullptr, EntryCoding::Number, nullptr, 0, 9, 90},
    {1540, "Same MSN", nullptr, EntryCoding::Choice, "OFF|ON", 0, 0, 90, "2.2Ah"},
    {1186, "MSN Number", nullptr, EntryCoding::Digits, nullptr, 0, 6, 130},
};
// Keyed by the reply's item, entries 0 to 4, one read each.
constexpr EntryTable kIndexed = {.list = kList, .heading = "Index", .count = 5, .first = 0, .key = EntryKey::Item,
                                 .readEach = true, .dialog = kEntryDialog, .set = kSet, .setText = "Set Table",
                                 .remove = kDelete, .removeText = "Delete Table", .cleared = 0xFF, .clearedCount = 4};

// Numbered from 1 in the first element after item and status, all read by one request.
constexpr EntryField kDigitFields[] = {{1125, "Contents", nullptr, EntryCoding::Digits, nullptr, 0, 14, 200}};
// Entry n stands in row n - 1 because first is 1. No remove button is declared, so this table has
// Set alone.
constexpr EntryTable kNumbered = {.list = kList, .heading = "Table Index", .count = 3, .first = 1,
                                  .key = EntryKey::FirstElement, .readEach = false, .dialog = kDigitDialog,
                                  .set = kSet, .setText = "Program table"};

// Checks of the page's own and a length byte, as the customer call routing table has
// them: a destination kind, then for a net number its length before its digits.
constexpr UINT kRoutedTemplate = 9334;
constexpr UINT kRoutedDialog = 9335;
// The length field has id 0 and no label: it gets neither a column nor a control, yet it keeps its
// place in the record between the kind and the digits.
constexpr EntryField kRoutedFields[] = {
    {1319, "Input Type", nullptr, EntryCoding::Choice, "Station|Hunt|Net Number", 0, 0, 80},
    {0, nullptr, nullptr, EntryCoding::Length},
    {1125, "Value", nullptr, EntryCoding::Digits, nullptr, 0, 12, 170},
};
constexpr EntryTable kRouted = {.list = kList, .heading = "Entry Index", .count = 10, .first = 1,
                                .key = EntryKey::FirstElement, .readEach = false, .dialog = kRoutedDialog,
                                .set = kSet, .setText = "Set CCR Code"};
// A length the record gives as "2n + 2", n its values after it, as the station group writes have.
constexpr UINT kCountedTemplate = 9336;
constexpr UINT kCountedDialog = 9337;
// With values set, a word counts once although it takes two bytes. A word and three digits are
// five bytes but four values, so the length is 2 x 4 + 2 = 10 and not 12. Field id 1126 equals
// kSet, which does no harm because one sits in the entry dialog and the other on the page.
constexpr EntryField kCountedFields[] = {
    {1126, "Type", nullptr, EntryCoding::Number, nullptr, 0, 7},
    {0, nullptr, nullptr, EntryCoding::Length, nullptr, 0, 0, 100, nullptr, nullptr, {.times = 2, .plus = 2, .values = true}},
    {1127, "Member", nullptr, EntryCoding::Word},
    {1128, "Name", nullptr, EntryCoding::Digits, nullptr, 0, 4},
};
constexpr EntryTable kCounted = {.list = kList, .heading = "Group", .count = 3, .first = 0, .key = EntryKey::Item,
                                 .readEach = true, .dialog = kCountedDialog, .set = kSet, .setText = "Set"};
// The COLP table as the guide declares it: a row per reply, in entry order.
constexpr UINT kColpTemplate = 9338;
constexpr UINT kColpDialog = 9339;
// The last initializer is the label in the dialog, which differs from the column heading by its
// missing full stop.
constexpr EntryField kColpFields[] = {
    {1221, "COLP Digit.", nullptr, EntryCoding::Digits, nullptr, 0, 10, 350, nullptr, "COLP Digit"},
};
// Entries run from 0 to 49. With rowPerReply the list starts empty and gains a row when an entry
// is first reported, so a row index is not an entry number here.
constexpr EntryTable kColp = {.list = kList, .heading = "Index", .count = 50, .first = 0, .key = EntryKey::Item,
                              .readEach = true, .dialog = kColpDialog, .set = kSet, .setText = "Set COLP Table",
                              .remove = kDelete, .removeText = "Delete COLP Table", .cleared = 0xFF,
                              .clearedCount = 10, .headingWidth = 100, .rowPerReply = true};

struct Sent {
    int operation, entry;
    std::vector<int> bytes;
    // Equality over all three members lets a test compare the whole list of sends in one
    // expectation, order included.
    bool operator==(const Sent&) const = default;
};

// An entry table page as a real one is written: its table, its fields and one line that sends.
template <UINT TemplateId, const EntryTable& Table, const auto& Fields>
class CTestEntryPage : public CEntryTablePage {
public:
    // Reference template parameters need objects with static storage, which the namespace-scope
    // constants are, so the table and fields outlive the page.
    CTestEntryPage() : CEntryTablePage(TemplateId, Table, Fields) {}
    // Takes the place of the gateway: the call is recorded first and then answered with the preset
    // result. A refused request therefore still shows up in sent.
    int Send(int operation, int entry, const CByteArray& data) override {
        sent.push_back({operation, entry, std::vector<int>(data.begin(), data.end())});
        return result;
    }
    std::vector<Sent> sent;
    // 0 accepts a request and -1 refuses it. The value holds for later sends until a test changes
    // it.
    int result = 0;
};
using CIndexedPage = CTestEntryPage<kIndexedTemplate, kIndexed, kFields>;
using CNumberedPage = CTestEntryPage<kNumberedTemplate, kNumbered, kDigitFields>;
using CCountedPage = CTestEntryPage<kCountedTemplate, kCounted, kCountedFields>;
// Every dial character is a COLP digit.
class CColpPage : public CTestEntryPage<kColpTemplate, kColp, kColpFields> {
public:
    // With the base class's refused characters gone, "12#" is accepted and goes out as 1, 2, 12.
    CColpPage() { m_refusedDigits.RemoveAll(); }
};

inline constexpr const char* kInvalidGroup = "Enter valid station group number";

// A hunt group below 620 is none; the page says so before the family checks the digits.
class CRoutedPage : public CTestEntryPage<kRoutedTemplate, kRouted, kRoutedFields> {
public:
    // The texts have one slot per field, the length byte included, so the digits are at index 2
    // although the row shows just two columns. Returning false stops the entry before the digit
    // check and before the write.
    bool CheckEntry(int entry, const std::vector<CString>& texts) override {
        // Recorded before the decision, so a refused entry is counted as well.
        checked.push_back(entry);
        if (texts[0] != "Hunt" || ToInt(texts[2]) >= 620) return true;
        AfxMessageBox(kInvalidGroup);
        return false;
    }
    std::vector<int> checked;
};

template <class Page>
class CEntrySheet : public CPropertySheet {
public:
    // The page is a member and already constructed when the constructor body runs, so AddPage gets
    // a finished object. It lives as long as the sheet that holds it.
    CEntrySheet() : CPropertySheet("ISDN") { AddPage(&page); }
    Page page;
};

class EntryTablePageTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the registration would carry on with a fixture that is half set up.
        if (HasFatalFailure()) return;
        platform::RegisterDialogTemplate(EntryTableTemplate(kIndexedTemplate, "MSN Table", kIndexed));
        platform::RegisterDialogTemplate(EntryTableTemplate(kNumberedTemplate, "Emergency Code Table", kNumbered));
        platform::RegisterDialogTemplate(EntryDialogTemplate(kEntryDialog, "MSN Table", kFields));
        platform::RegisterDialogTemplate(EntryDialogTemplate(kDigitDialog, "Enter Digit", kDigitFields));
        platform::RegisterDialogTemplate(EntryTableTemplate(kRoutedTemplate, "Customer Call Routing", kRouted));
        platform::RegisterDialogTemplate(EntryDialogTemplate(kRoutedDialog, "Set CCR Table", kRoutedFields));
        platform::RegisterDialogTemplate(EntryTableTemplate(kCountedTemplate, "Station Group", kCounted));
        platform::RegisterDialogTemplate(EntryDialogTemplate(kCountedDialog, "Station Group", kCountedFields));
        platform::RegisterDialogTemplate(EntryTableTemplate(kColpTemplate, "COLP Table", kColp));
        platform::RegisterDialogTemplate(EntryDialogTemplate(kColpDialog, "Enter COLP Digit", kColpFields));
    }
    // Opens a sheet on a system of the given version. The default, model 3000 with 2.2Ah, just
    // reaches the version from which the "Same MSN" field exists; 2.2Ag leaves it out. The caller
    // destroys the window when done.
    template <class Page>
    std::unique_ptr<CEntrySheet<Page>> Open(const char* mpbVersion = "30002.2Ah") {
        // The version has to be in place before the page is created, since it decides which
        // columns the list gets.
        app->LogonState().SetMpbVersion(mpbVersion);
        auto sheet = std::make_unique<CEntrySheet<Page>>();
        sheet->page.SetServices(app->PageServices());
        EXPECT_TRUE(sheet->Create());
        PumpEvents();
        return sheet;
    }
    // A reply as the reply walker leaves it: item, status, then the elements.
    void Reply(CEntryTablePage& page, std::vector<DWORD> elements) {
        CDWordArray reply;
        for (DWORD e : elements) reply.Add(e);
        // The page takes the reply from the application's buffer and not as an argument, so the
        // buffer must be filled before OnReceiveData is called.
        app->GetReplyBuffer().Assign(reply);
        page.OnReceiveData();
    }
    static std::vector<CString> Row(CEntryTablePage& page, int row) {
        DialogDriver d(page);
        std::vector<CString> cells;
        // Column 0 is the entry number and is left out. The column count is asked from the list
        // because it varies with the system version: three field columns below 2.2Ah, four from
        // there on.
        for (int column = 1; column < page.GetControl<CListCtrl>(kList)->GetColumnCount(); ++column)
            cells.push_back(d.ListCell(kList, row, column));
        return cells;
    }
    // Selects the row and presses the button; the entry dialog, if expected, is filled.
    void Press(CEntryTablePage& page, int row, int button, ScriptedDialogs::Filler fill = nullptr) {
        // Forgets earlier messages, so that a check of the last text afterwards speaks of this
        // press alone.
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, row));
        // The filler is queued before the click because the click is what opens the dialog. It is
        // tied to kEntryDialog, so this helper suits the indexed page; tests of other pages queue
        // their own.
        if (fill) dialogs.Expect(kEntryDialog, std::move(fill));
        ASSERT_TRUE(d.Click(button));
        PumpEvents();
        EXPECT_TRUE(dialogs.Pending().empty()) << "no entry dialog opened on row " << row;
    }
    static ScriptedDialogs::Filler Type(std::vector<const char*> texts) {
        // The texts are captured by value, since the filler runs after Type has returned.
        return [texts](DialogDriver& d) {
            for (size_t i = 0; i < texts.size(); ++i) {
                // Texts stand in the order of kFields. A null leaves the field as the dialog
                // opened it, while an empty string clears it.
                if (!texts[i]) continue;
                if (kFields[i].coding == EntryCoding::Choice) d.ChooseComboItem(kFields[i].id, texts[i]);
                else d.SetText(kFields[i].id, texts[i]);
            }
            d.Ok();
        };
    }

    ScriptedDialogs dialogs;
};

TEST_F(EntryTablePageTest, ReadAsksForEveryEntryOrOnceAndStopsAtARefusedRequest) {
    auto indexed = Open<CIndexedPage>();
    EXPECT_EQ(indexed->page.RequestData(), TRUE);
    std::vector<Sent> reads;
    // A read carries the operation and the entry number but no data.
    for (int entry = 0; entry < 5; ++entry) reads.push_back({int(kOperationRead), entry, {}});
    EXPECT_EQ(indexed->page.sent, reads);
    app->CloseWaitDialog();

    indexed->page.sent.clear();
    // The first read is refused, and the loop over the entries must end there instead of trying
    // the other four.
    indexed->page.result = -1;
    EXPECT_EQ(indexed->page.RequestData(), FALSE);
    EXPECT_EQ(indexed->page.sent.size(), 1u) << "the reads went on after the gateway refused one";
    app->CloseWaitDialog();
    indexed->DestroyWindow();

    auto numbered = Open<CNumberedPage>();
    EXPECT_EQ(numbered->page.RequestData(), TRUE);
    // One request covers the whole table and names its first entry, which is 1 here.
    EXPECT_EQ(numbered->page.sent, (std::vector<Sent>{{int(kOperationRead), 1, {}}}));
    app->CloseWaitDialog();
    numbered->DestroyWindow();
}

TEST_F(EntryTablePageTest, EachReplyFillsTheRowOfItsEntryAndOddRepliesChangeNothingElse) {
    struct Case {
        const char* name;
        const char* mpb;
        std::vector<std::vector<DWORD>> replies;
        std::vector<std::vector<CString>> rows;  // rows 0 to 4 after the replies
    };
    // Four field columns from 2.2Ah on, three below it.
    const std::vector<CString> blank4(4), blank3(3);
    // In the first case, item 3 and status 0 are followed by 18, 4, 1 for ON, then the digits 1, 2
    // and 10, which shows as 0. The 0 after them ends the digits, so the 7 is ignored. A word of
    // 0xFFFF shows as empty. On the older system the same fifth element, 1, is already the first
    // digit because no flag is expected, and the number reads "12". Item 5 is one past the last
    // entry.
    const Case cases[] = {
        {"every field",
         "30002.2Ah",
         {{3, 0, 18, 4, 1, 1, 2, 10, 0, 7}, {0, 0, 0xFFFF, 9, 0}},
         {{"", "9", "OFF", ""}, blank4, blank4, {"18", "4", "ON", "120"}, blank4}},
        // Below its version the flag has no column and is not in the reply.
        {"older system", "30002.2Ag", {{3, 0, 18, 4, 1, 2}}, {blank3, blank3, blank3, {"18", "4", "12"}, blank3}},
        {"a value no word stands for", "30002.2Ah", {{1, 0, 5, 0, 7, 1}}, {blank4, {"5", "0", "", "1"}, blank4, blank4, blank4}},
        {"entries the table has no row for", "30002.2Ah", {{5, 0, 18, 4, 1, 1}, {0xFFFF, 0, 18}}, {blank4, blank4, blank4, blank4, blank4}},
        {"too short to name an entry", "30002.2Ah", {{2}, {}}, {blank4, blank4, blank4, blank4, blank4}},
        // A short reply leaves the fields past its end as they were.
        {"short reply", "30002.2Ah", {{4, 0, 18, 4, 1, 3}, {4, 0, 20}}, {blank4, blank4, blank4, blank4, {"20", "4", "ON", "3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so rows filled by one case cannot hide a fault in the next.
        auto sheet = Open<CIndexedPage>(c.mpb);
        for (const auto& reply : c.replies) Reply(sheet->page, reply);
        // Checking all five rows also catches a reply that lands in a wrong row besides its own.
        for (int row = 0; row < 5; ++row) EXPECT_EQ(Row(sheet->page, row), c.rows[size_t(row)]) << "row " << row;
        // Row 3 has its number in the cases without a reply for it too, since this table's rows
        // exist from the start.
        EXPECT_EQ(DialogDriver(sheet->page).ListCell(kList, 3, 0), "3") << "the first column is the entry number";
        sheet->DestroyWindow();
    }
}

TEST_F(EntryTablePageTest, SetWritesTheOneEntryAtOnceAndApplySendsNothing) {
    auto sheet = Open<CIndexedPage>();
    CIndexedPage& page = sheet->page;
    DialogDriver d(page);
    EXPECT_FALSE(d.IsEnabled(kSet)) << "nothing to set before a reply";
    Reply(page, {3, 0, 18, 4, 1, 1, 2, 10});
    EXPECT_TRUE(d.IsEnabled(kSet));
    // The buttons are enabled by now, so it is the missing selection that has to stop both of
    // them.
    ASSERT_TRUE(d.Click(kSet));
    ASSERT_TRUE(d.Click(kDelete));
    PumpEvents();
    EXPECT_TRUE(page.sent.empty()) << "an entry was written with no row selected";
    EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "a dialog opened with no row selected";

    std::vector<CString> preset;
    Press(page, 3, kSet, [&](DialogDriver& dlg) {
        // The preset texts must be read before Type runs, because Type ends by pressing OK.
        for (const EntryField& field : kFields) preset.push_back(dlg.Text(field.id));
        Type({"200", "0", "OFF", "905"})(dlg);
    });
    EXPECT_EQ(preset, (std::vector<CString>{"18", "4", "ON", "120"})) << "the dialog opens on the row's entry";
    // The word goes out high byte first, so 200 is 0, 200. OFF is the index 0 in its list, and the
    // digit 0 is sent as 10. No terminator follows the digits.
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 3, {0, 200, 0, 0, 9, 10, 5}}}));
    EXPECT_EQ(Row(page, 3), (std::vector<CString>{"200", "0", "OFF", "905"}));

    // An empty CO line is "not assigned"; a list with nothing chosen goes as 0xFF.
    page.sent.clear();
    // Row 1 has had no reply, so its dialog opens with nothing chosen in the list and the null
    // leaves it that way. An empty digit field adds no bytes, which makes the record four bytes
    // long.
    Press(page, 1, kSet, Type({"", "7", nullptr, ""}));
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 1, {0xFF, 0xFF, 7, 0xFF}}}));
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"", "7", "", ""}));

    page.sent.clear();
    // Apply still reports success, as there is nothing left for it to write.
    EXPECT_EQ(page.ApplyData(), TRUE);
    EXPECT_TRUE(page.sent.empty()) << "Apply wrote an entry";
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, ARefusedOrFailedEntryLeavesTheRowAsItWas) {
    auto sheet = Open<CIndexedPage>();
    CIndexedPage& page = sheet->page;
    Reply(page, {2, 0, 18, 4, 1, 1, 2});
    const std::vector<CString> before = {"18", "4", "ON", "12"};
    struct Case {
        const char* name;
        ScriptedDialogs::Filler fill;
        int result;   // the gateway's answer to a write
        bool sends;
        bool message;
    };
    // The nulls keep the row's valid values, so just one field is at fault in each refused case.
    // The ranges are 1 to 200 for the CO line and 0 to 9 for the number. A failed write differs
    // from a refusal: the request does go out, and the page shows no message of its own.
    const Case cases[] = {
        {"CO line above its range", Type({"201", nullptr, nullptr, nullptr}), 0, false, true},
        {"number above its range", Type({nullptr, "10", nullptr, nullptr}), 0, false, true},
        {"a dial character the page refuses", Type({nullptr, nullptr, nullptr, "12*"}), 0, false, true},
        {"cancelled", [](DialogDriver& dlg) { dlg.Cancel(); }, 0, false, false},
        {"the write failed", Type({"19", nullptr, nullptr, nullptr}), -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.sent.clear();
        page.result = c.result;
        Press(page, 2, kSet, c.fill);
        EXPECT_EQ(page.sent.size(), c.sends ? 1u : 0u);
        EXPECT_EQ(boxes.LastText().IsEmpty(), !c.message) << boxes.LastText().c_str();
        // The row may change only after a write has succeeded, so it matches the reply in all five
        // cases.
        EXPECT_EQ(Row(page, 2), before);
    }
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, DeleteWritesTheClearedRecordOfTheSelectedEntry) {
    auto sheet = Open<CIndexedPage>();
    CIndexedPage& page = sheet->page;
    Reply(page, {4, 0, 18, 4, 1, 1, 2});
    // The failing delete comes first, while the row still has contents that could be lost.
    page.result = -1;
    Press(page, 4, kDelete);
    EXPECT_EQ(Row(page, 4), (std::vector<CString>{"18", "4", "ON", "12"})) << "a failed delete emptied the row";
    // The refused attempt was recorded too and has to go before the next send is compared.
    page.sent.clear();
    page.result = 0;
    Press(page, 4, kDelete);
    // The cleared record is 0xFF repeated clearedCount times, here 4, whatever the fields hold. It
    // is a plain write; there is no delete operation in the request.
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 4, {0xFF, 0xFF, 0xFF, 0xFF}}}));
    EXPECT_EQ(Row(page, 4), (std::vector<CString>(4)));
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, NumberedEntriesTravelWithTheirNumber) {
    auto sheet = Open<CNumberedPage>();
    CNumberedPage& page = sheet->page;
    // The entry number is the third element, 2, not the item, which is 0. The digits 1 and 12 show
    // as "1#" and the 0 ends them.
    Reply(page, {0, 0, 2, 1, 12, 0});
    Reply(page, {0, 0, 0, 5});  // no entry 0: numbers start at 1
    // Number 4 is past the last of three entries and is dropped like number 0.
    Reply(page, {0, 0, 4, 5});
    EXPECT_EQ(Row(page, 0), (std::vector<CString>{""}));
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"1#"}));
    EXPECT_EQ(DialogDriver(page).ListCell(kList, 1, 0), "2");

    DialogDriver d(page);
    ASSERT_TRUE(d.SelectListRow(kList, 2));
    dialogs.Expect(kDigitDialog, [](DialogDriver& dlg) {
        dlg.SetText(1125, "911");
        dlg.Ok();
    });
    ASSERT_TRUE(d.Click(kSet));
    PumpEvents();
    // Row 2 is entry 3. The number goes to Send as the entry and is not repeated among the bytes.
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 3, {9, 1, 1}}}));
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, TemplatesAreLaidOutAutomaticallyFromTheFields) {
    const platform::DialogTemplate page = EntryTableTemplate(kIndexedTemplate, "MSN Table", kIndexed);
    const platform::DialogTemplate entry = EntryDialogTemplate(kEntryDialog, "MSN Table", kFields);
    EXPECT_FALSE(page.IsPlaced());
    EXPECT_FALSE(entry.IsPlaced());
    for (int id : {kList, kSet, kDelete}) EXPECT_NE(page.Find(id), nullptr) << id;
    EXPECT_EQ(page.Find(kSet)->text, "Set Table");
    for (const EntryField& field : kFields) EXPECT_NE(entry.Find(field.id), nullptr) << field.label;
    // Labels are looked up by their text here, because what matters is whether the language key
    // came along with it.
    const auto label = std::find_if(entry.controls.begin(), entry.controls.end(),
                                    [](const platform::ControlTemplate& c) { return c.text == "CO Line No."; });
    // Fatal, because the iterator is dereferenced next.
    ASSERT_NE(label, entry.controls.end());
    EXPECT_EQ(label->key, "#:test_entry_co_line") << "the label's language key was lost";
    EXPECT_NE(entry.Find(IDOK), nullptr);

    auto sheet = Open<CIndexedPage>();
    Reply(sheet->page, {3, 0, 18, 4, 1, 1, 2, 10});
    EXPECT_TRUE(DialogDriver(sheet->page).SavePng(platform::ArtefactsDir() + "/entry-table-page.png"));
    // The picture has to be taken while the dialog is open; cancelling then closes it without a
    // write.
    Press(sheet->page, 3, kSet, [](DialogDriver& dlg) {
        EXPECT_TRUE(dlg.SavePng(platform::ArtefactsDir() + "/entry-table-dialog.png"));
        dlg.Cancel();
    });
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, ThePagesOwnChecksRefuseAnEntryBeforeTheFamilysAndBeforeAnythingIsSent) {
    auto sheet = Open<CRoutedPage>();
    CRoutedPage& page = sheet->page;
    // The length byte has no element in the reply.
    Reply(page, {4, 0, 3, 2, 1, 2});
    const std::vector<CString> before = {"Net Number", "12"};
    ASSERT_EQ(Row(page, 2), before);
    struct Case {
        const char* kind;
        const char* value;
        const char* message;        // "" none
        std::vector<int> bytes;     // the entry written; none when refused
    };
    // The refused cases must stay ahead of the accepted ones: they compare the row with the text
    // it had at the start, and an accepted entry replaces that text. For "620" the bytes are kind
    // 1, length 3, then 6, 2 and 10 for the 0. An empty number still sends its length, 0.
    const Case cases[] = {
        {"Hunt", "500", kInvalidGroup, {}},
        // The page's check comes first: the digit check would refuse the star.
        {"Hunt", "5*", kInvalidGroup, {}},
        {"Station", "2*", "'*' is not valid digit", {}},
        {"Hunt", "620", "", {1, 3, 6, 2, 10}},
        {"Net Number", "", "", {2, 0}},
        {"Net Number", "123456789012", "", {2, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.value);
        page.sent.clear();
        page.checked.clear();
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, 2));
        // Capturing the case by reference is enough, as the dialog opens and closes within this
        // pass of the loop.
        dialogs.Expect(kRoutedDialog, [&](DialogDriver& dlg) {
            dlg.ChooseComboItem(1319, c.kind);
            dlg.SetText(1125, c.value);
            dlg.Ok();
        });
        ASSERT_TRUE(d.Click(kSet));
        PumpEvents();
        // Row 2 is passed on as entry 3, and the page is asked once, whether the entry is then
        // accepted or not.
        EXPECT_EQ(page.checked, (std::vector<int>{3})) << "the check is asked about the entry's number";
        EXPECT_EQ(boxes.LastText(), c.message);
        if (c.bytes.empty()) {
            EXPECT_TRUE(page.sent.empty()) << "a refused entry was sent";
            EXPECT_EQ(Row(page, 2), before);
        } else {
            EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 3, c.bytes}}));
            EXPECT_EQ(Row(page, 2), (std::vector<CString>{c.kind, c.value}));
        }
    }
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, ALengthByteIsItsRecordsFormulaOverWhatFollowsIt) {
    // The rules of the records that carry one, over n bytes or values.
    struct Rule {
        const char* formula;
        LengthRule rule;
        int bytes, values, length;
    };
    // The rule is times x (n div per) + plus, cut to its low 8 bits, where n counts bytes or, on
    // request, values. Five values with per 3 give 4 x 1 + 2 = 6, the division dropping the
    // remainder. 200 bytes doubled plus 2 make 402, which leaves 146. Bytes and values differ in
    // most rows so that a mix-up of the two shows.
    const Rule rules[] = {
        {"n", {}, 5, 5, 5},
        {"n + 2", {.plus = 2}, 7, 3, 9},
        {"n + 5 over values", {.plus = 5, .values = true}, 14, 11, 16},
        {"2n + 2 over values", {.times = 2, .plus = 2, .values = true}, 4, 4, 10},
        {"always 2", {.times = 0, .plus = 2}, 30, 12, 2},
        {"4 x (m div 3) + 2", {.times = 4, .plus = 2, .per = 3, .values = true}, 9, 5, 6},
        {"low 8 bits", {.times = 2, .plus = 2}, 200, 0, 146},
    };
    for (const Rule& r : rules) EXPECT_EQ(r.rule.Of(r.bytes, r.values), r.length) << r.formula;

    auto sheet = Open<CCountedPage>();
    CCountedPage& page = sheet->page;
    // In a reply a word is a single element, so 0x1234 appears as 4660, whereas a write splits it
    // into two bytes.
    Reply(page, {1, 0, 3, 0x1234, 1, 2});
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"3", "4660", "12"})) << "the length byte has no column";
    boxes.Clear();
    DialogDriver d(page);
    ASSERT_TRUE(d.SelectListRow(kList, 1));
    dialogs.Expect(kCountedDialog, [](DialogDriver& dlg) {
        dlg.SetText(1126, "7");
        dlg.SetText(1127, "300");
        dlg.SetText(1128, "905");
        dlg.Ok();
    });
    ASSERT_TRUE(d.Click(kSet));
    PumpEvents();
    // Four values follow the length: the word and three digits.
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 1, {7, 10, 0x01, 0x2C, 9, 10, 5}}}));
    const platform::DialogTemplate dialog = EntryDialogTemplate(kCountedDialog, "Station Group", kCountedFields);
    // The length field is the one with id 0, so a control with that id would mean the dialog asks
    // for a value that is worked out from the others.
    EXPECT_EQ(std::count_if(dialog.controls.begin(), dialog.controls.end(),
                            [](const platform::ControlTemplate& c) { return c.id == 0; }),
              0)
        << "the length byte got a control";
    sheet->DestroyWindow();
}

// A field without bounds of its own still goes out in its 16 bits: a number past them, or
// a text that is no whole number, is refused with their range and nothing is sent.
TEST_F(EntryTablePageTest, AWordWithoutBoundsRefusesWhatItsTwoBytesCannotHold) {
    auto sheet = Open<CCountedPage>();
    CCountedPage& page = sheet->page;
    Reply(page, {1, 0, 3, 0x1234, 1, 2});
    const struct {
        const char* typed;
        // 65536 would wrap to 0 in two bytes and "12a" would be read as 12 if just its leading
        // digits counted, so both have to be refused and not converted.
        bool sent;
    } cases[] = {{"65535", true}, {"65536", false}, {"-1", false}, {"12a", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page.sent.clear();
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kList, 1));
        dialogs.Expect(kCountedDialog, [&](DialogDriver& dlg) {
            dlg.SetText(1126, "7");
            dlg.SetText(1127, c.typed);
            dlg.SetText(1128, "9");
            dlg.Ok();
        });
        ASSERT_TRUE(d.Click(kSet));
        PumpEvents();
        if (c.sent) {
            // The length is 6 here: the word and one digit are two values, and 2 x 2 + 2 = 6.
            EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 1, {7, 6, 0xFF, 0xFF, 9}}}));
        } else {
            EXPECT_TRUE(page.sent.empty()) << "wrapped or cut to its leading digits";
            EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 0 ~ 65535)");
        }
    }
    sheet->DestroyWindow();
}

TEST_F(EntryTablePageTest, ATableOfARowPerReplyKeepsEntryOrderAndWritesEachRowsOwnEntry) {
    auto sheet = Open<CColpPage>();
    CColpPage& page = sheet->page;
    DialogDriver d(page);
    CListCtrl& list = *page.GetControl<CListCtrl>(kList);
    EXPECT_EQ(list.GetItemCount(), 0) << "rows before any reply";
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    EXPECT_EQ(list.GetColumnWidth(1), 350);
    // Reads the entry numbers from column 0 to show which entry each row stands for.
    const auto entries = [&] {
        std::vector<CString> shown;
        for (int row = 0; row < list.GetItemCount(); ++row) shown.push_back(d.ListCell(kList, row, 0));
        return shown;
    };
    // Entry 7 arrives before entry 2, so the later reply has to be inserted above the existing
    // row.
    Reply(page, {7, 0, 1, 2, 12});
    Reply(page, {2, 0, 9});
    Reply(page, {50, 0, 1});  // beyond the table: no row
    Reply(page, {7, 0, 4});   // the same entry again: its row, refreshed
    EXPECT_EQ(entries(), (std::vector<CString>{"2", "7"}));
    // The second reply for entry 7 replaces the old digits "12#" completely and adds no second
    // row.
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"4"}));

    // Row 1 is entry 7, whatever rows stand before it.
    ASSERT_TRUE(d.SelectListRow(kList, 1));
    dialogs.Expect(kColpDialog, [](DialogDriver& dlg) {
        dlg.SetText(1221, "12#");
        dlg.Ok();
    });
    ASSERT_TRUE(d.Click(kSet));
    PumpEvents();
    // Row 0 is entry 2, so the cleared record must go to entry 2 and not to entry 0.
    ASSERT_TRUE(d.SelectListRow(kList, 0));
    ASSERT_TRUE(d.Click(kDelete));
    PumpEvents();
    EXPECT_EQ(page.sent, (std::vector<Sent>{{int(kOperationWrite), 7, {1, 2, 12}},
                                            {int(kOperationWrite), 2, std::vector<int>(10, 0xFF)}}));
    EXPECT_EQ(Row(page, 1), (std::vector<CString>{"12#"}));
    // A deleted entry keeps its row with an empty cell, so the rows below it do not move up.
    EXPECT_EQ(Row(page, 0), (std::vector<CString>{""}));

    // A reload reads every entry again into an empty list.
    page.sent.clear();
    EXPECT_EQ(page.RequestData(), TRUE);
    EXPECT_EQ(page.sent.size(), 50u);
    // RequestData empties the list itself; no reply has come in yet at this point.
    EXPECT_EQ(list.GetItemCount(), 0);
    app->CloseWaitDialog();

    const platform::DialogTemplate dialog = EntryDialogTemplate(kColpDialog, "Enter COLP Digit", kColpFields);
    EXPECT_TRUE(std::any_of(dialog.controls.begin(), dialog.controls.end(),
                            [](const platform::ControlTemplate& c) { return c.text == "COLP Digit"; }))
        << "the dialog's label is its own, not the column's heading";
    sheet->DestroyWindow();
}

}  // namespace

namespace {
// A page with rules beyond the rows, as the CCR and executive/secretary tables have them:
// a count of its own, a reply it reads itself, a dialog and a write of its own.
class COwnRulesPage : public CTestEntryPage<kColpTemplate, kColp, kColpFields> {
public:
    // Reads the elements strictly in sequence: the entry, a status that is skipped but must still
    // be consumed, then the value. The value is BCD, so 0x0201 becomes 201. ShowReplyEntry finds
    // or adds the row by entry number and drops entries outside the page's count.
    int OnReceiveData() override {
        const int entry = int(Reply().ReadReplyByte());
        Reply().ReadReplyByte();
        ShowReplyEntry(entry, {FormatInt(Reply().ReadReplyBcd())});
        return TRUE;
    }
    std::vector<int> edited;
    std::vector<CString> written;

protected:
    // Overrides the 50 of the table, for the reads as well as for the replies accepted, which
    // leaves entries 0 to 2.
    int EntryCount() const override { return 3; }
    // Stands in for the entry dialog. The first edit yields "204" and later ones "205", so the
    // test can tell an accepted write from a failed one. Returning true lets the write go ahead.
    bool EditEntry(int entry, std::vector<CString>& texts) override {
        edited.push_back(entry);
        texts = {edited.size() == 1 ? "204" : "205"};
        return true;
    }
    // Replaces the conversion of fields to bytes, so writes are listed in written and sent holds
    // the reads alone.
    int SendEntry(int, const std::vector<CString>& texts) override {
        written.push_back(texts.front());
        return result;
    }
};
}  // namespace

TEST_F(EntryTablePageTest, APageReadsItsOwnRepliesIntoRowsKeyedByEntryAndWritesItsOwnEntry) {
    auto sheet = Open<COwnRulesPage>();
    COwnRulesPage& page = sheet->page;
    EXPECT_EQ(page.RequestData(), TRUE);
    EXPECT_EQ(page.sent.size(), 3u) << "one read per entry of the page's own count";
    app->CloseWaitDialog();
    Reply(page, {2, 0, 0x0201});
    // Entry 3 would fit the table's 50 but not the page's 3, which shows that the page's own count
    // is the one applied.
    Reply(page, {3, 0, 0x0202});   // past the page's count
    Reply(page, {200, 0, 0x0203});
    DialogDriver d(page);
    ASSERT_EQ(d.ListRowCount(kList), 1) << "entries outside the table are dropped";
    EXPECT_EQ(d.ListCell(kList, 0, 0), "2");
    EXPECT_EQ(d.ListCell(kList, 0, 1), "201");

    boxes.Clear();
    ASSERT_TRUE(d.SelectListRow(kList, 0));
    ASSERT_TRUE(d.Click(kSet));
    PumpEvents();
    // The page is handed the entry number 2, although the selected row is row 0.
    EXPECT_EQ(page.edited, std::vector<int>{2});
    EXPECT_EQ(page.written, std::vector<CString>{"204"});
    EXPECT_EQ(d.ListCell(kList, 0, 1), "204");
    page.result = -1;
    // The row is still selected after the first write, so a second click edits the same entry.
    ASSERT_TRUE(d.Click(kSet));
    PumpEvents();
    // The failed value was handed to SendEntry too; what must not happen is that it reaches the
    // list.
    EXPECT_EQ(page.written, (std::vector<CString>{"204", "205"}));
    EXPECT_EQ(d.ListCell(kList, 0, 1), "204") << "a failed write leaves the row";
}
