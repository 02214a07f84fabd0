// PGM 191, Station Group Attribute Assign, against the simulated system, as the operator
// uses it: nothing is read before PGM 190 has been; then the groups are listed, "Group
// Type Setting" reads the selected group's attributes into its type's dialog, whose
// checks refuse what the system cannot take and whose OK writes the item; the UCD
// dialog's "Setting" edits the members' priorities in the Button View dialog.
#include <algorithm>
#include <string>
#include <vector>

#include "admin/PageSessionFixture.h"
#include "core/SimItemStore.h"
#include "core/SimNumbering.h"
#include "core/SimStngHandler.h"
#include "pages/190Page.h"
#include "pages/191Page.h"
#include "shell/GatewayStationGroup.h"
#include "shell/LogonSession.h"

namespace {

using platform::DialogDriver;
using platform::ScriptedDialogs;
using Bytes = std::vector<BYTE>;
using namespace SimStngHandler;

constexpr int kCategory = 5;
constexpr const char* kSuccess = "Update VARO System successfully";
constexpr int kOff = 1;  // the second entry of an ON/OFF list
constexpr int kStation = 1, kHunt = 2, kDvu = 3, kSpeed = 4;
// The groups the tests find in use, by list row: 0 circular, 1 network voice mail and
// 2 UCD as the system starts; 3 terminal, 4 ring, 5 voice mail, 6 pick-up and 7 one of
// type 0 added here; 8 free.
constexpr int kCircularRow = 0, kNetVmRow = 1, kUcdRow = 2, kTerminalRow = 3, kRingRow = 4, kVmRow = 5,
              kPickupRow = 6, kTypeZeroRow = 7, kFreeRow = 8;
constexpr WORD kAttributeCodes[] = {kCircularTerminal, kUcd, kRing, kPickup, kVoiceMail, kUcdPriority};

Bytes Words(const std::vector<WORD>& values) {
    Bytes bytes;
    for (WORD v : values) bytes.insert(bytes.end(), {BYTE(v >> 8), BYTE(v)});
    return bytes;
}

CString Range(int low, int high) { return CString::Formatted("Please enter an integer between %d and %d.", low, high); }

// What a dialog is given, then OK pressed: texts of edits and positions of lists.
struct Entry {
    using Texts = std::vector<std::pair<int, std::string>>;
    using Choices = std::vector<std::pair<int, int>>;
    Entry(Texts t = {}, Choices c = {}, CString m = {}) : texts(std::move(t)), choices(std::move(c)), message(std::move(m)) {}
    Texts texts;
    Choices choices;
    CString message;  // what OK answers; empty: it is taken and the dialog closes
};
void Fill(DialogDriver& d, const Entry& entry) {
    for (const auto& [id, position] : entry.choices) EXPECT_TRUE(d.ChooseComboIndex(id, position)) << id;
    for (const auto& [id, text] : entry.texts) EXPECT_TRUE(d.SetText(id, text.c_str())) << id;
}

class StationGroupAttributeTest : public PageSessionFixture {
protected:
    explicit StationGroupAttributeTest(const char* model) : PageSessionFixture(model) {}
    StationGroupAttributeTest(const char* model, const char* version) : PageSessionFixture(model, version) {}

    // The previous model's kept session, ended while this fixture was made, scripted its
    // own message boxes and ended the script `boxes` had begun: begun again here.
    platform::ScriptedMessageBoxes m_boxesAfterSwitch;

    void SetUp() override {
        PageSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        SetGeneral(system, 4, {2, 0, 0, 100});
        SetGeneral(system, 5, {4, 1, 0, 101});
        SetGeneral(system, 6, {5, 0, 0, 102});
        SetGeneral(system, 7, {6, 1, 0, 103});
        SetGeneral(system, 8, {0, 0, 0, 104});
    }
    int First() const { return app->LogonState().GetFirstStationGroup(); }
    bool OnVaroS() const { return system.Model().categoryCode == 32 || system.Model().categoryCode == 64; }

