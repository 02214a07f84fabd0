// Property sheets: pages in order, first activation announcing itself to the sheet,
// Apply, and a report-view list edited through a cell.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTabBar>
#include <memory>
#include <vector>

#include "core/MessageBox.h"
#include "ui/DialogDriver.h"
#include "ui/PropertySheet.h"
#include "ui/ScriptedDialogs.h"
#include "ui/Ui.h"

using namespace platform;
using namespace platform::dlg;

namespace {

// Builds property sheets from registered page templates and works them as an operator would,
// through DialogDriver. A page reports its first initialisation to g_log and posts WM_PAGE_READY
// to its sheet, which adds its own entries, so the log gives the order of tab change,
// initialisation and announcement. Modal dialogs and message boxes are answered by scripts that
// must be set up before the step that opens them. The number sheet shows when a page's fields are
// checked and when they must not be.
constexpr UINT WM_PAGE_READY = WM_USER + 0x200;
constexpr UINT kAttrPage = 9201;
constexpr UINT kGroupPage = 9202;
constexpr UINT kOnOffDlg = 9203;
constexpr UINT kAmpersandPage = 9204;
constexpr UINT kTabsDlg = 9205;
constexpr UINT kNumberPage = 9206;

// The attribute page has a list and an edit button and the group page has neither, though
// CAttrPage serves both. Id 1300 is an edit in one template and a tab control in another, which is
// no clash because ids count only within their own dialog.
void RegisterPageTemplates() {
    RegisterDialogTemplate({kAttrPage, "Station Attribute l", 0, 0,
                            {Group("Range"), Row(), Label("From"), Value(1257), Label("To"), Value(1258),
                             Button(1122, "Setting"), End(), End(), List(1118).Size(220, 120),
                             Button(1123, "Setting Status")},
                            DS_CHILD_PAGE});
    RegisterDialogTemplate({kGroupPage, "Station Group", 0, 0,
                            {Label("Group :"), DropList(1463), Check(1069, "Enabled")},
                            DS_CHILD_PAGE});
    RegisterDialogTemplate({kAmpersandPage, "Centralized Attendant & VPN CO Group Assignment", 0, 0,
                            {Label("Group :"), DropList(1463)}, DS_CHILD_PAGE});
    RegisterDialogTemplate({kNumberPage, "Timer", 0, 0, {Label("Seconds"), Edit(1300)}, DS_CHILD_PAGE});
    RegisterDialogTemplate({kTabsDlg, "Tabs", 0, 0, {Tab(1300)}});
    RegisterDialogTemplate({kOnOffDlg, "Set On/Off", 0, 0,
                            Controls({{Group("Status"), Radio(1010, "On"), Radio(1011, "Off"), End()}, OkCancel()})});
}

// The choice dialog a cell edit opens.
class COnOffDlg : public CDialog {
public:
    COnOffDlg() : CDialog(kOnOffDlg) {}
    int m_choice = 1;  // 1 On, 2 Off
    // The base call comes first, then the radio button that matches m_choice is checked. The
    // caller must therefore set m_choice before DoModal.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        CheckRadioButton(1010, 1011, m_choice == 1 ? 1010 : 1011);
        return TRUE;
    }
    // Reads the buttons while the dialog still exists, then closes it. Cancel does not come
    // through here and so leaves m_choice as it was.
    void OnOK() override {
        m_choice = IsDlgButtonChecked(1010) ? 1 : 2;
        EndDialog(IDOK);
    }
};

// Shared by the pages and their sheet, and emptied by SetUp, so that their entries form one
// sequence.
std::vector<std::string> g_log;

