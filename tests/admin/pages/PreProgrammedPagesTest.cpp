// The rules of the rack pages (PGM 101 to 103) that matter beyond the main path: what
// Apply refuses to send, replies the pages must not be led astray by, and the STIB
// board that belongs to two groups at once.
#include <string>

#include "admin/PageSessionFixture.h"
#include "pages/101Page.h"
#include "pages/102Page.h"
#include "pages/103Page.h"
#include "ui/ListBox.h"
#include "pages/PreProgrammedIds.h"

namespace {

using platform::DialogDriver;

class PreProgrammedPagesTest : public PageSessionFixture {
protected:
    C101Page* OpenRackSlots() {
        return OpenPage<C101Page>("Pre-Programmed", 1, 101, [](C101Page& p) { return p.m_boardType[26] != -1; });
    }
    // Hands the page a reply as the main frame does.
    static void Deliver(ProgrammingPage& page, std::vector<DWORD> reply) {
        CDWordArray elements;
        for (DWORD e : reply) elements.Add(e);
        GetApp()->GetReplyBuffer().Assign(elements);
        page.OnReceiveData();
    }
};

TEST_F(PreProgrammedPagesTest, RackSlotApplySendsNothingForWhatItRefuses) {
    {
        StoreSlot(6, {200, 4});  // a board 101.dat does not name
    }
    C101Page* page = OpenRackSlots();
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);

    // A board type not in the table: no selection, but the slot's port is shown.
    ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, 5));
    EXPECT_EQ(d.Text(IDC_BOARD_TYPE), "");
    EXPECT_EQ(d.Text(IDC_LOGICAL_PORT), "4");

    struct Refusal {
        const char* what;
        int slotRow;            // -1: none selected
        const char* boardType;  // nullptr: leave the combo as it is
        const char* port;       // nullptr: leave the field
        const char* mpbVersion;
        const char* message;    // nullptr: refused without a word
    };
    const Refusal refusals[] = {
        {"no slot selected", -1, "SLIB", nullptr, "30002.2Ah", nullptr},
        {"no board type chosen", 5, nullptr, nullptr, "30002.2Ah", nullptr},
        {"a 24-port board before MPB 2.0Bb", 4, "SLIB24", nullptr, "30002.0Ba",
         "This board is supported from MPB version 2.0Bb!!"},
        {"the other 24-port board before MPB 2.0Bb", 4, "DTIB24", nullptr, "30002.0Ba",
         "This board is supported from MPB version 2.0Bb!!"},
        {"a port beyond 30", 0, "WTIB", "31", "30002.2Ah", "Please enter an integer between 0 and 30."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        app->LogonState().SetMpbVersion(r.mpbVersion);
        if (r.slotRow >= 0) {
            ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, r.slotRow));
        } else if (auto* list = dynamic_cast<CListBox*>(page->GetDlgItem(IDC_SLOT_LIST))) {
            list->SetCurSel(-1);
        }
        if (r.boardType) { ASSERT_TRUE(d.ChooseComboItem(IDC_BOARD_TYPE, r.boardType)); }
        if (r.port) { ASSERT_TRUE(d.SetText(IDC_LOGICAL_PORT, r.port)); }
        const auto before = page->m_boardType;
        PressApply(1, false);
        EXPECT_EQ(boxes.Count(), r.message ? 1 : 0);
        if (r.message) { EXPECT_EQ(boxes.LastText(), r.message); }
        EXPECT_EQ(WritesSent(0x03), 0u);
        EXPECT_EQ(page->m_boardType, before);
        if (r.port) { ASSERT_TRUE(d.SetText(IDC_LOGICAL_PORT, "0")); }
    }

    // From 2.0Bb on the 24-port boards are written.
    app->LogonState().SetMpbVersion("30002.0Bb");
    ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, 4));
    ASSERT_TRUE(d.ChooseComboItem(IDC_BOARD_TYPE, "SLIB24"));
    PressApply(1);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    EXPECT_EQ(page->m_boardType[4], 75);
}

