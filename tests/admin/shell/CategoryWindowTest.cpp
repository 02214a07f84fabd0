// The category windows as the operator uses them against the simulated system: opened
// from the Item Window and by search, their sheets loading each page once, refusing the
// pages the system has no use for, and going away safely when the session ends.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <algorithm>
#include <map>

#include "admin/CaldraSessionFixture.h"
#include "resources/ResourceIds.h"
#include "shell/ChildFrame.h"
#include "shell/ItemTable.h"
#include "shell/PgmPageRegistry.h"
#include "shell/ProgramQuit.h"
#include "shell/PropertyBasePage.h"
#include "shell/PropertyBaseSheet.h"
#include "ui/DialogDriver.h"
#include "ui/DialogTemplate.h"
#include "ui/HelpViewer.h"
#include "ui/RenderWidget.h"

namespace {

constexpr UINT kStandInTemplates = 0x7000;

struct CallRecord {
    int category;
    int pgm;
};

// Stands in for a programming page: a page on the page base that keeps what the sheet
// asked of it and which page replies were meant for then.
class StandInPage : public CPropertyBasePage {
public:
    explicit StandInPage(int pgm) : CPropertyBasePage(kStandInTemplates + UINT(pgm)) {}
    ~StandInPage() override {
        auto it = Live().find(m_pgmNumber);
        if (it != Live().end() && it->second == this) Live().erase(it);
    }

    static std::map<int, StandInPage*>& Live() {
        static std::map<int, StandInPage*> pages;
        return pages;
    }

    void SetPgmNumber(int pgm) override {
        CPropertyBasePage::SetPgmNumber(pgm);
        Live()[pgm] = this;
    }
    int RequestData() override {
        reads.push_back(Current());
        return read ? read() : TRUE;
    }
    int ApplyData() override {
        applies.push_back(Current());
        if (apply) apply();
        // Touches the page after a wait in which its window may have been closed.
        m_received = 0;
        return TRUE;
    }
    int OnReceiveData() override {
        ++replies;
        if (receive) receive();
        return TRUE;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        CPropertyBasePage::DoDataExchange(pDX);
        if (numberField) DDX_Text(pDX, 1000, number);
    }

    static CallRecord Current() { return {GetApp()->Route().GetCategory(), GetApp()->Route().GetPgm()}; }

    std::function<int()> read;
    std::function<void()> apply;
    std::function<void()> receive;
    std::vector<CallRecord> reads;
    std::vector<CallRecord> applies;
    int replies = 0;
    // The field must hold a number whenever the page is left, as on most pages.
    bool numberField = false;
    int number = 0;
};

// A real read of the numbering plan type: one reply from the system.
int ReadPlanType() {
    CCaldraApp& app = *GetApp();
    app.BeginRequest();
    return app.RequestPPINOPlanType(0, 0);
}

class CategoryWindowTest : public CaldraSessionFixture {
protected:
    void SetUp() override {
        CaldraSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        app->SetCategoryWindowFactory(nullptr);  // the program's own category windows
        for (const CategoryPagesRow& row : CategoryPages) {
            for (int pgm : row.pgms) {
                CString name = GetItemTitle(row.category, pgm);
                const int paren = name.Find("(PGM");
                if (paren > 0) name = name.Left(paren);
                using namespace platform::dlg;
                platform::RegisterDialogTemplate({kStandInTemplates + UINT(pgm), name.c_str(), 0, 0,
                                                  {Group("Setting"), Label("Value"), Edit(1000).Size(80, 0), End()},
                                                  platform::DS_CHILD_PAGE});
            }
        }
    }

    // The page of PGM 105 is left out: a page not built yet is absent from its sheet.
    ScopedPgmPages standIns{[](int pgm) -> std::unique_ptr<CPropertyPage> {
                                auto page = std::make_unique<StandInPage>(pgm);
                                if (pgm == 104) page->read = ReadPlanType;
                                return page;
                            },
                            {105}};

    StandInPage* Page(int pgm) {
        auto it = StandInPage::Live().find(pgm);
        return it == StandInPage::Live().end() ? nullptr : it->second;
    }
    CChildFrame* Window(int category) { return dynamic_cast<CChildFrame*>(frame->FindCategoryWindow(category)); }
    CPropertyBaseSheet* Sheet(int category) {
        CChildFrame* window = Window(category);
        return window ? window->GetSheet() : nullptr;
    }
    platform::DialogDriver Tree() { return platform::DialogDriver(frame->m_itemTree); }