class CAttrPage : public CPropertyPage {
public:
    // The mapping does no harm on the group page: it has no button 1123, so the handler is not
    // reached there.
    explicit CAttrPage(UINT id, int pgm) : CPropertyPage(id), m_pgm(pgm) {
        MapClicked(1123, [this] { EditStatus(); });
    }
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        g_log.push_back("init " + std::to_string(m_pgm));
        // Posted, not sent: the sheet answers by asking for its active page, which has to wait
        // until this activation is complete. The log therefore reads "init 111", then "ready 111".
        GetParent()->PostMessage(WM_PAGE_READY);
        // Null on the group page, whose template has no list.
        if (auto* list = static_cast<CListCtrl*>(GetDlgItem(1118))) {
            list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
            list->InsertColumn(0, "Item", LVCFMT_CENTER, 170);
            list->InsertColumn(1, "Status", LVCFMT_CENTER, 50);
            const char* rows[][2] = {{"Call Waiting", "ON"}, {"Paging", "OFF"}, {"Forward", "ON"}};
            for (int r = 0; r < 3; ++r) {
                // The row has to exist before its second column can be filled: InsertItem sets
                // column 0 and SetItemText column 1.
                list->InsertItem(r, rows[r][0]);
                list->SetItemText(r, 1, rows[r][1]);
            }
        }
        return TRUE;
    }
    // Counts the calls, so a test can tell a page that was applied from one that was passed over.
    // TRUE accepts the apply.
    BOOL OnApply() override {
        ++applied;
        return TRUE;
    }
    // Edits the status cell of the selected row through the choice dialog.
    void EditStatus() {
        auto* list = static_cast<CListCtrl*>(GetDlgItem(1118));
        // Starting from -1 searches from the first row; a negative result means that nothing is
        // selected, and the dialog is then not opened.
        int row = list->GetNextItem(-1, LVNI_SELECTED);
        if (row < 0) return;
        COnOffDlg dlg;
        // Any word other than "ON" opens the dialog on Off.
        dlg.m_choice = list->GetItemText(row, 1) == "ON" ? 1 : 2;
        if (dlg.DoModal() != IDOK) return;
        list->SetItemText(row, 1, dlg.m_choice == 1 ? "ON" : "OFF");
        // Reached only after OK, so a cancelled edit changes neither the cell nor the state of
        // Apply.
        SetModified(TRUE);
    }
    int m_pgm;
    int applied = 0;
};

// A sheet of three pages that logs both the operator's tab changes and the announcements of its
// pages.
class CCategorySheet : public CPropertySheet {
public:
    CCategorySheet() : CPropertySheet("Station Base Program") {
        for (int pgm : {111, 112, 113}) {
            // Pages 111 and 113 share the attribute template and 112 uses the group one. The
            // vector owns the pages; when it grows only the owning pointers move, so the addresses
            // given to AddPage stay good.
            m_pages.push_back(std::make_unique<CAttrPage>(pgm == 112 ? kGroupPage : kAttrPage, pgm));
            AddPage(m_pages.back().get());
        }
        MapMessage(WM_PAGE_READY, [this](WPARAM, LPARAM) -> LRESULT {
            // The cast holds because this sheet adds nothing but CAttrPage objects, whatever their
            // template.
            auto* page = static_cast<CAttrPage*>(GetActivePage());
            g_log.push_back("ready " + std::to_string(page->m_pgm));
            return 0;
        });
        MapNotify(AFX_IDC_TAB_CONTROL, TCN_SELCHANGE, [this](NMHDR*, LRESULT*) {
            // Asks the tab control rather than GetActivePage because the notice comes before the
            // new page is set up: "tab 112" is logged ahead of "init 112".
            int tab = GetTabControl()->GetCurSel();
            g_log.push_back("tab " + std::to_string(static_cast<CAttrPage*>(GetPage(tab))->m_pgm));
        });
    }
    std::vector<std::unique_ptr<CAttrPage>> m_pages;
};

// A page whose field must hold an integer whenever the page is left.
class CNumberPage : public CPropertyPage {
public:
    CNumberPage() : CPropertyPage(kNumberPage) {}
    BOOL OnInitDialog() override {
        CPropertyPage::OnInitDialog();
        ++inits;
        return TRUE;
    }
    // Serves both directions, filling the field from m_value and reading it back. Text that is no
    // integer, such as "" or "ab", makes the reading fail with a message box, and the page is not
    // left.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1300, m_value); }
    int m_value = 0;
    // Stays 0 for a page that was never shown, which reveals a page created by accident.
    int inits = 0;
};

class CNumberSheet : public CPropertySheet {
public:
    CNumberSheet() : CPropertySheet("System Base Program") {
        // The array is a member and is fully built before the constructor body runs, so the
        // addresses handed over are already those of complete pages.
        for (auto& page : m_pages) AddPage(&page);
    }
    CNumberPage m_pages[5];
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPageTemplates();
        g_log.clear();
    }
};

// What a tab bar draws for its text: "&&" is one "&", a single "&" only marks a key.
std::string DrawnText(const QString& text) {
    QString drawn;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && ++i >= text.size()) break;
        drawn += text[i];
    }
    return drawn.toStdString();
}

