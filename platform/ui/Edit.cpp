/*
 * Gives one edit interface over two Qt widgets, QLineEdit for a single line and QPlainTextEdit for
 * multi-line text. Each method casts m_widget to find which one it has and acts on that. With no
 * widget, or one of another type, the casts give null and the setters change no text or selection.
 */
#include "Edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <climits>

#include "ControlFactory.h"
#include "InputFilter.h"

namespace {
// What an edit without a limit reports as its limit.
constexpr UINT kNoLimit = 32767;
QLineEdit* Line(QWidget* w) { return qobject_cast<QLineEdit*>(w); }
QPlainTextEdit* Multi(QWidget* w) { return qobject_cast<QPlainTextEdit*>(w); }
}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return platform::detail::CreateRuntimeControl(*this, platform::CtlKind::Edit, "", style, rect, parent, id);
}

void CEdit::SetLimitText(UINT maxChars) {
    // When LimitInput answers false for an existing widget, the number is kept as a property,
    // which GetLimitText reads back for widgets other than a QLineEdit.
    if (!platform::detail::LimitInput(m_widget, int(std::min<UINT>(maxChars, INT_MAX))) && m_widget)
        m_widget->setProperty("varoLimit", int(maxChars));
}

UINT CEdit::GetLimitText() const {
    if (auto* e = Line(m_widget)) {
        const int limit = platform::detail::InputFilter::LimitOf(*e);
        return limit ? UINT(limit) : kNoLimit;
    }
    return m_widget ? UINT(m_widget->property("varoLimit").toInt()) : 0;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* e = Line(m_widget)) e->setReadOnly(readOnly);
    else if (auto* m = Multi(m_widget)) m->setReadOnly(readOnly);
    else return FALSE;
    return TRUE;
}

BOOL CEdit::IsReadOnly() const {
    if (auto* e = Line(m_widget)) return e->isReadOnly();
    if (auto* m = Multi(m_widget)) return m->isReadOnly();
    return FALSE;
}

void CEdit::SetSel(int start, int end, BOOL) {
    if (auto* e = Line(m_widget)) {
        int len = int(e->text().size());
        if (start < 0) { e->deselect(); e->setCursorPosition(len); return; }
        if (end < 0 || end > len) end = len;
        // Qt wants a length, not an end position. With "hello", (0, -1) turns end into 5 and
        // selects 5 characters; (1, 3) selects 2.
        e->setSelection(start, end - start);
    } else if (auto* m = Multi(m_widget)) {
        QTextCursor c = m->textCursor();
        // characterCount includes the final paragraph separator, so "ab" counts 3 and the last
        // caret position is 2.
        int len = m->document()->characterCount() - 1;
        if (start < 0) {
            c.movePosition(QTextCursor::End);
        } else {
            if (end < 0 || end > len) end = len;
            c.setPosition(qMin(start, len));
            // The first setPosition moves anchor and caret together; KeepAnchor then moves only
            // the caret, which makes the selection.
            c.setPosition(end, QTextCursor::KeepAnchor);
        }
        m->setTextCursor(c);
    }
}

// Both Qt calls replace the selection, or insert at the caret when there is none. A null text
// counts as empty and just deletes the selection.
void CEdit::ReplaceSel(const char* text, BOOL) {
    QString t = QString::fromUtf8(text ? text : "");
    if (auto* e = Line(m_widget)) e->insert(t);
    else if (auto* m = Multi(m_widget)) m->insertPlainText(t);
}

void CEdit::Clear() {
    if (auto* e = Line(m_widget)) e->del();
    else if (auto* m = Multi(m_widget)) m->textCursor().removeSelectedText();
}

int CEdit::GetLineCount() const {
    // Counts paragraphs, so a long line wrapped on screen is still one, and an empty document has
    // one.
    if (auto* m = Multi(m_widget)) return m->document()->blockCount();
    return m_widget ? 1 : 0;
}

void CEdit::LineScroll(int lines, int) {
    if (auto* m = Multi(m_widget)) {
        QScrollBar* bar = m->verticalScrollBar();
        // QPlainTextEdit's vertical bar moves in lines, not pixels, and setValue clamps to its
        // range. Negative values scroll up.
        bar->setValue(bar->value() + lines);
    }
}

void CEdit::SetPasswordChar(char ch) {
    // Only zero or non-zero matters: Qt's style picks the mask character shown.
    if (auto* e = Line(m_widget)) e->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

bool CEdit::IsMultiLine() const { return Multi(m_widget) != nullptr; }
