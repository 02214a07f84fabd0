/*
 * Wraps a QDockWidget as a bar of a frame window. Create makes the dock and its handle,
 * EnableDocking limits the edges it may dock at, and AdoptChild places the hosted window inside
 * it.
 */
#include "ControlBar.h"

#include <QDockWidget>
#include <QMainWindow>

#include "FrameWnd.h"

BOOL CControlBar::Create(CFrameWnd* frame, const char* title, UINT id, DWORD dwStyle) {
    // Needs a frame with its main window, and refuses to create a second dock for the same bar.
    if (!frame || !frame->MainWindow() || GetWidget()) return FALSE;
    m_frame = frame;
    m_pParentWnd = frame;
    m_nCtrlId = int(id);
    m_barStyle = dwStyle;
    auto* dock = new QDockWidget(QString::fromUtf8(title ? title : ""), frame->MainWindow());
    // QMainWindow finds docks by object name when it saves and restores their layout, so the name
    // must be stable and unique.
    dock->setObjectName(QString("varoBar%1").arg(id));
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                      QDockWidget::DockWidgetFloatable);
    AttachWidget(dock, true);
    CreateHandle();
    return TRUE;
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dockStyle = dwDockStyle;
    auto* dock = qobject_cast<QDockWidget*>(GetWidget());
    if (!dock) return;
    // Starts empty: a style with none of the four bits allows no edge.
    Qt::DockWidgetAreas areas;
    if (dwDockStyle & CBRS_ALIGN_LEFT) areas |= Qt::LeftDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT) areas |= Qt::RightDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_TOP) areas |= Qt::TopDockWidgetArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomDockWidgetArea;
    dock->setAllowedAreas(areas);
}

BOOL CControlBar::IsFloating() const {
    auto* dock = qobject_cast<QDockWidget*>(GetWidget());
    return dock && dock->isFloating();
}

void CControlBar::AdoptChild(QWidget* child) {
    if (auto* dock = qobject_cast<QDockWidget*>(GetWidget())) {
        dock->setWidget(child);
        child->show();
        return;
    }
    CUiWnd::AdoptChild(child);
}