TEST_F(PropertySheetTest, ATabShowsItsCaptionAsWrittenAmpersandsIncluded) {
    const char* caption = "Centralized Attendant & VPN CO Group Assignment";
    CPropertyPage page(kAmpersandPage);
    CPropertySheet sheet("Network");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    auto* bar = qobject_cast<QTabBar*>(sheet.GetTabControl()->GetWidget());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(DrawnText(bar->tabText(0)), caption) << "the page's tab";
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), caption);

    // Tabs a program adds and renames itself.
    CDialog dlg(kTabsDlg);
    ASSERT_TRUE(dlg.Create(kTabsDlg));
    auto* tabs = static_cast<CTabCtrl*>(dlg.GetDlgItem(1300));
    ASSERT_NE(tabs, nullptr);
    bar = qobject_cast<QTabBar*>(tabs->GetWidget());
    ASSERT_NE(bar, nullptr);
    // A plain ampersand, a doubled one and one standing alone. To draw "R&&D" as written, the tab
    // bar has to hold four ampersands, while GetItemText must still return two.
    for (const char* text : {"Fish & Chips", "R&&D", "&"}) {
        SCOPED_TRACE(text);
        ASSERT_EQ(tabs->InsertItem(0, text), 0);
        EXPECT_EQ(DrawnText(bar->tabText(0)), text);
        EXPECT_EQ(tabs->GetItemText(0), text);
        const CString renamed = CString::Formatted("%s again", text);
        ASSERT_TRUE(tabs->SetItemText(0, renamed));
        EXPECT_EQ(DrawnText(bar->tabText(0)), renamed.c_str());
        EXPECT_EQ(tabs->GetItemText(0), renamed);
        // Empties the control again, so that the next text is also inserted at index 0.
        ASSERT_TRUE(tabs->DeleteItem(0));
    }
    dlg.DestroyWindow();
}

