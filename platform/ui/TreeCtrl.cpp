/*
 * Presents a QTreeWidget through HTREEITEM handles, where a handle is simply the address of a
 * QTreeWidgetItem. Item and Handle convert between the two, and Item turns null and the special
 * positions into a null pointer, which insertion reads as the top level and most other calls as
 * failure. The tree owns the items, so a handle must not be used once its item, an ancestor of it
 * or the whole tree's content has been deleted. Top-level items have no parent item, which is why
 * the sibling and insertion code asks the widget itself for their index and count.
 */
#include "TreeCtrl.h"

#include <QSignalBlocker>
#include <QTreeWidget>

namespace {
QTreeWidget* View(QWidget* w) { return qobject_cast<QTreeWidget*>(w); }
QTreeWidgetItem* Item(HTREEITEM h) {
    // The special positions are not addresses of items, so they must be filtered out before the
    // cast result is used.
    if (h == nullptr || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST) return nullptr;
    return reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM Handle(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }
}  // namespace

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM insertAfter) {
    QTreeWidget* v = View(m_widget);
    if (!v) return nullptr;
    QTreeWidgetItem* p = Item(parent);
    auto* it = new QTreeWidgetItem;
    it->setText(0, QString::fromUtf8(text ? text : ""));
    int count = p ? p->childCount() : v->topLevelItemCount();
    // Appending is the default, and it also serves when insertAfter is not a child of this parent.
    // With three children, TVI_FIRST gives 0, the second child gives 2 and TVI_LAST gives 3.
    int at = count;
    if (insertAfter == TVI_FIRST) {
        at = 0;
    } else if (QTreeWidgetItem* after = Item(insertAfter)) {
        int i = p ? p->indexOfChild(after) : v->indexOfTopLevelItem(after);
        if (i >= 0) at = i + 1;
    }
    if (p)
        p->insertChild(at, it);
    else
        v->insertTopLevelItem(at, it);
    return Handle(it);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int, int, HTREEITEM parent, HTREEITEM insertAfter) {
    return InsertItem(text, parent, insertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    QTreeWidgetItem* it = Item(item);
    // Deleting TVI_ROOT empties the tree; null and the other special positions fail.
    if (!it) return item == TVI_ROOT ? DeleteAllItems() : FALSE;
    // The item's destructor takes it out of the tree and deletes its children, so their handles
    // die with it.
    delete it;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
    QTreeWidget* v = View(m_widget);
    if (!v) return FALSE;
    v->clear();
    return TRUE;
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
    QTreeWidgetItem* it = Item(item);
    if (!it) return FALSE;
    it->setText(0, QString::fromUtf8(text ? text : ""));
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    QTreeWidgetItem* it = Item(item);
    return it ? CString(it->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, UINT_PTR data) {
    QTreeWidgetItem* it = Item(item);
    if (!it) return FALSE;
    // The data sits in the user role of column 0, apart from the shown text, and is widened to 64
    // bits so that a pointer-sized value survives the round trip.
    it->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return TRUE;
}

UINT_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    QTreeWidgetItem* it = Item(item);
    return it ? UINT_PTR(it->data(0, Qt::UserRole).toULongLong()) : 0;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    QTreeWidget* v = View(m_widget);
    return (v && v->topLevelItemCount()) ? Handle(v->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    if (item == TVI_ROOT) return GetRootItem();
    QTreeWidgetItem* it = Item(item);
    return (it && it->childCount()) ? Handle(it->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    QTreeWidgetItem* it = Item(item);
    QTreeWidget* v = View(m_widget);
    if (!it || !v) return nullptr;
    QTreeWidgetItem* p = it->parent();
    int i = p ? p->indexOfChild(it) : v->indexOfTopLevelItem(it);
    int n = p ? p->childCount() : v->topLevelItemCount();
    // A negative index means that the item was not found among its siblings; i + 1 equal to n
    // means that it is the last one.
    if (i < 0 || i + 1 >= n) return nullptr;
    return Handle(p ? p->child(i + 1) : v->topLevelItem(i + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
    QTreeWidgetItem* it = Item(item);
    QTreeWidget* v = View(m_widget);
    if (!it || !v) return nullptr;
    QTreeWidgetItem* p = it->parent();
    int i = p ? p->indexOfChild(it) : v->indexOfTopLevelItem(it);
    if (i <= 0) return nullptr;
    return Handle(p ? p->child(i - 1) : v->topLevelItem(i - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    QTreeWidgetItem* it = Item(item);
    // A top-level item has no parent item, so the answer is null and not TVI_ROOT.
    return it ? Handle(it->parent()) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    QTreeWidgetItem* it = Item(item);
    return it && it->childCount() > 0;
}

UINT CTreeCtrl::GetCount() const {
    QTreeWidget* v = View(m_widget);
    if (!v) return 0;
    UINT n = 0;
    // The iterator walks the items at all depths, including those under collapsed parents.
    for (QTreeWidgetItemIterator it(v); *it; ++it) ++n;
    return n;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    QTreeWidget* v = View(m_widget);
    return v ? Handle(v->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    QTreeWidget* v = View(m_widget);
    if (!v) return FALSE;
    QTreeWidgetItem* it = Item(item);
    if (it) {
        // Opens the ancestors from the nearest outward, so that the item is not left selected
        // inside a collapsed branch.
        for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
        v->setCurrentItem(it);
        v->scrollToItem(it);
    } else {
        // Null and the special positions clear the current item, and the call still succeeds.
        v->setCurrentItem(nullptr);
    }
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    QTreeWidgetItem* it = Item(item);
    if (!it) return FALSE;
    // Only the low two bits choose the action, so 0x4002 expands just as 2 does; a code whose low
    // bits are 0 is refused.
    switch (code & 3) {
    case TVE_COLLAPSE: it->setExpanded(false); break;
    case TVE_EXPAND: it->setExpanded(true); break;
    case TVE_TOGGLE: it->setExpanded(!it->isExpanded()); break;
    default: return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
    QTreeWidgetItem* it = Item(item);
    if (!it) return FALSE;
    View(m_widget)->scrollToItem(it);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT* flags) const {
    QTreeWidget* v = View(m_widget);
    if (flags) *flags = 0;
    if (!v) return nullptr;
    // itemAt expects viewport coordinates, while pt is relative to the whole widget, frame and any
    // header included.
    QPoint inViewport = v->viewport()->mapFrom(v, QPoint(pt.x, pt.y));
    return Handle(v->itemAt(inViewport));
}

HTREEITEM CTreeCtrl::GetClickedItem() const {
    if (!m_widget) return nullptr;
    // A property that was never set converts to 0, which gives a null handle.
    return reinterpret_cast<HTREEITEM>(m_widget->property("varoClickedItem").value<quintptr>());
}
