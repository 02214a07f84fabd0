// Frames: an MDI main frame with menus, a toolbar carrying an edit, a status bar and a
// docked bar; child frames opening, being activated, routing commands and closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <string>
#include <vector>

#include "ui/ControlBar.h"
#include "ui/DialogDriver.h"
#include "ui/FormView.h"
#include "ui/MDIChildWnd.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MenuTemplate.h"
#include "ui/MultiDocTemplate.h"
#include "ui/ResourceStrings.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "ui/Ui.h"

using namespace platform;

namespace {

// Drives a live MDI main frame through Qt's event loop and checks titles, menus, activation order,
// command routing, docked bars and the search edit. RegisterFrameResources supplies the templates
// that CMainFrame::OnCreate and OpenCategory look up by id, so the fixture registers them before
// it loads the frame. Child frames write what happens to them into the shared g_log, which a test
// clears before a step and compares after it. Posted messages take effect only once the test lets
// events run.
constexpr UINT kMainRes = 9301;
constexpr UINT kChildRes = 9302;
constexpr UINT kFormDlg = 9303;
constexpr UINT kTreeDlg = 9304;
constexpr UINT kSheetDlg = 9305;
constexpr UINT ID_CONNECT = 32771;
constexpr UINT ID_DISCONNECT = 32772;
constexpr UINT ID_RELOAD = 32777;
constexpr UINT ID_PLACEHOLDER = 32779;
// Program messages start at WM_USER, so this number cannot be taken for a system message.
constexpr UINT WM_SEARCH_ITEM = WM_USER + 500;
constexpr int kSearchEdit = 1234;

// The main and child menus use the same command ids, so one handler serves a command whichever
// menu is showing. Registration must come before any window that names one of these ids is
// created.
void RegisterFrameResources() {
    using namespace platform::menu;
    RegisterResourceString(kMainRes, "VARO-Series Caldra Software");
    RegisterMenuTemplate({kMainRes,
                          {Popup("&File", {Item("&Connect\tCtrl+C", ID_CONNECT), Item("&Disconnect\tCtrl+D", ID_DISCONNECT),
                                           Separator(), Item("E&xit", ID_APP_EXIT)}),
                           Popup("&Action", {Item("&Reload\tCtrl+R", ID_RELOAD)})}});
    // File has one entry here against four in the main menu (the separator counts), which is how
    // the menu bar test tells the two menus apart.
    RegisterMenuTemplate({kChildRes, {Popup("&File", {Item("&Connect", ID_CONNECT)}), Popup("&Action", {Item("&Reload", ID_RELOAD)})}});
    // The last button has no text and only keeps a place: OnCreate finds it by ID_PLACEHOLDER and
    // turns it into the gap where the search edit sits.
    RegisterToolBarTemplate({kMainRes,
                             {Button(ID_CONNECT, "Connect"), Button(ID_DISCONNECT, "Disconnect"), ButtonSeparator(),
                              Button(ID_RELOAD, "Reload"), ButtonSeparator(), Button(ID_PLACEHOLDER, "")}});
    using namespace platform::dlg;
    // The three dialogs below have no caption and carry DS_CHILD_PAGE because each is shown inside
    // another window: the form and the list in a child frame's view, the tree in the docked bar.
    RegisterDialogTemplate({kFormDlg, "", 0, 0, {Label("Category window"), Edit(1001)}, DS_CHILD_PAGE});
    RegisterDialogTemplate({kTreeDlg, "", 0, 0, {Tree(1006).Size(120, 160)}, DS_CHILD_PAGE});
    RegisterDialogTemplate({kSheetDlg, "", 0, 0, {List(1118).Size(200, 150)}, DS_CHILD_PAGE});
}

// One list for all child frames, so the order of events across several of them can be compared. It
// outlives the fixture, and SetUp empties it for each test. An entry is a word and the category,
// as in "reload 7".
std::vector<std::string> g_log;

class CSearchToolBar : public CToolBar {
public:
    CEdit m_searchEdit;
    // Sees a key before the edit does. TRUE ends the message here, so the edit never gets the
    // Return; FALSE lets everything else go on as usual. The handle check keeps a Return pressed
    // in another control from starting a search.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_searchEdit.GetSafeHwnd()) {
            // Posted rather than sent: the search runs after this key message is finished, so a
            // test has to process events before it looks at the result.
            GetDockingFrame()->PostMessage(WM_SEARCH_ITEM);
            return TRUE;
        }
        return FALSE;
    }
};

