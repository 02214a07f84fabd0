// A page on the page base, end to end against the simulated system: its first
// display loads it, the reply fills its control, and Apply writes what the operator
// typed and waits for the answer. The pattern docs/programming-pages.md describes.
#include "admin/CaldraSessionFixture.h"
#include "engine/ProtocolMessages.h"
#include "resources/ResourceIds.h"
#include "shell/PropertyBasePage.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"
#include "ui/PropertySheet.h"

namespace {

constexpr UINT kPlanTypePage = 9311;
constexpr int kPlanTypeEdit = 1001;

// The numbering plan type (PGM 104) as a page of the simplest shape: one read, one
// value in its reply, one write.
class CPlanTypePage : public CPropertyBasePage {
public:
    CPlanTypePage() : CPropertyBasePage(kPlanTypePage) {}

    int RequestData() override {
        BeginRequest();
        return GetApp()->RequestPPINOPlanType(kOperationRead, 0);
    }
    int OnReceiveData() override {
        // This reply has no header to skip: the item's place carries the plan type.
        m_planType = int(GetApp()->ReadReplyByte());
        UpdateData(FALSE);
        return TRUE;
    }
    int ApplyData() override {
        if (!UpdateData(TRUE)) return FALSE;
        if (!CheckRange(m_planType, 1, 8)) return FALSE;
        return GetApp()->RequestPPINOPlanType(kOperationWrite, m_planType);
    }

    int m_planType = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kPlanTypeEdit, m_planType); }
};

// Stands in for the category sheet: it loads the page its first display announces.
class CLoadingSheet : public CPropertySheet {
public:
    CLoadingSheet() : CPropertySheet("Pre-Programmed") {
        page.SetPgmNumber(104);
        page.SetServices(GetApp()->PageServices());
        AddPage(&page);
        MapMessage(WM_PAGE_READY, [this](WPARAM, LPARAM) -> LRESULT {
            auto* active = static_cast<CPropertyBasePage*>(GetActivePage());
            GetApp()->Route().SetPage(GetApp()->Route().GetCategory(), active->GetPgmNumber());
            GetApp()->Route().SetSubRequest(0);
            active->RequestData();
            active->SetReceived(1);
            return 0;
        });
    }
    CPlanTypePage page;
};

class SheetCategoryWindow : public CCategoryWindow {
public:
    void InitialUpdateFrame(BOOL bMakeVisible = TRUE) override {
        CCategoryWindow::InitialUpdateFrame(bMakeVisible);
        sheet.Create();
    }
    void SelectPgm(int) override {}
    ProgrammingPage* FindPgmPage(int pgm) override { return pgm == 104 ? &sheet.page : nullptr; }
    void Reload() override {}
    void ShowHelp() override {}
    ~SheetCategoryWindow() override { sheet.DestroyWindow(); }

    CLoadingSheet sheet;
};

class PageSessionTest : public CaldraSessionFixture {
protected:
    void SetUp() override {
        platform::RegisterDialogTemplate({kPlanTypePage, "PGM 104", 0, 0,
                                          {platform::dlg::Label("Numbering Plan Type"), platform::dlg::Edit(kPlanTypeEdit)},
                                          platform::DS_CHILD_PAGE});
        CaldraSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        app->SetCategoryWindowFactory([] { return std::make_unique<SheetCategoryWindow>(); });
    }
};

TEST_F(PageSessionTest, APageIsLoadedOnFirstDisplayAndAppliesWhatWasTyped) {
    {
        Stored().Set({SimPpiHandler::kPlanType, 0, 0}, {5});
    }
    // As the Item Window opens it.
    frame->OpenPgmWindow("Pre-Programmed", 1, 104);
    auto* window = dynamic_cast<SheetCategoryWindow*>(frame->FindCategoryWindow(1));
    ASSERT_NE(window, nullptr);
    CPlanTypePage& page = window->sheet.page;
    platform::DialogDriver d(page);
    ASSERT_TRUE(PumpUntil([&] { return d.Text(kPlanTypeEdit) == "5"; })) << "the reply never filled the page";
    EXPECT_EQ(page.m_received, 1);
    EXPECT_FALSE(app->IsWaitDialogOpen()) << "the last reply closes the wait window";

    d.SetText(kPlanTypeEdit, "9");
    EXPECT_EQ(page.ApplyData(), FALSE);
    EXPECT_EQ(boxes.LastText(), "Exceed Limitation! (Range : 1 ~ 8)");

    boxes.Clear();
    d.SetText(kPlanTypeEdit, "2");
    dialogs.Expect(IDD_COMMUNICATING, nullptr);  // the write waits in it for the answer
    EXPECT_EQ(page.ApplyData(), 0);
    EXPECT_EQ(boxes.LastText(), "Update VARO System successfully");
    // A fixed record (no length byte) counts as one write, like a counted one.
    EXPECT_EQ(WritesOf(0x2109), 1u);
    EXPECT_EQ(StoredPlanType(), 2);
}

}  // namespace
