/*
 * Builds a QStatusBar on a frame's main window and fills it with one QLabel for each indicator id.
 * Create has to succeed first, since SetIndicators works on the attached bar. The labels are named
 * by position, and the pane text calls find them again by that name, while m_ids holds the ids in
 * the same order for CommandToIndex.
 */
#include "StatusBar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "FrameWnd.h"
#include "ResourceStrings.h"

namespace {
const char* IndicatorText(UINT id) {
    switch (id) {
    case ID_INDICATOR_CAPS: return "CAP";
    case ID_INDICATOR_NUM: return "NUM";
    case ID_INDICATOR_SCRL: return "SCRL";
    default: return "";
    }
}
}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    // An attached widget makes a second Create fail, so the frame never gets a second bar from the
    // same object.
    if (!frame || !frame->MainWindow() || GetWidget()) return FALSE;
    m_frame = frame;
    m_pParentWnd = frame;
    m_nCtrlId = int(id);
    m_barStyle = style;
    auto* bar = new QStatusBar(frame->MainWindow());
    bar->setSizeGripEnabled(true);
    AttachWidget(bar, true);
    CreateHandle();
    frame->MainWindow()->setStatusBar(bar);
    frame->SetStatusBar(this);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    auto* bar = qobject_cast<QStatusBar*>(GetWidget());
    if (!bar || !ids || count <= 0) return FALSE;
    // The old labels are deleted at once rather than later: the new ones reuse the names from
    // varoPane0 on, and a lookup by name could otherwise find a dying pane.
    for (QLabel* l : bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) delete l;
    m_ids.assign(ids, ids + count);
    for (int i = 0; i < count; ++i) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QString("varoPane%1").arg(i));
        if (ids[i] == UINT(ID_SEPARATOR)) {
            pane->setText("Ready");
            bar->addWidget(pane, 1);
            continue;
        }
        CString text = platform::LoadResourceString(ids[i]);
        // A registered string wins over the built-in short text; an unknown id with neither gives
        // an empty pane.
        pane->setText(text.IsEmpty() ? IndicatorText(ids[i]) : text.toQString());
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance("SCRLW") + 8);
        pane->setEnabled(false);  // the lock keys' states are not known here
        bar->addPermanentWidget(pane);
    }
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL) {
    auto* bar = GetWidget();
    auto* pane = bar ? bar->findChild<QLabel*>(QString("varoPane%1").arg(index)) : nullptr;
    if (!pane) return FALSE;
    pane->setText(QString::fromUtf8(text ? text : ""));
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
    auto* bar = GetWidget();
    auto* pane = bar ? bar->findChild<QLabel*>(QString("varoPane%1").arg(index)) : nullptr;
    return pane ? CString(pane->text()) : CString();
}

// With repeated ids the first pane wins, and -1 means that no pane has the id.
int CStatusBar::CommandToIndex(UINT id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_ids[size_t(i)] == id) return i;
    return -1;
}
