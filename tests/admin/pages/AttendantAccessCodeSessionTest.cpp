// The attendant, auto attendant, PBX access code and PLA priority pages (PGM 164, 165,
// 172, 173) against the simulated system of each model, PGM 164 on both sides of MPB
// 2.2Ba: what the system holds shown, changes written and read back, and what the pages
// refuse sending nothing.
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "pages/164Page.h"
#include "pages/165Page.h"
#include "pages/172Page.h"
#include "pages/173Page.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kNotDigit = "Input value is not valid digit";
// The item codes of pages 164, 165, 172 and 173, in that order. The helpers below use them both to
// filter the logged requests and to address the simulator's store.
constexpr WORD kAttendant = 0x2409;
constexpr WORD kAnnouncement = 0x240B;
constexpr WORD kAccessCode = 0x241B;
constexpr WORD kPriority = 0x241D;
constexpr int kCategory = 4;
// Control ids of page 172, except kCodeEdit, which is the edit field in the dialog its add button
// opens.
constexpr int kAccessCodeList = 1172, kAddCode = 1123, kRemoveCode = 1124, kCodeEdit = 1174;

struct ModelVersion {
    const char* model;
    const char* version;
};

// Runs each test for a model and version pair. Tests prepare the system with Store, act through
// Press or PressApply, then compare what was sent (LastWrite) with what the page shows or the
// system holds.
class AttendantAccessCodeSession : public PageSessionFixture, public ::testing::WithParamInterface<ModelVersion> {
protected:
    AttendantAccessCodeSession() : PageSessionFixture(GetParam().model, GetParam().version) {}

    // Tells the two attendant formats apart. The std::string makes this a comparison of text, not
    // of pointers; it goes character by character, so "2.2Ah" sorts below "2.2Ba" because 'A'
    // comes before 'B'.
    bool Markers() const { return GetParam().version >= std::string("2.2Ba"); }
    template <class Page>
    Page* Open(int pgm) {
        // Waits for IsFilled, so it suits pages whose read succeeds; the test with refused reads
        // opens its pages another way.
        return OpenPage<Page>("System Base Program", kCategory, pgm, [](Page& p) { return p.IsFilled(); });
    }
    // Returns the whole request and not just its data, because pages 172 and 173 put the code
    // index or call type in the item field. With no write logged it is a default SimRequest.
    SimRequest LastWrite(WORD code) const {
        SimRequest last;
        for (const SimRequest& r : Sent(code))
            if (r.op == kSimWrite) last = r;
        return last;
    }
    // Adds 1 for each request that is a read, as the comparison converts to 0 or 1. Tests take the
    // count before a step and compare afterwards.
    size_t ReadsOf(WORD code) const {
        size_t reads = 0;
        for (const SimRequest& r : Sent(code)) reads += r.op == kSimRead;
        return reads;
    }
    // Changes the system behind the page's back: an open page shows the new bytes after its next
    // read, not before.
    void Store(WORD code, BYTE item, std::vector<BYTE> bytes) {
        system.GroupStore<SimItemStore>().Set({code, item, 0}, std::move(bytes));
    }
    // What the system holds now, as opposed to LastWrite, which gives what was sent; the two
    // differ when a write changes one part of an item.
    std::vector<BYTE> Stored(WORD code, BYTE item) { return system.GroupStore<SimItemStore>().Get({code, item, 0}); }
    // Clicks a button of the page; dialog, when given, is the dialog it opens, answered by fill.
    void Press(CPropertyPage& page, int button, UINT dialog = 0, ScriptedDialogs::Filler fill = nullptr,
               bool writes = false) {
        boxes.Clear();
        // Expectations are set before the click, because the dialogs open while it is handled, and
        // in the order they appear: the button's own dialog, then the communication dialog of the
        // write.
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(DialogDriver(page).Click(button));
        PumpEvents();
        // Fails when an expected dialog did not open, the communication dialog included. A button
        // pressed without a dialog argument has nothing pending here.
        EXPECT_TRUE(dialogs.Pending().empty()) << "button " << button << " opened no dialog " << dialog;
    }
    static ScriptedDialogs::Filler Type(int control, std::string text) {
        // Captures control and text by value, since the filler runs after Type has returned.
        return [control, text](DialogDriver& d) {
            d.SetText(control, text.c_str());
            d.Ok();
        };
    }
    std::string Png(const char* pgm) const {
        return platform::ArtefactsDir().toStdString() + "/caldra-pgm-" + pgm + "-" + GetParam().model + "-" +
               GetParam().version + ".png";
    }
    // Limits pictures to one model; some tests also ask for Markers() and so take them for one
    // version alone.
    bool Pictured() const { return GetParam().model == std::string("VARO-M"); }
};

