/*
 * Drives a QProgressBar; without one the setters do nothing and the values read as 0. The step is
 * kept as a property on the widget, so it lasts as long as the widget does.
 */
#include "ProgressCtrl.h"

#include <QProgressBar>

namespace {
QProgressBar* Bar(QWidget* w) { return qobject_cast<QProgressBar*>(w); }
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    // An upper end below the lower one gives an empty range: 10 and 5 become 10 to 10.
    if (QProgressBar* b = Bar(m_widget)) b->setRange(lower, qMax(lower, upper));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
    QProgressBar* b = Bar(m_widget);
    lower = b ? b->minimum() : 0;
    upper = b ? b->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos) {
    QProgressBar* b = Bar(m_widget);
    if (!b) return 0;
    int old = GetPos();
    b->setValue(qBound(b->minimum(), pos, b->maximum()));
    return old;
}

int CProgressCtrl::GetPos() const {
    QProgressBar* b = Bar(m_widget);
    if (!b) return 0;
    // A QProgressBar that has no value yet holds one below its minimum; callers see the minimum
    // instead.
    return b->value() < b->minimum() ? b->minimum() : b->value();
}

int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step) {
    if (!m_widget) return 0;
    int old = m_widget->property("varoStep").isValid() ? m_widget->property("varoStep").toInt() : 10;
    m_widget->setProperty("varoStep", step);
    return old;
}

int CProgressCtrl::StepIt() {
    QProgressBar* b = Bar(m_widget);
    if (!b) return 0;
    int step = b->property("varoStep").isValid() ? b->property("varoStep").toInt() : 10;
    int old = GetPos();
    // With range 0 to 100, position 95 and step 10, next is 105 and wraps to 5.
    int next = old + step;
    // Stepping past the end starts again from the beginning.
    if (next > b->maximum()) next = b->minimum() + (next - b->maximum());
    b->setValue(next);
    return old;
}
