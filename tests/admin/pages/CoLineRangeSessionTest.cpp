// The CO line pages of fixed controls (PGM 146, 147, 149) against the simulated
// system, as the operator uses them: "Setting" chooses a CO line range and reads it,
// the controls are changed, Apply writes them to every line of the range, and the next
// read shows what the system holds; the refusals of each page and the version gates.
#include <string>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/146Page.h"
#include "shell/CaldraApp.h"

namespace {

using platform::DialogDriver;
using Bytes = std::vector<BYTE>;

// Box texts are compared whole, so the wording and punctuation of these constants must match what
// the pages show. kSuccess is expected after an accepted Apply, kWholeItem when 146 or 149 is
// applied before a range was read.
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kCoLine = "CO Line Base Program";
constexpr const char* kWholeItem = "Read the data from the VARO System first.";
constexpr int kCategory = 3;
// One item code per page: 146 uses kIsdn2, 149 uses kAc15 and 147 uses kMsn. Counting requests by
// code therefore tells the pages apart within one session.
constexpr WORD kIsdn2 = 0x230F, kAc15 = 0x2311, kMsn = 0x2313;
constexpr WORD kFrom = 5, kTo = 7;

struct RangeCase {
    const char* model;
    const char* version;
};

// Builds the data expected of a range write: first line, last line, each as two bytes high byte
// first, then the values. For {1, 12} the result is 0, 5, 0, 7, 1, 12. The high bytes are fixed at
// 0, and the braces refuse a kFrom or kTo above 255 at compile time, because the constant would
// not fit a BYTE.
Bytes RangeThen(const Bytes& values) {
    Bytes data{0, kFrom, 0, kTo};
    data.insert(data.end(), values.begin(), values.end());
    return data;
}

// Joins the page session fixture with a model and version parameter. A test seeds Store() for the
// first line, opens a page, calls ChooseRange to load the controls, edits them through a
// DialogDriver and applies. It then checks both the request sent (LastWrite) and what the system
// holds (StoredAt). The aliases below reuse this class under other suite names, so that each suite
// can have its own parameter list.
class CoLineRangePagesTest : public PageSessionFixture, public ::testing::WithParamInterface<RangeCase> {
protected:
    // GetParam is static in GoogleTest, which is why it can be used here although the
    // WithParamInterface base is constructed after PageSessionFixture.
    CoLineRangePagesTest() : PageSessionFixture(GetParam().model, GetParam().version) {}

    template <class Page>
    Page* Open(int pgm) {
        // The predicate accepts the page at once. There is no reply to wait for, since reading
        // starts with "Setting"; the 147 and 149 tests check that showing the page sends nothing.
        return OpenPage<Page>(kCoLine, kCategory, pgm, [](Page&) { return true; });
    }
    // "Setting" with kFrom to kTo, then waits for the reply (or the wait to end).
    template <class Page>
    bool ChooseRange(Page& page, int setting, bool replied = true) {
        // The answer has to be scripted before the click, because the click is what brings up the
        // range dialog.
        dialogs.Expect(IDD_CO_LINE_RANGE, [](DialogDriver& d) {
            d.SetText(IDC_RANGE_FROM, std::to_string(kFrom).c_str());
            d.SetText(IDC_RANGE_TO, std::to_string(kTo).c_str());
            d.Ok();
        });
        DialogDriver(page).Click(setting);
        // m_from taking the value kFrom is the sign that the page accepted the reply. Pass replied
        // as false where the page refuses the reply: m_from then stays 0, and waiting for it would
        // fail, so just the end of the wait dialog counts.
        return PumpUntil([&] { return (!replied || page.m_from == kFrom) && !app->IsWaitDialogOpen(); });
    }

