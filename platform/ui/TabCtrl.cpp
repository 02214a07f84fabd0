/*
 * Wraps a QTabBar whose tabs are addressed by index. The calls that insert, remove or select tabs
 * block the bar's signals meanwhile, so changes made by code emit nothing from it. Captions go in
 * through TabText and come out through CaptionOf, which keeps a literal "&" intact.
 */
#include "TabCtrl.h"

#include <QSignalBlocker>
#include <QTabBar>

#include "ControlFactory.h"

namespace {
QTabBar* Bar(QWidget* w) { return qobject_cast<QTabBar*>(w); }
// Undoes TabText: "A&B" is held by the bar as "A&&B" and comes back as "A&B".
CString CaptionOf(const QString& shown) { return CString(QString(shown).replace(QLatin1String("&&"), QLatin1String("&"))); }
}  // namespace

QString platform::detail::TabText(const char* caption) {
    // The tab bar takes a single "&" as the mark of a key; captions come from data and
    // page titles, where "&" means itself.
    return QString::fromUtf8(caption ? caption : "").replace('&', QLatin1String("&&"));
}

int CTabCtrl::InsertItem(int index, const char* text) {
    QTabBar* b = Bar(m_widget);
    if (!b) return -1;
    // The first tab put into an empty bar becomes current, which would otherwise be signalled like
    // a choice.
    QSignalBlocker block(b);
    return b->insertTab(index, platform::detail::TabText(text));
}

BOOL CTabCtrl::DeleteItem(int index) {
    QTabBar* b = Bar(m_widget);
    if (!b || index < 0 || index >= b->count()) return FALSE;
    QSignalBlocker block(b);
    b->removeTab(index);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
    QTabBar* b = Bar(m_widget);
    if (!b) return FALSE;
    QSignalBlocker block(b);
    while (b->count()) b->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const { return Bar(m_widget) ? Bar(m_widget)->count() : 0; }

int CTabCtrl::GetCurSel() const { return Bar(m_widget) ? Bar(m_widget)->currentIndex() : -1; }

int CTabCtrl::SetCurSel(int index) {
    QTabBar* b = Bar(m_widget);
    // A failed call answers -1, and so does a successful one when no tab was current before.
    if (!b || index < 0 || index >= b->count()) return -1;
    int old = b->currentIndex();
    QSignalBlocker block(b);
    b->setCurrentIndex(index);
    return old;
}

CString CTabCtrl::GetItemText(int index) const {
    QTabBar* b = Bar(m_widget);
    return b ? CaptionOf(b->tabText(index)) : CString();
}

BOOL CTabCtrl::SetItemText(int index, const char* text) {
    QTabBar* b = Bar(m_widget);
    if (!b || index < 0 || index >= b->count()) return FALSE;
    b->setTabText(index, platform::detail::TabText(text));
    return TRUE;
}
