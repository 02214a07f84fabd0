#include "InputFilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace platform::detail {

namespace {
qsizetype NonDigits(const QString& text) {
    return std::count_if(text.begin(), text.end(), [](QChar c) { return c < u'0' || c > u'9'; });
}
}  // namespace

InputFilter::InputFilter(QLineEdit& edit) : QValidator(&edit), m_edit(edit), m_shown(edit.text()) {
    connect(&edit, &QLineEdit::textChanged, this, [this] { m_shown = m_edit.text(); });
}

InputFilter& InputFilter::Of(QLineEdit& edit) {
    if (auto* filter = edit.findChild<InputFilter*>(QString(), Qt::FindDirectChildrenOnly)) return *filter;
    auto* filter = new InputFilter(edit);
    edit.setValidator(filter);
    return *filter;
}

int InputFilter::LimitOf(const QLineEdit& edit) {
    const auto* filter = edit.findChild<InputFilter*>(QString(), Qt::FindDirectChildrenOnly);
    return filter ? filter->Limit() : 0;
}

QValidator::State InputFilter::validate(QString& input, int& pos) const {
    // Qt clears the modified flag whenever the program sets the text, and raises it with a
    // person's change before validating that change: unmodified, the program is writing.
    if (!m_edit.isModified()) return Acceptable;
    if (m_digits && NonDigits(input) > NonDigits(m_shown)) return Invalid;
    // A person may shorten a longer text the program set, never lengthen a text past the
    // limit. Of what was inserted (it ends at the cursor) the part that fits is kept; at
    // least as many characters as the text grew by were inserted.
    if (!m_limit || input.size() <= m_limit || input.size() <= m_shown.size()) return Acceptable;
    const qsizetype grown = input.size() - m_shown.size(), excess = input.size() - m_limit;
    if (excess > grown || excess > pos) return Invalid;
    input.remove(pos - excess, excess);
    pos -= int(excess);
    return input == m_shown ? Invalid : Acceptable;
}

bool LimitInput(QWidget* widget, int chars) {
    QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
    if (!edit) return false;
    InputFilter::Of(*edit).SetLimit(chars);
    return true;
}

}  // namespace platform::detail
