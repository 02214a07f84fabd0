/*
 * Presents a QListWidget as a list box addressed by 0-based index. Each call finds the widget
 * again by a cast, so a missing or different widget is answered with an error value or 0.
 * Insertions, deletions and selection changes run with the widget's own signals blocked, so the
 * program's changes are not reported as a person's would be. AddString works through InsertString,
 * and SelectString through FindString and SetCurSel.
 */
#include "ListBox.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "ItemSearch.h"

namespace {
QListWidget* Box(QWidget* w) { return qobject_cast<QListWidget*>(w); }
bool Sorted(QWidget* w) { return w && (w->property("varoStyle").toUInt() & LBS_SORT); }
bool ValidIndex(QListWidget* b, int i) { return b && i >= 0 && i < b->count(); }
}  // namespace

int CListBox::AddString(const char* text) {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    QString t = QString::fromUtf8(text ? text : "");
    int at = b->count();
    // A text equal but for case goes after its equals: "Pear" added to "Apple", "pear" gets index
    // 2.
    if (Sorted(m_widget))
        at = platform::detail::SortedPosition(b->count(), t, [b](int i) { return b->item(i)->text(); });
    return InsertString(at, text);
}

// Takes the index as given, even with LBS_SORT, so an insertion here can break the order that
// AddString relies on. An index below 0 or past the end appends.
int CListBox::InsertString(int index, const char* text) {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    if (index < 0 || index > b->count()) index = b->count();
    QSignalBlocker block(b);
    auto* item = new QListWidgetItem(QString::fromUtf8(text ? text : ""));
    if (m_widget->property("varoCheckList").toBool()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state; the flag alone shows none.
        item->setCheckState(Qt::Unchecked);
    }
    b->insertItem(index, item);
    return index;
}

int CListBox::DeleteString(int index) {
    QListWidget* b = Box(m_widget);
    if (!ValidIndex(b, index)) return LB_ERR;
    QSignalBlocker block(b);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete b->takeItem(index);
    return b->count();
}

void CListBox::ResetContent() {
    if (QListWidget* b = Box(m_widget)) {
        QSignalBlocker block(b);
        b->clear();
    }
}

int CListBox::GetCount() const { return Box(m_widget) ? Box(m_widget)->count() : 0; }

int CListBox::GetCurSel() const {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    auto sel = b->selectedItems();
    // The current row can be one that is not selected, so a single-selection list answers from its
    // selection. The other modes give the current row, selected or not.
    if (b->selectionMode() == QAbstractItemView::SingleSelection) return sel.isEmpty() ? LB_ERR : b->row(sel.first());
    return b->currentRow();
}

int CListBox::SetCurSel(int index) {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    QSignalBlocker block(b);
    // Passing -1 is the way to clear the selection, and it returns LB_ERR too: that result need
    // not mean a failure.
    if (!ValidIndex(b, index)) {
        b->clearSelection();
        b->setCurrentRow(-1);
        return LB_ERR;
    }
    b->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    b->scrollToItem(b->item(index));
    return index;
}

int CListBox::GetText(int index, CString& text) const {
    QListWidget* b = Box(m_widget);
    // The text is emptied so that no earlier content is left in it on failure.
    if (!ValidIndex(b, index)) { text.Empty(); return LB_ERR; }
    text = CString(b->item(index)->text());
    return text.GetLength();
}

CString CListBox::GetText(int index) const {
    CString t;
    GetText(index, t);
    return t;
}

int CListBox::GetTextLen(int index) const {
    CString t;
    return GetText(index, t);
}

int CListBox::FindString(int startAfter, const char* prefix) const {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    // The search wraps: with five items and startAfter 3 it tries 4, 0, 1, 2, 3, so the starting
    // item comes last.
    return platform::detail::FindItemText(b->count(), startAfter, QString::fromUtf8(prefix ? prefix : ""), false,
                                          [b](int i) { return b->item(i)->text(); });
}

int CListBox::FindStringExact(int startAfter, const char* text) const {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    return platform::detail::FindItemText(b->count(), startAfter, QString::fromUtf8(text ? text : ""), true,
                                          [b](int i) { return b->item(i)->text(); });
}

int CListBox::SelectString(int startAfter, const char* prefix) {
    int i = FindString(startAfter, prefix);
    if (i != LB_ERR) SetCurSel(i);
    return i;
}

int CListBox::SetItemData(int index, UINT_PTR data) {
    QListWidget* b = Box(m_widget);
    if (!ValidIndex(b, index)) return LB_ERR;
    // Stored as 64 bits, wide enough for a pointer kept as item data.
    b->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

UINT_PTR CListBox::GetItemData(int index) const {
    QListWidget* b = Box(m_widget);
    if (!ValidIndex(b, index)) return UINT_PTR(LB_ERR);
    return UINT_PTR(b->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::GetSel(int index) const {
    QListWidget* b = Box(m_widget);
    if (!ValidIndex(b, index)) return LB_ERR;
    return b->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select) {
    QListWidget* b = Box(m_widget);
    if (!b) return LB_ERR;
    QSignalBlocker block(b);
    if (index == -1) {
        for (int i = 0; i < b->count(); ++i) b->item(i)->setSelected(select);
        return 0;
    }
    if (!ValidIndex(b, index)) return LB_ERR;
    b->item(index)->setSelected(select);
    return 0;
}

int CListBox::GetSelCount() const {
    QListWidget* b = Box(m_widget);
    return b ? int(b->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int maxItems, int* items) const {
    QListWidget* b = Box(m_widget);
    if (!b || !items) return LB_ERR;
    int n = 0;
    // Indices come out in ascending order, and the scan stops once maxItems are written, so the
    // array is not overrun.
    for (int i = 0; i < b->count() && n < maxItems; ++i)
        if (b->item(i)->isSelected()) items[n++] = i;
    return n;
}

int CListBox::GetTopIndex() const {
    QListWidget* b = Box(m_widget);
    if (!b) return 0;
    // The top item is the one found two pixels inside the view's corner; an empty list finds none
    // and gives 0.
    QListWidgetItem* top = b->itemAt(2, 2);
    return top ? b->row(top) : 0;
}

int CListBox::SetTopIndex(int index) {
    QListWidget* b = Box(m_widget);
    if (!ValidIndex(b, index)) return LB_ERR;
    b->scrollToItem(b->item(index), QAbstractItemView::PositionAtTop);
    return 0;
}