    // Waits until the page's read has been answered and the main window is usable again.
    void ExpectReadAnswered(StandInPage* page, int replies) {
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return page->replies >= replies && !app->IsWaitDialogOpen(); }))
            << "the system's answer never reached PGM " << page->m_pgmNumber;
        EXPECT_EQ(page->replies, replies);
        EXPECT_TRUE(frame->IsWindowEnabled());
    }

    size_t RequestsSent() const { return system.RequestCount(); }

    // An Apply of pgm whose write waits for an answer while ending posts (the system's
    // log-off, a lost line); the wait ends once the category's window has gone with the session.
    void ApplyWaitingWhile(int pgm, int category, UINT ending, WPARAM wParam, QTimer& endWait) {
        Page(pgm)->apply = [this, category, ending, wParam, &endWait] {
            frame->PostMessage(ending, wParam, 0);
            QObject::connect(&endWait, &QTimer::timeout, [this, category, &endWait] {
                if (frame->FindCategoryWindow(category)) return;
                endWait.stop();
                app->CloseWaitDialog();
            });
            endWait.start(1);
            app->AddPendingReplies(1);
            dialogs.Expect(IDD_COMMUNICATING, nullptr);
            app->WaitForReplies();
        };
    }

    QTreeWidget* TreeWidget() { return qobject_cast<QTreeWidget*>(frame->m_itemTree.GetTree()->GetWidget()); }
    // A click of the mouse on the item of the tree with that text, as a person makes it.
    void ClickInTree(const char* text) {
        QTreeWidget* tree = TreeWidget();
        ASSERT_NE(tree, nullptr);
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(items.size(), 1) << text;
        tree->scrollToItem(items.front());
        const QPoint at = tree->visualItemRect(items.front()).center();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
        PumpEvents();
    }
};

TEST_F(CategoryWindowTest, AnItemChosenInTheTreeOpensItsCategoryOnThatPageAndLoadsItOnce) {
    // The operator's very first choice opens its window.
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Numbering Plan Type(PGM 104)"));
    PumpEvents();
    CChildFrame* window = Window(1);
    ASSERT_NE(window, nullptr) << "the first choice in the tree opened nothing";
    EXPECT_EQ(window->GetTitle(), "Pre-Programmed");
    EXPECT_EQ(frame->MDIGetActive(), window);
    EXPECT_EQ(window->GetStyle() & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME), 0u)
        << "a category window must keep the size of its sheet";
    CPropertyBaseSheet* sheet = window->GetSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetPageCount(), 10) << "11 PGMs less the one without a page";
    EXPECT_EQ(sheet->FindPgmPage(105), nullptr);
    EXPECT_EQ(sheet->GetActivePgm(), 104);

    StandInPage* page = Page(104);
    ExpectReadAnswered(page, 1);
    ASSERT_EQ(page->reads.size(), 1u);
    EXPECT_EQ(page->reads[0].category, 1);
    EXPECT_EQ(page->reads[0].pgm, 104);
    EXPECT_EQ(page->m_received, 1);
    EXPECT_EQ(Page(100)->reads.size(), 0u) << "a page never shown was loaded";
    EXPECT_TRUE(platform::DialogDriver(*sheet).IsEnabled(ID_APPLY_NOW));

    // A click on another item of the open category switches the page.
    ASSERT_TRUE(Tree().ClickTreeItem(IDC_ITEM_TREE, "Location Information(PGM 100)"));
    PumpEvents();
    EXPECT_EQ(frame->FindCategoryWindow(1), window) << "one window per category";
    EXPECT_EQ(sheet->GetActivePgm(), 100);
    EXPECT_EQ(Page(100)->reads.size(), 1u);
    EXPECT_EQ(app->Route().GetPgm(), 100);
    // Its category node, or an item without a page, leaves the page shown the current one.
    for (const char* item : {"Pre-Programmed", "Flexible Number Plan - Station Number(PGM 105)"}) {
        ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, item));
        PumpEvents();
        EXPECT_EQ(sheet->GetActivePgm(), 100) << item;
        EXPECT_EQ(app->Route().GetCategory(), 1) << item;
        EXPECT_EQ(app->Route().GetPgm(), 100) << item;
    }

    // A category node opens its window on the first page.
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Tables"));
    PumpEvents();
    ASSERT_NE(Sheet(7), nullptr);
    EXPECT_EQ(Sheet(7)->GetActivePgm(), 220);
    EXPECT_EQ(Window(7)->GetTitle(), "Tables");
    EXPECT_EQ(app->Route().GetCategory(), 7);
    EXPECT_EQ(app->Route().GetPgm(), 220);
}

