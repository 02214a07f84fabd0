/*
 * Presents a QTreeWidget as a report list: its top-level items are the rows and its columns the
 * sub-items. What the tree has no place for is kept beside it: varoHasColumns tells whether a
 * column was inserted, varoExStyle holds the extended style, and the header item's UserRole holds
 * each column's format. The column methods read these and write them back together, and InsertItem
 * uses them to dress new rows. The selection walk is built on GetNextItem.
 */
#include "ListCtrl.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {
QTreeWidget* View(QWidget* w) { return qobject_cast<QTreeWidget*>(w); }
// Null for a missing widget as well as a row out of range, so callers need no other check of
// either.
QTreeWidgetItem* Row(QWidget* w, int row) {
    QTreeWidget* v = View(w);
    return (v && row >= 0 && row < v->topLevelItemCount()) ? v->topLevelItem(row) : nullptr;
}
Qt::Alignment AlignmentOf(int format) {
    // The low two bits hold the justification; masking lets a format with further flags still
    // align.
    switch (format & 3) {
    case LVCFMT_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
int ColumnFormat(QTreeWidget* v, int column) {
    QVariant f = v->headerItem()->data(column, Qt::UserRole);
    // A column that was never given a format counts as left-aligned.
    return f.isValid() ? f.toInt() : LVCFMT_LEFT;
}
void UpdateMinimumWidth(QTreeWidget* v) {
    // A report list is at least as wide as its columns, as the template meant it.
    int w = 0;
    for (int c = 0; c < v->columnCount(); ++c) w += v->columnWidth(c);
    // Adds the frame on both sides and 2 pixels, up to a cap of 900 so that wide columns cannot
    // force the window ever wider. Columns totalling 800 with a frame of 1 give 804; a total of
    // 1000 gives 900.
    v->setMinimumWidth(qMin(w + 2 * v->frameWidth() + 2, 900));
}
}  // namespace

// Collects the headings, formats and widths, inserts the new entry into each list and writes them
// all back, as these settings belong to column positions. Returns the position used, which is the
// end for an index out of range. The last parameter is ignored.
int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int) {
    QTreeWidget* v = View(m_widget);
    if (!v) return -1;
    // The tree has a column before any is inserted. Counting with GetColumnCount gives 0 then, so
    // the first insertion takes that column over instead of adding a second.
    int count = GetColumnCount();
    if (column < 0 || column > count) column = count;
    v->setProperty("varoHasColumns", true);
    v->setHeaderHidden(false);
    QStringList headings;
    QList<int> formats, widths;
    for (int c = 0; c < count; ++c) {
        headings << v->headerItem()->text(c);
        formats << ColumnFormat(v, c);
        widths << v->columnWidth(c);
    }
    headings.insert(column, QString::fromUtf8(heading ? heading : ""));
    formats.insert(column, format);
    // A negative width asks for one fitted to the heading. The heading must already be in the
    // list, since it is measured from there.
    if (width < 0) width = v->fontMetrics().horizontalAdvance(headings[column]) + 24;
    widths.insert(column, width);
    // Existing rows move their texts one column to the right of the new one.
    for (int r = 0; r < v->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = v->topLevelItem(r);
        // Goes from right to left so that no text is overwritten before it is copied. With three
        // columns and a new column 1, text 2 moves to 3, then 1 to 2, and column 1 is emptied.
        for (int c = count; c > column; --c) it->setText(c, it->text(c - 1));
        it->setText(column, QString());
    }
    v->setColumnCount(count + 1);
    v->setHeaderLabels(headings);
    // Columns right of the new one have changed position, so formats and widths are set again for
    // all of them, and each row's cells are realigned to match.
    for (int c = 0; c <= count; ++c) {
        v->headerItem()->setData(c, Qt::UserRole, formats[c]);
        v->headerItem()->setTextAlignment(c, AlignmentOf(formats[c]));
        v->setColumnWidth(c, widths[c]);
        for (int r = 0; r < v->topLevelItemCount(); ++r) v->topLevelItem(r)->setTextAlignment(c, AlignmentOf(formats[c]));
    }
    UpdateMinimumWidth(v);
    return column;
}