TEST_F(PreProgrammedPagesTest, RackSlotRepliesOutsideTheRackAreIgnored) {
    C101Page* page = OpenRackSlots();
    ASSERT_NE(page, nullptr);
    const auto boardTypes = page->m_boardType;
    const auto ports = page->m_port;
    // Slot 0, a slot past VARO-M's 27, past the arrays, and replies cut short.
    for (std::vector<DWORD> reply : std::vector<std::vector<DWORD>>{
             {0, 0, 112, 3}, {28, 0, 112, 3}, {54, 0, 112, 3}, {255, 0, 112, 3}, {5}, {}}) {
        Deliver(*page, reply);
    }
    EXPECT_EQ(page->m_boardType, boardTypes);
    EXPECT_EQ(page->m_port, ports);

    // The reply of the slot on screen shows at once.
    DialogDriver d(*page);
    ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, 6));
    Deliver(*page, {7, 0, 119, 12});
    EXPECT_EQ(d.Text(IDC_BOARD_TYPE), "E1IB");
    EXPECT_EQ(d.Text(IDC_LOGICAL_PORT), "12");
    EXPECT_TRUE(d.IsEnabled(IDC_LOGICAL_PORT));
    Deliver(*page, {7, 0, 114, 0});
    EXPECT_EQ(d.Text(IDC_BOARD_TYPE), "STIB");
    EXPECT_FALSE(d.IsEnabled(IDC_LOGICAL_PORT)) << "an STIB has no logical port";
}

TEST_F(PreProgrammedPagesTest, WtibPortCountSelectsOnlyTheEntryThatStandsForIt) {
    C102Page* page = OpenPage<C102Page>("Pre-Programmed", 1, 102, [](C102Page& p) { return p.PortIndex() == 0; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    struct Shown {
        DWORD ports;
        const char* entry;
    };
    for (const Shown& s : {Shown{24, "24"}, Shown{0, ""}, Shown{192, "192"}, Shown{20, ""}, Shown{200, ""},
                           Shown{0x108, ""}}) {
        Deliver(*page, {0, 0, s.ports});
        EXPECT_EQ(d.Text(IDC_WTIB_PORT), s.entry) << s.ports << " ports";
    }
    // With nothing chosen the page writes back the count it could not show (here one
    // the system itself refuses), not a made-up one.
    Deliver(*page, {0, 0, 20});
    PressApply(1);
    EXPECT_EQ(boxes.LastText(), "Can't update VARO System successfully");
    const auto writes = Sent(0x2105);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().data, (std::vector<BYTE>{0, 20}));
    {
        EXPECT_EQ(Stored().Get({SimPpiHandler::kWtibPorts, 0, 0}), (std::vector<BYTE>{0, 8}));
    }
    // An entry chosen since is written instead.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_WTIB_PORT, 1));
    PressApply(1);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    EXPECT_EQ(Stored().Get({SimPpiHandler::kWtibPorts, 0, 0}), (std::vector<BYTE>{0, 16}));
}

TEST_F(PreProgrammedPagesTest, LogicalSlotRepliesPlaceWholeSlotNumbersInOrder) {
    C103Page* page = OpenPage<C103Page>("Pre-Programmed", 1, 103,
                                        [](C103Page& p) { return DialogDriver(p).ListRowCount(IDC_STA_SLOTS) == 2; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    // STA 12 then 1: both leave the unassigned list, 1 never standing for 12.
    Deliver(*page, {4, 0, 12, 1});
    EXPECT_EQ(Rows(d, IDC_STA_SLOTS), (std::vector<CString>{"12", "1", "3"}));
    const std::vector<CString> unassigned = Rows(d, IDC_UNASSIGNED_SLOTS);
    for (const char* gone : {"1", "2", "3", "12"})
        EXPECT_EQ(std::count(unassigned.begin(), unassigned.end(), CString(gone)), 0) << gone;
    EXPECT_EQ(unassigned.size(), 23u);
    EXPECT_EQ(std::count(unassigned.begin(), unassigned.end(), CString("11")), 1);

    // An item of no group and slots outside the rack change nothing.
    Deliver(*page, {9, 0, 5});
    Deliver(*page, {8, 0, 0, 28, 200, 7});
    EXPECT_EQ(Rows(d, IDC_VMIB_SLOTS), std::vector<CString>{"7"});
    EXPECT_EQ(d.ListRowCount(IDC_UNASSIGNED_SLOTS), 22);

    // Up on the first and Down on the last entry do nothing.
    ASSERT_TRUE(d.SelectListRow(IDC_STA_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_STA_UP));
    ASSERT_TRUE(d.SelectListRow(IDC_STA_SLOTS, 2));
    ASSERT_TRUE(d.Click(IDC_STA_DOWN));
    EXPECT_EQ(Rows(d, IDC_STA_SLOTS), (std::vector<CString>{"12", "1", "3"}));
}

TEST_F(PreProgrammedPagesTest, AnStibSlotJoinsAndLeavesColAndStaTogether) {
    {
        for (BYTE group : {2, 4, 8}) Stored().Set({SimPpiHandler::kLogicalSlots, group, 0}, {});
    }
    ASSERT_EQ(app->LogonState().BoardSlots().GetBoardType(3), 114) << "the log-on read slot 3 as an STIB";
    C103Page* page = OpenPage<C103Page>("Pre-Programmed", 1, 103, [](C103Page& p) { return p.m_received == 1; });
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    ASSERT_EQ(d.ListCell(IDC_UNASSIGNED_SLOTS, 2, 0), "3");

    // No to the caution changes nothing.
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 2));
    boxes.QueueAnswer(IDNO);
    ASSERT_TRUE(d.Click(IDC_COL_ADD));
    EXPECT_EQ(d.ListRowCount(IDC_COL_SLOTS), 0);
    EXPECT_EQ(d.ListRowCount(IDC_UNASSIGNED_SLOTS), 27);

    boxes.Clear();
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 2));
    ASSERT_TRUE(d.Click(IDC_COL_ADD));
    const auto asked = boxes.Records();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, "Caution!!  If you turn off DIP switch, you can't assign slot to COL Board\r\n"
                             "Do Really assign this slot to COL Board?");
    EXPECT_EQ(asked[0].caption, "VARO Caldra");
    EXPECT_EQ(asked[1].text, "The type of board which you select is STIB, so this will be added to STA");
    EXPECT_EQ(Rows(d, IDC_COL_SLOTS), std::vector<CString>{"3"});
    EXPECT_EQ(Rows(d, IDC_STA_SLOTS), std::vector<CString>{"3"});

    // An ordinary slot joins one group only; the VMIB asks nothing.
    boxes.Clear();
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_STA_ADD));
    EXPECT_EQ(Rows(d, IDC_STA_SLOTS), (std::vector<CString>{"3", "1"}));
    EXPECT_EQ(Rows(d, IDC_COL_SLOTS), std::vector<CString>{"3"});
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_VMIB_ADD));
    EXPECT_EQ(boxes.Count(), 1) << "only STA's caution";

    // Without a VMIB slot only COL and STA are written.
    ASSERT_TRUE(d.SelectListRow(IDC_VMIB_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_VMIB_REMOVE));
    const size_t before = SetupRequests().size();
    PressApply(1);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    const auto requests = SetupRequests();
    ASSERT_EQ(requests.size(), before + 2);
    EXPECT_EQ(requests[before], (std::vector<BYTE>{0x21, 0x07, 3, 2, 0x10, 3}));
    EXPECT_EQ(requests[before + 1], (std::vector<BYTE>{0x21, 0x07, 4, 4, 0x10, 3, 1}));

    // Given back from STA, the STIB leaves COL too and is unassigned once.
    ASSERT_TRUE(d.SelectListRow(IDC_STA_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_STA_REMOVE));
    EXPECT_EQ(Rows(d, IDC_STA_SLOTS), std::vector<CString>{"1"});
    EXPECT_EQ(d.ListRowCount(IDC_COL_SLOTS), 0);
    const std::vector<CString> unassigned = Rows(d, IDC_UNASSIGNED_SLOTS);
    EXPECT_EQ(std::count(unassigned.begin(), unassigned.end(), CString("3")), 1);
    EXPECT_EQ(unassigned.back(), "3");
}

