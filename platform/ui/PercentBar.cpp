/*
 * Passes the calls on to the PercentBarWidget behind the control, which holds the range, position
 * and paint count. While the control has no such widget, the setters do nothing and the getters
 * answer 0.
 */
#include "PercentBar.h"

#include "ControlWidgets.h"

using platform::detail::PercentBarWidget;

namespace {
PercentBarWidget* Bar(QWidget* w) { return qobject_cast<PercentBarWidget*>(w); }
}  // namespace

void CPercentBar::SetRange(int range) {
    if (auto* b = Bar(m_widget)) b->SetRange(range);
}

void CPercentBar::SetPos(int value) {
    if (auto* b = Bar(m_widget)) b->SetPos(value);
}

int CPercentBar::GetRange() const { return Bar(m_widget) ? Bar(m_widget)->Range() : 0; }
int CPercentBar::GetPos() const { return Bar(m_widget) ? Bar(m_widget)->Pos() : 0; }
int CPercentBar::GetPercent() const { return Bar(m_widget) ? Bar(m_widget)->Percent() : 0; }
int CPercentBar::PaintCount() const { return Bar(m_widget) ? Bar(m_widget)->Paints() : 0; }