    SimItemStore& Store() { return system.GroupStore<SimItemStore>(); }
    // The middle part of the key is the item, which is 0 for the three codes used here. A line is
    // stored under its own number, not under the range it was written with.
    Bytes StoredAt(WORD code, WORD line) { return Store().Get({code, 0, line}); }
    // Searches from the newest request back, skipping reads, which go out under the same code.
    // Without a write it returns empty data, which can't equal a RangeThen result because that has
    // at least four bytes.
    Bytes LastWrite(WORD code) {
        const std::vector<SimRequest> sent = Sent(code);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) return r->data;
        return {};
    }
    // The model is part of the file name so that the runs for different models don't overwrite
    // each other's picture.
    void Png(CUiWnd& page, const char* pgm) {
        const QString name = QString("/caldra-pgm-%1-%2.png").arg(pgm, GetParam().model);
        DialogDriver(page).SavePng(platform::ArtefactsDir() + name);
    }
};

// ---- on every model, at a version that has all three ----

using CoLineRangePagesPerModel = CoLineRangePagesTest;

TEST_P(CoLineRangePagesPerModel, IsdnAttribute2IsReadWrittenToTheRangeAndReadBack) {
    // The first four bytes feed controls 1533 to 1536, the fifth is the digit count and the last
    // four are the conversion. There 10 stands for "0", 11 for "*" and 12 for "#", so 4, 12, 10,
    // 11 must read "4#0*". Control 1535 shows "A-Law" for a 0.
    Store().Set({kIsdn2, 0, kFrom}, {1, 0, 0, 1, 3, 4, 12, 10, 11});
    auto* page = Open<C146Page>(146);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Apply before a range was read writes nothing.
    boxes.Clear();
    EXPECT_EQ(page->ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), kWholeItem);
    EXPECT_EQ(WritesOf(kIsdn2), 0u);

    ASSERT_TRUE(ChooseRange(*page, k146RangeHeader.setting));
    EXPECT_EQ(d.Text(1533), "ON");
    EXPECT_EQ(d.Text(1534), "OFF");
    EXPECT_EQ(d.Text(1535), "A-Law");
    EXPECT_EQ(d.Text(1536), "ON");
    EXPECT_EQ(d.Text(kDidDigitNumber), "3");
    EXPECT_EQ(d.Text(kDidConversion), "4#0*");
    Png(*page, "146");

    d.ChooseComboIndex(1535, 0);  // "u-Law"
    d.ChooseComboIndex(kDidDigitNumber, 2);
    struct Refusal {
        const char* text;
        const char* message;
    };
    // "12D#" has the required four characters, so it gets past the length rule and is refused for
    // its "D" alone. "12#" and the empty text fail on length.
    for (const Refusal& r : {Refusal{"12#", "You must enter 4 digits"}, Refusal{"12D#", "'D' is not valid digit"},
                             Refusal{"", "You must enter 4 digits"}}) {
        // Two of the cases expect the same message, so the boxes are cleared each round; otherwise
        // an old message could pass for a new one.
        boxes.Clear();
        d.SetText(kDidConversion, r.text);
        EXPECT_EQ(page->ApplyData(), FALSE) << r.text;
        EXPECT_EQ(boxes.LastText(), r.message) << r.text;
    }
    EXPECT_EQ(WritesOf(kIsdn2), 0u) << "a refused conversion was written";
    d.SetText(kDidConversion, "12#*");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Index 0 of 1535 is "u-Law" and is written as 1, the reverse of its list position. Index 2 of
    // the digit number is 4, and "12#*" becomes 1, 2, 12, 11. The bytes not edited keep the values
    // read.
    const Bytes written{1, 0, 1, 1, 4, 1, 2, 12, 11};
    EXPECT_EQ(LastWrite(kIsdn2), RangeThen(written));
    for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(StoredAt(kIsdn2, line), written) << line;

    // Blanked first so that the text awaited after Reload can come from the reply and not from
    // what was typed before.
    d.SetText(kDidConversion, "");
    Reload([&] { return d.Text(kDidConversion) == "12#*"; });
    EXPECT_EQ(d.Text(1535), "u-Law");
    EXPECT_EQ(d.Text(kDidDigitNumber), "4");
}