// A child frame that reports activation, focus and the Reload command to g_log under its category
// number.
class CChildFrame : public CMDIChildWnd {
public:
    explicit CChildFrame(int category) : m_category(category) {
        // CMainFrame maps no ID_RELOAD, so a log entry shows that the command was routed to a
        // child, and the number shows to which one.
        MapCommand(ID_RELOAD, [this] { g_log.push_back("reload " + std::to_string(m_category)); });
    }
    // Runs before the window exists, so the cleared bits shape it from the start: without them the
    // child has neither maximise nor minimise box and no sizing border. TRUE lets the creation go
    // on.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.style &= ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_THICKFRAME);
        return TRUE;
    }
    void OnSetFocus(CWnd*) override { g_log.push_back("focus " + std::to_string(m_category)); }
    // When the active child changes, the one losing its place is told first with FALSE, then the
    // new one with TRUE, and the focus follows: "deactivate 7", "activate 8", "focus 8".
    void OnMDIActivate(BOOL bActivate, CWnd*, CWnd*) override {
        g_log.push_back(std::string(bActivate ? "activate " : "deactivate ") + std::to_string(m_category));
    }
    int m_category;
};

// The main frame under test. It owns its bars and every child frame it opens, and m_loggedOn alone
// decides which of Connect and Disconnect can be used.
class CMainFrame : public CMDIFrameWnd {
public:
    // The update handlers read m_loggedOn whenever they are asked, so the commands need not
    // refresh anything. At first it is false: Connect is enabled and Disconnect is not, and
    // running Connect swaps the two.
    CMainFrame() {
        MapCommand(ID_CONNECT, [this] { m_loggedOn = true; });
        MapCommand(ID_DISCONNECT, [this] { m_loggedOn = false; });
        MapUpdateCommand(ID_CONNECT, [this](CCmdUI* ui) { ui->Enable(!m_loggedOn); });
        MapUpdateCommand(ID_DISCONNECT, [this](CCmdUI* ui) { ui->Enable(m_loggedOn); });
        // The text is read when the message arrives, not when the key was pressed.
        MapMessage(WM_SEARCH_ITEM, [this](WPARAM, LPARAM) -> LRESULT {
            m_searched = m_toolBar.m_searchEdit.GetWindowText();
            return 0;
        });
    }
    // A fixed outer size bounds the workspace, so that the eight children of the cascade test are
    // enough to reach its edge and start over.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override {
        cs.cx = 800;
        cs.cy = 600;
        return TRUE;
    }
    // Returning -1 makes the creation of the frame fail. The order matters: the toolbar must exist
    // before the edit placed on it, and the item bar before the tree dialog inside it.
    int OnCreate(LPCREATESTRUCT) override {
        if (!m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(kMainRes)) return -1;
        // Pane 0 is the separator, which takes the message text; the CAPS indicator is therefore
        // pane 1, where the test reads "CAP".
        static const UINT indicators[] = {UINT(ID_SEPARATOR), UINT(ID_INDICATOR_CAPS), UINT(ID_INDICATOR_NUM),
                                          UINT(ID_INDICATOR_SCRL)};
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 4)) return -1;
        // The index is looked up before the next call, which gives the entry the id kSearchEdit in
        // place of ID_PLACEHOLDER.
        int index = m_toolBar.CommandToIndex(ID_PLACEHOLDER);
        // Makes the button a separator, for which the last argument is a width: a gap of 100.
        // GetItemRect has to come afterwards, or the edit would get the rectangle of the old
        // button.
        m_toolBar.SetButtonInfo(index, kSearchEdit, TBBS_SEPARATOR, 100);
        RECT r;
        m_toolBar.GetItemRect(index, &r);
        // The toolbar is the parent, so the rectangle is used in the toolbar's own coordinates and
        // the edit can be found there by kSearchEdit.
        m_toolBar.m_searchEdit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r, &m_toolBar, kSearchEdit);
        m_itemBar.Create(this, "Caldra", 130, CBRS_LEFT);
        // The bar has to accept docking before DockControlBar can attach it to a side.
        m_itemBar.EnableDocking(CBRS_ALIGN_ANY);
        m_itemTree.Create(kTreeDlg, &m_itemBar);
        DockControlBar(&m_itemBar, AFX_IDW_DOCKBAR_LEFT);
        return 0;
    }
    // As a program opens a document window: document, frame and view from the template.
    CChildFrame* OpenCategory(int category, const char* title, UINT form = kFormDlg) {
        CMultiDocTemplate tmpl(
            kChildRes, [] { return std::make_unique<CDocument>(); },
            [category] { return std::make_unique<CChildFrame>(category); },
            [form] { return std::make_unique<CFormView>(form); });
        std::unique_ptr<CMDIChildWnd> child = tmpl.CreateNewFrame(tmpl.CreateNewDocument(), this);
        if (!child) return nullptr;
        // Set before the initial update, so the main title already ends in " - Tables" when
        // OpenCategory returns.
        child->SetTitle(title);
        tmpl.InitialUpdateFrame(child.get());
        // The downcast holds because the frame factory above makes nothing but CChildFrame.
        // Ownership passes from the base pointer to the vector.
        m_children.emplace_back(static_cast<CChildFrame*>(child.release()));
        return m_children.back().get();
    }
    CSearchToolBar m_toolBar;
    CStatusBar m_statusBar;
    CControlBar m_itemBar;
    CDialog m_itemTree;
    bool m_loggedOn = false;
    CString m_searched;
    // Nothing is removed when a child's window closes, so a CChildFrame pointer held by a test
    // stays valid until the main frame goes. Growth moves the owning pointers, not the frames.
    // Being declared last, the children are destroyed before the bars.
    std::vector<std::unique_ptr<CChildFrame>> m_children;
};

