/*
 * Gives a QComboBox the indexes and return values of a Windows combo box. Each method first casts
 * the widget through Box and answers CB_ERR, 0 or nothing when it is no combo. Methods that change
 * items or the selection block the widget's signals, so that the program's own changes are not
 * taken for the operator's.
 */
#include "ComboBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "InputFilter.h"
#include "ItemSearch.h"

namespace {
QComboBox* Box(QWidget* w) { return qobject_cast<QComboBox*>(w); }
// Reads the style bits the control factory left on the widget; a widget without them counts as
// unsorted.
bool Sorted(QWidget* w) { return w && (w->property("varoStyle").toUInt() & CBS_SORT); }
}  // namespace

int CComboBox::AddString(const char* text) {
    QComboBox* b = Box(m_widget);
    if (!b) return CB_ERR;
    QString t = QString::fromUtf8(text ? text : "");
    int at = b->count();
    // Sorting happens here alone: InsertString puts the text where it is told, even in a sorted
    // box.
    if (Sorted(m_widget))
        at = platform::detail::SortedPosition(b->count(), t, [b](int i) { return b->itemText(i); });
    return InsertString(at, text);
}

int CComboBox::InsertString(int index, const char* text) {
    QComboBox* b = Box(m_widget);
    if (!b) return CB_ERR;
    // An index out of range appends; the returned index tells where the text went.
    if (index < 0 || index > b->count()) index = b->count();
    int keep = b->currentIndex();
    QSignalBlocker block(b);
    b->insertItem(index, QString::fromUtf8(text ? text : ""));
    // Inserting into an empty box must not select the first item by itself.
    b->setCurrentIndex(keep >= index ? keep + 1 : keep);
    if (keep < 0) b->setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(int index) {
    QComboBox* b = Box(m_widget);
    if (!b || index < 0 || index >= b->count()) return CB_ERR;
    QSignalBlocker block(b);
    b->removeItem(index);
    return b->count();
}

void CComboBox::ResetContent() {
    if (QComboBox* b = Box(m_widget)) {
        QSignalBlocker block(b);
        b->clear();
        if (b->isEditable()) b->setEditText(QString());
    }
}

int CComboBox::GetCount() const { return Box(m_widget) ? Box(m_widget)->count() : 0; }

int CComboBox::GetCurSel() const {
    QComboBox* b = Box(m_widget);
    return b ? b->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    QComboBox* b = Box(m_widget);
    if (!b) return CB_ERR;
    QSignalBlocker block(b);
    // Clearing with -1 takes this path too, so CB_ERR is also the answer to a wanted clear.
    if (index < 0 || index >= b->count()) {
        b->setCurrentIndex(-1);
        if (b->isEditable()) b->setEditText(QString());
        return CB_ERR;
    }
    b->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, CString& text) const {
    QComboBox* b = Box(m_widget);
    // Empties the text on failure, so the caller cannot go on with an older value.
    if (!b || index < 0 || index >= b->count()) { text.Empty(); return CB_ERR; }
    text = CString(b->itemText(index));
    return text.GetLength();
}

CString CComboBox::GetLBText(int index) const {
    CString t;
    GetLBText(index, t);
    return t;
}

int CComboBox::GetLBTextLen(int index) const {
    CString t;
    return GetLBText(index, t);
}

int CComboBox::FindString(int startAfter, const char* prefix) const {
    QComboBox* b = Box(m_widget);
    if (!b) return CB_ERR;
    return platform::detail::FindItemText(b->count(), startAfter, QString::fromUtf8(prefix ? prefix : ""), false,
                                          [b](int i) { return b->itemText(i); });
}

int CComboBox::FindStringExact(int startAfter, const char* text) const {
    QComboBox* b = Box(m_widget);
    if (!b) return CB_ERR;
    return platform::detail::FindItemText(b->count(), startAfter, QString::fromUtf8(text ? text : ""), true,
                                          [b](int i) { return b->itemText(i); });
}

int CComboBox::SelectString(int startAfter, const char* prefix) {
    int i = FindString(startAfter, prefix);
    // Without a match the current selection stays as it was.
    if (i != CB_ERR) SetCurSel(i);
    return i;
}

int CComboBox::SetItemData(int index, UINT_PTR data) {
    QComboBox* b = Box(m_widget);
    if (!b || index < 0 || index >= b->count()) return CB_ERR;
    // Stored as an unsigned 64-bit number, so that a pointer passed as data comes back whole.
    b->setItemData(index, QVariant::fromValue<qulonglong>(data));
    return 0;
}

UINT_PTR CComboBox::GetItemData(int index) const {
    QComboBox* b = Box(m_widget);
    // A bad index gives all bits set, which data of the same value cannot be told from; a valid
    // item without data gives 0.
    if (!b || index < 0 || index >= b->count()) return UINT_PTR(CB_ERR);
    return UINT_PTR(b->itemData(index).toULongLong());
}

BOOL CComboBox::LimitText(int maxChars) {
    QComboBox* b = Box(m_widget);
    return b && platform::detail::LimitInput(b, maxChars) ? TRUE : FALSE;
}

void CComboBox::ShowDropDown(BOOL show) {
    if (QComboBox* b = Box(m_widget)) {
        if (show) b->showPopup(); else b->hidePopup();
    }
}