TEST_F(CategoryWindowTest, SearchListsTheMatchingItemsAndViewOpensTheChosenOne) {
    platform::DialogDriver toolbar(frame->m_toolBar);
    ASSERT_TRUE(toolbar.SetText(IDC_SEARCH_EDIT, "no such item"));
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "Can't find match item");
    EXPECT_EQ(dialogs.Records().size(), 0u) << "no result dialog without a match";

    std::vector<CString> titles;
    std::vector<CString> numbers;
    dialogs.Expect(IDD_SEARCH_RESULT, [&](platform::DialogDriver& results) {
        for (int row = 0; row < results.ListRowCount(IDC_SEARCH_RESULTS); ++row) {
            titles.push_back(results.ListCell(IDC_SEARCH_RESULTS, row, 0));
            numbers.push_back(results.ListCell(IDC_SEARCH_RESULTS, row, 1));
        }
        results.SavePng(platform::ArtefactsDir() + "/caldra-search-result.png");
        results.SelectListRow(IDC_SEARCH_RESULTS, 4);
        results.Click(IDOK);
    });
    ASSERT_TRUE(toolbar.SetText(IDC_SEARCH_EDIT, "pgm 10"));
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    EXPECT_TRUE(dialogs.Pending().empty());
    const std::vector<CString> expected = {"100", "101", "102", "103", "104", "105", "106", "107", "108", "109"};
    EXPECT_EQ(numbers, expected) << "\"pgm 10\" lists the PGMs 10x, whatever the case";
    ASSERT_EQ(titles.size(), 10u);
    EXPECT_EQ(titles[4], "Numbering Plan Type(PGM 104)");

    CChildFrame* window = Window(1);
    ASSERT_NE(window, nullptr) << "View did not open the chosen item";
    EXPECT_EQ(window->GetSheet()->GetActivePgm(), 104);
    ExpectReadAnswered(Page(104), 1);

    // Cancel opens nothing (View at once, below, views the first match, chosen as the list opens).
    window->SendMessage(WM_CLOSE);
    PumpEvents();
    dialogs.Expect(IDD_SEARCH_RESULT, [](platform::DialogDriver& results) {
        results.SelectListRow(IDC_SEARCH_RESULTS, 0);
        results.Cancel();
    });
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    EXPECT_EQ(Window(1), nullptr);

    // Searching for the item already chosen in the tree opens it again.
    dialogs.Expect(IDD_SEARCH_RESULT, [](platform::DialogDriver& results) {
        results.DoubleClickListCell(IDC_SEARCH_RESULTS, 4);
    });
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    ASSERT_NE(Window(1), nullptr) << "a double click on a row is View";
    ExpectReadAnswered(Page(104), 1);

    dialogs.Expect(IDD_SEARCH_RESULT, [](platform::DialogDriver& results) { results.Click(IDOK); });
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    EXPECT_EQ(Sheet(1)->GetActivePgm(), 100) << "View at once did not view the first match";
}

TEST_F(CategoryWindowTest, HotelPagesOnAnOfficeSystemAreRefusedAndSendNothing) {
    const size_t before = RequestsSent();
    ASSERT_EQ(frame->OpenPgmWindow("Hotel", 8, 303), 1);
    PumpEvents();
    StandInPage* page = Page(303);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(boxes.LastText(), " The feature is only for HOTEL Version! \n Check your system category!!");
    EXPECT_TRUE(page->reads.empty());

    boxes.Clear();
    ASSERT_TRUE(platform::DialogDriver(*Sheet(8)).Click(ID_APPLY_NOW));
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), "This menu is only for HOTEL system !!!");
    EXPECT_TRUE(page->applies.empty());
    Drain();
    EXPECT_EQ(RequestsSent(), before) << "a refused hotel page reached the system";

    // The networking pages are the office system's: they load.
    ASSERT_EQ(frame->OpenPgmWindow("Network", 9, 321), 1);
    PumpEvents();
    ASSERT_NE(Page(321), nullptr);
    EXPECT_EQ(Page(321)->reads.size(), 1u);
}

TEST_F(CategoryWindowTest, APageTheVersionKeepsFromLoadingAnswersApplyItself) {
    // 2.2Ah: PGM 230 is of no use any more.
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 230), 1);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), " Check PGM146! \n This feature is not available in this MPB version.");
    EXPECT_TRUE(Page(230)->reads.empty());
    boxes.Clear();
    ASSERT_TRUE(platform::DialogDriver(*Sheet(7)).Click(ID_APPLY_NOW));
    PumpEvents();
    EXPECT_EQ(Page(230)->applies.size(), 1u) << "the sheet has no Apply gate for this page";
    EXPECT_EQ(boxes.Count(), 0) << "the sheet spoke for the page: " << boxes.LastText();

    // Reload reads even a refused page, as the operator asked.
    frame->Command(ID_RELOAD);
    PumpEvents();
    EXPECT_EQ(Page(230)->reads.size(), 1u);
}

