// The rack pages (PGM 101 to 103) against the simulated system of each model, as the
// operator uses them: the category window opens on a page, the page reads the system,
// a change is applied, and Reload shows what the system now holds; a refused write
// leaves the page and the system as they were.
#include <string>

#include "admin/PageSessionFixture.h"
#include "pages/PreProgrammedIds.h"
#include "pages/101Page.h"
#include "pages/102Page.h"
#include "pages/103Page.h"

namespace {

using platform::DialogDriver;

constexpr const char* kSuccess = "Update VARO System successfully";
constexpr const char* kFailure = "Can't update VARO System successfully";

struct ModelCase {
    const char* model;
    int slotCount;
    int wtibChoices;
};

class PreProgrammedSessionTest : public PageSessionFixture, public ::testing::WithParamInterface<ModelCase> {
protected:
    PreProgrammedSessionTest() : PageSessionFixture(GetParam().model) {}

    template <class Page>
    Page* OpenPage(int pgm, const std::function<bool(Page&)>& filled) {
        return PageSessionFixture::OpenPage<Page>("Pre-Programmed", 1, pgm, filled);
    }
    void PressApply() { PageSessionFixture::PressApply(1); }
    std::string Png(const char* page) const {
        return (platform::ArtefactsDir() + "/caldra-pgm-" + page + "-" + GetParam().model + ".png").toStdString();
    }
};

TEST_P(PreProgrammedSessionTest, RackSlotIsReadAssignedAndReloaded) {
    const ModelCase& m = GetParam();
    {
        StoreSlot(int(m.slotCount), {118, 9});  // the last slot of the rack
    }
    C101Page* page = OpenPage<C101Page>(101, [&](C101Page& p) { return p.m_boardType[size_t(m.slotCount - 1)] == 118; });
    ASSERT_NE(page, nullptr) << "the page never read the rack";
    DialogDriver d(*page);
    EXPECT_EQ(d.ListRowCount(IDC_SLOT_LIST), m.slotCount);
    EXPECT_EQ(d.ListCell(IDC_SLOT_LIST, m.slotCount - 1, 0), CString(FormatInt(m.slotCount)));
    EXPECT_TRUE(d.IsEnabled(IDC_BOARD_TYPE));
    EXPECT_FALSE(d.IsEnabled(IDC_LOGICAL_PORT));
    EXPECT_EQ(page->m_boardType[0], 112);
    EXPECT_EQ(page->m_port[1], 1);

    ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, m.slotCount - 1));
    EXPECT_EQ(d.Text(IDC_BOARD_TYPE), "PRIB");
    EXPECT_EQ(d.Text(IDC_LOGICAL_PORT), "9");
    EXPECT_TRUE(d.IsEnabled(IDC_LOGICAL_PORT));

    // Slot 4, the VOIB of the default rack, becomes a DCOB on logical port 7.
    ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, 3));
    EXPECT_EQ(d.Text(IDC_BOARD_TYPE), "VOIB");
    EXPECT_FALSE(d.IsEnabled(IDC_LOGICAL_PORT)) << "a VOIB has no logical port";
    ASSERT_TRUE(d.ChooseComboItem(IDC_BOARD_TYPE, "DCOB"));
    EXPECT_TRUE(d.IsEnabled(IDC_LOGICAL_PORT)) << "a DCOB has a logical port";
    ASSERT_TRUE(d.SetText(IDC_LOGICAL_PORT, "7"));
    PressApply();
    EXPECT_EQ(boxes.LastText(), kSuccess);
    {
        EXPECT_EQ(StoredSlot(4).boardType, 115);
        EXPECT_EQ(StoredSlot(4).port, 7);
    }
    EXPECT_EQ(app->LogonState().BoardSlots().GetBoardType(4), 115);
    EXPECT_EQ(app->LogonState().BoardSlots().GetPort(4), 7);

    // Changed on screen but not applied: Reload brings back what the system holds.
    ASSERT_TRUE(d.ChooseComboItem(IDC_BOARD_TYPE, "WTIB"));
    ASSERT_TRUE(d.SetText(IDC_LOGICAL_PORT, "0"));
    page->m_boardType[3] = -1;
    Reload([&] { return page->m_boardType[3] == 115; });
    EXPECT_EQ(d.Text(IDC_BOARD_TYPE), "DCOB");
    EXPECT_EQ(d.Text(IDC_LOGICAL_PORT), "7");
    d.SavePng(QString::fromStdString(Png("101")));

    // The system refuses the next write: nothing changes, here or there.
    {
        SimFaults faults;
        faults.refuseWrite = {0x2103};
        system.SetFaults(faults);
    }
    ASSERT_TRUE(d.SelectListRow(IDC_SLOT_LIST, 4));
    ASSERT_TRUE(d.ChooseComboItem(IDC_BOARD_TYPE, "SLIB"));
    PressApply();
    EXPECT_EQ(boxes.LastText(), kFailure);
    EXPECT_EQ(page->m_boardType[4], 0) << "a refused write changed the page";
    EXPECT_EQ(app->LogonState().BoardSlots().GetBoardType(5), 0) << "a refused write changed the board slot table";
    EXPECT_EQ(StoredSlot(5).boardType, 0);
}