    // PGM 190 read first, as the page asks, then PGM 191 with every group in use listed.
    C191Page* Open() {
        if (!OpenPage<C190Page>("Station Group", kCategory, 190,
                                [](C190Page& p) { return DialogDriver(p).ListCell(kGroupList, 2, 1) == "UCD"; }))
            return nullptr;
        return OpenPage<C191Page>("Station Group", kCategory, 191, [](C191Page& p) {
            return DialogDriver(p).ListCell(kGroupList, kPickupRow, 1) == "Pick Up";
        });
    }
    // "Group Type Setting" on row: the dialog it opens (0: none) answered by fill; writes:
    // the dialog's OK writes, waiting for the answer.
    void GroupTypeSetting(C191Page& page, int row, UINT dialog, ScriptedDialogs::Filler fill, bool writes) {
        boxes.Clear();
        DialogDriver d(page);
        ASSERT_TRUE(d.SelectListRow(kGroupList, row));
        if (dialog) dialogs.Expect(dialog, std::move(fill));
        if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
        ASSERT_TRUE(d.Click(kGroupTypeSetting));
        ASSERT_TRUE(PumpUntil(
            [&] { return dialogs.Pending().empty() && !page.IsReplyDialogPending() && !app->IsWaitDialogOpen(); }))
            << "row " << row << ": the dialog " << dialog << " never opened or closed";
        PumpEvents();
        EXPECT_EQ(dialogs.UnexpectedCount(), 0) << "row " << row << ": a dialog opened that should not";
    }
    // The data of the last write of code after the group index, and that index.
    Bytes LastWritten(WORD code, int index) {
        const std::vector<SimRequest> sent = Sent(code);
        for (auto r = sent.rbegin(); r != sent.rend(); ++r)
            if (r->op == kSimWrite) {
                EXPECT_GE(r->data.size(), 2u);
                EXPECT_EQ(r->data.size() >= 2 ? r->data[0] << 8 | r->data[1] : -1, index) << "the group index";
                return r->data.size() >= 2 ? Bytes(r->data.begin() + 2, r->data.end()) : Bytes{};
            }
        return {};
    }
    size_t AttributeRequests() const {
        size_t n = 0;
        for (WORD code : kAttributeCodes) n += Sent(code).size();
        return n;
    }
    // The entries given one after another in one opening of the dialog on row; each
    // refusal must show its message and keep the dialog open. Returns whether the last was
    // taken.
    bool Try(C191Page& page, int row, UINT dialog, const std::vector<Entry>& entries) {
        const bool taken = !entries.empty() && entries.back().message.IsEmpty();
        GroupTypeSetting(
            page, row, dialog,
            [&](DialogDriver& d) {
                for (const Entry& entry : entries) {
                    Fill(d, entry);
                    boxes.Clear();
                    d.Ok();
                    if (entry.message.IsEmpty()) return;
                    EXPECT_EQ(boxes.LastText(), entry.message) << "dialog " << dialog;
                    EXPECT_TRUE(d.Dialog() && d.Dialog()->IsWindowVisible())
                        << "dialog " << dialog << " closed after: " << entry.message;
                }
                d.Cancel();
            },
            taken);
        return taken;
    }
};

class StationGroupAttributeSessionTest : public StationGroupAttributeTest, public ::testing::WithParamInterface<const char*> {
protected:
    StationGroupAttributeSessionTest() : StationGroupAttributeTest(GetParam()) {}
};

TEST_P(StationGroupAttributeSessionTest, BeforePgm190NothingIsReadAfterItTheGroupsAreListed) {
    StationGroupsRead = 0;
    boxes.Clear();
    C191Page* page = OpenPage<C191Page>("Station Group", kCategory, 191, [](C191Page&) { return true; });
    ASSERT_NE(page, nullptr);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), kReadPgm190First);
    EXPECT_TRUE(Sent(kGroupState).empty()) << "read before PGM 190";
    EXPECT_EQ(DialogDriver(*page).ListRowCount(kGroupList), 0);
    ASSERT_TRUE(DialogDriver(*page).Click(kGroupTypeSetting));
    PumpEvents();
    EXPECT_EQ(AttributeRequests(), 0u) << "no model, nothing to read";

    // PGM 190 read, then back on this tab, which Reload reads now.
    ASSERT_NE(OpenPage<C190Page>("Station Group", kCategory, 190, [](C190Page& p) {
                  return DialogDriver(p).ListCell(kGroupList, 2, 1) == "UCD";
              }),
              nullptr);
    ASSERT_EQ(OpenPage<C191Page>("Station Group", kCategory, 191, [](C191Page&) { return true; }), page);
    Reload([&] { return DialogDriver(*page).ListCell(kGroupList, kPickupRow, 1) == "Pick Up"; });
    DialogDriver d(*page);
    const auto row = [&](int r) {
        return std::vector<CString>{d.ListCell(kGroupList, r, 0), d.ListCell(kGroupList, r, 1), d.ListCell(kGroupList, r, 2)};
    };
    EXPECT_EQ(d.ListRowCount(kGroupList), app->LogonState().GetStationGroupCount());
    EXPECT_EQ(row(kCircularRow), (std::vector<CString>{FormatInt(First()), "Circular", "ON"}));
    EXPECT_EQ(row(kNetVmRow), (std::vector<CString>{FormatInt(First() + 1), "Net VM Group", "OFF"}));
    EXPECT_EQ(row(kRingRow), (std::vector<CString>{FormatInt(First() + 4), "Ring", "ON"}));
    EXPECT_EQ(row(kTypeZeroRow), (std::vector<CString>{FormatInt(First() + 7), "Not Assigned", "OFF"}));
    EXPECT_EQ(row(kFreeRow), (std::vector<CString>{FormatInt(First() + 8), "", ""})) << "a free group: its number alone";
    d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-191-" + GetParam() + ".png");

    // Types 0 and 7 have no attribute item, a free group none in use.
    for (int r : {kTypeZeroRow, kNetVmRow, kFreeRow}) GroupTypeSetting(*page, r, 0, nullptr, false);
    EXPECT_EQ(AttributeRequests(), 0u);
}