// An item without a page says so and opens nothing: no other item's page stands in for it.
TEST_F(CategoryWindowTest, AnItemWithoutAPageSaysItIsNotBuiltAndShowsNoOtherPage) {
    const char* const notBuilt =
        "Flexible Number Plan - Station Number(PGM 105) is not built yet: this version of Caldra has no page for it.";
    boxes.Clear();
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Flexible Number Plan - Station Number(PGM 105)"));
    PumpEvents();
    EXPECT_EQ(Window(1), nullptr) << "a window opened on another item's page";
    EXPECT_EQ(boxes.LastText(), notBuilt);

    // With its category open on another page, that page stays as it was.
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    ExpectReadAnswered(Page(104), 1);
    boxes.Clear();
    EXPECT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 105), 0);
    EXPECT_EQ(boxes.LastText(), notBuilt);
    EXPECT_EQ(Sheet(1)->GetActivePgm(), 104);
    EXPECT_EQ(app->Route().GetPgm(), 104);

    // A category none of whose items has a page opens no empty window.
    ScopedPgmPages none{[](int pgm) -> std::unique_ptr<CPropertyPage> { return std::make_unique<StandInPage>(pgm); },
                        {105, 190, 191}};
    boxes.Clear();
    EXPECT_EQ(frame->OpenPgmWindow("Station Group", 5, -1), 0);
    EXPECT_EQ(Window(5), nullptr) << "an empty category window opened";
    EXPECT_EQ(boxes.LastText(), "Station Group is not built yet: this version of Caldra has no page of its items.");
}

TEST_F(CategoryWindowTest, ATabShownBeforeIsNotReadAgainButReloadReadsTheActivePage) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    ExpectReadAnswered(Page(104), 1);
    CPropertyBaseSheet* sheet = Sheet(1);
    platform::DialogDriver tabs(*sheet);

    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 0));
    PumpEvents();
    EXPECT_EQ(Page(100)->reads.size(), 1u);
    EXPECT_EQ(app->Route().GetPgm(), 100);
    // Its category node, or an item without a page, leaves the page shown the current one.
    for (const char* item : {"Pre-Programmed", "Flexible Number Plan - Station Number(PGM 105)"}) {
        ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, item));
        PumpEvents();
        EXPECT_EQ(sheet->GetActivePgm(), 100) << item;
        EXPECT_EQ(app->Route().GetCategory(), 1) << item;
        EXPECT_EQ(app->Route().GetPgm(), 100) << item;
    }
    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 4));
    PumpEvents();
    EXPECT_EQ(sheet->GetActivePgm(), 104);
    EXPECT_EQ(app->Route().GetPgm(), 104) << "the tab change did not make its page the current one";
    const size_t before = RequestsSent();
    Drain();
    EXPECT_EQ(Page(104)->reads.size(), 1u) << "switching back read the page again";
    EXPECT_EQ(RequestsSent(), before);

    // Reload from its accelerator while a field of the page has the focus.
    frame->GetWidget()->activateWindow();
    QWidget* field = Page(104)->GetDlgItem(1000)->GetWidget();
    field->setFocus();
    PumpEvents();
    QTest::keyClick(field, Qt::Key_R, Qt::ControlModifier);
    ExpectReadAnswered(Page(104), 2);
    EXPECT_EQ(Page(104)->reads.size(), 2u);
    EXPECT_EQ(RequestsSent(), before + 1);
}

TEST_F(CategoryWindowTest, EachRequestPathMakesItsPageTheOneRepliesGoTo) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    ExpectReadAnswered(Page(104), 1);
    ASSERT_EQ(frame->OpenPgmWindow("Station Base Program", 2, 111), 1);
    PumpEvents();
    EXPECT_EQ(app->Route().GetCategory(), 2);
    EXPECT_EQ(app->Route().GetPgm(), 111);

    // Focusing the other window makes its active page the target.
    frame->MDIActivate(Window(1));
    PumpEvents();
    EXPECT_EQ(app->Route().GetCategory(), 1);
    EXPECT_EQ(app->Route().GetPgm(), 104);
    frame->MDIActivate(Window(2));
    PumpEvents();
    EXPECT_EQ(app->Route().GetCategory(), 2);

    // Apply in the window behind: the write's answer must reach its page.
    ASSERT_TRUE(platform::DialogDriver(*Sheet(1)).Click(ID_APPLY_NOW));
    PumpEvents();
    ASSERT_EQ(Page(104)->applies.size(), 1u);
    EXPECT_EQ(Page(104)->applies[0].category, 1);
    EXPECT_EQ(Page(104)->applies[0].pgm, 104);

    // A reply for the page read last reaches it, not the page of the focused window.
    Window(1)->Reload();
    ExpectReadAnswered(Page(104), 2);
    EXPECT_EQ(Page(111)->replies, 0);
}

