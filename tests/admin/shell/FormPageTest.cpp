// The form family: a page declared only as a table of rows shows a reply's elements
// by each row's coding, leaves out the rows its MPB version lacks, writes the controls
// back in the same order, and gets its template, texts included, from the same rows.
#include <QTemporaryDir>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "admin/CaldraAppFixture.h"
#include "core/Paths.h"
#include "shell/FormPage.h"
#include "text/LanguageText.h"
#include "ui/ComboBox.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"
#include "ui/PropertySheet.h"

namespace {

using platform::DialogDriver;

// The number ties a page to its layout: SetUp registers the rows' template under it, and the
// page's constructor passes the same number, so the two must stay equal.
constexpr UINT kFormTemplate = 9310;
constexpr UINT kGainTemplate = 9311;

// Every coding once, two rows gated by version as the system attribute pages have them.
constexpr FormRow kRows[] = {
    {1163, "Ringback Tone", "#:test_form_ringback", FieldCoding::Flag, "RBT|MOH"},
    {1166, "Retry Counter", nullptr, FieldCoding::Index, nullptr, 0, 9},
    {1175, "Print Timer", nullptr, FieldCoding::IndexPlus1, nullptr, 1, 255},
    {1167, "Prompt Gain", nullptr, FieldCoding::Number, nullptr, 0, 31},
    {1168, "Auto Privacy", nullptr, FieldCoding::Check},
    {1177, "Transfer Tone", nullptr, FieldCoding::Index, "RBT|MOH", 0, 0, nullptr, "2.2Be", "Not Available"},
    {1178, "Toll Check", nullptr, FieldCoding::Flag, "ON|OFF", 0, 0, nullptr, "2.2Fb", "Not Available"},
};

// A form page as a real one is written: its rows and one line that sends.
class CTestFormPage : public CFormPage {
public:
    CTestFormPage() : CFormPage(kFormTemplate, kRows) {}
    // Stands in for the transfer to the system: it records the call and returns 0, which lets
    // ApplyData and RequestData return TRUE. A read arrives with an empty vector, a write with the
    // values in row order.
    int Send(int operation, const std::vector<int>& values) override {
        sent.push_back({operation, values});
        return 0;
    }
    std::vector<std::pair<int, std::vector<int>>> sent;
};

// Three labels make three gain rows starting at control 1119. The range test relies on this: it
// edits 1119 as the first word and 1121 as the third.
constexpr GainLabel kGainLabels[] = {{"DTIB/DKT", nullptr}, {"DTIB/SLT", nullptr}, {"DTIB/WTU", nullptr}};
const std::vector<FormRow> kGainRows = GainRows(1119, kGainLabels);

class CTestGainPage : public CFormPage {
public:
    CTestGainPage() : CFormPage(kGainTemplate, kGainRows) {}
    // Keeps the words in the form they would go out and notes the operation apart from them, so a
    // test can tell "Send was not reached" (sends empty) from "Send was reached with these words".
    int Send(int operation, const std::vector<int>& values) override {
        // A refusal by FormWords would leave an empty array here, not an error. The range test
        // therefore checks sends for the refusal, and the size of words before it indexes them.
        words = FormWords(values).value_or(CWordArray());
        sends.push_back(operation);
        return 0;
    }
    CWordArray words;
    std::vector<int> sends;
};

// A list of numbers in steps, shorter on some models, as the WTIB port count is.
constexpr UINT kListedTemplate = 9312;
// Low 8, high 32 and step 8 give the entries 8, 16, 24 and 32, so entry 0 writes 8 and entry 3
// writes 32.
constexpr FormRow kListedRows[] = {
    {1005, "Ports", nullptr, FieldCoding::Listed, nullptr, 8, 32, nullptr, nullptr, nullptr, 8},
};

class CListedPage : public CFormPage {
public:
    CListedPage() : CFormPage(kListedTemplate, kListedRows) {}
    int Send(int operation, const std::vector<int>& values) override {
        sent.push_back({operation, values});
        return 0;
    }
    // Caps the list from outside the row table: with 16 the entries are 8 and 16 only, while the
    // row itself still says 32.
    int ListHigh(const FormRow& row) const override { return shortList ? 16 : row.high; }
    // Static because the page is constructed inside Open, which also creates its controls. A
    // member set on the page afterwards would come too late for the list, so tests set this before
    // Open.
    static inline bool shortList = false;
    std::vector<std::pair<int, std::vector<int>>> sent;
};

// A number edit without bounds of its own, as PGM 122's data is, written as bytes or words.
constexpr UINT kUnboundedTemplate = 9313;
// With no low or high given, the row itself sets no limit. The limit comes from the conversion in
// Send, which is what the byte and word cases exercise.
constexpr FormRow kUnboundedRows[] = {
    {1129, "Set Data", nullptr, FieldCoding::Number},
};

class CUnboundedPage : public CFormPage {
public:
    CUnboundedPage() : CFormPage(kUnboundedTemplate, kUnboundedRows) {}
    // Converts as a real page would and then copies the result back to ints, so a value that had
    // been cut would show in sent as the wrong number instead of going unnoticed.
    int Send(int operation, const std::vector<int>& values) override {
        std::vector<int> fitted;
        if (asWords) {
            const std::optional<CWordArray> words = FormWords(values);
            // The negative result makes ApplyData return FALSE. Returning before the push_back is
            // what keeps sent empty for a refused value.
            if (!words) return -1;
            fitted.assign(words->begin(), words->end());
        } else {
            const std::optional<CByteArray> bytes = FormBytes(values);
            if (!bytes) return -1;
            fitted.assign(bytes->begin(), bytes->end());
        }
        sent.push_back({operation, fitted});
        return 0;
    }
    // Looked at only when Send runs, so a test may set it after Open, unlike the list length of
    // CListedPage.
    bool asWords = false;
    std::vector<std::pair<int, std::vector<int>>> sent;
};

// The sheet holds its page by value. The page is fully constructed before the constructor body
// passes its address to AddPage, and it is destroyed before the CPropertySheet base, so tests call
// DestroyWindow on the sheet while both are still alive.
template <class Page>
class CFormSheet : public CPropertySheet {
public:
    CFormSheet() : CPropertySheet("Form") { AddPage(&page); }
    Page page;
};

class FormPageTest : public CaldraAppFixture {
protected:
    void SetUp() override {
        CaldraAppFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the templates would be registered on a fixture that did not come up.
        if (HasFatalFailure()) return;
        platform::RegisterDialogTemplate(FormTemplate(kFormTemplate, "System Attribute", kRows));
        platform::RegisterDialogTemplate(FormTemplate(kGainTemplate, "DTIB Rx Gain Control", kGainRows));
        platform::RegisterDialogTemplate(FormTemplate(kListedTemplate, "WTIB Port Number", kListedRows));
        platform::RegisterDialogTemplate(FormTemplate(kUnboundedTemplate, "Hot/Warm Line Selection", kUnboundedRows));
    }

