/*
 * Builds a frame window on a Qt host widget and routes its commands, menu and title. LoadFrame
 * looks up title and menu and hands over to Create, which makes the host, client area, menu bar
 * and refresh timer. A triggered action becomes a WM_COMMAND to the frame, which asks the active
 * view before itself; enabling and checking take the same route through OnUpdateCommand. Menu
 * rebuilds, toolbars and updates share m_actions, whose pointers are not owned, so an entry must
 * go when its action does. DestroyWindow cuts the host's way back before it takes down views and
 * widget.
 */
#include "FrameWnd.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "CmdUI.h"
#include "Document.h"
#include "ControlBar.h"
#include "HelpViewer.h"
#include "HostWidgets.h"
#include "MenuTemplate.h"
#include "ResourceStrings.h"
#include "StatusBar.h"
#include "View.h"
#include "core/WinApp.h"

using namespace platform::detail;

namespace platform {
namespace {
bool g_inLoop = false;
}

// The flag is true only while exec runs; DestroyWindow reads it to decide whether there is a loop
// to quit. The help viewer hangs on a global pointer rather than on a frame, so it is deleted
// here, after the loop.
int RunMessageLoop() {
    g_inLoop = true;
    int r = QApplication::exec();
    g_inLoop = false;
    CHelpViewer::CloseCurrent();
    return r;
}

bool InMessageLoop() { return g_inLoop; }

// Ownership travels through a raw pointer and is taken up again in the zero timer, which fires
// only when control is back in an event loop. Until then the calling handler may go on using the
// object.
void DeleteLater(std::unique_ptr<CWnd> wnd) {
    if (!wnd) return;
    CWnd* raw = wnd.release();
    QTimer::singleShot(0, qApp, [raw] { std::unique_ptr<CWnd> owned(raw); });
}
}  // namespace platform

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    // The window goes with the object: nothing of it may call back into a half-destroyed frame.
    if (auto* host = dynamic_cast<FrameHost*>(GetWidget())) host->Detach();
    if (auto* host = dynamic_cast<MdiChildHost*>(GetWidget())) host->Detach();
    // Clearing here destroys the views while the host widget still exists. It also puts them ahead
    // of m_document, which is declared after m_views and would otherwise be destroyed before them.
    m_views.clear();
    ReleaseWidget();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

int CFrameWnd::OnCreate(LPCREATESTRUCT) { return 0; }

QWidget* CFrameWnd::CreateHostWidget(const CREATESTRUCT&) {
    auto* parent = m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr;
    return new FrameHost(this, parent ? parent->window() : nullptr);
}

QMainWindow* CFrameWnd::MainWindow() const { return qobject_cast<QMainWindow*>(GetWidget()); }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwStyle, CWnd* pParentWnd) {
    m_nIDResource = nIDResource;
    CString title = platform::LoadResourceString(nIDResource);
    // A title string may carry further fields after a newline; the first is the title.
    int nl = title.Find('\n');
    if (nl >= 0) title = title.Left(nl);
    UINT menu = platform::FindMenuTemplate(nIDResource) ? nIDResource : 0;
    // The empty rectangle fails the size test in Create, so position and size stay at
    // CW_USEDEFAULT. A menu id of 0 means no template was found, and the menu bar is then hidden.
    return Create(title, dwStyle, RECT{}, pParentWnd, menu);
}