class FrameTest : public ::testing::Test {
protected:
    // The templates come first because LoadFrame and the OnCreate it leads to read them. The
    // window is then shown and activated and events are run, since Qt gives the keyboard focus to
    // a widget of the active window and the tests expect focus entries in the log.
    void SetUp() override {
        RegisterFrameResources();
        g_log.clear();
        ASSERT_TRUE(frame.LoadFrame(kMainRes));
        frame.ShowWindow(SW_SHOW);
        frame.GetWidget()->activateWindow();
        QApplication::processEvents();
    }
    CMainFrame frame;
};

// Opens 7, then 8, then goes back to 7, and compares the whole log each time, so an extra or
// misplaced notification fails as surely as a lacking one.
TEST_F(FrameTest, MdiChildOpensAndIsActivated) {
    EXPECT_EQ(frame.GetWindowText(), "VARO-Series Caldra Software");
    CChildFrame* tables = frame.OpenCategory(7, "Tables");
    ASSERT_NE(tables, nullptr);
    EXPECT_NE(tables->GetActiveView()->GetDocument(), nullptr) << "the view sees its frame's document";
    EXPECT_EQ(frame.MDIGetActive(), tables);
    EXPECT_EQ(frame.GetWindowText(), "VARO-Series Caldra Software - Tables") << "the title shows the active child";
    EXPECT_EQ(g_log, (std::vector<std::string>{"activate 7", "focus 7"}));

    g_log.clear();
    CChildFrame* hotel = frame.OpenCategory(8, "Hotel");
    EXPECT_EQ(frame.MDIGetActive(), hotel);
    EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate 7", "activate 8", "focus 8"}));

    g_log.clear();
    frame.MDIActivate(tables);
    EXPECT_EQ(frame.MDIGetActive(), tables);
    EXPECT_EQ(g_log, (std::vector<std::string>{"deactivate 8", "activate 7", "focus 7"}));

    // Commands reach the active child first.
    g_log.clear();
    // Child 8 is open too, yet the log must hold a single entry, from the child brought to the
    // front just before.
    frame.Command(ID_RELOAD);
    EXPECT_EQ(g_log, (std::vector<std::string>{"reload 7"}));

    auto* sub = qobject_cast<QMdiSubWindow*>(tables->GetWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint) << "a fixed child has no maximise box";
    // Qt treats a widget whose smallest and largest sizes are equal as fixed.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize()) << "nor can it be resized";
}

