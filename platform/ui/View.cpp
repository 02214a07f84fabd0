/*
 * Builds a view's widget, places it in the frame that holds it, and finds the document by asking
 * that frame on each call.
 */
#include "View.h"

#include <QVBoxLayout>
#include <QWidget>

#include "FrameWnd.h"

BOOL CView::Create(CFrameWnd* frame, DWORD dwStyle) {
    // A view that already has a widget is refused, so a second call cannot replace the live one.
    if (!frame || !frame->GetWidget() || GetWidget()) return FALSE;
    m_pParentWnd = frame;
    m_style = dwStyle;
    QWidget* w = CreateViewWidget();
    if (!w) return FALSE;
    AttachWidget(w, true);
    CreateHandle();
    frame->AdoptChild(w);
    return TRUE;
}

QWidget* CView::CreateViewWidget() {
    auto* w = new QWidget;
    auto* lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    return w;
}

CFrameWnd* CView::GetParentFrame() const { return dynamic_cast<CFrameWnd*>(m_pParentWnd); }

CDocument* CView::GetDocument() const {
    CFrameWnd* frame = GetParentFrame();
    return frame ? frame->GetActiveDocument() : nullptr;
}

void CView::AdoptChild(QWidget* child) {
    if (!GetWidget() || !child) return;
    child->setParent(GetWidget());
    // Without a layout the child is only reparented and shown, keeping its position.
    if (GetWidget()->layout())
        GetWidget()->layout()->addWidget(child);
    child->show();
}
