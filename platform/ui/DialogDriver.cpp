/*
 * Operates a window by control id the way a user would: it finds the widget, gives it the focus
 * where that matters, changes it through Qt and returns whether that could be done. Actions look
 * their control up through Usable, which refuses disabled and hidden ones, while queries use
 * Widget and see those too. Where a Qt setter does not send the signal a user's action would, the
 * method emits it itself, so the program's handlers run as they would for real input.
 */
#include "DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "ControlWidgets.h"
#include "Dialog.h"
#include "FileDialog.h"
#include "RenderWidget.h"

namespace platform {

namespace {
int QtKeyOf(UINT vk) {
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_SPACE: return Qt::Key_Space;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_DELETE: return Qt::Key_Delete;
    default: break;
    }
    // The function keys are consecutive in both numberings, so VK_F1 + 4 becomes Key_F5.
    if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + int(vk - VK_F1);
    // Letters and digits have the same code in both, 0x41 for A, so they pass unchanged.
    return int(vk);
}
}  // namespace

// Null when the window is not a dialog; TemplateId then answers 0.
CDialog* DialogDriver::Dialog() const { return dynamic_cast<CDialog*>(&m_wnd); }

UINT DialogDriver::TemplateId() const { return Dialog() ? Dialog()->GetTemplateId() : 0; }

CString DialogDriver::Caption() const {
    QWidget* w = m_wnd.GetWidget();
    return w ? CString(w->window()->windowTitle()) : CString();
}

QWidget* DialogDriver::Widget(int id) const {
    // Id 0 stands for the window itself.
    if (id == 0) return m_wnd.GetWidget();
    CWnd* c = m_wnd.GetDlgItem(id);
    return c ? c->GetWidget() : nullptr;
}

QWidget* DialogDriver::Usable(int id) const {
    QWidget* w = Widget(id);
    if (!w || !w->isEnabled()) return nullptr;
    QWidget* top = m_wnd.GetWidget();
    // Asks whether the control would show if the window did, so a window that is not on screen can
    // still be operated, while a control on a hidden page is refused.
    if (top && w != top && !w->isVisibleTo(top)) return nullptr;
    return w;
}

bool DialogDriver::Has(int id) const { return Widget(id) != nullptr; }
bool DialogDriver::IsEnabled(int id) const { return Widget(id) && Widget(id)->isEnabled(); }

bool DialogDriver::IsVisible(int id) const {
    QWidget* w = Widget(id);
    QWidget* top = m_wnd.GetWidget();
    return w && (w == top || (top && w->isVisibleTo(top)));
}

CString DialogDriver::Text(int id) const {
    CWnd* c = m_wnd.GetDlgItem(id);
    return c ? c->GetWindowText() : CString();
}

bool DialogDriver::SetText(int id, const char* text) {
    QWidget* w = Usable(id);
    QString t = QString::fromUtf8(text ? text : "");
    QLineEdit* line = qobject_cast<QLineEdit*>(w);
    // A combo box without an editable field has no line edit, so the call ends with false.
    if (auto* combo = qobject_cast<QComboBox*>(w)) line = combo->lineEdit();
    if (line) {
        if (line->isReadOnly()) return false;
        line->setFocus(Qt::OtherFocusReason);
        line->selectAll();
        line->del();
        // Key by key, so a validator or a length limit refuses only what it would refuse.
        for (QChar ch : t) line->insert(QString(ch));
        // True means the text was typed, not that all of it was accepted: with a limit of 3
        // characters, "1234" leaves "123".
        return true;
    }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        if (multi->isReadOnly()) return false;
        multi->setFocus(Qt::OtherFocusReason);
        multi->selectAll();
        multi->insertPlainText(t);
        return true;
    }
    if (auto* ip = qobject_cast<detail::IpAddressEdit*>(w)) {
        ip->setText(t);
        return true;
    }
    return false;
}

bool DialogDriver::ChooseComboItem(int id, const char* text) {
    auto* combo = qobject_cast<QComboBox*>(Usable(id));
    if (!combo) return false;
    QString t = QString::fromUtf8(text ? text : "");
    int i = combo->findText(t, Qt::MatchExactly);
    // The second search ignores case, so an item in the exact spelling wins over one that differs
    // only in case.
    if (i < 0) i = combo->findText(t, Qt::MatchFixedString);
    return i >= 0 && ChooseComboIndex(id, i);
}