TEST_P(AttendantAccessCodeSession, Pgm164ShowsWritesAndReadsBackTheAttendants) {
    // System attendant 201; attendants 205, a station, and 8000, a number of no station
    // (from 2.2Ba only: below it the system keeps stations alone).
    std::vector<BYTE> stored{0x00, 0xC9, 0xEE, 0x00, 0xCD};
    // Numbers are two bytes, high byte first: 0x00 0xC9 is 201, 0x00 0xCD is 205 and 0x00 0xD2 is
    // 210. With markers, 0xEE precedes a station, and 0xEF a number kept as characters up to a 0
    // byte.
    if (Markers()) stored.insert(stored.end(), {0xEF, '8', '0', '0', '0', 0x00});
    else stored.insert(stored.end(), {0xEE, 0x00, 0xD2});
    Store(kAttendant, 0, stored);
    auto* page = Open<C164Page>(164);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    const std::vector<CString> shown = Markers() ? std::vector<CString>{"205", "8000"} : std::vector<CString>{"205", "210"};
    EXPECT_EQ(d.Text(k164SystemAttendant), "201");
    EXPECT_FALSE(d.IsEnabled(k164SystemAttendant)) << "changed only through Change";
    EXPECT_EQ(Rows(d, k164Attendants), shown);
    if (Pictured()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("164")))); }

    // Applied without an edit, so the write shows how the page encodes exactly what it has read.
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // Written in binary: 201, 205 behind 0xEE, 8000 as its characters, then 0xED00; below
    // 2.2Ba the numbers alone.
    const std::vector<BYTE> written =
        Markers() ? std::vector<BYTE>{0x00, 0xC9, 0xEE, 0x00, 0xCD, 0xEF, '8', '0', '0', '0', 0x00, 0xED, 0x00}
                  : std::vector<BYTE>{0x00, 0xC9, 0x00, 0xCD, 0x00, 0xD2};
    // Below 2.2Ba the 0xEE bytes that were read are not written back: the six bytes are 201, 205
    // and 210.
    EXPECT_EQ(LastWrite(kAttendant).data, written);
    Reload([&] { return page->IsFilled(); });
    EXPECT_EQ(Rows(d, k164Attendants), shown) << "read back";

    // The system attendant changed to a station, every attendant removed.
    Press(*page, k164Change, IDD_STATION_NUMBER, Type(IDC_STATION_NUMBER, "210"));
    EXPECT_EQ(d.Text(k164SystemAttendant), "210");
    // Removes from the bottom up. Taking row 0 first would move the other attendant up and leave
    // no row 1 to select.
    for (int row : {1, 0}) {
        ASSERT_TRUE(d.SelectListRow(k164Attendants, row));
        Press(*page, k164Remove);
    }
    Press(*page, k164Remove);  // nothing selected: nothing happens
    EXPECT_TRUE(Rows(d, k164Attendants).empty());
    PressApply(kCategory);
    const std::vector<BYTE> none = Markers() ? std::vector<BYTE>{0x00, 0xD2, 0x00, 0xED} : std::vector<BYTE>{0x00, 0xD2};
    EXPECT_EQ(LastWrite(kAttendant).data, none) << "the attendant, and 0xED from 2.2Ba";
    Reload([&] { return d.Text(k164SystemAttendant) == "210"; });
    EXPECT_TRUE(Rows(d, k164Attendants).empty());
}