TEST_F(CategoryWindowTest, ClosedWindowsOpenAnewAndHiddenOnesComeBack) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    ExpectReadAnswered(Page(104), 1);
    CChildFrame* first = Window(1);

    // Close (the sheet's button) only hides the window.
    ASSERT_TRUE(platform::DialogDriver(*first->GetSheet()).Click(IDCANCEL));
    PumpEvents();
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_EQ(Window(1), first);
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Location Information(PGM 100)"));
    PumpEvents();
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_EQ(first->GetSheet()->GetActivePgm(), 100);

    // The close box ends it; choosing the category again builds it anew and reads again.
    first->SendMessage(WM_CLOSE);
    PumpEvents();
    EXPECT_EQ(Window(1), nullptr);
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Numbering Plan Type(PGM 104)"));
    PumpEvents();
    ASSERT_NE(Window(1), nullptr);
    ExpectReadAnswered(Page(104), 1);
    EXPECT_EQ(Page(104)->reads.size(), 1u) << "the new window's page";
}

// A test keeps the windows of one system while logged on to another: taken out, the
// frame opens new ones; put back, they are found again, and one whose category was
// opened meanwhile goes.
TEST_F(CategoryWindowTest, WindowsTakenOutOfTheFrameComeBackAndADuplicateGoes) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    ExpectReadAnswered(Page(104), 1);
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 220), 1);
    PumpEvents();
    CChildFrame* preProgrammed = Window(1);
    CChildFrame* tables = Window(7);
    const HWND tablesHandle = tables->GetSafeHwnd();

    auto taken = frame->TakeCategoryWindows();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(Window(1), nullptr);
    EXPECT_EQ(Window(7), nullptr);
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 220), 1);
    PumpEvents();
    CChildFrame* newTables = Window(7);
    ASSERT_NE(newTables, nullptr);
    EXPECT_NE(newTables, tables);

    frame->PutBackCategoryWindows(std::move(taken));
    PumpEvents();
    EXPECT_EQ(Window(1), preProgrammed);
    EXPECT_EQ(Window(7), newTables) << "the window open now stays";
    EXPECT_FALSE(IsWindow(tablesHandle)) << "the one put back beside it is destroyed";
}

// The main window's title names the category window in front, and only while one is.
TEST_F(CategoryWindowTest, TheMainTitleLosesTheCategoryWhenNoCategoryWindowIsLeft) {
    const QString base = "VARO-Series Caldra Software";
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    ASSERT_EQ(frame->OpenPgmWindow("Station Base Program", 2, 111), 1);
    PumpEvents();
    EXPECT_EQ(frame->GetWidget()->windowTitle(), base + " - Station Base Program");

    // Hiding the one in front leaves the other in front; hiding that one too leaves none.
    ASSERT_TRUE(platform::DialogDriver(*Window(2)->GetSheet()).Click(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(frame->GetWidget()->windowTitle(), base + " - Pre-Programmed");
    EXPECT_EQ(app->Route().GetCategory(), 1) << "replies go to the window in front";
    ASSERT_TRUE(platform::DialogDriver(*Window(1)->GetSheet()).Click(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(frame->GetWidget()->windowTitle(), base) << "the title names a category window no longer shown";

    ASSERT_EQ(frame->OpenPgmWindow("Station Base Program", 2, 111), 1);
    PumpEvents();
    EXPECT_EQ(frame->GetWidget()->windowTitle(), base + " - Station Base Program");
    Window(2)->SendMessage(WM_CLOSE);
    PumpEvents();
    EXPECT_EQ(frame->GetWidget()->windowTitle(), base) << "the title names a category window that was closed";
}

TEST_F(CategoryWindowTest, AWindowClosedWithEditsNotAppliedShowsWhatTheSystemHoldsWhenReopened) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 104), 1);
    StandInPage* page = Page(104);
    ASSERT_NE(page, nullptr);
    // The page shows what it read: the plan type the system answered.
    page->receive = [page] {
        page->SetDlgItemText(1000, CString::Formatted("%u", unsigned(GetApp()->GetReplyBuffer().GetElements()[0])));
    };
    ExpectReadAnswered(page, 1);
    const CString read = platform::DialogDriver(*page).Text(1000);
    ASSERT_FALSE(read.IsEmpty());
    CPropertyBaseSheet* sheet = Sheet(1);
    platform::DialogDriver tabs(*sheet);
    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 0));
    PumpEvents();
    ASSERT_EQ(Page(100)->reads.size(), 1u);
    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 4));
    PumpEvents();

    // An edit, then Close without Apply.
    ASSERT_TRUE(platform::DialogDriver(*page).SetText(1000, "77"));
    ASSERT_TRUE(tabs.Click(IDCANCEL));
    PumpEvents();
    ASSERT_FALSE(Window(1)->IsWindowVisible());

    // Chosen again: the page reads the system again and shows its answer, not the edit.
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Numbering Plan Type(PGM 104)"));
    PumpEvents();
    EXPECT_TRUE(Window(1)->IsWindowVisible());
    ExpectReadAnswered(page, 2);
    EXPECT_EQ(page->reads.size(), 2u);
    EXPECT_EQ(platform::DialogDriver(*page).Text(1000), read) << "the edit never written is shown as the system's";
    // A tab shown before the Close reads again when chosen; once read, it is not read again.
    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 0));
    PumpEvents();
    EXPECT_EQ(Page(100)->reads.size(), 2u);
    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 4));
    Drain();
    EXPECT_EQ(page->reads.size(), 2u);
    ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 0));
    PumpEvents();
    EXPECT_EQ(Page(100)->reads.size(), 2u);

    // A refused page stays refused when its window comes back.
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 230), 1);
    PumpEvents();
    ASSERT_TRUE(platform::DialogDriver(*Sheet(7)).Click(IDCANCEL));
    boxes.Clear();
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, -1), 1);
    PumpEvents();
    EXPECT_EQ(boxes.LastText(), " Check PGM146! \n This feature is not available in this MPB version.");
    EXPECT_TRUE(Page(230)->reads.empty());
}