// Children open in a cascade that starts over at the corner when the next would not fit:
// each wholly inside the workspace, none on top of the one before.
TEST_F(FrameTest, ChildrenCascadeInsideTheWorkspace) {
    QMdiArea* area = frame.MdiArea();
    // No child inside the workspace can be at (-1, -1), so the first comparison holds. The
    // negative x also keeps the first child, opened in the corner, from counting as a fresh start.
    QPoint previous(-1, -1);
    bool startedOver = false;
    for (int category = 1; category <= 8; ++category) {
        SCOPED_TRACE(category);
        CChildFrame* child = frame.OpenCategory(category, "Category", kSheetDlg);
        ASSERT_NE(child, nullptr);
        // Lets pending layout and move events finish, so the geometry read below is the final one.
        QApplication::processEvents();
        QWidget* w = child->GetWidget();
        // Position and size are put into the viewport's coordinates, the same ones its rect()
        // uses.
        const QRect inArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(area->viewport()->rect().contains(inArea))
            << inArea.x() << "," << inArea.y() << " " << inArea.width() << "x" << inArea.height() << " in a "
            << area->viewport()->width() << "x" << area->viewport()->height() << " workspace";
        EXPECT_NE(inArea.topLeft(), previous) << "on top of the one before";
        // Only a return to the corner counts: a child at (40, 40) followed by one at (0, 0) sets
        // the flag, and it then stays set.
        startedOver = startedOver || (previous.x() > 0 && inArea.topLeft() == QPoint(0, 0));
        previous = inArea.topLeft();
    }
    EXPECT_TRUE(startedOver) << "the cascade never started over";
}

// The main title names the child in front, or none: closing that child hands the title on
// at once, whichever way it is closed.
TEST_F(FrameTest, ClosingTheChildInFrontHandsTheTitleOnAtOnce) {
    const CString base = "VARO-Series Caldra Software";
    CChildFrame* preProgrammed = frame.OpenCategory(1, "Pre-Programmed");
    CChildFrame* station = frame.OpenCategory(2, "Station Base Program");
    ASSERT_TRUE(preProgrammed && station);
    // The child opened first is brought to the front, so closing it leaves another one to take
    // over the title.
    frame.MDIActivate(preProgrammed);
    // No events are run between this and the checks below: the title must change within the close
    // itself, not in some later update.
    DialogDriver(*preProgrammed).CloseBox();
    EXPECT_EQ(frame.GetWindowText(), base + " - Station Base Program");
    EXPECT_EQ(frame.MDIGetActive(), station);
    // The second way to close a child. SendMessage returns after the message has been handled, so
    // the checks can follow directly.
    station->SendMessage(WM_CLOSE);
    EXPECT_EQ(frame.GetWindowText(), base);
    EXPECT_EQ(frame.MDIGetActive(), nullptr);
    // Work put off by either close runs now and must not bring an old title back.
    QApplication::processEvents();
    EXPECT_EQ(frame.GetWindowText(), base) << "and keeps it";
}