TEST_P(CoLineRangePagesPerModel, MsnTablesAreWrittenWithEmptiesAs254AndReadBack) {
    // Ten tables, one byte each, shown in consecutive controls from kFirstMsnTable. The 255 in
    // third place checks that an empty table is shown as no text rather than as a number.
    Store().Set({kMsn, 0, kFrom}, {1, 2, 255, 4, 5, 6, 7, 8, 9, 10});
    auto* page = Open<C147Page>(147);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kMsn).empty()) << "the page read when shown";
    DialogDriver d(*page);
    ASSERT_TRUE(ChooseRange(*page, k147RangeHeader.setting));
    EXPECT_EQ(d.Text(kFirstMsnTable), "1");
    EXPECT_EQ(d.Text(kFirstMsnTable + 2), "") << "255 is an empty table";
    EXPECT_EQ(d.Text(kFirstMsnTable + 9), "10");
    Png(*page, "147");

    // With the other tables empty, a refusal below can be caused by the second table alone.
    for (int t = 0; t < kMsnTables; ++t) d.SetText(kFirstMsnTable + t, "");
    // A table no byte holds, or a text that is no number, is refused whole: never its low
    // bits (300 as 44, -1 as 255, an empty table), nor its leading digits ("1a" as table
    // 1, "abc" as table 0).
    const Bytes held = StoredAt(kMsn, kFrom);
    for (const char* typed : {"300", "-1", "1a", "abc", "5x", "3 ", " 3"}) {
        d.SetText(kFirstMsnTable + 1, typed);
        boxes.Clear();
        EXPECT_EQ(page->ApplyData(), FALSE) << typed;
        // The whole list of boxes is compared, so a second message for the same Apply would fail
        // as well.
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{"Enter the valid MSN table number!!"})) << typed;
        // The refused text stays in the control for the operator to correct, unlike 149, which
        // puts the pause it read back in place of a bad one.
        EXPECT_EQ(d.Text(kFirstMsnTable + 1), typed) << "the table as typed";
    }
    EXPECT_EQ(WritesOf(kMsn), 0u);
    EXPECT_EQ(StoredAt(kMsn, kFrom), held);
    // Whole numbers up to 253 are written as they stand.
    for (const char* typed : {"0", "253"}) {
        d.SetText(kFirstMsnTable + 1, typed);
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess) << typed;
        EXPECT_EQ(LastWrite(kMsn), RangeThen({254, BYTE(std::stoi(typed)), 254, 254, 254, 254, 254, 254, 254, 254}));
    }
    d.SetText(kFirstMsnTable, "5");
    d.SetText(kFirstMsnTable + 1, "17");
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    const Bytes written{5, 17, 254, 254, 254, 254, 254, 254, 254, 254};
    EXPECT_EQ(LastWrite(kMsn), RangeThen(written));
    // Empty tables are sent as 254 but held as 255. The request and the store therefore need
    // different expected bytes.
    const Bytes kept{5, 17, 255, 255, 255, 255, 255, 255, 255, 255};
    for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(StoredAt(kMsn, line), kept) << line;
    // Read again, as "Setting" does.
    d.SetText(kFirstMsnTable + 1, "");
    ASSERT_TRUE(ChooseRange(*page, k147RangeHeader.setting));
    // The control was blanked just before, so "17" proves that the second read filled it.
    EXPECT_EQ(d.Text(kFirstMsnTable + 1), "17");
    EXPECT_EQ(d.Text(kFirstMsnTable + 2), "") << "a table written empty reads back empty";
}