TEST_F(CategoryWindowTest, AClickInTheItemTreeLeavesTheKeysInTheTree) {
    // The control of the main window that has the keys whenever the main window is active
    // (a wait window may be active for a moment while a page reads).
    auto keys = [this] { return frame->GetWidget()->focusWidget(); };
    frame->GetWidget()->activateWindow();
    PumpEvents();
    ClickInTree("Tables");
    ASSERT_NE(Window(7), nullptr) << "the click opened no window";
    QTreeWidget* tree = TreeWidget();
    EXPECT_EQ(keys(), tree) << "the new window took the keys from the tree";

    // A page that reads shows the wait window meanwhile; the main window, active again, has
    // the keys in the tree.
    ClickInTree("Numbering Plan Type(PGM 104)");
    ExpectReadAnswered(Page(104), 1);
    EXPECT_EQ(Sheet(1)->GetActivePgm(), 104);
    frame->GetWidget()->activateWindow();
    PumpEvents();
    EXPECT_EQ(QApplication::focusWidget(), tree);
    // The arrow keys move in the tree, and each item they reach is shown.
    QTest::keyClick(keys(), Qt::Key_Down);
    PumpEvents();
    EXPECT_EQ(tree->currentItem()->text(0), "Flexible Number Plan - Station Number(PGM 105)");
    QTest::keyClick(keys(), Qt::Key_Down);
    PumpEvents();
    EXPECT_EQ(tree->currentItem()->text(0), GetItemTitle(1, 106).c_str());
    EXPECT_EQ(Sheet(1)->GetActivePgm(), 106);
    EXPECT_EQ(keys(), tree);
}

TEST_F(CategoryWindowTest, TheSearchResultsOpenWithTheFirstMatchChosenAndEnterViewsIt) {
    platform::DialogDriver toolbar(frame->m_toolBar);
    int selected = -2;
    dialogs.Expect(IDD_SEARCH_RESULT, [&](platform::DialogDriver& results) {
        selected = results.SelectedListRow(IDC_SEARCH_RESULTS);
        // The keys go to the control the dialog gives the focus to as it comes up.
        QWidget* list = results.Window().GetDlgItem(IDC_SEARCH_RESULTS)->GetWidget();
        QWidget* focus = results.Window().GetWidget()->focusWidget();
        ASSERT_EQ(focus, list) << "the keys are not in the list";
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Return);
    });
    ASSERT_TRUE(toolbar.SetText(IDC_SEARCH_EDIT, "pgm 10"));
    ASSERT_TRUE(toolbar.PressKey(VK_RETURN, IDC_SEARCH_EDIT));
    PumpEvents();
    EXPECT_TRUE(dialogs.Pending().empty());
    EXPECT_EQ(selected, 0) << "no match was chosen";
    ASSERT_NE(Window(1), nullptr) << "Enter did not view the chosen match";
    EXPECT_EQ(Sheet(1)->GetActivePgm(), 101) << "the second match, reached by one arrow key";
}

TEST_F(CategoryWindowTest, EscapeClosesTheHelpViewer) {
    ASSERT_EQ(frame->OpenPgmWindow("CO Line Base Program", 3, 141), 1);
    PumpEvents();
    frame->Command(ID_HELP);
    CHelpViewer* viewer = CHelpViewer::Current();
    ASSERT_NE(viewer, nullptr);
    viewer->GetWidget()->activateWindow();
    PumpEvents();
    ASSERT_TRUE(platform::DialogDriver(*viewer).PressKey(VK_ESCAPE));
    PumpEvents();
    EXPECT_EQ(CHelpViewer::Current(), nullptr) << "Escape left the help open";
}

