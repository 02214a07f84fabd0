#pragma once
// What a person may type, paste or drop into a line edit: digits alone (ES_NUMBER) and no
// more characters than the edit's text limit. Text the program sets (SetWindowText, data
// exchange, a combo box's chosen item) is shown whole, as the system's platform shows it:
// a value longer than the limit is never cut to a shorter one. Layer-internal.
#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

namespace platform::detail {

class InputFilter : public QValidator {
    Q_OBJECT
public:
    // The edit's filter, made the first time it is asked for.
    static InputFilter& Of(QLineEdit& edit);
    // The edit's limit, 0 for none.
    static int LimitOf(const QLineEdit& edit);

    void SetDigitsOnly(bool digits) { m_digits = digits; }
    void SetLimit(int chars) { m_limit = chars > 0 ? chars : 0; }
    int Limit() const { return m_limit; }
    State validate(QString& input, int& pos) const override;

private:
    explicit InputFilter(QLineEdit& edit);

    QLineEdit& m_edit;
    QString m_shown;  // the text before the change being validated
    int m_limit = 0;
    bool m_digits = false;
};

// The text limit of a line edit, or of an editable combo box's edit (0 lifts it); false
// for any other widget.
bool LimitInput(QWidget* widget, int chars);

}  // namespace platform::detail