bool DialogDriver::ChooseComboIndex(int id, int index) {
    auto* combo = qobject_cast<QComboBox*>(Usable(id));
    if (!combo || index < 0 || index >= combo->count()) return false;
    combo->setFocus(Qt::OtherFocusReason);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not send activated, which Qt keeps for a user's choice, even of the
    // item already current.
    emit combo->activated(index);
    return true;
}

bool DialogDriver::Click(int id) {
    auto* b = qobject_cast<QAbstractButton*>(Usable(id));
    if (!b) return false;
    b->setFocus(Qt::OtherFocusReason);
    // The handlers run inside this call, so a button that opens a modal dialog returns only after
    // that dialog has closed.
    b->click();
    return true;
}

bool DialogDriver::SetCheck(int id, bool checked) {
    auto* b = qobject_cast<QAbstractButton*>(Usable(id));
    if (!b) return false;
    // A click, unlike setChecked, also runs the clicked handlers. It is made only when the state
    // differs, since it would otherwise toggle a check box the wrong way. A checked radio button
    // in an exclusive group cannot be cleared by clicking, and the call then returns false.
    if (b->isChecked() != checked) b->click();
    return b->isChecked() == checked;
}

bool DialogDriver::SetDate(int id, int year, int month, int day) {
    auto* e = qobject_cast<QDateTimeEdit*>(Usable(id));
    const QDate date(year, month, day);
    // Checked beforehand because the widget keeps its date within the range and would not take
    // this one as given.
    if (!e || !date.isValid() || date < e->minimumDate() || date > e->maximumDate()) return false;
    e->setFocus(Qt::OtherFocusReason);
    e->setDate(date);
    return e->date() == date;
}

bool DialogDriver::IsChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(Widget(id));
    return b && b->isChecked();
}