TEST_F(FrameTest, ClosingAChildThroughItsCloseBoxDestroysIt) {
    CChildFrame* tables = frame.OpenCategory(7, "Tables");
    ASSERT_NE(tables, nullptr);
    // Taken while the window exists, since it is needed to ask about the window after it has gone.
    // The question comes after events have run, which gives a deferred destruction time to finish.
    HWND h = tables->GetSafeHwnd();
    DialogDriver(*tables).CloseBox();
    QApplication::processEvents();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 0);
}

// No child is open, so the command goes to the main frame's own handlers.
TEST_F(FrameTest, MenuCommandsFollowTheirUpdateHandlers) {
    EXPECT_TRUE(frame.IsCommandEnabled(ID_CONNECT));
    EXPECT_FALSE(frame.IsCommandEnabled(ID_DISCONNECT));
    frame.Command(ID_CONNECT);
    EXPECT_FALSE(frame.IsCommandEnabled(ID_CONNECT));
    EXPECT_TRUE(frame.IsCommandEnabled(ID_DISCONNECT));
    EXPECT_EQ(frame.MainWindow()->menuBar()->actions().size(), 2);
}

TEST_F(FrameTest, SwitchingChildrenMakesTheMenusAnewWithoutKeepingTheOldOnes) {
    CChildFrame* tables = frame.OpenCategory(7, "Tables");
    CChildFrame* hotel = frame.OpenCategory(8, "Hotel");
    ASSERT_NE(tables, nullptr);
    ASSERT_NE(hotel, nullptr);
    QMenuBar* bar = frame.MainWindow()->menuBar();
    // Counts the menus that are children of the bar, not just those it shows. A menu taken off the
    // bar but never deleted would be missed by actions().size() and is caught here.
    auto menusOfTheBar = [bar] {
        // Deleted later: the test's own loop is where that happens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        // Object names starting with "qt_" belong to Qt's own helpers and are left out.
        for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
            if (!menu->objectName().startsWith("qt_")) ++count;
        return count;
    };
    const int shown = menusOfTheBar();
    EXPECT_EQ(shown, 2) << "the child's template has two menus";
    // Child 8 is in front at the start and i = 0 activates child 7, so each of the 50 calls is a
    // real change. The last, i = 49, is odd and leaves child 8 active, hence "reload 8" below.
    for (int i = 0; i < 50; ++i) frame.MDIActivate(i % 2 ? hotel : tables);
    EXPECT_EQ(menusOfTheBar(), shown) << "every activation made the menus anew and kept the old ones";
    EXPECT_EQ(bar->actions().size(), 2);
    // The menus made last still carry their commands.
    g_log.clear();
    frame.Command(ID_RELOAD);
    EXPECT_EQ(g_log, (std::vector<std::string>{"reload 8"}));
}

// The bar is made from the menu: children of one menu keep it (their commands go to the
// active one), and the frame's own menu comes back when no child is left.
TEST_F(FrameTest, TheMenuBarIsMadeAnewOnlyWhenTheMenuChanges) {
    QMenuBar* bar = frame.MainWindow()->menuBar();
    // Gives the first menu of the bar, or null when the bar is empty. Deferred deletions are
    // carried out first, so that a menu on its way out is gone before the bar is read.
    auto fileMenu = [bar] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<QAction*> top = bar->actions();
        return top.isEmpty() ? nullptr : top.front()->menu();
    };
    QMenu* mainFile = fileMenu();
    ASSERT_NE(mainFile, nullptr);
    // Connect, Disconnect, the separator and Exit: Qt counts a separator as an action.
    EXPECT_EQ(mainFile->actions().size(), 4) << "the frame's own File menu";

    CChildFrame* tables = frame.OpenCategory(7, "Tables");
    ASSERT_NE(tables, nullptr);
    QMenu* childFile = fileMenu();
    ASSERT_NE(childFile, nullptr);
    EXPECT_EQ(childFile->actions().size(), 1) << "the child's File menu";
    CChildFrame* hotel = frame.OpenCategory(8, "Hotel");
    ASSERT_NE(hotel, nullptr);
    frame.MDIActivate(tables);
    // Comparing pointers shows that it is the very same menu object and not an equal one made
    // again.
    EXPECT_EQ(fileMenu(), childFile) << "another child of the same menu keeps the bar";
    g_log.clear();
    frame.Command(ID_RELOAD);
    EXPECT_EQ(g_log, (std::vector<std::string>{"reload 7"})) << "the command reaches the child now active";

    // Once this child has gone the other one still needs the child menu; only the second close
    // leaves the frame without children.
    DialogDriver(*tables).CloseBox();
    DialogDriver(*hotel).CloseBox();
    QApplication::processEvents();
    QMenu* again = fileMenu();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->actions().size(), 4) << "no child left: the frame's own menu again";
}