// Each type's dialog shows what the system holds, and its OK writes what it shows.
TEST_P(StationGroupAttributeSessionTest, EachGroupTypeIsReadChangedWrittenAndReadBack) {
    // A station destination, as the system answers it: 201 in packed decimal.
    SetAttributes(system, kCircularTerminal, 1, {10, 20, 1, 2, 30, 1, kStation, 0x0201, 60, 5, 15, 1, 0, 3});
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    const WORD first = WORD(First());
    struct Case {
        const char* name;
        int row;
        UINT dialog;
        WORD code;
        std::vector<std::pair<int, CString>> shown;  // before the change
        Entry change;
        Bytes written;
        std::pair<int, CString> readBack;
    };
    const std::vector<Case> cases = {
        {"circular", kCircularRow, IDD_CIRCULAR_TERMINAL_ATTR, kCircularTerminal,
         {{kOverflowKind, "STA"}, {kOverflowNumber, "201"}, {kWrapUpTimer, "5"}, {kDvuRepeat, "ON"}},
         {{{kWrapUpTimer, "7"}}},
         Words({10, 20, 1, 2, 30, 1, kStation, 0x00C9, 60, 7, 15, 1, 0, 3}),
         {kWrapUpTimer, "7"}},
        {"terminal", kTerminalRow, IDD_CIRCULAR_TERMINAL_ATTR, kCircularTerminal,
         {{kList1210, "ON"}, {kList1211, "OFF"}, {kMusicSource, "3"}},
         {{}, {{kList1210, kOff}}},
         Words({10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 15, 0, 0, 3}),
         {kList1210, "OFF"}},
        {"UCD", kUcdRow, IDD_UCD_ATTR, kUcd,
         {{kAlternateKind, "Not Assigned"}, {kUcdSupervisor, "0"}, {kSupervisorTimer, "100"}},
         {{{kUcdSupervisor, "100"}, {kAlternateNumber, std::to_string(first + 2)}}, {{kAlternateKind, kHunt}, {kList1213, kOff}}},
         Words({10, 20, 1, 2, 30, 0, 0, 0, 60, 5, 1, 3, 1, kHunt, WORD(first + 2), 100, 5, 0, 10, 100}),
         {kUcdSupervisor, "100"}},
        {"ring", kRingRow, IDD_RING_ATTR, kRing,
         {{kRingSupervisor, "0"}, {kMaxQueuedCalls, "10"}},
         {{{kRingSupervisor, "201"}, {kMaxQueuedCalls, "20"}}},
         Words({10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 3, 20, 201}),
         {kRingSupervisor, "201"}},
        // A destination of kind 0 goes as 0 whatever its field holds.
        {"voice mail", kVmRow, IDD_VM_ATTR, kVoiceMail,
         {{kList1213, "1"}, {kList1210, "2"}, {kList1211, "Circular Hunt Group"}, {kList1212, "1"}},
         {{{kOverflowNumber, "55"}}, {{kList1213, 2}, {kList1212, 1}, {kOverflowKind, 0}}},
         Words({5, 3, 2, 1, 2, 60, 0, 0}),
         {kList1213, "3"}},
        {"pick-up", kPickupRow, IDD_PICKUP_TYPE_ATTR, kPickup,
         {{kList1214, "ON"}, {kList1213, "OFF"}},
         {{}, {{kList1214, kOff}}},
         {0, 0},
         {kList1214, "OFF"}},
    };
    for (const Case& c : cases) {
        GroupTypeSetting(
            *page, c.row, c.dialog,
            [&](DialogDriver& d) {
                for (const auto& [id, text] : c.shown) EXPECT_EQ(d.Text(id), text) << c.name << " " << id;
                Fill(d, c.change);
                d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-191-" + GetParam() + "-" +
                          QString(c.name).replace(' ', '-') + ".png");
                d.Ok();
            },
            true);
        EXPECT_EQ(boxes.LastText(), kSuccess) << c.name;
        EXPECT_EQ(LastWritten(c.code, c.row + 1), c.written) << c.name;
        GroupTypeSetting(
            *page, c.row, c.dialog,
            [&](DialogDriver& d) {
                EXPECT_EQ(d.Text(c.readBack.first), c.readBack.second) << c.name << " read back";
                d.Cancel();
            },
            false);
    }
    EXPECT_EQ(Attributes(system, kCircularTerminal, 1)[7], 0x0201) << "the system keeps station 201";
}