bool DialogDriver::SelectListRow(int id, int row) {
    QWidget* w = Usable(id);
    if (auto* v = qobject_cast<QTreeWidget*>(w)) {
        if (row < 0 || row >= v->topLevelItemCount()) return false;
        QTreeWidgetItem* it = v->topLevelItem(row);
        v->setFocus(Qt::OtherFocusReason);
        v->setCurrentItem(it, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Changing the current item sends only selection signals, so the click is emitted
        // separately.
        emit v->itemClicked(it, 0);
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (row < 0 || row >= l->count()) return false;
        l->setFocus(Qt::OtherFocusReason);
        l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        emit l->itemClicked(l->item(row));
        return true;
    }
    return false;
}

bool DialogDriver::DoubleClickListCell(int id, int row, int column) {
    // The row is selected first, as the first click of a double click would do, and that
    // selection's handlers run before the double click is sent.
    if (!SelectListRow(id, row)) return false;
    QWidget* w = Widget(id);
    if (auto* v = qobject_cast<QTreeWidget*>(w)) emit v->itemDoubleClicked(v->topLevelItem(row), column);
    if (auto* l = qobject_cast<QListWidget*>(w)) emit l->itemDoubleClicked(l->item(row));
    return true;
}

int DialogDriver::ListRowCount(int id) const {
    QWidget* w = Widget(id);
    if (auto* v = qobject_cast<QTreeWidget*>(w)) return v->topLevelItemCount();
    if (auto* l = qobject_cast<QListWidget*>(w)) return l->count();
    return 0;
}

CString DialogDriver::ListCell(int id, int row, int column) const {
    QWidget* w = Widget(id);
    // A row outside the list gives an empty string. The column matters only for a tree widget; a
    // plain list has one text per row.
    if (auto* v = qobject_cast<QTreeWidget*>(w); v && row >= 0 && row < v->topLevelItemCount())
        return CString(v->topLevelItem(row)->text(column));
    if (auto* l = qobject_cast<QListWidget*>(w); l && row >= 0 && row < l->count()) return CString(l->item(row)->text());
    return CString();
}

int DialogDriver::SelectedListRow(int id) const {
    QWidget* w = Widget(id);
    if (auto* v = qobject_cast<QTreeWidget*>(w)) {
        auto sel = v->selectedItems();
        // When several rows are selected, only the first in Qt's list is reported. An item below
        // the top level has no row number here and gives -1.
        return sel.isEmpty() ? -1 : v->indexOfTopLevelItem(sel.first());
    }
    if (auto* l = qobject_cast<QListWidget*>(w)) {
        auto sel = l->selectedItems();
        return sel.isEmpty() ? -1 : l->row(sel.first());
    }
    return -1;
}

bool DialogDriver::SetListItemCheck(int id, int row, bool checked) {
    QWidget* w = Usable(id);
    Qt::CheckState s = checked ? Qt::Checked : Qt::Unchecked;
    if (auto* l = qobject_cast<QListWidget*>(w); l && row >= 0 && row < l->count()) {
        // An item without this flag offers the user no box to tick, so it is refused.
        if (!(l->item(row)->flags() & Qt::ItemIsUserCheckable)) return false;
        l->item(row)->setCheckState(s);
        return true;
    }
    if (auto* v = qobject_cast<QTreeWidget*>(w); v && row >= 0 && row < v->topLevelItemCount()) {
        v->topLevelItem(row)->setCheckState(0, s);
        return true;
    }
    return false;
}

namespace {
// Walks the tree from top to bottom with children after their parent, collapsed branches included,
// and compares the first column with case. Of several items with the same text only the first can
// be reached.
QTreeWidgetItem* FindTreeItem(QTreeWidget* v, const QString& text) {
    for (QTreeWidgetItemIterator it(v); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}
}  // namespace

bool DialogDriver::SelectTreeItem(int id, const char* text) {
    auto* v = qobject_cast<QTreeWidget*>(Usable(id));
    QTreeWidgetItem* it = v ? FindTreeItem(v, QString::fromUtf8(text ? text : "")) : nullptr;
    if (!it) return false;
    v->setFocus(Qt::OtherFocusReason);
    // Opens every ancestor, so the item is not left inside a collapsed branch when it becomes
    // current.
    for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
    v->setCurrentItem(it);
    return true;
}

bool DialogDriver::ClickTreeItem(int id, const char* text) {
    if (!SelectTreeItem(id, text)) return false;
    auto* v = qobject_cast<QTreeWidget*>(Widget(id));
    emit v->itemClicked(v->currentItem(), 0);
    return true;
}

bool DialogDriver::SelectTab(int id, int index) {
    auto* bar = qobject_cast<QTabBar*>(Usable(id));
    // A user cannot choose a disabled tab, so it is refused here.
    if (!bar || index < 0 || index >= bar->count() || !bar->isTabEnabled(index)) return false;
    bar->setCurrentIndex(index);
    // A handler of the change may have switched back to another tab, so the result is read from
    // the bar.
    return bar->currentIndex() == index;
}

bool DialogDriver::SpinStep(int id, int delta) {
    auto* s = qobject_cast<detail::SpinArrows*>(Usable(id));
    if (!s) return false;
    // One click for each step, so -3 presses the down arrow three times and sends three separate
    // requests; 0 presses nothing and still succeeds.
    for (int i = 0; i < (delta < 0 ? -delta : delta); ++i) (delta > 0 ? s->up : s->down)->click();
    return true;
}

bool DialogDriver::PressKey(UINT vk, int id) {
    QWidget* target = id ? Usable(id) : nullptr;
    if (!target) {
        QWidget* top = m_wnd.GetWidget();
        if (!top) return false;
        target = top->focusWidget() ? top->focusWidget() : top;
        // A control that was named but cannot be used fails the call; only id 0 sends the key to
        // the focused widget, or to the window when none has the focus.
        if (id) return false;
    }
    // The event carries no text and no release follows, so it serves for command and navigation
    // keys; a letter sent this way types nothing into an edit, which is what SetText is for.
    QKeyEvent press(QEvent::KeyPress, QtKeyOf(vk), Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    return true;
}

bool DialogDriver::CloseBox() {
    QWidget* w = m_wnd.GetWidget();
    if (!w) return false;
    // A child frame's close box is its own, not its main window's.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
        sub->close();
    else
        w->window()->close();
    // True means that closing was asked for; an OnClose that refuses may have kept the window
    // open.
    return true;
}

bool DialogDriver::ChooseFile(const char* path) {
    // Works only when the driven window is itself a file dialog; any other gives false.
    auto* f = dynamic_cast<CFileDialog*>(&m_wnd);
    if (!f) return false;
    f->Choose(path);
    return true;
}

bool DialogDriver::SavePng(const QString& path) const { return RenderWindowToPng(m_wnd.GetWidget(), path); }

}  // namespace platform