TEST_F(CategoryWindowTest, TheSessionEndingWhileAWriteWaitsDestroysTheWindowsSafely) {
    ASSERT_EQ(frame->OpenPgmWindow("Pre-Programmed", 1, 100), 1);
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 220), 1);
    PumpEvents();
    QTimer endWait;
    // The system's log-off arrives while the write waits for its answer.
    ApplyWaitingWhile(220, 7, WM_PROTOCOL_LOGON_EVENT, kLogOffAccepted, endWait);
    ASSERT_TRUE(platform::DialogDriver(*Sheet(7)).Click(ID_APPLY_NOW));
    EXPECT_EQ(app->LogonState().IsLoggedOn(), 0);
    EXPECT_EQ(frame->FindCategoryWindow(7), nullptr);
    PumpEvents();
    EXPECT_EQ(frame->GetChildren().size(), 0u) << "a category window outlived the session";
    EXPECT_TRUE(StandInPage::Live().empty()) << "the pages are gone with their windows";

    // And with nothing waiting, at once.
    app->LogonState().SetLoggedOn(1);
    ASSERT_EQ(frame->OpenPgmWindow("Tables", 7, 221), 1);
    PumpEvents();
    frame->DestroyAllCategoryWindows();
    PumpEvents();
    EXPECT_EQ(frame->GetChildren().size(), 0u);
    EXPECT_TRUE(StandInPage::Live().empty());
}

// The line lost while a write of PGM 180 waits, the System window open on PGM 160 and 180
// and no page's field a number: the window goes with its pages as they are, and quietly.
TEST_F(CategoryWindowTest, TheSessionEndingChecksNoPageOfTheWindowsItDestroys) {
    ASSERT_EQ(frame->OpenPgmWindow("System Base Program", 4, 160), 1);
    PumpEvents();
    ASSERT_EQ(frame->OpenPgmWindow("System Base Program", 4, 180), 1);
    PumpEvents();
    for (auto& [pgm, page] : StandInPage::Live()) page->numberField = true;
    QTimer endWait;
    ApplyWaitingWhile(180, 4, WM_PROTOCOL_LINE_LOST, 0, endWait);
    boxes.Clear();
    ASSERT_TRUE(platform::DialogDriver(*Sheet(4)).Click(ID_APPLY_NOW));
    PumpEvents();
    ASSERT_EQ(frame->GetChildren().size(), 0u);
    const auto records = boxes.Records();
    EXPECT_EQ(std::ranges::count(records, CString("Please enter an integer."), &platform::MessageBoxRecord::text), 0)
        << "the pages of a window going away were checked";
}

TEST_F(CategoryWindowTest, HelpOpensTheTopicOfTheActivePage) {
    ASSERT_EQ(frame->OpenPgmWindow("CO Line Base Program", 3, 141), 1);
    PumpEvents();
    frame->Command(ID_HELP);
    const platform::HelpRequest request = platform::LastHelpRequest();
    EXPECT_EQ(request.file, ".\\help\\caldra.hlp");
    EXPECT_EQ(request.command, HELP_KEY);
    EXPECT_EQ(request.keyword, GetItemTitle(3, 141));
    CHelpViewer* viewer = CHelpViewer::Current();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->TopicFound()) << "the help file has no topic " << request.keyword.c_str();
    CHelpViewer::CloseCurrent();
}

TEST_F(CategoryWindowTest, TheItemWindowKeepsItsTreeWhateverTheKeys) {
    platform::DialogDriver tree = Tree();
    EXPECT_EQ(frame->m_itemTree.GetTree()->GetCount(), 13u + 119u) << "13 categories and their items";
    tree.PressKey(VK_ESCAPE, IDC_ITEM_TREE);
    tree.PressKey(VK_RETURN, IDC_ITEM_TREE);
    PumpEvents();
    EXPECT_TRUE(frame->m_itemTree.IsWindowVisible());
    EXPECT_TRUE(frame->m_itemBar.IsVisible());

    // Logged off, a choice opens nothing.
    app->LogonState().SetLoggedOn(0);
    ASSERT_TRUE(tree.SelectTreeItem(IDC_ITEM_TREE, "Tables"));
    PumpEvents();
    EXPECT_EQ(Window(7), nullptr);
}

TEST_F(CategoryWindowTest, AnUnknownCategoryEndsTheProgramWithItsMessage) {
    std::vector<QuitMode> quits;
    SetQuitHandler([&](QuitMode mode, int) { quits.push_back(mode); });
    CPropertyBaseSheet sheet(app->PageServices(), app->Route());
    EXPECT_EQ(sheet.CreatePages(14), 0);
    EXPECT_EQ(boxes.LastText(), "내부 오류 : 프로그램을 종료합니다.");
    EXPECT_EQ(quits.size(), 1u);
    SetQuitHandler(nullptr);
}

// The window lies wholly inside the workspace, which needs no scroll bars.
void ExpectInWorkspace(QMdiArea& area, QWidget* child) {
    const QRect inArea(child->mapTo(area.viewport(), QPoint(0, 0)), child->size());
    EXPECT_TRUE(area.viewport()->rect().contains(inArea))
        << "a " << child->width() << " x " << child->height() << " window at (" << inArea.x() << ", " << inArea.y()
        << ") in a " << area.viewport()->width() << " x " << area.viewport()->height() << " area";
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
}