TEST_P(CoLineRangePagesPerModel, Ac15PauseIsCheckedAndWritten) {
    // The first byte is the ON/OFF choice of control 1553, the second the preset pause.
    Store().Set({kAc15, 0, kFrom}, {1, 12});
    auto* page = Open<C149Page>(149);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Sent(kAc15).empty()) << "the page read when shown";
    DialogDriver d(*page);
    boxes.Clear();
    EXPECT_EQ(page->ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), kWholeItem) << "Apply before a range wrote CO lines 0 to 0";
    // Page 149 is operated through the same "Setting" control id as 146, hence the 146 header
    // here.
    ASSERT_TRUE(ChooseRange(*page, k146RangeHeader.setting));
    EXPECT_EQ(d.Text(1553), "ON");
    EXPECT_EQ(d.Text(kPresetPause), "12");
    Png(*page, "149");

    // The last member is the text expected in the pause control after the refusal. A bad value
    // gives way to the 12 that was read, while an emptied control stays empty.
    struct Refusal {
        const char* pause;
        const char* message;
        const char* after;
    };
    // A text that is no number is no pause, never its leading digits ("5x" as 5).
    constexpr const char* kTimer = "Enter the valid timer value.\n";
    // 1 and 33 lie just outside the accepted 2 to 32. An empty pause has its own message, which
    // names the range.
    for (const Refusal& r : {Refusal{"1", kTimer, "12"}, Refusal{"33", kTimer, "12"}, Refusal{"5x", kTimer, "12"},
                             Refusal{"3 ", kTimer, "12"}, Refusal{"ab", kTimer, "12"}, Refusal{"-5", kTimer, "12"},
                             Refusal{"", "Enter the Preset Pause value(02~32)!\n", ""}}) {
        boxes.Clear();
        d.SetText(kPresetPause, r.pause);
        EXPECT_EQ(page->ApplyData(), FALSE) << r.pause;
        EXPECT_EQ(BoxTexts(), (std::vector<CString>{r.message})) << r.pause;
        EXPECT_EQ(d.Text(kPresetPause), r.after) << "the pause after refusing " << r.pause;
    }
    EXPECT_EQ(WritesOf(kAc15), 0u);
    EXPECT_EQ(StoredAt(kAc15, kFrom), (Bytes{1, 12}));
    // Index 0 is written as 0 here, whereas index 0 of control 1535 on page 146 is written as 1.
    d.ChooseComboIndex(1553, 0);
    // The lowest and the highest pause accepted, each checked on the whole range.
    for (const char* pause : {"2", "32"}) {
        d.SetText(kPresetPause, pause);
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess) << pause;
        const Bytes written{0, BYTE(std::stoi(pause))};
        EXPECT_EQ(LastWrite(kAc15), RangeThen(written));
        for (WORD line = kFrom; line <= kTo; ++line) EXPECT_EQ(StoredAt(kAc15, line), written) << line;
    }
}

TEST_P(CoLineRangePagesPerModel, MsnTableApplyRefusesCoLinesOutsideTheModel) {
    // Highest CO line by model: 40 for VARO-S, 400 for VARO-L and 200 for VARO-M, which takes the
    // last branch.
    const int highest = std::string(GetParam().model) == "VARO-S" ? 40 : std::string(GetParam().model) == "VARO-L" ? 400 : 200;
    auto* page = Open<C147Page>(147);
    ASSERT_NE(page, nullptr);
    struct Range {
        int from, to;
        bool valid;
    };
    for (const Range& r : {Range{0, 5, false}, Range{12, 10, false}, Range{1, highest + 1, false},
                           Range{1, highest, true}}) {
        // The range is set on the page directly, without the range dialog, so that the check made
        // by ApplyData itself is what refuses it.
        page->m_from = r.from;
        page->m_to = r.to;
        boxes.Clear();
        if (r.valid) {
            dialogs.Expect(IDD_COMMUNICATING, nullptr);
            page->ApplyData();
            EXPECT_EQ(boxes.LastText(), kSuccess) << r.from << " to " << r.to;
        } else {
            EXPECT_EQ(page->ApplyData(), FALSE) << r.from << " to " << r.to;
            EXPECT_EQ(boxes.LastText(), "Enter the valid CO line number!!") << r.from << " to " << r.to;
        }
    }
    // One write for four attempts: the three refused ranges sent none, and the full range went out
    // as a single request, not one per line.
    EXPECT_EQ(WritesOf(kMsn), 1u);
}