TEST_P(StationGroupAttributeSessionTest, ChecksRefuseWithTheirMessageAndKeepTheDialogOpen) {
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    const bool varoS = OnVaroS(), sOffice = system.Model().categoryCode == 32;
    const CString accepted;

    // The hunt dialog: speed bins up to 4999 on a VARO-S hotel system, 3499 on its office.
    std::vector<Entry> hunt = {
        {{{kWrapUpTimer, "1"}}, {}, Range(2, 999)},
        {{{kWrapUpTimer, "2"}, {kOverflowTimer, "601"}}, {}, Range(0, 600)},
        {{{kOverflowTimer, "600"}, {kOverflowNumber, "71"}}, {{kOverflowKind, kDvu}}, GroupOverflowKind::kInvalidVmib},
        {{{kOverflowNumber, "999"}}, {{kOverflowKind, kStation}}, GroupOverflowKind::kInvalidStation},
        {{{kOverflowNumber, "1"}}, {{kOverflowKind, kHunt}}, GroupOverflowKind::kInvalidStationGroup},
        {{{kOverflowNumber, "10000"}}, {{kOverflowKind, kStation}}, GroupOverflowKind::kInvalidStation},
        {{{kOverflowNumber, "3500"}, {kMusicSource, "12"}}, {{kOverflowKind, kSpeed}}, varoS ? Range(0, 11) : accepted},
    };
    if (varoS) hunt.push_back({{{kMusicSource, "11"}}, {}, sOffice ? CString(GroupOverflowKind::kInvalidSpeedBin) : accepted});
    if (sOffice) hunt.push_back({{{kOverflowNumber, "3499"}}, {}, accepted});
    ASSERT_TRUE(Try(*page, kCircularRow, IDD_CIRCULAR_TERMINAL_ATTR, hunt));
    const Bytes huntWritten = LastWritten(kCircularTerminal, 1);
    ASSERT_EQ(huntWritten.size(), 28u);
    EXPECT_EQ(huntWritten[19], 2) << "wrap-up timer 2 taken";
    EXPECT_EQ(huntWritten[27], varoS ? 11 : 12) << "music source";

    // The UCD dialog: the alternate destination before the overflow, then the supervisor.
    std::vector<Entry> ucd = {
        {{{kAlternateNumber, "999"}, {kOverflowNumber, "71"}}, {{kAlternateKind, kStation}, {kUcdOverflowKind, kDvu}},
         GroupOverflowKind::kInvalidStation},
        {{{kAlternateNumber, "1"}}, {{kAlternateKind, kHunt}}, GroupOverflowKind::kInvalidStationGroup},
        {{}, {{kAlternateKind, 0}}, GroupOverflowKind::kInvalidVmib},
        {{{kOverflowNumber, "70"}, {kUcdSupervisor, "999"}}, {}, GroupOverflowKind::kInvalidStation},
        {{{kUcdSupervisor, "0"}, {kOverflowNumber, "3500"}, {kMusicSource, "12"}}, {{kUcdOverflowKind, kSpeed}},
         varoS ? Range(0, 11) : accepted},
    };
    if (varoS) {
        ucd.push_back({{{kMusicSource, "11"}}, {}, GroupOverflowKind::kInvalidSpeedBin});
        ucd.push_back({{{kOverflowNumber, "3499"}}, {}, accepted});
    }
    ASSERT_TRUE(Try(*page, kUcdRow, IDD_UCD_ATTR, ucd));
    const Bytes ucdWritten = LastWritten(kUcd, 3);
    ASSERT_EQ(ucdWritten.size(), 40u);
    EXPECT_EQ((Bytes{ucdWritten[38], ucdWritten[39]}), (Bytes{0, 0})) << "supervisor 0 taken unchecked";
    EXPECT_EQ((Bytes{ucdWritten[28], ucdWritten[29]}), (Bytes{0, 0})) << "alternate destination of kind 0";

    // The ring dialog: its own range of the number first; music source 12 on every system.
    std::vector<Entry> ring = {
        {{{kOverflowNumber, "10000"}}, {{kOverflowKind, kStation}}, Range(0, 9999)},
        {{{kOverflowNumber, "999"}}, {}, GroupOverflowKind::kInvalidStation},
        {{{kRingSupervisor, "abc"}}, {{kOverflowKind, 0}}, GroupOverflowKind::kInvalidStation},
        {{{kRingSupervisor, ""}, {kOverflowNumber, "3500"}, {kMusicSource, "12"}}, {{kOverflowKind, kSpeed}},
         varoS ? CString(GroupOverflowKind::kInvalidSpeedBin) : accepted},
    };
    if (varoS) ring.push_back({{{kOverflowNumber, "3499"}}, {}, accepted});
    ASSERT_TRUE(Try(*page, kRingRow, IDD_RING_ATTR, ring));
    const Bytes ringWritten = LastWritten(kRing, 5);
    ASSERT_EQ(ringWritten.size(), 26u);
    EXPECT_EQ(ringWritten[21], 12) << "music source 12";
    EXPECT_EQ((Bytes{ringWritten[24], ringWritten[25]}), (Bytes{0, 0})) << "an empty supervisor is none";

    std::vector<Entry> vm = {
        {{{kWrapUpTimer, "1"}}, {}, Range(2, 999)},
        {{{kWrapUpTimer, "2"}, {kOverflowNumber, "3500"}}, {{kOverflowKind, kSpeed}},
         varoS ? CString(GroupOverflowKind::kInvalidSpeedBin) : accepted},
    };
    if (varoS) vm.push_back({{{kOverflowNumber, "70"}}, {{kOverflowKind, kDvu}}, accepted});
    ASSERT_TRUE(Try(*page, kVmRow, IDD_VM_ATTR, vm));
    EXPECT_EQ(LastWritten(kVoiceMail, 6).size(), 16u);
}