// The program's own pages, as the operator sees them in the main window at its first size.
class FirstSizeTest : public CaldraSessionFixture {
protected:
    void SetUp() override {
        CaldraSessionFixture::SetUp();
        if (HasFatalFailure()) return;
        app->SetCategoryWindowFactory(nullptr);
    }
};

TEST_F(FirstSizeTest, EveryCategoryWindowFitsBesideTheItemWindowWithApplyAndCloseInSight) {
    QWidget* main = frame->GetWidget();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const MainFrameSize started = FirstMainFrameSize(screen.width(), screen.height());
    // Where the screen is narrower than that, the window's borders are kept on it too.
    const QSize borders = main->frameGeometry().size() - main->size();
    EXPECT_EQ(main->size(), QSize(started.width, started.height).boundedTo(screen.size() - borders))
        << "the first size is not the one the screen allows";
    const struct {
        QSize screen;
        QSize first;
    } screens[] = {{{1366, 728}, {1280, 680}}, {{1920, 1040}, {1280, 680}}, {{1024, 728}, {1024, 680}},
                   {{800, 560}, {800, 520}}};
    for (const auto& c : screens) {
        const MainFrameSize first = FirstMainFrameSize(c.screen.width(), c.screen.height());
        EXPECT_EQ(QSize(first.width, first.height), c.first) << c.screen.width() << " x " << c.screen.height();
    }
    // The operator's 1366 x 768 screen, with a panel of 40 pixels.
    const MainFrameSize first = FirstMainFrameSize(1366, 728);
    main->resize(first.width, first.height);
    PumpEvents();
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    for (const CategoryPagesRow& row : CategoryPages) {
        SCOPED_TRACE(row.label);
        // A category none of whose pages is built yet opens no window at all.
        if (!std::ranges::any_of(row.pgms, HasPageForPgm)) {
            EXPECT_EQ(frame->OpenPgmWindow(row.label, row.category, -1), 0);
            EXPECT_EQ(frame->FindCategoryWindow(row.category), nullptr);
            continue;
        }
        ASSERT_EQ(frame->OpenPgmWindow(row.label, row.category, -1), 1);
        PumpEvents();
        CChildFrame* window = dynamic_cast<CChildFrame*>(frame->FindCategoryWindow(row.category));
        ASSERT_NE(window, nullptr);
        ExpectInWorkspace(*area, window->GetWidget());
        for (int button : {ID_APPLY_NOW, IDCANCEL}) {
            QWidget* w = window->GetSheet()->GetDlgItem(button)->GetWidget();
            ASSERT_TRUE(w->isVisible());
            const QRect shown(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "button " << button << " out of sight";
        }
        if (row.category == 1) {
            frame->UpdateCommandUI();
            Drain();
            EXPECT_TRUE(platform::RenderWindowToPng(main, platform::ArtefactsDir() + "/caldra-first-size.png"));
        }
        window->SendMessage(WM_CLOSE);
        PumpEvents();
    }
}

// Opened one after another and left open, as by searching "pgm 190", "pgm 340" and
// "pgm 220" with the System window open, every category window lies wholly inside the
// workspace.
TEST_F(FirstSizeTest, CategoryWindowsOpenedOneAfterAnotherLieWhollyInTheWorkspace) {
    QWidget* main = frame->GetWidget();
    const MainFrameSize first = FirstMainFrameSize(1366, 728);
    main->resize(first.width, first.height);
    PumpEvents();
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const struct {
        const char* label;
        int category, pgm;
    } opened[] = {{"System Base Program", 4, -1}, {"Station Group", 5, 190}, {"VoIP", 10, 340}, {"Tables", 7, 220}};
    for (const auto& o : opened) {
        SCOPED_TRACE(o.label);
        ASSERT_EQ(frame->OpenPgmWindow(o.label, o.category, o.pgm), 1);
        PumpEvents();
        ExpectInWorkspace(*area, frame->FindCategoryWindow(o.category)->GetWidget());
    }
}

TEST_F(CategoryWindowTest, PictureOfTheMainWindowWithTheItemWindowAndACategoryWindow) {
    ASSERT_TRUE(Tree().SelectTreeItem(IDC_ITEM_TREE, "Station Attribute l(PGM 111)"));
    PumpEvents();
    ASSERT_NE(Window(2), nullptr);
    frame->m_itemTree.GetTree()->EnsureVisible(frame->m_itemTree.GetTree()->GetSelectedItem());
    frame->UpdateCommandUI();
    Drain();
    ASSERT_TRUE(platform::RenderWindowToPng(frame->GetWidget(), platform::ArtefactsDir() + "/caldra-category-window.png"));
}

}  // namespace
