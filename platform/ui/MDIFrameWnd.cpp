/*
 * Keeps a workspace of child windows and, in m_activeChild, the handle of the active one. The
 * area's signal, MDIActivate and OnChildHidden all lead to OnSubWindowActivated, which changes
 * that handle, tells both children and then renews the menu bar and title. Commands and their
 * updates go to the active child first and to the frame if it declines. The menu and title are
 * likewise chosen by the active child.
 */
#include "MDIFrameWnd.h"

#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "CmdUI.h"
#include "HostWidgets.h"
#include "MDIChildWnd.h"

using namespace platform::detail;

namespace {
// Null also for a subwindow whose handle belongs to no MDI child.
CMDIChildWnd* ChildOf(QWidget* sub) {
    if (!sub) return nullptr;
    auto h = reinterpret_cast<HWND>(sub->property("varoHwnd").value<quintptr>());
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(h));
}
}  // namespace

QWidget* CMDIFrameWnd::CreateHostWidget(const CREATESTRUCT& cs) {
    QWidget* host = CFrameWnd::CreateHostWidget(cs);
    auto* mw = qobject_cast<QMainWindow*>(host);
    m_area = new QMdiArea(mw);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setBackground(QColor(0x80, 0x80, 0x80));
    // Life() is the connection's context object: the lambda, which captures this, is disconnected
    // when that object goes.
    QObject::connect(m_area, &QMdiArea::subWindowActivated, Life(),
                     [this](QMdiSubWindow* sub) { OnSubWindowActivated(sub); });
    return host;
}

BOOL CMDIFrameWnd::Create(const char* title, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nMenuId) {
    if (!CFrameWnd::Create(title, dwStyle, rect, pParentWnd, nMenuId)) return FALSE;
    // The workspace was made along with the host widget, but joins the client layout only once the
    // base class has created the frame.
    if (m_area && m_client && m_client->layout()) m_client->layout()->addWidget(m_area);
    return TRUE;
}

UINT CMDIFrameWnd::EffectiveMenuId() const {
    CMDIChildWnd* child = MDIGetActive();
    return (child && child->GetMenuId()) ? child->GetMenuId() : m_nMenuId;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const { return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(m_activeChild)); }

void CMDIFrameWnd::OnSubWindowActivated(QWidget* sub) {
    CMDIChildWnd* now = ChildOf(sub);
    CMDIChildWnd* before = MDIGetActive();
    // Compared by handle: an active child that was destroyed is no window any more, yet
    // the frame still shows its title and menu until it hears that none is active.
    HWND nowHwnd = now ? now->GetSafeHwnd() : nullptr;
    // Makes a repeated report harmless, as when the area's signal and a direct call tell of the
    // same child.
    if (nowHwnd == m_activeChild) return;
    HWND beforeHwnd = m_activeChild;
    // Changed before the messages go out, so that their handlers already see the new child as
    // active and a nested report of it stops at the test above.
    m_activeChild = nowHwnd;
    SignalDispatch guard;
    // As on the system's platform: the child losing activation hears first.
    if (before) ::SendMessage(beforeHwnd, WM_MDIACTIVATE, WPARAM(beforeHwnd), LPARAM(m_activeChild));
    if (now) {
        HWND h = now->GetSafeHwnd();
        ::SendMessage(h, WM_MDIACTIVATE, WPARAM(beforeHwnd), LPARAM(h));
        ::SendMessage(h, WM_SETFOCUS, WPARAM(beforeHwnd), 0);
    }
    // Both steps depend on the active child, so they follow the change; with no child left they
    // bring back the frame's own menu and title.
    RebuildMenuBar();
    OnUpdateFrameTitle(TRUE);
}

void CMDIFrameWnd::OnChildHidden(CMDIChildWnd* child) {
    // Hiding a child that is not active changes nothing for the frame.
    if (!m_area || !child || child->GetSafeHwnd() != m_activeChild) return;
    const QList<QMdiSubWindow*> order = m_area->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The history lists the latest activation last, so walking it backwards finds the visible
    // child used most recently. With A, B, C activated in that order and C hidden, B is next.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->isHidden() || ChildOf(*it) == child) continue;
        m_area->setActiveSubWindow(*it);
        // Called directly so as not to depend on the area's signal; if that has already come, this
        // returns at once.
        OnSubWindowActivated(*it);
        return;
    }
    OnSubWindowActivated(nullptr);
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
    auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->GetWidget()) : nullptr;
    if (!sub || !m_area) return;
    // The area does not activate a hidden subwindow, so it has to be shown first.
    if (sub->isHidden()) sub->show();
    m_area->setActiveSubWindow(sub);
    // Activation is reported by the area when the window system grants it; make sure the
    // frame hears of it even when the frame is not the active window.
    if (MDIGetActive() != child) OnSubWindowActivated(sub);
}

void CMDIFrameWnd::MDICascade() {
    if (m_area) m_area->cascadeSubWindows();
}

void CMDIFrameWnd::MDITile() {
    if (m_area) m_area->tileSubWindows();
}

void CMDIFrameWnd::MDINext() {
    if (m_area) m_area->activateNextSubWindow();
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetChildren() const {
    std::vector<CMDIChildWnd*> out;
    if (!m_area) return out;
    // Subwindows come in order of creation, not of use.
    for (QMdiSubWindow* sub : m_area->subWindowList())
        if (CMDIChildWnd* c = ChildOf(sub)) out.push_back(c);
    return out;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* c = MDIGetActive();
    // With no active child the frame itself is the answer, so the result is not null.
    return c ? static_cast<CFrameWnd*>(c) : this;
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CMDIChildWnd* c = MDIGetActive(); c && c->OnCommand(wParam, lParam)) return TRUE;
    return CFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMDIFrameWnd::OnUpdateCommand(CCmdUI* pCmdUI) {
    // Asks in the same order as OnCommand, so a menu item's state comes from the window that would
    // get its command first.
    if (CMDIChildWnd* c = MDIGetActive(); c && c->OnUpdateCommand(pCmdUI)) return TRUE;
    return CFrameWnd::OnUpdateCommand(pCmdUI);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!GetWidget()) return;
    QString title = m_strTitle.toQString();
    CMDIChildWnd* c = MDIGetActive();
    // A frame titled "Desk" with an active child titled "Orders" shows "Desk - Orders"; an
    // untitled child adds nothing.
    if (bAddToTitle && c && !c->GetTitle().IsEmpty()) title += " - " + c->GetTitle().toQString();
    GetWidget()->setWindowTitle(title);
}
