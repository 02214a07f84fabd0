/*
 * Range and position live in the attached SpinArrows widget, so without one the setters leave them
 * alone and the getters answer 0. With UDS_SETBUDDYINT the number is also written to the buddy's
 * text, and read back from there first.
 */
#include "SpinButtonCtrl.h"

#include "ControlWidgets.h"

using platform::detail::SpinArrows;

namespace {
SpinArrows* Arrows(QWidget* w) { return qobject_cast<SpinArrows*>(w); }
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    if (SpinArrows* s = Arrows(m_widget)) {
        s->lower = lower;
        s->upper = upper;
    }
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    SpinArrows* s = Arrows(m_widget);
    lower = s ? s->lower : 0;
    upper = s ? s->upper : 0;
}

int CSpinButtonCtrl::SetPos(int pos) {
    SpinArrows* s = Arrows(m_widget);
    if (!s) return 0;
    int old = s->pos;
    int lo = qMin(s->lower, s->upper), hi = qMax(s->lower, s->upper);
    // The range may be given reversed: with lower 100 and upper 0, a position of 150 is stored as
    // 100.
    s->pos = qBound(lo, pos, hi);
    if (s->buddy && (s->style & UDS_SETBUDDYINT)) s->buddy->setProperty("text", QString::number(s->pos));
    return old;
}

int CSpinButtonCtrl::GetPos() const {
    SpinArrows* s = Arrows(m_widget);
    if (!s) return 0;
    // The buddy's text wins: the operator may have typed a number.
    if (s->buddy && (s->style & UDS_SETBUDDYINT)) {
        bool ok = false;
        int v = s->buddy->property("text").toString().trimmed().toInt(&ok);
        // A typed number is returned unclamped; text that is no integer falls back to the stored
        // position.
        if (ok) return v;
    }
    return s->pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* old = m_buddy;
    m_buddy = buddy;
    if (SpinArrows* s = Arrows(m_widget)) s->buddy = buddy ? buddy->GetWidget() : nullptr;
    return old;
}