// Fails without side effects while a window already exists. PreCreateWindow may change the style,
// position and size or refuse altogether, and is asked before any widget is made.
BOOL CFrameWnd::Create(const char* title, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nMenuId) {
    if (GetWidget()) return FALSE;
    m_pParentWnd = pParentWnd;
    m_strTitle = title;
    CREATESTRUCT cs;
    cs.style = dwStyle;
    cs.lpszName = title;
    // A rectangle of 10, 20, 310, 220 (left, top, right, bottom) gives position 10, 20 and size
    // 300 by 200. An empty or inverted one leaves the defaults.
    if (rect.right > rect.left && rect.bottom > rect.top) {
        cs.x = rect.left;
        cs.y = rect.top;
        cs.cx = rect.right - rect.left;
        cs.cy = rect.bottom - rect.top;
    }
    if (!PreCreateWindow(cs)) return FALSE;
    m_style = cs.style;
    QWidget* host = CreateHostWidget(cs);
    if (!host) return FALSE;
    AttachWidget(host, true);
    // The handle must exist before the menu bar is built, because AddCommandAction copies it into
    // each action's slot.
    CreateHandle();
    m_client = new QWidget;
    auto* lay = new QVBoxLayout(m_client);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (QMainWindow* mw = MainWindow()) {
        mw->setCentralWidget(m_client);
        mw->setWindowTitle(m_strTitle.toQString());
    } else if (auto* sub = qobject_cast<QMdiSubWindow*>(host)) {
        sub->setWidget(m_client);
    }
    if (cs.cx != CW_USEDEFAULT && cs.cy != CW_USEDEFAULT) host->resize(cs.cx, cs.cy);
    if (cs.x != CW_USEDEFAULT && cs.y != CW_USEDEFAULT) host->move(cs.x, cs.y);
    m_nMenuId = nMenuId;
    RebuildMenuBar();
    // Runs with client area and menu in place, so an override can already create views and bars.
    // The title is set afterwards and so takes in a title changed there.
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    OnUpdateFrameTitle(TRUE);
    // Toolbar buttons follow their update handlers while the frame lives.
    auto* timer = new QTimer(host);
    // The timer is a child of the host and goes with it. Menus are also refreshed as they open, so
    // this interval matters mainly for buttons that stay in sight.
    timer->setInterval(400);
    QObject::connect(timer, &QTimer::timeout, Life(), [this] { UpdateCommandUI(); });
    timer->start();
    if (cs.style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

void CFrameWnd::SetMenu(UINT nMenuId) {
    m_nMenuId = nMenuId;
    RebuildMenuBar();
}

void CFrameWnd::RebuildMenuBar() {
    QMainWindow* mw = MainWindow();
    if (!mw) return;
    // The bar is made from the menu alone, whose commands reach whichever child is active:
    // activating another child of the same menu leaves it as it is.
    const UINT menuId = EffectiveMenuId();
    // The optional is empty before the first build and equals no id, so even menu id 0 gets
    // through once and hides the bar.
    if (m_menuBarMenuId == menuId) return;
    m_menuBarMenuId = menuId;
    // Toolbar actions stay; menu actions are made anew.
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        // Entries go now although the actions are deleted later, so that the timer no longer
        // updates items on their way out.
        if (it->second->property("varoMenu").toBool())
            it = m_actions.erase(it);
        else
            ++it;
    }
    QMenuBar* bar = mw->menuBar();
    // The bar owns the menus and actions it made: clearing it only takes them off, so
    // each rebuild (every activation of a child) would leave the old ones behind. Later,
    // not now: a command of one of them may be what led here.
    // (Qt's own, named qt_..., stay.)
    for (QObject* child : bar->children()) {
        // Direct children of the bar are enough: submenus and their actions belong to the menu
        // above them and go with it.
        const bool menu = qobject_cast<QMenu*>(child) && !child->objectName().startsWith(QLatin1String("qt_"));
        if (menu || (qobject_cast<QAction*>(child) && child->property("varoMenu").toBool())) child->deleteLater();
    }
    bar->clear();
    const platform::MenuTemplate* t = platform::FindMenuTemplate(menuId);
    if (!t) {
        bar->hide();
        return;
    }
    bar->show();
    // A std::function because it calls itself for nested popups. Its reference captures are sound
    // only within this call, so the slots connected inside capture this and the menu by value.
    std::function<void(QMenu*, const platform::MenuItem&)> addOne = [&](QMenu* menu, const platform::MenuItem& item) {
        if (!item.popup.empty()) {
            QMenu* sub = menu->addMenu(QString::fromStdString(item.text));
            QObject::connect(sub, &QMenu::aboutToShow, Life(), [this, sub] {
                for (QAction* a : sub->actions()) UpdateAction(a);
            });
            for (const auto& i : item.popup) addOne(sub, i);
            return;
        }
        if (item.text.empty() && item.id == 0) {
            menu->addSeparator();
            return;
        }
        QString text = QString::fromStdString(item.text);
        QString accel;
        // Text after a tab is the shortcut: "Save\tCtrl+S" becomes the item "Save" with the
        // shortcut Ctrl+S.
        int tab = int(text.indexOf('\t'));
        if (tab >= 0) {
            accel = text.mid(tab + 1);
            text = text.left(tab);
        }
        QAction* a = menu->addAction(text);
        a->setProperty("varoMenu", true);
        if (!accel.isEmpty()) a->setShortcut(QKeySequence(accel));
        AddCommandAction(item.id, a);
    };
    for (const auto& top : t->items) {
        if (!top.popup.empty()) {
            QMenu* m = bar->addMenu(QString::fromStdString(top.text));
            QObject::connect(m, &QMenu::aboutToShow, Life(), [this, m] {
                for (QAction* a : m->actions()) UpdateAction(a);
            });
            for (const auto& i : top.popup) addOne(m, i);
        } else if (top.id) {
            QAction* a = bar->addAction(QString::fromStdString(top.text));
            a->setProperty("varoMenu", true);
            AddCommandAction(top.id, a);
        }
    }
}

// The same id may be registered several times, for a menu item and a toolbar button, hence the
// multimap. The slot sends to the window handle, and the id must fit in 16 bits because WORD cuts
// it.
void CFrameWnd::AddCommandAction(UINT id, QAction* action) {
    action->setProperty("varoCommand", id);
    m_actions.emplace(id, action);
    HWND self = GetSafeHwnd();
    QObject::connect(action, &QAction::triggered, Life(), [self, id] {
        SignalDispatch guard;
        ::SendMessage(self, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
    });
    // Searches by address, since several actions may share an id and the object is already being
    // destroyed. After a menu rebuild the entry is gone and the search finds nothing.
    QObject::connect(action, &QObject::destroyed, Life(), [this, action] {
        for (auto it = m_actions.begin(); it != m_actions.end(); ++it)
            if (it->second == action) {
                m_actions.erase(it);
                break;
            }
    });
}

// Separators and submenu entries carry no command id and are skipped. When neither view nor frame
// answers, the action keeps its present state.
void CFrameWnd::UpdateAction(QAction* a) {
    QVariant v = a->property("varoCommand");
    if (!v.isValid()) return;
    CCmdUI ui(v.toUInt());
    if (!OnUpdateCommand(&ui)) return;
    a->setEnabled(ui.m_bEnabled);
    // An action becomes checkable at its first check mark and stays so, which lets a later answer
    // of 0 remove the mark.
    if (ui.m_nCheck || a->isCheckable()) {
        a->setCheckable(true);
        a->setChecked(ui.m_nCheck != 0);
    }
    if (ui.m_bHasText) a->setText(ui.m_text.toQString());
}

// An update handler must not switch the menu or delete an action, as that would erase entries from
// the map being walked here.
void CFrameWnd::UpdateCommandUI() {
    for (auto& [id, a] : m_actions) UpdateAction(a);
}

// Refreshes first, then reads the first action registered for the id. With no such action the
// handlers are asked directly, and a command nobody answers for counts as enabled.
bool CFrameWnd::IsCommandEnabled(UINT id) {
    UpdateCommandUI();
    auto it = m_actions.find(id);
    if (it != m_actions.end()) return it->second->isEnabled();
    CCmdUI ui(id);
    return !OnUpdateCommand(&ui) || ui.m_bEnabled;
}

bool CFrameWnd::IsCommandChecked(UINT id) {
    CCmdUI ui(id);
    return OnUpdateCommand(&ui) && ui.m_nCheck != 0;
}

// The order must match OnUpdateCommand, so that whoever enables a command is also the one to run
// it.
BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_activeView && m_activeView->OnCommand(wParam, lParam)) return TRUE;
    return CUiWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::OnUpdateCommand(CCmdUI* pCmdUI) {
    if (m_activeView && m_activeView->OnUpdateCommand(pCmdUI)) return TRUE;
    return CUiWnd::OnUpdateCommand(pCmdUI);
}

void CFrameWnd::SetTitle(const char* title) {
    m_strTitle = title;
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
    if (GetWidget()) GetWidget()->setWindowTitle(m_strTitle.toQString());
}

void CFrameWnd::SetDocument(std::unique_ptr<CDocument> document) { m_document = std::move(document); }

// The frame owns the view before its Create runs, and a failed Create removes and destroys it
// again. Without a window the passed view is destroyed on return.
CView* CFrameWnd::CreateView(std::unique_ptr<CView> view) {
    if (!view || !GetWidget()) return nullptr;
    CView* raw = view.get();
    m_views.push_back(std::move(view));
    if (!raw->Create(this)) {
        m_views.pop_back();
        return nullptr;
    }
    if (!m_activeView) m_activeView = raw;
    return raw;
}

void CFrameWnd::InitialUpdateFrame(BOOL bMakeVisible) {
    for (auto& v : m_views) v->OnInitialUpdate();
    if (bMakeVisible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    if (GetWidget()) GetWidget()->activateWindow();
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (m_client && m_client->layout()) m_client->layout()->activate();
}

// Children stack from top to bottom in the order they are adopted. Before Create and after
// DestroyWindow there is no client area and the call does nothing.
void CFrameWnd::AdoptChild(QWidget* child) {
    if (!m_client || !child) return;
    child->setParent(m_client);
    m_client->layout()->addWidget(child);
    child->show();
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) { m_dockStyle = dwDockStyle; }

namespace {
// A named dock bar wins over the bar's style: the right dock bar id with CBRS_ALIGN_LEFT gives
// right. Any other id, such as the default 0, falls back to the alignment bits, then to the top.
Qt::DockWidgetArea AreaOf(UINT dockBarId, DWORD barStyle) {
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP: return Qt::TopDockWidgetArea;
    case AFX_IDW_DOCKBAR_BOTTOM: return Qt::BottomDockWidgetArea;
    case AFX_IDW_DOCKBAR_LEFT: return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT: return Qt::RightDockWidgetArea;
    default: break;
    }
    if (barStyle & CBRS_ALIGN_LEFT) return Qt::LeftDockWidgetArea;
    if (barStyle & CBRS_ALIGN_RIGHT) return Qt::RightDockWidgetArea;
    if (barStyle & CBRS_ALIGN_BOTTOM) return Qt::BottomDockWidgetArea;
    return Qt::TopDockWidgetArea;
}
}  // namespace

void CFrameWnd::DockControlBar(CControlBar* bar, UINT nDockBarId) {
    QMainWindow* mw = MainWindow();
    if (!mw || !bar || !bar->GetWidget()) return;
    Qt::DockWidgetArea area = AreaOf(nDockBarId, bar->GetBarStyle());
    // The cast works because Qt gives tool bar areas and dock areas the same values.
    if (auto* tb = qobject_cast<QToolBar*>(bar->GetWidget()))
        mw->addToolBar(Qt::ToolBarArea(int(area)), tb);
    else if (auto* dock = qobject_cast<QDockWidget*>(bar->GetWidget())) {
        dock->setFloating(false);
        mw->addDockWidget(area, dock);
        dock->show();
    }
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL bShow, BOOL) {
    if (bar && bar->GetWidget()) bar->GetWidget()->setVisible(bShow);
}

void CFrameWnd::SetMessageText(const char* text) {
    if (auto* sb = dynamic_cast<CStatusBar*>(m_statusBar)) sb->SetPaneText(0, text);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

// Destroys the windows but keeps the view objects, which stay in m_views until the destructor.
// Nothing after the base call touches a member, only locals and the application object.
BOOL CFrameWnd::DestroyWindow() {
    if (auto* host = dynamic_cast<FrameHost*>(GetWidget())) host->Detach();
    // Going, unlike Detach, first tells the hide callback if the child is not yet hidden.
    if (auto* host = dynamic_cast<MdiChildHost*>(GetWidget())) host->Going();
    bool wasMain = AfxGetApp() && AfxGetApp()->m_pMainWnd == this;
    for (auto& v : m_views) v->DestroyWindow();
    // Emptied before the widgets go, so the destroyed slots of the actions find nothing to erase.
    m_actions.clear();
    m_client = nullptr;
    BOOL r = CUiWnd::DestroyWindow();
    if (wasMain) {
        AfxGetApp()->m_pMainWnd = nullptr;
        // A main frame destroyed before the loop runs, for example when OnCreate fails, has no
        // loop to end.
        if (platform::InMessageLoop()) QCoreApplication::quit();
    }
    return r;
}