TEST_P(AttendantAccessCodeSession, Pgm164RefusesAFifthAttendantARepeatAndAnUnknownSystemAttendant) {
    auto* page = Open<C164Page>(164);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Four numbers fill the list, each typed through the dialog that the add button opens.
    for (const char* number : {"205", "8000", "206", "207"}) {
        Press(*page, k164Add, IDD_STATION_NUMBER, [number](DialogDriver& dlg) {
            EXPECT_EQ(dlg.Caption(), "Enter Attendant Station Number");
            dlg.SetText(IDC_STATION_NUMBER, number);
            dlg.Ok();
        });
    }
    const std::vector<CString> four{"205", "8000", "206", "207"};
    EXPECT_EQ(Rows(d, k164Attendants), four) << "in the order added, a number of no station too";
    // No dialog is expected: a full list is refused before a number is asked for.
    Press(*page, k164Add);
    EXPECT_EQ(boxes.LastText(), kAttendantsFull);

    // Makes room by removing 207. With four entries still in the list, the repeated 8000 would be
    // refused for the full list and not for being a repeat.
    ASSERT_TRUE(d.SelectListRow(k164Attendants, 3));
    Press(*page, k164Remove);
    Press(*page, k164Add, IDD_STATION_NUMBER, Type(IDC_STATION_NUMBER, "8000"));
    EXPECT_EQ(boxes.LastText(), kAttendantExists);
    EXPECT_EQ(Rows(d, k164Attendants), (std::vector<CString>{"205", "8000", "206"}));
    // Below 2.2Ba an entry is written in 16 bits: a number past them is refused, never wrapped.
    if (!Markers()) {
        // 70000 is above 65535; cut to 16 bits it would become 70000 - 65536 = 4464, another
        // number altogether.
        Press(*page, k164Add, IDD_STATION_NUMBER, Type(IDC_STATION_NUMBER, "70000"));
        EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 0 ~ 65535)");
        EXPECT_EQ(Rows(d, k164Attendants), (std::vector<CString>{"205", "8000", "206"}));
    }

    // Change takes a station of the numbering plan only: the dialog stays open.
    Press(*page, k164Change, IDD_STATION_NUMBER, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Caption(), "Enter Station Number");
        dlg.SetText(IDC_STATION_NUMBER, "8000");
        dlg.Ok();
        // Ok leaves the dialog open after the refusal, so the filler has to cancel it for the
        // click to finish.
        dlg.Cancel();
    });
    EXPECT_EQ(boxes.LastText(), "Enter valid station value");
    EXPECT_EQ(d.Text(k164SystemAttendant), "201");
    // Counts over the whole test, so it covers the additions, the removal and the refused change
    // alike.
    EXPECT_EQ(WritesOf(kAttendant), 0u) << "nothing is written before Apply";
}

TEST_P(AttendantAccessCodeSession, Pgm165WritesTheAnnouncementWithinItsRangeAndTheUsage) {
    // The first byte is the announcement number and the second the usage, where 0 shows as OFF.
    Store(kAnnouncement, 0, {12, 0});
    auto* page = Open<C165Page>(165);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(1169), "12");
    EXPECT_EQ(d.Text(1428), "OFF");
    if (Pictured() && Markers()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("165")))); }

    ASSERT_TRUE(d.SetText(1169, "71"));
    PressApply(kCategory, false);
    EXPECT_EQ(WritesOf(kAnnouncement), 0u) << "71 is past the range";
    // Both ends of the accepted range, 0 and 70, are written; 71 just above was refused.
    for (const char* number : {"0", "70"}) {
        ASSERT_TRUE(d.SetText(1169, number));
        ASSERT_TRUE(d.ChooseComboItem(1428, "ON"));
        PressApply(kCategory);
        EXPECT_EQ(boxes.LastText(), kSuccess) << number;
    }
    // The last pass of the loop is the one compared, hence 70.
    EXPECT_EQ(LastWrite(kAnnouncement).data, (std::vector<BYTE>{70, 1})) << "ON written as 1";
    // Puts a different number in the field so that the wait for "70" can be met by the read alone.
    ASSERT_TRUE(d.SetText(1169, "3"));
    Reload([&] { return d.Text(1169) == "70"; });
    EXPECT_EQ(d.Text(1428), "ON");
}