TEST_F(PreProgrammedPagesTest, LabelsAreInTheLanguageChosenAtStartUp) {
    const int chosen = g_languageSelect;
    g_languageSelect = 2;
    struct Label {
        int pgm;
        int id;
        const char* text;
    };
    const Label labels[] = {
        {100, IDC_STATIC_NATION_CODE, "국가 코드"},          {100, IDC_STATIC_SITE_NAME, "고객 사이트 이름"},
        {101, IDC_STATIC_SLOT_NUMBER, "슬롯 번호"},          {101, IDC_STATIC_BOARD_TYPE_SETTING, "보드 종류 설정"},
        {101, IDC_STATIC_BOARD_TYPE, "보드 종류"},           {101, IDC_STATIC_LOGICAL_PORT, "논리 포트 번호"},
        {102, IDC_STATIC_WTIB_PORT, "WTIB 포트 번호"},       {103, IDC_STATIC_UNASSIGNED_SLOTS, "미할당 슬롯"},
        {103, IDC_STATIC_COL_BOARD, "국선 보드"},            {103, IDC_STATIC_STA_BOARD, "내선 보드"},
        {103, IDC_STATIC_VMIB, "VMIB"},
    };
    for (const Label& label : labels) {
        auto* page = OpenPage<CPropertyBasePage>("Pre-Programmed", 1, label.pgm,
                                                 [](CPropertyBasePage& p) { return p.m_received == 1; });
        ASSERT_NE(page, nullptr) << "PGM " << label.pgm;
        EXPECT_EQ(DialogDriver(*page).Text(label.id), label.text) << "PGM " << label.pgm << ", control " << label.id;
    }
    g_languageSelect = chosen;
}

}  // namespace