TEST_P(PreProgrammedSessionTest, WtibPortNumberIsReadWrittenAndReloaded) {
    const ModelCase& m = GetParam();
    Stored().Set({SimPpiHandler::kWtibPorts, 0, 0}, {0, 24});
    C102Page* page = OpenPage<C102Page>(102, [](C102Page& p) { return p.PortIndex() == 2; });
    ASSERT_NE(page, nullptr) << "the page never showed the system's 24 ports";
    DialogDriver d(*page);
    EXPECT_EQ(d.Text(IDC_WTIB_PORT), "24");

    const CString highest = FormatInt(8 * m.wtibChoices);
    ASSERT_TRUE(d.ChooseComboItem(IDC_WTIB_PORT, highest));
    PressApply();
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(StoredWtibPorts(), 8 * m.wtibChoices);
    ASSERT_TRUE(d.ChooseComboItem(IDC_WTIB_PORT, "8"));
    Reload([&] { return page->PortIndex() == m.wtibChoices - 1; });
    EXPECT_EQ(d.Text(IDC_WTIB_PORT), highest);
    d.SavePng(QString::fromStdString(Png("102")));

    // The system refuses a count it cannot have; the page keeps the operator's choice.
    ASSERT_TRUE(d.ChooseComboIndex(IDC_WTIB_PORT, 0));
    {
        SimFaults faults;
        faults.refuseWrite = {0x2105};
        system.SetFaults(faults);
    }
    PressApply();
    EXPECT_EQ(boxes.LastText(), kFailure);
    EXPECT_EQ(d.Text(IDC_WTIB_PORT), "8");
    EXPECT_EQ(StoredWtibPorts(), 8 * m.wtibChoices);
}

TEST_P(PreProgrammedSessionTest, LogicalSlotsAreSortedWrittenInShownOrderAndReloaded) {
    const ModelCase& m = GetParam();
    // The system's groups as the default rack has them: COL 2, 3 and STA 1, 3 (slot 3 an STIB).
    C103Page* page = OpenPage<C103Page>(103, [](C103Page& p) {
        return DialogDriver(p).ListRowCount(IDC_COL_SLOTS) == 2 && DialogDriver(p).ListRowCount(IDC_STA_SLOTS) == 2;
    });
    ASSERT_NE(page, nullptr) << "the page never showed the system's groups";
    DialogDriver d(*page);
    EXPECT_EQ(Rows(d, IDC_COL_SLOTS), (std::vector<CString>{"2", "3"}));
    EXPECT_EQ(Rows(d, IDC_STA_SLOTS), (std::vector<CString>{"1", "3"}));
    EXPECT_EQ(d.ListRowCount(IDC_VMIB_SLOTS), 0);
    EXPECT_EQ(d.ListRowCount(IDC_UNASSIGNED_SLOTS), m.slotCount - 3);
    EXPECT_EQ(d.ListCell(IDC_UNASSIGNED_SLOTS, 0, 0), "4");

    // Slot 4 to COL (confirmed), moved to the top; slot 5 to VMIB.
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 0));
    boxes.QueueAnswer(IDYES);
    ASSERT_TRUE(d.Click(IDC_COL_ADD));
    ASSERT_TRUE(d.SelectListRow(IDC_COL_SLOTS, 2));
    ASSERT_TRUE(d.Click(IDC_COL_UP));
    ASSERT_TRUE(d.Click(IDC_COL_UP));
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_VMIB_ADD));
    EXPECT_EQ(Rows(d, IDC_COL_SLOTS), (std::vector<CString>{"4", "2", "3"}));
    EXPECT_EQ(Rows(d, IDC_VMIB_SLOTS), std::vector<CString>{"5"});

    PressApply();
    EXPECT_EQ(boxes.LastText(), kSuccess);
    EXPECT_EQ(Stored().Get({SimPpiHandler::kLogicalSlots, 2, 0}), (std::vector<BYTE>{4, 2, 3}));
    EXPECT_EQ(Stored().Get({SimPpiHandler::kLogicalSlots, 4, 0}), (std::vector<BYTE>{1, 3}));
    EXPECT_EQ(Stored().Get({SimPpiHandler::kLogicalSlots, 8, 0}), std::vector<BYTE>{5});

    // Slot 6 moved on screen only: after Reload it is unassigned again, not lost.
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_VMIB_ADD));
    Reload([&] { return d.ListRowCount(IDC_VMIB_SLOTS) == 1 && d.ListRowCount(IDC_COL_SLOTS) == 3; });
    EXPECT_EQ(Rows(d, IDC_COL_SLOTS), (std::vector<CString>{"4", "2", "3"}));
    EXPECT_EQ(Rows(d, IDC_VMIB_SLOTS), std::vector<CString>{"5"});
    EXPECT_EQ(d.ListRowCount(IDC_UNASSIGNED_SLOTS), m.slotCount - 5);
    d.SavePng(QString::fromStdString(Png("103")));

    // A refused write leaves the system's groups as they were.
    {
        SimFaults faults;
        faults.refuseWrite = {0x2107};
        system.SetFaults(faults);
    }
    ASSERT_TRUE(d.SelectListRow(IDC_VMIB_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_VMIB_REMOVE));
    ASSERT_TRUE(d.SelectListRow(IDC_UNASSIGNED_SLOTS, 0));
    ASSERT_TRUE(d.Click(IDC_VMIB_ADD));
    PressApply();
    EXPECT_EQ(boxes.LastText(), kFailure);
    EXPECT_EQ(Stored().Get({SimPpiHandler::kLogicalSlots, 8, 0}), std::vector<BYTE>{5});
}

INSTANTIATE_TEST_SUITE_P(Models, PreProgrammedSessionTest,
                         ::testing::Values(ModelCase{"VARO-S", 12, 10}, ModelCase{"VARO-M", 27, 24},
                                           ModelCase{"VARO-L", 54, 24}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                             std::string name = info.param.model;
                             name.erase(name.find('-'), 1);
                             return name;
                         });

}  // namespace