BOOL CListCtrl::DeleteColumn(int column) {
    QTreeWidget* v = View(m_widget);
    if (!v || column < 0 || column >= GetColumnCount()) return FALSE;
    int count = v->columnCount();
    QStringList headings;
    QList<int> formats, widths;
    for (int c = 0; c < count; ++c) {
        if (c == column) continue;
        headings << v->headerItem()->text(c);
        formats << ColumnFormat(v, c);
        widths << v->columnWidth(c);
    }
    for (int r = 0; r < v->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = v->topLevelItem(r);
        // Goes from left to right, the reverse of an insertion: with four columns and column 1
        // deleted, text 2 moves to 1 and 3 to 2. The last column is then cut off by the new count.
        for (int c = column; c + 1 < count; ++c) it->setText(c, it->text(c + 1));
    }
    // The tree keeps one column even when the last inserted one goes, so that rows still have a
    // place for their text. Clearing varoHasColumns makes GetColumnCount report 0 all the same.
    v->setColumnCount(qMax(1, count - 1));
    v->setHeaderLabels(headings);
    if (headings.isEmpty()) {
        v->setProperty("varoHasColumns", false);
        v->setHeaderHidden(true);
    }
    for (int c = 0; c < int(headings.size()); ++c) {
        v->headerItem()->setData(c, Qt::UserRole, formats[c]);
        v->setColumnWidth(c, widths[c]);
    }
    UpdateMinimumWidth(v);
    return TRUE;
}

