// A form page declared only as rows, in the program's own category window against the
// simulated system: its read fills it, Apply writes the system and the sheet tells the
// outcome, Reload shows what the system holds.
#include <memory>

#include "admin/PageSessionFixture.h"
#include "shell/FormPage.h"
#include "shell/PgmPageRegistry.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"

namespace {

using platform::DialogDriver;

constexpr UINT kPortTemplate = 9313;
constexpr int kPorts = 1200;
// The tests count requests under this code: WritesOf(kWtibRequest) shows whether Apply sent a
// write, and Sent(kWtibRequest) whether the page asked for a read.
constexpr WORD kWtibRequest = 0x2105;

// The WTIB port count of PGM 102's item as a bare number.
constexpr FormRow kPortRows[] = {
    {kPorts, "WTIB Port Number", "#:idd102_static_wtib_port_number", FieldCoding::Number, nullptr, 0, 192},
};

class CPortFormPage : public CFormPage {
public:
    CPortFormPage() : CFormPage(kPortTemplate, kPortRows) {}

protected:
    // The form has one row, so its value is at index 0. With no values at all, values[0] would be
    // undefined, and 0 is passed instead.
    int Send(int op, const std::vector<int>& values) override {
        return GetApp()->RequestPPIWTIBPortNumAssign(op, values.empty() ? 0 : values[0]);
    }
};

class FormPageSessionTest : public PageSessionFixture {
protected:
    void SetUp() override {
        PageSessionFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the template would be registered on a half-built fixture.
        if (HasFatalFailure()) return;
        platform::RegisterDialogTemplate(FormTemplate(kPortTemplate, "WTIB Port Number Assignment", kPortRows));
    }
    // Gives CPortFormPage for PGM 102 and null for other numbers. As a member it is in place
    // before SetUp runs.
    ScopedPgmPages standIn{[](int pgm) -> std::unique_ptr<CPropertyPage> {
        return pgm == 102 ? std::make_unique<CPortFormPage>() : nullptr;
    }};
};

TEST_F(FormPageSessionTest, ReadFillsTheRowsApplyWritesTheSystemAndReloadShowsIt) {
    // The count is stored as two bytes, high byte first: {0, 24} is 24.
    Stored().Set({SimPpiHandler::kWtibPorts, 0, 0}, {0, 24});
    auto* page = OpenPage<CPortFormPage>("Pre-Programmed", 1, 102,
                                         [](CPortFormPage& p) { return DialogDriver(p).Text(kPorts) == "24"; });
    ASSERT_NE(page, nullptr) << "the page never showed the system's 24 ports";
    DialogDriver d(*page);
    EXPECT_TRUE(d.IsEnabled(kPorts));

    ASSERT_TRUE(d.SetText(kPorts, "40"));
    EXPECT_EQ(WritesOf(kWtibRequest), 0u);
    PressApply(1);
    EXPECT_EQ(WritesOf(kWtibRequest), 1u);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    EXPECT_EQ(Stored().Get({SimPpiHandler::kWtibPorts, 0, 0}), (std::vector<BYTE>{0, 40}));
    // Typed but not applied, so the 40 awaited next can come from the system's answer and not from
    // what the field already held.
    ASSERT_TRUE(d.SetText(kPorts, "8"));
    Reload([&] { return d.Text(kPorts) == "40"; });

    // Out of range: refused on the page, nothing reaches the system.
    ASSERT_TRUE(d.SetText(kPorts, "300"));
    // 300 is past the row's 192. The write count stays at 1, the one left by the Apply of 40.
    PressApply(1, false);
    EXPECT_EQ(WritesOf(kWtibRequest), 1u) << "a refused value was written";
    EXPECT_EQ(Stored().Get({SimPpiHandler::kWtibPorts, 0, 0}), (std::vector<BYTE>{0, 40}));
}

TEST_F(FormPageSessionTest, ApplyAfterARefusedReadSendsNothingAndTheSessionGoesOn) {
    {
        SimFaults faults;
        faults.refuseRead = {kWtibRequest};
        system.SetFaults(faults);
    }
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 102), 1);
    // Waits for the closed wait dialog as well as for the request, since a request just sent has
    // no outcome yet.
    ASSERT_TRUE(PumpUntil([&] { return !Sent(kWtibRequest).empty() && !app->IsWaitDialogOpen(); }));
    auto* page = dynamic_cast<CPortFormPage*>(Sheet(1)->FindPgmPage(102));
    ASSERT_NE(page, nullptr);
    DialogDriver d(*page);
    EXPECT_FALSE(d.IsEnabled(kPorts)) << "a field the system has not reported takes no input";
    PressApply(1, false);
    EXPECT_EQ(boxes.LastText(), kReadFirstMessage);
    EXPECT_EQ(WritesOf(kWtibRequest), 0u) << "a value the page never read went over the system's";

    // Default faults lift the refusal, so the same page can now be filled by Reload.
    system.SetFaults(SimFaults{});
    Reload([&] { return page->IsFilled(); });
    // No count was stored in this test, so 8 is what the simulated system holds from the start.
    EXPECT_EQ(d.Text(kPorts), "8");
    ASSERT_TRUE(d.SetText(kPorts, "40"));
    PressApply(1);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    EXPECT_EQ(Stored().Get({SimPpiHandler::kWtibPorts, 0, 0}), (std::vector<BYTE>{0, 40}));
}

}  // namespace
