/*
 * Puts a QToolBar on a frame's main window and fills it from a toolbar template. Create comes
 * first, as it sets both the frame and the widget that LoadToolBar uses. Buttons are QActions
 * carrying their command id in the varoButton property, and the index and id lookups read the
 * bar's action list, in which separators count as positions too.
 */
#include "ToolBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolBar>

#include "FrameWnd.h"
#include "MenuTemplate.h"

QToolBar* CToolBar::Bar() const { return qobject_cast<QToolBar*>(GetWidget()); }

BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, RECT, UINT id) { return Create(parent, style, id); }

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    if (!frame || !frame->MainWindow() || GetWidget()) return FALSE;
    m_frame = frame;
    m_pParentWnd = frame;
    m_nCtrlId = int(id);
    m_barStyle = style;
    auto* bar = new QToolBar(frame->MainWindow());
    bar->setObjectName(QString("varoToolBar%1").arg(id));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(style & CBRS_GRIPPER);
    AttachWidget(bar, true);
    CreateHandle();
    frame->MainWindow()->addToolBar(bar);
    if (!(style & WS_VISIBLE)) bar->hide();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    QToolBar* bar = Bar();
    const platform::ToolBarTemplate* t = platform::FindToolBarTemplate(nIDResource);
    if (!bar || !t) return FALSE;
    bar->clear();
    for (const auto& b : t->buttons) {
        // Id 0 marks a separator. Its action gets no varoButton property, so GetItemID answers 0
        // for it.
        if (!b.id) {
            bar->addSeparator();
            continue;
        }
        QAction* a = bar->addAction(QString::fromStdString(b.text));
        a->setToolTip(QString::fromStdString(b.tip.empty() ? b.text : b.tip));
        a->setProperty("varoButton", b.id);
        // Hands the action to the frame under its command id, so the frame can reach the button by
        // command.
        m_frame->AddCommandAction(b.id, a);
    }
    return TRUE;
}

int CToolBar::GetCount() const { return Bar() ? int(Bar()->actions().size()) : 0; }

UINT CToolBar::GetItemID(int index) const {
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= int(bar->actions().size())) return 0;
    return bar->actions()[index]->property("varoButton").toUInt();
}

// The first match wins, so asking for id 0 finds the first separator.
int CToolBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemID(i) == id) return i;
    return -1;
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
    if (!rect) return;
    *rect = RECT{};
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= int(bar->actions().size())) return;
    QWidget* w = bar->widgetForAction(bar->actions()[index]);
    if (!w) return;
    // QRect::right() is the last pixel inside, while RECT's right edge lies just outside: left 10
    // and width 20 give 29 here and 30 in the RECT.
    QRect g = w->geometry();
    *rect = RECT{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image) {
    QToolBar* bar = Bar();
    if (!bar || index < 0 || index >= int(bar->actions().size())) return;
    QAction* old = bar->actions()[index];
    // Without TBBS_SEPARATOR only the id changes; the action's text, tip and registration with the
    // frame stay as they were.
    if (!(style & TBBS_SEPARATOR)) {
        old->setProperty("varoButton", id);
        return;
    }
    // A separator as wide as image pixels: room for the control of that id.
    auto* slot = new QWidget(bar);
    slot->setObjectName(QString("varoSlot%1").arg(id));
    auto* lay = new QHBoxLayout(slot);
    lay->setContentsMargins(4, 2, 4, 2);
    // The slot has a floor and 8 pixels for the side margins: image 100 gives 108, and image 3
    // gives 16.
    slot->setFixedWidth(qMax(image, 8) + 8);
    // The following action is looked up before the old one is removed, while index + 1 still
    // points at it. Null means the slot goes at the end.
    QAction* before = index + 1 < int(bar->actions().size()) ? bar->actions()[index + 1] : nullptr;
    bar->removeAction(old);
    old->deleteLater();
    QAction* a = before ? bar->insertWidget(before, slot) : bar->addWidget(slot);
    a->setProperty("varoButton", id);
}