    // The reply: the echoed item and status, then the elements.
    void Reply(std::vector<DWORD> elements) {
        // Elements start at index 2, after the two zeros. This only fills the buffer; the page
        // takes nothing from it until the test calls OnReceiveData.
        CDWordArray reply;
        reply.Add(0);
        reply.Add(0);
        for (DWORD e : elements) reply.Add(e);
        app->GetReplyBuffer().Assign(reply);
    }
    // Version and services are set before Create, so they are in place for whatever the page looks
    // up while it is built. The version decides which gated rows take part in reading and writing.
    template <class Page>
    std::unique_ptr<CFormSheet<Page>> Open(const char* mpbVersion) {
        app->LogonState().SetMpbVersion(mpbVersion);
        auto sheet = std::make_unique<CFormSheet<Page>>();
        sheet->page.SetServices(app->PageServices());
        // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void
        // and this one returns the sheet.
        EXPECT_TRUE(sheet->Create());
        PumpEvents();
        return sheet;
    }
};

TEST_F(FormPageTest, ReplyIsShownByEachRowsCodingAndWrittenBackInTheSameOrder) {
    // A reply and written may be shorter than shown: a row the version lacks takes no element, yet
    // it still has a control whose text is compared.
    struct Case {
        const char* name;
        const char* mpb;
        std::vector<DWORD> reply;
        std::vector<CString> shown;  // per row: list text or edit text or check state, "" none
        std::vector<int> written;
    };
    // In the first case Flag 1 picks the first entry "RBT" and Flag 0 the second, "OFF", while
    // Index 1 picks the second entry, "MOH". In the next case Flag 5 also shows "RBT" but is
    // written as 1, so a flag does not keep the number it was read as.
    const Case cases[] = {
        {"every version's fields",
         "30002.2Fb",
         {1, 7, 200, 30, 1, 1, 0},
         {"RBT", "7", "200", "30", "1", "MOH", "OFF"},
         {1, 7, 200, 30, 1, 1, 0}},
        {"flag: any non-zero is the first entry", "30002.2Fb", {5, 0, 1, 0, 0, 0, 9},
         {"RBT", "0", "1", "0", "0", "RBT", "ON"}, {1, 0, 1, 0, 0, 0, 1}},
        // Below 2.2Fb the last element is neither read nor written.
        {"older system", "30002.2Be", {0, 3, 1, 5, 0, 1}, {"MOH", "3", "1", "5", "0", "MOH", "Not Available"},
         {0, 3, 1, 5, 0, 1}},
        {"oldest system", "30002.0Aa", {0, 3, 1, 5, 0}, {"MOH", "3", "1", "5", "0", "Not Available", "Not Available"},
         {0, 3, 1, 5, 0}},
        // A value no entry stands for selects nothing and goes back as it was read.
        {"values outside the lists", "30002.2Fb", {1, 12, 0, 7, 1, 2, 1}, {"RBT", "", "", "7", "1", "", "ON"},
         {1, 12, 0, 7, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so that sent starts empty and no unlisted value kept from the
        // case before can reach this one's write.
        auto sheet = Open<CTestFormPage>(c.mpb);
        CTestFormPage& page = sheet->page;
        Reply(c.reply);
        page.OnReceiveData();
        DialogDriver d(page);
        for (size_t i = 0; i < std::size(kRows); ++i) {
            const FormRow& row = kRows[i];
            // The text of a check box is its label, so its state is compared instead, as "1" or
            // "0".
            const CString shown = row.coding == FieldCoding::Check ? FormatInt(d.IsChecked(row.id) ? 1 : 0)
                                                                   : d.Text(row.id);
            EXPECT_EQ(shown, c.shown[i]) << row.label;
        }
        EXPECT_EQ(page.ApplyData(), TRUE);
        // Fatal, because the lines below index sent[0].
        ASSERT_EQ(page.sent.size(), 1u);
        EXPECT_EQ(page.sent[0].first, int(kOperationWrite));
        EXPECT_EQ(page.sent[0].second, c.written);
        sheet->DestroyWindow();
    }
}

TEST_F(FormPageTest, ReadSendsNothingAndShortReplyLeavesTheRestAsItWas) {
    auto sheet = Open<CTestFormPage>("30002.2Fb");
    CTestFormPage& page = sheet->page;
    EXPECT_EQ(page.RequestData(), TRUE);
    ASSERT_EQ(page.sent.size(), 1u);
    EXPECT_EQ(page.sent[0], (std::pair<int, std::vector<int>>{int(kOperationRead), {}}));
    // The test plays no reply to this read, so it closes the wait dialog itself before going on.
    app->CloseWaitDialog();

    // A full record first, then one of two elements. Rows 1163 and 1166 take the new values, and
    // 1175 and 1167 must still show 10 and 20 from the first.
    Reply({1, 4, 10, 20, 1, 1, 1});
    page.OnReceiveData();
    Reply({0, 5});
    page.OnReceiveData();
    DialogDriver d(page);
    EXPECT_EQ(d.Text(1163), "MOH");
    EXPECT_EQ(d.Text(1166), "5");
    EXPECT_EQ(d.Text(1175), "10") << "a row past the reply's end keeps what it showed";
    EXPECT_EQ(d.Text(1167), "20");
    sheet->DestroyWindow();
}

TEST_F(FormPageTest, ApplyBeforeAReplyFilledThePageSendsNothing) {
    auto sheet = Open<CTestFormPage>("30002.2Fb");
    CTestFormPage& page = sheet->page;
    page.SetReceived(1);  // the sheet sets it once the read is sent, answered or not
    struct Step {
        const char* name;
        bool replies;
        std::vector<DWORD> elements;  // after the echoed item and status
        bool written;
    };
    // The steps run in order on one page. The full record has to come last, because a page once
    // filled stays filled and would let the earlier steps write.
    const Step steps[] = {
        {"no reply at all", false, {}, false},
        {"a reply without elements", true, {}, false},
        {"a reply with the record", true, {1, 4, 10, 20, 1, 1, 1}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The first step skips OnReceiveData altogether; the second calls it with a reply of just
        // the item and status. Both must leave IsFilled false.
        if (step.replies) {
            Reply(step.elements);
            page.OnReceiveData();
        }
        page.sent.clear();
        boxes.Clear();
        EXPECT_EQ(page.ApplyData(), step.written ? TRUE : FALSE);
        EXPECT_EQ(page.sent.size(), step.written ? 1u : 0u);
        EXPECT_EQ(page.IsFilled(), step.written);
        // LastText is empty after a write because boxes was cleared just before Apply, so a
        // message left from the previous step cannot pass for this one's.
        EXPECT_EQ(boxes.LastText(), step.written ? "" : kReadFirstMessage);
    }
    sheet->DestroyWindow();
}

TEST_F(FormPageTest, ValueOutsideAListGoesBackUnlessAnEntryWasChosenSince) {
    auto sheet = Open<CTestFormPage>("30002.2Fb");
    CTestFormPage& page = sheet->page;
    DialogDriver d(page);
    // Three values here have no entry: 12 for the list 0 to 9, 0 for 1 to 255, and 2 for the two
    // entries of 1177. The test then chooses entries for the first and last and leaves 1175 alone.
    Reply({1, 12, 0, 7, 1, 2, 1});
    page.OnReceiveData();
    ASSERT_TRUE(d.ChooseComboIndex(1166, 3));
    ASSERT_TRUE(d.ChooseComboItem(1177, "MOH"));
    EXPECT_EQ(page.ApplyData(), TRUE);
    ASSERT_EQ(page.sent.size(), 1u);
    EXPECT_EQ(page.sent[0].second, (std::vector<int>{1, 3, 0, 7, 1, 1, 1})) << "the print timer keeps the 0 read";

    // A later reply with a listed value forgets the one no entry stood for.
    Reply({1, 12, 5, 7, 1, 2, 1});
    page.OnReceiveData();
    // The listed 4 replaces the 12 just read, so 4 is written. The reply ends there, so 1175 keeps
    // its 5 and 1177 keeps the unlisted 2 from the reply before, giving 1, 4, 5, 7, 1, 2, 1.
    Reply({1, 4});
    page.OnReceiveData();
    page.sent.clear();
    EXPECT_EQ(page.ApplyData(), TRUE);
    ASSERT_EQ(page.sent.size(), 1u);
    EXPECT_EQ(page.sent[0].second, (std::vector<int>{1, 4, 5, 7, 1, 2, 1}));
    sheet->DestroyWindow();
}

TEST_F(FormPageTest, ListedNumbersShowTheEntryOfTheirNumberAndWriteTheNumberChosen) {
    struct Case {
        bool shortList;
        DWORD read;
        CString shown;
        int chosen;   // entry chosen before Apply, -1 none
        int written;
    };
    // 20 lies between 8 and 32 but on no step, so it selects nothing and is written back as 20.
    // The 0 is also unlisted, but entry 3 is chosen after it, so 32 is written in its place.
    const Case cases[] = {
        {false, 24, "24", -1, 24}, {false, 32, "32", 0, 8}, {false, 20, "", -1, 20}, {false, 0, "", 3, 32},
        // Past the last entry of a shorter list: no entry, and the number goes back as read.
        {true, 24, "", -1, 24},    {true, 16, "16", -1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.read) + (c.shortList ? " short list" : ""));
        CListedPage::shortList = c.shortList;
        auto sheet = Open<CListedPage>("30002.2Ah");
        CListedPage& page = sheet->page;
        DialogDriver d(page);
        // Checked before a reply arrives: the entries come from the row and ListHigh, not from the
        // data.
        EXPECT_EQ(page.GetControl<CComboBox>(1005)->GetCount(), c.shortList ? 2 : 4);
        Reply({c.read});
        page.OnReceiveData();
        EXPECT_EQ(d.Text(1005), c.shown);
        if (c.chosen >= 0) {
            ASSERT_TRUE(d.ChooseComboIndex(1005, c.chosen));
        }
        EXPECT_EQ(page.ApplyData(), TRUE);
        ASSERT_EQ(page.sent.size(), 1u);
        EXPECT_EQ(page.sent[0].second, (std::vector<int>{c.written}));
        sheet->DestroyWindow();
    }
    // The flag is static and outlives the pages of the loop, so the last case's short list is
    // undone for any listed page opened later.
    CListedPage::shortList = false;
}

TEST_F(FormPageTest, NumberOutsideItsRangeStopsApplyBeforeAnythingIsSent) {
    auto sheet = Open<CTestGainPage>("30002.2Fb");
    CTestGainPage& page = sheet->page;
    // 0x0102 is 1 * 256 + 2 = 258. Showing it whole proves that the element is not split into
    // bytes, and that display does not apply the limit that Apply does.
    Reply({0x0102, 5, 63});
    page.OnReceiveData();
    DialogDriver d(page);
    EXPECT_EQ(d.Text(1119), "258") << "a joined 16-bit element is shown whole";
    // The first field is made valid so that the 64 in the third is the one cause of the refusal;
    // 63 is the highest gain accepted.
    ASSERT_TRUE(d.SetText(1119, "12"));
    ASSERT_TRUE(d.SetText(1121, "64"));
    boxes.Clear();
    EXPECT_EQ(page.ApplyData(), FALSE);
    EXPECT_TRUE(page.sends.empty()) << "a gain of 64 reached the system";
    EXPECT_EQ(boxes.Count(), 1) << "the refusal was not told";

    // Only the refused field is corrected. The 12 typed before the refusal must still be in its
    // control and go out as the first word, next to the untouched 5.
    ASSERT_TRUE(d.SetText(1121, "63"));
    EXPECT_EQ(page.ApplyData(), TRUE);
    ASSERT_EQ(page.words.GetSize(), 3);
    EXPECT_EQ(page.words[0], 12);
    EXPECT_EQ(page.words[1], 5);
    EXPECT_EQ(page.words[2], 63);
    sheet->DestroyWindow();
}

// The values go out as bytes or 16-bit words; one that its field cannot hold is refused
// with the field's range message and nothing is sent, never cut (300 as 44) or wrapped.
TEST_F(FormPageTest, ANumberItsByteOrWordCannotHoldIsRefusedAndNothingSent) {
    constexpr const char* kByteRange = "Exceed Limitation! (Range : 0 ~ 255)";
    constexpr const char* kWordRange = "Exceed Limitation! (Range : 0 ~ 65535)";
    struct Case {
        const char* typed;
        bool byteFits, wordFits;
    };
    // The pairs 255 and 256, and 65535 and 65536, sit on either side of the two limits. 300 would
    // become 300 - 256 = 44 if it were cut to a byte.
    const Case cases[] = {
        {"0", true, true},        {"255", true, true},     {"256", false, true},
        {"300", false, true},     {"65535", false, true},  {"65536", false, false},
        {"99999", false, false},
    };
    for (const bool asWords : {false, true}) {
        auto sheet = Open<CUnboundedPage>("30002.2Fb");
        CUnboundedPage& page = sheet->page;
        page.asWords = asWords;
        Reply({7});
        page.OnReceiveData();
        DialogDriver d(page);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (asWords ? " as a word" : " as a byte"));
            const bool fits = asWords ? c.wordFits : c.byteFits;
            ASSERT_TRUE(d.SetText(1129, c.typed));
            // One page serves all the typed values, so the record and the message boxes are
            // cleared before each Apply to make the counts below belong to this value.
            page.sent.clear();
            boxes.Clear();
            EXPECT_EQ(page.ApplyData(), fits ? TRUE : FALSE);
            if (fits) {
                ASSERT_EQ(page.sent.size(), 1u);
                EXPECT_EQ(page.sent[0].second, (std::vector<int>{std::stoi(c.typed)}));
                EXPECT_EQ(boxes.Count(), 0);
            } else {
                // gtest evaluates the streamed text only when the expectation fails, that is, when
                // sent holds an entry, so sent[0] is not touched on an empty vector.
                EXPECT_TRUE(page.sent.empty()) << "sent as " << page.sent[0].second[0];
                EXPECT_EQ(boxes.LastText(), asWords ? kWordRange : kByteRange);
            }
        }
        sheet->DestroyWindow();
    }

    // A refusal anywhere in the record refuses the whole record; a negative value fits nothing.
    boxes.Clear();
    // Called directly, without a page. The value that does not fit stands in the middle, so a
    // check of just the first or last element would miss it, and the refusal shows one box.
    EXPECT_FALSE(FormBytes({1, 2, 256, 4}));
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(FormWords({1, 70000, 3}));
    EXPECT_FALSE(FormBytes({-1}));
    EXPECT_FALSE(FormWords({-1}));
    const std::optional<CByteArray> bytes = FormBytes({1, 255, 0});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<BYTE>(bytes->begin(), bytes->end()), (std::vector<BYTE>{1, 255, 0}));
}