int CListCtrl::GetColumnCount() const {
    QTreeWidget* v = View(m_widget);
    if (!v || !v->property("varoHasColumns").toBool()) return 0;
    return v->columnCount();
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
    QTreeWidget* v = View(m_widget);
    if (!v || column < 0 || column >= GetColumnCount()) return FALSE;
    v->setColumnWidth(column, width);
    // The minimum width is a sum of the column widths, so it has to follow each change of them.
    UpdateMinimumWidth(v);
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const {
    QTreeWidget* v = View(m_widget);
    return (v && column >= 0 && column < GetColumnCount()) ? v->columnWidth(column) : 0;
}

int CListCtrl::InsertItem(int row, const char* text) {
    QTreeWidget* v = View(m_widget);
    if (!v) return -1;
    if (row < 0 || row > v->topLevelItemCount()) row = v->topLevelItemCount();
    auto* it = new QTreeWidgetItem;
    it->setText(0, QString::fromUtf8(text ? text : ""));
    // Qt aligns cell by cell, so a new row must be given the formats of the existing columns.
    for (int c = 0; c < v->columnCount(); ++c) it->setTextAlignment(c, AlignmentOf(ColumnFormat(v, c)));
    if (v->property("varoExStyle").toUInt() & LVS_EX_CHECKBOXES) it->setCheckState(0, Qt::Unchecked);
    // The item belongs to no tree while it is filled in, so only the insertion itself needs its
    // signals blocked.
    QSignalBlocker block(v);
    v->insertTopLevelItem(row, it);
    return row;
}

BOOL CListCtrl::SetItemText(int row, int column, const char* text) {
    QTreeWidgetItem* it = Row(m_widget, row);
    // Column 0 is accepted even before a column is inserted, because InsertItem already puts the
    // row's text there.
    if (!it || column < 0 || column >= qMax(1, GetColumnCount())) return FALSE;
    it->setText(column, QString::fromUtf8(text ? text : ""));
    return TRUE;
}

CString CListCtrl::GetItemText(int row, int column) const {
    QTreeWidgetItem* it = Row(m_widget, row);
    if (!it || column < 0 || column >= qMax(1, GetColumnCount())) return CString();
    return CString(it->text(column));
}

BOOL CListCtrl::DeleteItem(int row) {
    QTreeWidget* v = View(m_widget);
    // A row that is found also proves that v is not null.
    if (!Row(m_widget, row)) return FALSE;
    QSignalBlocker block(v);
    delete v->takeTopLevelItem(row);
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
    QTreeWidget* v = View(m_widget);
    if (!v) return FALSE;
    QSignalBlocker block(v);
    v->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    QTreeWidget* v = View(m_widget);
    return v ? v->topLevelItemCount() : 0;
}

BOOL CListCtrl::SetItemData(int row, UINT_PTR data) {
    QTreeWidgetItem* it = Row(m_widget, row);
    if (!it) return FALSE;
    // Row data sits in column 0 of the row's own item, apart from the column formats under the
    // same role in the header item.
    it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

UINT_PTR CListCtrl::GetItemData(int row) const {
    QTreeWidgetItem* it = Row(m_widget, row);
    // Gives 0 both for a bad row and for a row without data.
    return it ? UINT_PTR(it->data(0, Qt::UserRole).toULongLong()) : 0;
}

int CListCtrl::GetNextItem(int start, UINT flags) const {
    QTreeWidget* v = View(m_widget);
    if (!v) return -1;
    // The search begins after start and does not wrap. A row must meet all the flags given; with
    // neither flag the next row matches.
    for (int r = start + 1; r < v->topLevelItemCount(); ++r) {
        QTreeWidgetItem* it = v->topLevelItem(r);
        bool match = true;
        if (flags & LVNI_SELECTED) match = match && it->isSelected();
        if (flags & LVNI_FOCUSED) match = match && v->currentItem() == it;
        if (match) return r;
    }
    return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    int r = GetNextItem(-1, LVNI_SELECTED);
    // A POSITION is the row plus one, which leaves 0 free to mean none: row 0 is position 1.
    return r < 0 ? 0 : POSITION(r + 1);
}

// Returns the row that pos stands for and moves pos on to the next selected one. With rows 2 and 5
// selected, position 3 returns 2 and becomes 6, which returns 5 and becomes 0. Callers must stop
// at 0: another call would return -1 and start again from the top.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
    int r = int(pos) - 1;
    int next = GetNextItem(r, LVNI_SELECTED);
    pos = next < 0 ? 0 : POSITION(next + 1);
    return r;
}

int CListCtrl::GetSelectedCount() const {
    QTreeWidget* v = View(m_widget);
    return v ? int(v->selectedItems().size()) : 0;
}

int CListCtrl::GetSelectionMark() const {
    QTreeWidget* v = View(m_widget);
    if (!v || !v->currentItem()) return -1;
    return v->indexOfTopLevelItem(v->currentItem());
}

int CListCtrl::SetSelectionMark(int row) {
    int old = GetSelectionMark();
    if (QTreeWidgetItem* it = Row(m_widget, row)) {
        QSignalBlocker block(m_widget);
        // NoUpdate moves the current item and leaves the selection as it is.
        View(m_widget)->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    }
    return old;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask) {
    QTreeWidget* v = View(m_widget);
    if (v && row == -1) {
        // Every row at once: chosen or not, and none the focused one.
        if (mask & LVIS_SELECTED) {
            if (state & LVIS_SELECTED)
                v->selectAll();
            else
                v->clearSelection();
        }
        if ((mask & LVIS_FOCUSED) && !(state & LVIS_FOCUSED))
            v->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return TRUE;
    }
    QTreeWidgetItem* it = Row(m_widget, row);
    if (!it) return FALSE;
    if (mask & LVIS_SELECTED) {
        // Selecting an item by program does not drop the earlier selection, so a single-selection
        // list is cleared first.
        if ((state & LVIS_SELECTED) && v->selectionMode() == QAbstractItemView::SingleSelection) v->clearSelection();
        it->setSelected(state & LVIS_SELECTED);
    }
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) v->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const {
    QTreeWidgetItem* it = Row(m_widget, row);
    if (!it) return 0;
    UINT s = 0;
    if (it->isSelected()) s |= LVIS_SELECTED;
    if (View(m_widget)->currentItem() == it) s |= LVIS_FOCUSED;
    // Both bits are worked out and the mask picks: a row selected and focused, asked for
    // LVIS_SELECTED, gives that bit alone.
    return s & mask;
}

BOOL CListCtrl::EnsureVisible(int row, BOOL) {
    QTreeWidgetItem* it = Row(m_widget, row);
    if (!it) return FALSE;
    View(m_widget)->scrollToItem(it);
    return TRUE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
    QTreeWidget* v = View(m_widget);
    if (!v) return 0;
    DWORD old = v->property("varoExStyle").toUInt();
    // The new style replaces the old one whole; a caller adding a bit must include the bits it
    // wants to keep.
    v->setProperty("varoExStyle", uint(exStyle));
    // Only rows without a check state get one, so setting the style again leaves existing ticks in
    // place.
    if (exStyle & LVS_EX_CHECKBOXES)
        for (int r = 0; r < v->topLevelItemCount(); ++r)
            if (!v->topLevelItem(r)->data(0, Qt::CheckStateRole).isValid()) v->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
    return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
    return m_widget ? DWORD(m_widget->property("varoExStyle").toUInt()) : 0;
}

BOOL CListCtrl::GetCheck(int row) const {
    QTreeWidgetItem* it = Row(m_widget, row);
    // A row without a check box reads as unchecked, so FALSE covers that, an unticked box and a
    // bad row.
    return it && it->checkState(0) == Qt::Checked;
}

BOOL CListCtrl::SetCheck(int row, BOOL check) {
    QTreeWidgetItem* it = Row(m_widget, row);
    if (!it) return FALSE;
    it->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}