TEST_P(AttendantAccessCodeSession, Pgm172WritesEachCodeFromItsButtonsAndApplySendsNothing) {
    // Waits for the second code, "80", to appear in its row; the list's first column holds the
    // index and the second the code.
    auto* page = OpenPage<C172Page>("System Base Program", kCategory, 172, [](C172Page& p) {
        return DialogDriver(p).ListCell(kAccessCodeList, 1, 1) == "80";
    });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_EQ(ReadsOf(kAccessCode), 4u) << "one read per code";
    EXPECT_EQ(Rows(d, kAccessCodeList), (std::vector<CString>{"1", "2", "3", "4"}));
    EXPECT_EQ(d.ListCell(kAccessCodeList, 0, 1), "9");
    EXPECT_EQ(d.ListCell(kAccessCodeList, 2, 1), "");

    // "Add Access Code" opens on an empty preset, not the row's code.
    ASSERT_TRUE(d.SelectListRow(kAccessCodeList, 0));
    Press(*page, kAddCode, IDD_PBX_ACCESS_CODE, [](DialogDriver& dlg) {
        EXPECT_EQ(dlg.Text(kCodeEdit), "");
        dlg.Cancel();
    });
    EXPECT_EQ(WritesOf(kAccessCode), 0u);
    EXPECT_EQ(d.ListCell(kAccessCodeList, 0, 1), "9");

    // An empty written marks an entry that must send nothing, and a null message one that must not
    // even show a box.
    struct Entry {
        int row;
        const char* typed;
        std::vector<BYTE> written;  // none: refused with message
        const char* message;
    };
    // The accepted entries use rows 0 to 2 and those that send nothing all use row 3, whose code
    // is empty from the start; that is why the loop can compare a refused row with "". In the
    // written bytes 0 is sent as 10, * as 11 and # as 12.
    const Entry entries[] = {
        {0, "7", {0, 7}, kSuccess},  // one digit behind a 0
        {1, "70", {7, 10}, kSuccess},
        {2, "*#", {11, 12}, kSuccess},
        {3, "123", {}, kAccessCodeLength},
        {3, "1a", {}, kNotDigit},
        {3, "D", {}, kNotDigit},  // no DigitCode stands for D
        {3, "d", {}, kNotDigit},
        {3, "", {}, nullptr},  // nothing to write
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.typed);
        // Taken before each entry, because earlier ones have already added writes.
        const size_t writes = WritesOf(kAccessCode);
        ASSERT_TRUE(d.SelectListRow(kAccessCodeList, e.row));
        // The last argument announces the communication dialog just for the entries that are
        // written.
        Press(*page, kAddCode, IDD_PBX_ACCESS_CODE, Type(kCodeEdit, e.typed), !e.written.empty());
        // Press cleared the boxes, so an empty text means that this entry showed none.
        EXPECT_EQ(boxes.LastText(), e.message ? e.message : "");
        if (e.written.empty()) {
            EXPECT_EQ(WritesOf(kAccessCode), writes);
            EXPECT_EQ(d.ListCell(kAccessCodeList, e.row, 1), "") << "the row stays as it was";
            continue;
        }
        // Rows count from 0 and code indexes from 1: row 0 is written as item 1.
        EXPECT_EQ(LastWrite(kAccessCode).item, e.row + 1) << "the code index";
        EXPECT_EQ(LastWrite(kAccessCode).data, e.written);
        EXPECT_EQ(d.ListCell(kAccessCodeList, e.row, 1), e.typed);
    }

    ASSERT_TRUE(d.SelectListRow(kAccessCodeList, 2));
    // Opens no dialog of its own, but does write, so the communication dialog alone is expected.
    Press(*page, kRemoveCode, 0, nullptr, true);
    EXPECT_EQ(boxes.LastText(), kAccessCodeRemoved) << "after the write's own message";
    EXPECT_EQ(LastWrite(kAccessCode).item, 3);
    // A removed code is written as two zero bytes, and its row then shows as empty.
    EXPECT_EQ(LastWrite(kAccessCode).data, (std::vector<BYTE>{0, 0}));
    EXPECT_EQ(d.ListCell(kAccessCodeList, 2, 1), "");

    const size_t writes = WritesOf(kAccessCode);
    PressApply(kCategory, false);
    EXPECT_EQ(WritesOf(kAccessCode), writes) << "Apply writes nothing";
    if (Pictured() && Markers()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("172")))); }

    // Sets the fourth code in the system directly. The page has not seen it, so "#*" in row 3
    // proves a new read; the other rows show that the earlier writes were kept.
    Store(kAccessCode, 4, {12, 11});
    Reload([&] { return d.ListCell(kAccessCodeList, 3, 1) == "#*"; });
    EXPECT_EQ(d.ListCell(kAccessCodeList, 0, 1), "7");
    EXPECT_EQ(d.ListCell(kAccessCodeList, 1, 1), "70");
    EXPECT_EQ(d.ListCell(kAccessCodeList, 2, 1), "");
}