TEST_F(FormPageTest, TemplateIsLaidOutFromTheRowsWithTheirLanguageKeys) {
    const platform::DialogTemplate t = FormTemplate(kFormTemplate, "System Attribute", kRows);
    EXPECT_FALSE(t.IsPlaced()) << "a form is laid out automatically";
    // The template is built without a version, so the gated rows 1177 and 1178 must have controls
    // here as well.
    for (const FormRow& row : kRows) {
        const platform::ControlTemplate* control = t.Find(row.id);
        ASSERT_NE(control, nullptr) << row.label;
    }
    EXPECT_EQ(t.controls[0].text, "Ringback Tone");
    EXPECT_EQ(t.controls[0].key, "#:test_form_ringback");
    EXPECT_EQ(t.Find(1168)->kind, platform::CtlKind::CheckBox);
    EXPECT_EQ(t.Find(1168)->text, "Auto Privacy") << "a check box is its own label";

    // Controls are built with their key's text in the language chosen at start-up.
    QTemporaryDir program;
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any lookup reads it. The first key begins with the whole of the
        // second, so a match by prefix would return "L" instead of "RB-K".
        std::ofstream(program.filePath("Language.txt").toStdString())
            << "LLS\n#:test_form_ringback_tone \"Longer\" \"L\"\n#:test_form_ringback \"Ringback\" \"RB-K\"\n";
    }
    platform::SetProgramDirForTesting(program.path().toUtf8().constData());
    // Korean takes the second quoted text of the line and English the first. The same template
    // control gives both, so the text is looked up at each call, not fixed when the template is
    // made.
    g_languageSelect = kLanguageKorean;
    EXPECT_EQ(platform::TemplateText(t.controls[0]), "RB-K") << "a longer key first must not hide the key";
    g_languageSelect = kLanguageEnglish;
    EXPECT_EQ(platform::TemplateText(t.controls[0]), "Ringback");
    EXPECT_EQ(platform::TemplateText(*t.Find(1168)), "Auto Privacy") << "no key: the template's text";
    // Language and program directory are global and outlive the test, so both are put back before
    // the temporary directory is removed at the end of the scope.
    g_languageSelect = kLanguageEnglish;
    platform::SetProgramDirForTesting(nullptr);
}

}  // namespace

