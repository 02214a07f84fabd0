/*
 * Keeps the check marks of a list box on the items of a QListWidget. Item turns a row number into
 * its item, or null for a foreign widget or a row out of range; the per-row methods then do
 * nothing or answer 0.
 */
#include "CheckListBox.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "ControlFactory.h"

namespace {
QListWidgetItem* Item(QWidget* w, int i) {
    auto* b = qobject_cast<QListWidget*>(w);
    return (b && i >= 0 && i < b->count()) ? b->item(i) : nullptr;
}
}  // namespace

BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return platform::detail::CreateRuntimeControl(*this, platform::CtlKind::CheckListBox, "", style, rect, parent, id);
}

void CCheckListBox::SetCheckStyle(UINT style) {
    if (m_widget) m_widget->setProperty("varoCheckStyle", style);
}

int CCheckListBox::GetCheck(int index) const {
    QListWidgetItem* it = Item(m_widget, index);
    if (!it) return 0;
    switch (it->checkState()) {
    case Qt::Checked: return BST_CHECKED;
    case Qt::PartiallyChecked: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
    }
}

void CCheckListBox::SetCheck(int index, int check) {
    QListWidgetItem* it = Item(m_widget, index);
    if (!it) return;
    // The factory turns itemChanged into CLBN_CHKCHANGE, so without the blocker a check set by the
    // program would notify the owner like a click.
    QSignalBlocker block(it->listWidget());
    it->setCheckState(check == BST_CHECKED ? Qt::Checked : check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CCheckListBox::Enable(int index, BOOL enabled) {
    QListWidgetItem* it = Item(m_widget, index);
    if (!it) return;
    Qt::ItemFlags f = it->flags();
    // Clears just the checkable flag, so the row can still be selected.
    it->setFlags(enabled ? (f | Qt::ItemIsUserCheckable) : (f & ~Qt::ItemIsUserCheckable));
}

BOOL CCheckListBox::IsEnabled(int index) const {
    QListWidgetItem* it = Item(m_widget, index);
    return it && (it->flags() & Qt::ItemIsUserCheckable);
}