// A destination kind no list entry stands for (9, as a system may answer it) is kept as
// read and its number is checked by no kind: it must still fit the 16 bits it is written
// in, refused with the field named and the dialog open, never cut (70000 as 4464).
TEST_P(StationGroupAttributeSessionTest, ANumberOfAKindNoListNamesIsRefusedPastItsWord) {
    constexpr WORD kUnknownKind = 9;
    SetAttributes(system, kCircularTerminal, 1, {10, 20, 1, 2, 30, 1, kUnknownKind, 7, 60, 5, 15, 1, 0, 3});
    SetAttributes(system, kUcd, 3,
                  {10, 20, 1, 2, 30, 0, kUnknownKind, 7, 60, 5, 1, 3, 1, kUnknownKind, 8, 100, 5, 1, 10, 0});
    SetAttributes(system, kVoiceMail, 6, {5, 1, 2, 1, 1, 60, kUnknownKind, 7});
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        int row;
        UINT dialog;
        WORD code;
        int number;     // its edit
        size_t at;      // its value in the item, after the kind's
        const char* field;
    };
    const Case cases[] = {
        {"circular", kCircularRow, IDD_CIRCULAR_TERMINAL_ATTR, kCircularTerminal, kOverflowNumber, 7, "Overflow Destination"},
        {"UCD overflow", kUcdRow, IDD_UCD_ATTR, kUcd, kOverflowNumber, 7, "Overflow Destination"},
        {"UCD alternate", kUcdRow, IDD_UCD_ATTR, kUcd, kAlternateNumber, 14, "Alternate Destination"},
        {"voice mail", kVmRow, IDD_VM_ATTR, kVoiceMail, kOverflowNumber, 7, "Overflow Destination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = c.row + 1;
        const std::vector<WORD> held = Attributes(system, c.code, index);
        ASSERT_EQ(held.at(c.at - 1), kUnknownKind);
        const size_t writes = WritesOf(c.code);
        const CString refusal = CString::Formatted("%s: Exceed Limitation! (Range : 0 ~ 65535)", c.field);
        std::vector<Entry> refused;
        for (const char* typed : {"70000", "65536", "-1"}) refused.push_back({{{c.number, typed}}, {}, refusal});
        EXPECT_FALSE(Try(*page, c.row, c.dialog, refused));
        EXPECT_EQ(WritesOf(c.code), writes) << "a number past 16 bits was written";
        EXPECT_EQ(Attributes(system, c.code, index), held) << "a number past 16 bits reached the system";
        // What fits is written as typed, the kind as read.
        for (WORD fits : {WORD(65535), WORD(0), WORD(4464)}) {
            ASSERT_TRUE(Try(*page, c.row, c.dialog, {Entry{{{c.number, std::to_string(fits)}}}}));
            EXPECT_EQ(boxes.LastText(), kSuccess) << fits;
            const Bytes written = LastWritten(c.code, index);
            ASSERT_EQ(written.size(), 2 * held.size());
            EXPECT_EQ((Bytes{written[2 * c.at - 2], written[2 * c.at - 1]}), Words({kUnknownKind})) << fits;
            EXPECT_EQ((Bytes{written[2 * c.at], written[2 * c.at + 1]}), Words({fits})) << fits;
            EXPECT_EQ(Attributes(system, c.code, index).at(c.at), fits);
        }
    }
}