namespace {

constexpr UINT kRangeTemplate = 9312;
// These ids are used twice, in the range description given to the page and in the template built
// by the test, and must agree for the page to find its controls.
constexpr int kRangeSettingButton = 1122, kFrom = 1127, kTo = 1128;
// IndexPlus1 with named entries counts them from 1: the value 3 shows "Station COS 3", and
// choosing entry index 1 writes 2.
constexpr FormRow kCosRows[] = {
    {1130, "day", nullptr, FieldCoding::IndexPlus1, "Station COS 1|Station COS 2|Station COS 3"},
    {1131, "night", nullptr, FieldCoding::IndexPlus1, "Station COS 1|Station COS 2|Station COS 3"},
};

class CTestRangePage : public CRangeFormPage {
public:
    CTestRangePage()
        : CRangeFormPage(kRangeTemplate, kCosRows, {RangeKind::Station, kRangeSettingButton, kFrom, kTo}) {}
    // Flattens the call into one vector: operation, from, to, then the row values. A read has no
    // values, so its record is three long.
    int SendRange(int operation, int from, int to, const std::vector<int>& values) override {
        sent.push_back({operation, from, to});
        sent.back().insert(sent.back().end(), values.begin(), values.end());
        return 0;
    }
    std::vector<std::vector<int>> sent;
};

TEST_F(FormPageTest, RangeFormReadsOnlyARangeAReplyShowedAndWritesToIt) {
    using namespace platform::dlg;
    // Registered here and not in SetUp, and before Open, since this form adds a range group of its
    // own to the controls made from its rows.
    platform::RegisterDialogTemplate(FormTemplate(
        kRangeTemplate, "Station COS", kCosRows,
        {Group("Station Range"), Row(), Label("From"), Value(kFrom), Label("To"), Value(kTo),
         Button(kRangeSettingButton, "Setting"), End(), End()}));
    auto sheet = Open<CTestRangePage>("30002.2Fb");
    CTestRangePage& page = sheet->page;
    EXPECT_EQ(page.RequestData(), TRUE);
    // Where a plain form sends its read at once, a range form with no range yet returns TRUE
    // without calling SendRange.
    EXPECT_TRUE(page.sent.empty()) << "no range shown yet, nothing to read";
    EXPECT_EQ(page.ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_TRUE(page.sent.empty()) << "Apply before a range wrote one";

    Reply({});
    page.OnReceiveData();
    EXPECT_EQ(page.m_from, 0) << "a reply without its range changes nothing";

    // The first two elements are the range and the rows start after them, so 3 goes to the day row
    // and 1 to the night row.
    Reply({201, 205, 3, 1});
    page.OnReceiveData();
    DialogDriver d(page);
    EXPECT_EQ(d.Text(kFrom), "201");
    EXPECT_EQ(d.Text(kTo), "205");
    EXPECT_EQ(d.Text(1130), "Station COS 3");
    EXPECT_EQ(d.Text(1131), "Station COS 1");

    ASSERT_TRUE(d.ChooseComboIndex(1131, 1));
    EXPECT_EQ(page.ApplyData(), TRUE);
    EXPECT_EQ(page.RequestData(), TRUE);
    app->CloseWaitDialog();
    // The write and the later read both carry 201 and 205 from the reply. Only the night value
    // differs from what was read, 2 for the entry chosen at index 1.
    EXPECT_EQ(page.sent, (std::vector<std::vector<int>>{{int(kOperationWrite), 201, 205, 3, 2},
                                                        {int(kOperationRead), 201, 205}}));
    sheet->DestroyWindow();
}

}  // namespace