TEST_F(PropertySheetTest, PagesActivateInOrderAndAnnounceTheirFirstActivationOnly) {
    CCategorySheet sheet;
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(1), "Station Group") << "a tab shows its page's caption";
    QCoreApplication::processEvents();
    EXPECT_EQ(g_log, (std::vector<std::string>{"init 111", "ready 111"}))
        << "only the first page is initialised when the sheet opens";

    DialogDriver d(sheet);
    g_log.clear();
    // Events are run after each selection, so that the posted WM_PAGE_READY is handled while the
    // page that sent it is still the active one.
    ASSERT_TRUE(d.SelectTab(AFX_IDC_TAB_CONTROL, 1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(d.SelectTab(AFX_IDC_TAB_CONTROL, 2));
    QCoreApplication::processEvents();
    ASSERT_TRUE(d.SelectTab(AFX_IDC_TAB_CONTROL, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(g_log, (std::vector<std::string>{"tab 112", "init 112", "ready 112", "tab 113", "init 113",
                                               "ready 113", "tab 111"}))
        << "a page shown before is not initialised again";
    EXPECT_EQ(sheet.GetActiveIndex(), 0);

    g_log.clear();
    // Page 113 was initialised earlier, so neither an "init" nor a "ready" entry is due either.
    sheet.SetActivePage(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_log.empty()) << "selecting a page from code is not the operator's tab change";
    EXPECT_EQ(static_cast<CAttrPage*>(sheet.GetActivePage())->m_pgm, 113);
}

TEST_F(PropertySheetTest, ReportListIsEditedThroughACellAndAppliedFromTheSheet) {
    CCategorySheet sheet;
    ASSERT_TRUE(sheet.Create());
    // A modeless sheet shows its buttons only when its owner does.
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
    sheet.GetDlgItem(ID_APPLY_NOW)->ShowWindow(SW_SHOW);
    auto& page = *sheet.m_pages[0];
    DialogDriver d(page);

    ScriptedDialogs dialogs;
    // Queued before the click, because the click does not return until the modal dialog it opens
    // has been closed.
    dialogs.Expect(kOnOffDlg, [](DialogDriver& choice) {
        EXPECT_TRUE(choice.IsChecked(1010)) << "the dialog starts on the cell's word";
        choice.Click(1011);
        choice.Ok();
    });
    // Row 2 is "Forward", which starts as "ON"; choosing Off therefore gives a visible change.
    ASSERT_TRUE(d.SelectListRow(1118, 2));
    ASSERT_TRUE(d.Click(1123));
    EXPECT_EQ(d.ListCell(1118, 2, 1), "OFF");
    EXPECT_EQ(d.ListCell(1118, 0, 1), "ON") << "other rows keep their cells";

    dialogs.Expect(kOnOffDlg, [](DialogDriver& choice) {
        choice.Click(1010);
        choice.Cancel();
    });
    ASSERT_TRUE(d.Click(1123));
    EXPECT_EQ(d.ListCell(1118, 2, 1), "OFF") << "Cancel leaves the cell as it was";

    DialogDriver sheetDriver(sheet);
    // The change dates from the first edit: the cancelled one neither set the mark nor took it
    // away. Applying clears it, and the button is disabled again below.
    EXPECT_TRUE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled()) << "a changed page enables Apply";
    ASSERT_TRUE(sheetDriver.Click(ID_APPLY_NOW));
    EXPECT_EQ(page.applied, 1);
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowEnabled());
    // The cancelled dialog counts as well, since it was opened.
    EXPECT_EQ(dialogs.Records().size(), 2u);
}

TEST_F(PropertySheetTest, CellEditWithoutSelectedRowDoesNothing) {
    CCategorySheet sheet;
    ASSERT_TRUE(sheet.Create());
    ScriptedDialogs dialogs;
    DialogDriver d(*sheet.m_pages[0]);
    // The click itself succeeds; EditStatus returns before it makes the dialog.
    ASSERT_TRUE(d.Click(1123));
    EXPECT_TRUE(dialogs.Records().empty()) << "no row selected: no dialog";
}

TEST_F(PropertySheetTest, ModalSheetIsDrivenFromInsideItsLoop) {
    CCategorySheet sheet;
    ScriptedDialogs dialogs;
    // DoModal returns only once the sheet is closed, so every step inside it has to be scripted
    // beforehand. The script selects the second tab and never the third, which is why the last
    // page stays unapplied.
    dialogs.Expect(CPropertySheet::kTemplateId, [](DialogDriver& d) {
        EXPECT_TRUE(d.IsVisible(IDOK));
        d.SelectTab(AFX_IDC_TAB_CONTROL, 1);
        d.Ok();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(sheet.m_pages[0]->applied, 1) << "OK applies every page that was shown";
    EXPECT_EQ(sheet.m_pages[1]->applied, 1);
    EXPECT_EQ(sheet.m_pages[2]->applied, 0) << "a page never shown is not applied";
}

// Leaving a page checks its fields; a sheet going away leaves its pages unchecked, however
// its tabs go: destroyed alone, or inside the window that holds it, before that window,
// as a category window's view lets its sheet go (from its destructor, the view still up).
TEST_F(PropertySheetTest, ASheetGoingAwayChecksNoPageAndShowsNoBox) {
    for (bool withParent : {false, true}) {
        SCOPED_TRACE(withParent ? "with the window that holds it" : "destroyed");
        ScriptedMessageBoxes boxes;
        CNumberSheet sheet;
        CDialog holder(kTabsDlg);
        if (withParent) {
            ASSERT_TRUE(holder.Create(kTabsDlg));
            // As a child window the sheet lives inside the holder; the other pass creates it on
            // its own.
            ASSERT_TRUE(sheet.Create(&holder, WS_CHILD | WS_VISIBLE));
        } else {
            ASSERT_TRUE(sheet.Create());
        }
        DialogDriver tabs(sheet);
        ASSERT_TRUE(DialogDriver(sheet.m_pages[0]).SetText(1300, ""));
        // Changing tabs checks the page being left. The empty field fails, so the selection is
        // refused and page 0 stays active.
        EXPECT_FALSE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 2));
        EXPECT_EQ(boxes.LastText(), "Please enter an integer.");
        EXPECT_EQ(sheet.GetActiveIndex(), 0) << "a page with a field not a number was left";
        ASSERT_TRUE(DialogDriver(sheet.m_pages[0]).SetText(1300, "7"));
        ASSERT_TRUE(tabs.SelectTab(AFX_IDC_TAB_CONTROL, 2));
        ASSERT_EQ(sheet.GetActiveIndex(), 2);
        // The value arrives in m_value as the page is left, by the same exchange that refused the
        // empty field.
        EXPECT_EQ(sheet.m_pages[0].m_value, 7);
        // Now both pages shown so far hold bad text, the active one and a hidden one, so a check
        // of either during destruction would bring up a box.
        ASSERT_TRUE(DialogDriver(sheet.m_pages[2]).SetText(1300, "ab"));
        ASSERT_TRUE(DialogDriver(sheet.m_pages[0]).SetText(1300, ""));
        // Drops the box that the refused tab change caused, so that only those raised from here on
        // are counted.
        boxes.Clear();

        // The sheet goes first, while its holder still exists. Events are then run, so a box or a
        // page put off until later would show up too.
        sheet.DestroyWindow();
        if (withParent) holder.DestroyWindow();
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.Count(), 0) << "first: " << boxes.LastText().c_str();
        // Tabs 1, 3 and 4 were never selected. If removing a tab made its neighbour active, that
        // page would be initialised and its count would no longer be 0.
        for (int i : {1, 3, 4}) EXPECT_EQ(sheet.m_pages[i].inits, 0) << "page " << i << " was made as its sheet went";
    }
}

}  // namespace