// The mail indexes and the SMDI port select their list's position value - 1; a value
// beyond the list selects nothing and is written back as read.
TEST_P(StationGroupAttributeSessionTest, AVoiceMailListWithoutASelectionWritesTheValueRead) {
    SetAttributes(system, kVoiceMail, 6, {5, 4, 9, 0, 14, 60, 0, 0});
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    GroupTypeSetting(
        *page, kVmRow, IDD_VM_ATTR,
        [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(kList1213), "4");
            EXPECT_EQ(d.Text(kList1210), "") << "get mail index 9";
            EXPECT_EQ(d.Text(kList1211), "Terminal Hunt Group");
            EXPECT_EQ(d.Text(kList1212), "") << "SMDI port 14";
            d.Ok();
        },
        true);
    EXPECT_EQ(LastWritten(kVoiceMail, 6), Words({5, 4, 9, 0, 14, 60, 0, 0}));
}

TEST_P(StationGroupAttributeSessionTest, UcdPrioritiesAreShownSetWrittenAndReadBack) {
    SetGeneral(system, 3, {3, 0, 0, 100, 0, 101, 0, 102});
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    // "Setting" in the UCD dialog, the dialogs it opens answered by `then`; the UCD dialog
    // is left with Cancel.
    const auto priorities = [&](std::vector<std::pair<UINT, ScriptedDialogs::Filler>> then) {
        GroupTypeSetting(
            *page, kUcdRow, IDD_UCD_ATTR,
            [&](DialogDriver& d) {
                for (auto& [id, fill] : then) dialogs.Expect(id, std::move(fill));
                ASSERT_TRUE(d.Click(kUcdPrioritySetting));
                ASSERT_TRUE(PumpUntil([&] { return dialogs.Pending().empty() && !app->IsWaitDialogOpen(); }));
                PumpEvents();
                d.Cancel();
            },
            false);
    };
    priorities({{IDD_BUTTON_VIEW,
                 [&](DialogDriver& d) {
                     EXPECT_EQ(Rows(d, IDC_BUTTON_LIST),
                               (std::vector<CString>{"Station 100", "Station 101", "Station 102"}));
                     d.SelectListRow(IDC_BUTTON_LIST, 1);
                     d.Click(IDC_SET_PRIORITY);
                     d.SavePng(platform::ArtefactsDir() + "/caldra-pgm-191-priorities.png");
                     d.Ok();
                 }},
                {IDD_SET_STATUS, Pick(5, "0")},
                {IDD_COMMUNICATING, nullptr}});
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(LastWritten(kUcdPriority, 3), (Bytes{0, 100, 0, 0, 101, 5, 0, 102, 0})) << "pairs in member order";
    EXPECT_EQ(WritesOf(kUcd), 0u) << "the UCD dialog was cancelled";

    // Read back: the priority offered is the one written.
    priorities({{IDD_BUTTON_VIEW,
                 [&](DialogDriver& d) {
                     d.SelectListRow(IDC_BUTTON_LIST, 1);
                     d.Click(IDC_SET_PRIORITY);
                     d.Cancel();
                 }},
                {IDD_SET_STATUS, [](DialogDriver& d) {
                     EXPECT_EQ(d.Text(IDC_STATUS_LIST), "5");
                     d.Cancel();
                 }}});
    EXPECT_EQ(WritesOf(kUcdPriority), 1u);

    // A reply naming a station that is no member: nothing opens, nothing is kept.
    system.GroupStore<SimItemStore>().Set({kUcdPriority, 0, 3}, {0, 100, 7, 0, 250, 2});
    priorities({});
    const StationGroupEntry* entry = page->Model().AtPlace(kUcdRow);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->members[0].priority, 0) << "station 100 kept the priority of a refused reply";
    EXPECT_EQ(entry->members[1].priority, 5);
    EXPECT_EQ(WritesOf(kUcdPriority), 1u);
}