// GoogleTest allows no hyphen in a parameter name, so "VARO-S" is cut to "S".
INSTANTIATE_TEST_SUITE_P(SimModels, CoLineRangePagesPerModel,
                         ::testing::Values(RangeCase{"VARO-S", "2.2Ba"}, RangeCase{"VARO-M", "2.2Ba"},
                                           RangeCase{"VARO-L", "2.2Ba"}),
                         [](const auto& info) { return std::string(info.param.model).substr(5); });

// ---- below the versions ----

using CoLineRangePagesBelow = CoLineRangePagesTest;

TEST_P(CoLineRangePagesBelow, EachPageGivesItsVersionMessageAndWritesNothing) {
    // Comparing as text works because these versions have the same shape and differ in one letter:
    // "2.2Ag" sorts before "2.2Ah", "2.2Az" after it. A two-digit number within a version would
    // break this order.
    const bool has22Ah = std::string(GetParam().version) >= "2.2Ah";
    auto* p146 = Open<C146Page>(146);
    ASSERT_NE(p146, nullptr);
    DialogDriver d146(*p146);
    boxes.Clear();
    // 146 reads; its reply is what asks for the version.
    ASSERT_TRUE(ChooseRange(*p146, k146RangeHeader.setting, has22Ah));
    if (!has22Ah) {
        EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ah!\n");
        // The page takes over the range when it accepts the reply, so a 0 here shows that the
        // refused reply left the page as it was.
        EXPECT_EQ(p146->m_from, 0) << "the reply was shown";
        EXPECT_EQ(d146.Text(kDidConversion), "");
    }

    // 147 below 2.2Ba: "Setting" and Apply refuse before anything is sent.
    auto* p147 = Open<C147Page>(147);
    ASSERT_NE(p147, nullptr);
    boxes.Clear();
    // No range dialog is scripted, because the version check has to refuse the click before that
    // dialog opens.
    DialogDriver(*p147).Click(k147RangeHeader.setting);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ba!\n");
    // Gives Apply a range it would otherwise accept, leaving the version as the reason for the
    // refusal.
    p147->m_from = kFrom;
    p147->m_to = kTo;
    boxes.Clear();
    EXPECT_EQ(p147->ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ba!\n");
    // Sent counts reads as well as writes, so this also rules out a read by "Setting".
    EXPECT_TRUE(Sent(kMsn).empty());

    auto* p149 = Open<C149Page>(149);
    ASSERT_NE(p149, nullptr);
    if (!has22Ah) {
        boxes.Clear();
        DialogDriver(*p149).Click(k146RangeHeader.setting);
        PumpEvents();
        EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ah!\n");
        boxes.Clear();
        EXPECT_EQ(p149->ApplyData(), FALSE);
        EXPECT_EQ(boxes.LastText(), "This feature is available from MPB 2.2Ah!\n");
        EXPECT_TRUE(Sent(kAc15).empty());
    }
    Drain();
}

// 2.2Ag lies below the version of each of the three pages. 2.2Az is enough for 146 and 149 but
// still below the 2.2Ba that 147 asks for.
INSTANTIATE_TEST_SUITE_P(SimVersions, CoLineRangePagesBelow,
                         ::testing::Values(RangeCase{"VARO-M", "2.2Ag"}, RangeCase{"VARO-M", "2.2Az"}),
                         [](const auto& info) {
                             // Drops the dot, which a GoogleTest name can't contain: "2.2Ag"
                             // becomes "22Ag".
                             std::string v = info.param.version;
                             return v.substr(0, 1) + v.substr(2);
                         });

}  // namespace