TEST_F(FrameTest, ToolbarSearchFieldPostsOnEnter) {
    EXPECT_EQ(frame.m_statusBar.GetPaneText(1), "CAP");
    frame.SetMessageText("Connected");
    EXPECT_EQ(frame.m_statusBar.GetPaneText(0), "Connected");
    ASSERT_NE(frame.m_toolBar.m_searchEdit.GetWidget(), nullptr);
    EXPECT_TRUE(frame.m_toolBar.m_searchEdit.IsWindowVisible());
    // The search edit is a control of the toolbar, found by its id there.
    DialogDriver bar(frame.m_toolBar);
    ASSERT_TRUE(bar.SetText(kSearchEdit, "station"));
    // The key passes through the toolbar's PreTranslateMessage, which posts WM_SEARCH_ITEM; the
    // frame's handler copies the text into m_searched when events run on the next line.
    ASSERT_TRUE(bar.PressKey(VK_RETURN, kSearchEdit));
    QApplication::processEvents();
    EXPECT_EQ(frame.m_searched, "station");
}

TEST_F(FrameTest, DockedBarHostsADialogAndHides) {
    // The cast relies on kTreeDlg declaring control 1006 as a tree.
    auto* tree = static_cast<CTreeCtrl*>(frame.m_itemTree.GetDlgItem(1006));
    ASSERT_NE(tree, nullptr);
    HTREEITEM root = tree->InsertItem("Tables");
    // The number is stored with the item and read again at the end: hiding and showing the bar
    // must keep the dialog and its contents rather than make them anew.
    tree->SetItemData(tree->InsertItem("LCR Assignment(PGM 220)", root), 220);
    EXPECT_TRUE(frame.m_itemBar.IsVisible());
    frame.ShowControlBar(&frame.m_itemBar, FALSE);
    EXPECT_FALSE(frame.m_itemBar.IsVisible());
    frame.ShowControlBar(&frame.m_itemBar, TRUE);
    EXPECT_TRUE(frame.m_itemBar.IsVisible());
    EXPECT_EQ(tree->GetItemData(tree->GetChildItem(root)), 220u);
}

TEST_F(FrameTest, DisablingTheMainWindowKeepsItsOwnedPopupsUsable) {
    CDialog wait(9103);
    // The dialog object above holds only the id; the template has to be registered by the time
    // Create looks it up.
    platform::RegisterDialogTemplate({9103, "Communicating with VARO System...", 0, 0, {platform::dlg::Animate(1274)}});
    ASSERT_TRUE(wait.Create(9103, &frame));
    wait.ShowWindow(SW_SHOW);
    // Disabling the owner is what a program does while a wait window is up, and that window must
    // still take input. The popup is a local, so it is destroyed before the fixture's frame.
    frame.EnableWindow(FALSE);
    EXPECT_FALSE(frame.IsWindowEnabled());
    EXPECT_TRUE(wait.IsWindowEnabled()) << "as on the system's platform, an owned window stays enabled";
    frame.EnableWindow(TRUE);
}

}  // namespace