TEST_P(AttendantAccessCodeSession, Pgm173WritesTheChosenCallTypeAndReadsAgain) {
    // One priority per call type, in the order of k173CallTypes. All four differ, so a mix-up
    // between lists would show.
    Store(kPriority, 0, {4, 3, 2, 1});
    auto* page = Open<C173Page>(173);
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // Indexed along with k173CallTypes, so it needs a text for each entry of that table.
    const char* shown[] = {"4", "3", "2", "1"};
    for (size_t i = 0; i < std::size(k173CallTypes); ++i) {
        SCOPED_TRACE(k173CallTypes[i].label);
        EXPECT_EQ(d.Text(k173CallTypes[i].list), shown[i]);
        EXPECT_FALSE(d.IsEnabled(k173CallTypes[i].list));
        EXPECT_FALSE(d.IsChecked(k173CallTypes[i].radio));
    }
    // No call type is chosen yet, so Apply asks for one and sends nothing.
    PressApply(kCategory, false);
    EXPECT_EQ(boxes.LastText(), kSelectCallType);
    EXPECT_EQ(WritesOf(kPriority), 0u);

    ASSERT_TRUE(d.Click(1012));  // INC
    EXPECT_TRUE(d.IsEnabled(1183));
    EXPECT_FALSE(d.IsEnabled(1181));
    ASSERT_TRUE(d.ChooseComboItem(1183, "1"));
    if (Pictured() && Markers()) { ASSERT_TRUE(d.SavePng(QString::fromStdString(Png("173")))); }
    // Taken just before Apply, so that the extra read which follows the write can be told from the
    // one that filled the page.
    const size_t reads = ReadsOf(kPriority);
    PressApply(kCategory);
    EXPECT_EQ(boxes.LastText(), kSuccess);
    // The write carries one byte for the chosen type, with the type's number as the item, and not
    // the whole list.
    EXPECT_EQ(LastWrite(kPriority).item, 3) << "the call type";
    EXPECT_EQ(LastWrite(kPriority).data, (std::vector<BYTE>{1}));
    // Waits for the wait dialog to close as well, because a logged read may not have been answered
    // yet.
    ASSERT_TRUE(PumpUntil([&] { return ReadsOf(kPriority) == reads + 1 && !app->IsWaitDialogOpen(); }))
        << "the item is read again";
    // Item 0 holds all four priorities; the write to item 3 changed its third byte from 2 to 1 and
    // left the others alone.
    EXPECT_EQ(Stored(kPriority, 0), (std::vector<BYTE>{4, 3, 1, 1}));
    EXPECT_EQ(d.Text(1183), "1");
    EXPECT_FALSE(d.IsEnabled(1183)) << "the read disables every list";

    SimFaults faults;
    faults.refuseWrite = {kPriority};
    system.SetFaults(faults);
    PressApply(kCategory);
    EXPECT_NE(boxes.LastText(), kSuccess);
    // Gives a read that might still be queued the chance to go out before the count is compared.
    PumpEvents();
    EXPECT_EQ(ReadsOf(kPriority), reads + 1) << "no read after a refused write";
}

TEST_P(AttendantAccessCodeSession, ApplyAfterARefusedReadSendsNothing) {
    SimFaults faults;
    // The three codes are refused together, so one set of faults serves all the pages in the loop.
    faults.refuseRead = {kAttendant, kAnnouncement, kPriority};
    system.SetFaults(faults);
    struct {
        int pgm;
        WORD code;
    } pages[] = {{164, kAttendant}, {165, kAnnouncement}, {173, kPriority}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.pgm);
        // Opens the window directly, as Open would wait for a filled page and these reads are
        // refused.
        ASSERT_EQ(frame->OpenPgmWindow("System Base Program", kCategory, p.pgm), 1);
        // Both conditions are needed: the read must have gone out, and the closed wait dialog
        // shows that it is no longer in progress.
        ASSERT_TRUE(PumpUntil([&] { return !Sent(p.code).empty() && !app->IsWaitDialogOpen(); }));
        PressApply(kCategory, false);
        // With nothing read, Apply must stop with this message, so that the page's own defaults do
        // not replace the system's values.
        EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
        EXPECT_EQ(WritesOf(p.code), 0u) << "made-up values went over the system's";
    }
}

INSTANTIATE_TEST_SUITE_P(ModelsAndVersions, AttendantAccessCodeSession,
                         ::testing::ValuesIn([] {
                             // Three models times two versions, one on each side of 2.2Ba, give
                             // six runs of each test.
                             std::vector<ModelVersion> cases;
                             for (const char* model : {"VARO-S", "VARO-M", "VARO-L"})
                                 for (const char* version : {"2.2Ah", "2.2Ba"}) cases.push_back({model, version});
                             return cases;
                         }()),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so hyphens and
                             // dots are replaced: VARO-S with 2.2Ah becomes VARO_S_2_2Ah. The
                             // names must also differ from one another, which the model and
                             // version together ensure.
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

}  // namespace
