/*
 * Runs a frame window as a subwindow in the workspace of an MDI frame. LoadFrame finds the menu
 * and title in the resources and passes them to Create. InitialUpdateFrame then sizes the child
 * around its views, places it in the cascade and only after that shows it. Activation, hiding and
 * title changes are passed to the parent frame, whose WM_MDIACTIVATE messages come back through
 * DefWindowProc as OnMDIActivate.
 */
#include "MDIChildWnd.h"

#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "HostWidgets.h"
#include "MDIFrameWnd.h"
#include "MenuTemplate.h"
#include "ResourceStrings.h"
#include "WindowPlacement.h"

using namespace platform::detail;

BOOL CMDIChildWnd::Create(const char* title, DWORD dwStyle, const RECT& rect, CMDIFrameWnd* pParentWnd) {
    // CreateHostWidget uses the parent and its workspace without a check of its own, so both are
    // tested before anything is created.
    if (!pParentWnd || !pParentWnd->MdiArea()) return FALSE;
    if (!CFrameWnd::Create(title, dwStyle, rect, pParentWnd, m_nMenuId)) return FALSE;
    // The parent frame reads this property to get from a subwindow back to its child window.
    GetWidget()->setProperty("varoHwnd", QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(GetSafeHwnd())));
    GetWidget()->setWindowTitle(m_strTitle.toQString());
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwStyle, CWnd* pParentWnd) {
    m_nIDResource = nIDResource;
    // Without a template the menu id stays as it was; while it is 0 the parent frame shows its own
    // menu.
    if (platform::FindMenuTemplate(nIDResource)) m_nMenuId = nIDResource;
    CString title = platform::LoadResourceString(nIDResource);
    // Only the first line of the resource string is the title: "Orders\nOrder" gives "Orders".
    int nl = title.Find('\n');
    if (nl >= 0) title = title.Left(nl);
    return Create(title, dwStyle, RECT{}, dynamic_cast<CMDIFrameWnd*>(pParentWnd));
}

QWidget* CMDIChildWnd::CreateHostWidget(const CREATESTRUCT& cs) {
    auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pParentWnd);
    auto* sub = new MdiChildHost(this);
    // Closing the subwindow must not delete a widget this object still uses.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (cs.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (cs.style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    sub->setWindowFlags(flags);
    // No toolkit logo in the child's title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(blank));
    frame->MdiArea()->addSubWindow(sub);
    sub->hide();
    // Set after the hide above, so that the first hiding is not passed to the frame.
    sub->OnHidden([this] {
        if (CMDIFrameWnd* f = GetMDIFrame()) f->OnChildHidden(this);
    });
    return sub;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return dynamic_cast<CMDIFrameWnd*>(m_pParentWnd); }

void CMDIChildWnd::MDIActivate() {
    if (CMDIFrameWnd* f = GetMDIFrame()) f->MDIActivate(this);
}

void CMDIChildWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) {}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MDIACTIVATE) {
        // Both children get the same pair of handles, lParam for the one gaining activation and
        // wParam for the one losing it. Comparing lParam with its own handle tells this child
        // which it is.
        HWND activated = reinterpret_cast<HWND>(lParam);
        OnMDIActivate(activated == GetSafeHwnd(), CWnd::FromHandle(activated),
                      CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    }
    return CFrameWnd::DefWindowProc(message, wParam, lParam);
}

void CMDIChildWnd::FitToContent() {
    auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
    if (!sub) return;
    // Pending layout changes are settled first, or adjustSize could work from an outdated size
    // hint.
    if (m_client && m_client->layout()) m_client->layout()->activate();
    sub->adjustSize();
    // Takes the larger of hint and current size in each direction: a hint of 300 by 200 and a size
    // of 280 by 240 fix it at 300 by 240.
    if (!(m_style & WS_THICKFRAME)) sub->setFixedSize(sub->sizeHint().expandedTo(sub->size()));
}

namespace {
// A new child goes to the next place of the cascade inside the workspace.
void PlaceInCascade(CMDIChildWnd& child) {
    auto* sub = qobject_cast<QMdiSubWindow*>(child.GetWidget());
    CMDIFrameWnd* frame = child.GetMDIFrame();
    QMdiArea* area = frame ? frame->MdiArea() : nullptr;
    if (!sub || !area) return;
    // The workspace keeps how far its cascade has gone.
    const char* const kCascadeStep = "varoCascadeStep";
    int step = area->property(kCascadeStep).toInt();
    const int stepPixels = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    sub->move(platform::NextCascadePosition(step, sub->size(), area->viewport()->size(), stepPixels));
    area->setProperty(kCascadeStep, step);
}
}  // namespace

void CMDIChildWnd::InitialUpdateFrame(BOOL bMakeVisible) {
    // FALSE keeps the child from being shown before it has its size and place.
    CFrameWnd::InitialUpdateFrame(FALSE);
    FitToContent();
    PlaceInCascade(*this);
    if (bMakeVisible) ActivateFrame();
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL) {
    if (GetWidget()) GetWidget()->setWindowTitle(m_strTitle.toQString());
    // An inactive child's title is no part of the frame's, so only the active one has it redrawn.
    if (CMDIFrameWnd* f = GetMDIFrame(); f && f->MDIGetActive() == this) f->OnUpdateFrameTitle(TRUE);
}