// One write (0x250F) carries the priorities of 18 members at most: a UCD group of more
// (they hold up to 32 or 64) is told so, nothing is sent and the group keeps the
// priorities the system has.
TEST_P(StationGroupAttributeSessionTest, UcdPrioritiesOfMoreMembersThanOneRequestCarriesAreNotSent) {
    std::vector<WORD> stations;
    for (WORD number : SimStationNumbers(system))
        if (number != 0) stations.push_back(number);
    struct Case {
        int members;
        bool written;
    };
    const Case cases[] = {{18, true}, {19, false}, {32, false}};
    C191Page* page = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.members) + " members");
        ASSERT_GE(stations.size(), size_t(c.members));
        Bytes general{3, 0};
        for (int i = 0; i < c.members; ++i) general.insert(general.end(), {BYTE(stations[i] >> 8), BYTE(stations[i])});
        SetGeneral(system, 3, general);
        // The system's answer holds as many members' priorities as a frame does: 18.
        Bytes triples;
        for (int i = 0; i < std::min(c.members, kUcdPrioritiesPerWrite); ++i)
            triples.insert(triples.end(), {BYTE(stations[i] >> 8), BYTE(stations[i]), 0});
        system.GroupStore<SimItemStore>().Set({kUcdPriority, 0, 3}, triples);
        const auto members = [&] {
            const StationGroupEntry* entry = page ? page->Model().AtPlace(kUcdRow) : nullptr;
            return entry ? entry->memberCount : 0;
        };
        if (!page) {
            page = Open();
            ASSERT_NE(page, nullptr);
        } else {
            Reload([&] { return members() == c.members; });
        }
        ASSERT_EQ(members(), c.members);
        const size_t sent = Sent(kUcdPriority).size();
        // The last member's priority set to 5 in the Button View dialog, whose OK writes.
        const auto setLast = [&](const char* preselected, bool writes) {
            GroupTypeSetting(
                *page, kUcdRow, IDD_UCD_ATTR,
                [&](DialogDriver& d) {
                    dialogs.Expect(IDD_BUTTON_VIEW, [&](DialogDriver& view) {
                        EXPECT_EQ(view.ListRowCount(IDC_BUTTON_LIST), c.members);
                        view.SelectListRow(IDC_BUTTON_LIST, c.members - 1);
                        view.Click(IDC_SET_PRIORITY);
                        view.Ok();
                    });
                    dialogs.Expect(IDD_SET_STATUS, Pick(5, preselected));
                    if (writes) dialogs.Expect(IDD_COMMUNICATING, nullptr);
                    ASSERT_TRUE(d.Click(kUcdPrioritySetting));
                    ASSERT_TRUE(
                        PumpUntil([&] { return dialogs.Pending().empty() && !app->IsWaitDialogOpen(); }));
                    PumpEvents();
                    d.Cancel();
                },
                false);
        };
        setLast("0", c.written);
        const StationGroupEntry* entry = page->Model().AtPlace(kUcdRow);
        ASSERT_NE(entry, nullptr);
        if (c.written) {
            EXPECT_EQ(boxes.LastText(), kSuccess);
            const Bytes written = LastWritten(kUcdPriority, 3);
            ASSERT_EQ(written.size(), 3u * size_t(c.members)) << "one frame's worth";
            EXPECT_EQ(written.back(), 5);
            EXPECT_EQ(entry->members[size_t(c.members - 1)].priority, 5);
            continue;
        }
        EXPECT_EQ(boxes.LastText(), CString::Formatted(kUcdPrioritiesTooMany, c.members, kUcdPrioritiesPerWrite));
        EXPECT_EQ(boxes.Count(), 1) << "no further message: nothing was sent to fail";
        EXPECT_EQ(Sent(kUcdPriority).size(), sent + 1) << "only the read reached the system";
        EXPECT_EQ(entry->members[size_t(c.members - 1)].priority, 0) << "the priority the system has";
        // The next Setting offers the priority the system has, not the one refused.
        setLast("0", false);
        EXPECT_EQ(Sent(kUcdPriority).size(), sent + 2);
    }
}

TEST_P(StationGroupAttributeSessionTest, AReplyWhileTheDialogIsOpenChangesNothing) {
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    // An attribute reply of another group, as if the system answered twice.
    Bytes extra{0x25, 0x06, 0x20, 0x00, 0x00, 0x00, 0x04};
    const Bytes values = Words({1, 2, 3, 4, 5, 0, 0, 0, 6, 99, 7, 0, 0, 1});
    extra.insert(extra.end(), values.begin(), values.end());
    GroupTypeSetting(
        *page, kCircularRow, IDD_CIRCULAR_TERMINAL_ATTR,
        [&](DialogDriver& d) {
            server.SendPayload(extra);
            ASSERT_TRUE(PumpUntil(
                [&] {
                    const CDWordArray& e = app->GetReplyBuffer().GetElements();
                    return e.GetSize() > 2 && e[2] == 4;
                }))
                << "the further reply never arrived";
            EXPECT_EQ(d.Text(kWrapUpTimer), "5") << "the open dialog changed";
            d.Ok();
        },
        true);
    EXPECT_EQ(LastWritten(kCircularTerminal, 1), Words({10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 15, 1, 0, 3}));
    EXPECT_EQ(app->GetPendingReplies(), 0);
}

INSTANTIATE_TEST_SUITE_P(Models, StationGroupAttributeSessionTest,
                         ::testing::Values("VARO-S", "VARO-S-Hotel", "VARO-M", "VARO-L"), [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The ring item's supervisor, from MPB 2.2Ah: read as hexadecimal digits with "a" as 0,
// written as the number; below it twelve values and "Not Used".
struct VersionCase {
    const char* model;
    const char* version;
};
class RingSupervisorSessionTest : public StationGroupAttributeTest, public ::testing::WithParamInterface<VersionCase> {
protected:
    RingSupervisorSessionTest() : StationGroupAttributeTest(GetParam().model, GetParam().version) {}
};

TEST_P(RingSupervisorSessionTest, TheSupervisorIsReadAndWrittenFrom2_2AhOnly) {
    const bool supervisor = std::string(GetParam().version) == "2.2Ah";
    SetAttributes(system, kRing, 5, {10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 3, 10, 0x1A0A});
    C191Page* page = Open();
    ASSERT_NE(page, nullptr);
    GroupTypeSetting(
        *page, kRingRow, IDD_RING_ATTR,
        [&](DialogDriver& d) {
            EXPECT_EQ(d.Text(kRingSupervisor), supervisor ? "1000" : "Not Used");
            EXPECT_EQ(d.IsEnabled(kRingSupervisor), supervisor);
            d.Ok();
        },
        true);
    std::vector<WORD> written{10, 20, 1, 2, 30, 1, 0, 0, 60, 5, 3, 10};
    if (supervisor) written.push_back(1000);
    EXPECT_EQ(LastWritten(kRing, 5), Words(written));
}

INSTANTIATE_TEST_SUITE_P(Versions, RingSupervisorSessionTest,
                         ::testing::Values(VersionCase{"VARO-M", "2.2Ag"}, VersionCase{"VARO-M", "2.2Ah"},
                                           VersionCase{"VARO-S", "2.2Ag"}, VersionCase{"VARO-S", "2.2Ah"}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.model) + "_" + info.param.version;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

}  // namespace
