/*
 * Moves values between a dialog's controls and its variables, in the direction m_bSaveAndValidate
 * gives, and checks them on the way in. One CDataExchange passes through a whole sequence of calls
 * and carries two things between them: the id of the last prepared control and the failed flag.
 * The first refusal shows a message, focuses that control and sets the flag, after which the
 * remaining transfers and checks do nothing. A DDV call must therefore come right after the DDX
 * call for the same control, or its failure points at the wrong one.
 */
#include "DataExchange.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QString>
#include <climits>

#include "ComboBox.h"
#include "ControlFactory.h"
#include "InputFilter.h"
#include "ListBox.h"
#include "UiWnd.h"
#include "core/MessageBox.h"

void CDataExchange::Fail() {
    m_bFailed = true;
    if (CWnd* w = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(m_idLastControl) : nullptr) {
        w->SetFocus();
        // The slot is looked up by name, so any widget that has selectAll() gets its text selected
        // for overtyping, and the others just get the focus.
        if (auto* ui = dynamic_cast<CUiWnd*>(w); ui && ui->GetWidget() && ui->GetWidget()->metaObject()->indexOfMethod("selectAll()") >= 0)
            QMetaObject::invokeMethod(ui->GetWidget(), "selectAll");
    }
}

namespace {
// Once a check has failed, the transfers that follow leave their variables and controls untouched.
bool Skip(CDataExchange* pDX) { return !pDX || !pDX->m_pDlgWnd || pDX->m_bFailed; }

// The message comes before Fail, because its box takes the focus and Fail then gives it to the
// control.
void Refuse(CDataExchange* pDX, const CString& text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Reads a whole number from the control; refuses text that is not one or out of range.
bool ReadInteger(CDataExchange* pDX, int id, long long lo, long long hi, bool positive, long long& out) {
    pDX->PrepareEditCtrl(id);
    QString t = pDX->m_pDlgWnd->GetDlgItemText(id).toQString().trimmed();
    bool ok = false;
    long long v = t.toLongLong(&ok);
    // Empty text and numbers too large for 64 bits already fail the conversion. On refusal out is
    // not written, so the caller's variable keeps its old value.
    if (!ok || v < lo || v > hi) {
        Refuse(pDX, positive ? "Please enter a positive integer." : "Please enter an integer.");
        return false;
    }
    out = v;
    return true;
}

template <typename T>
void IntegerText(CDataExchange* pDX, int id, T& value, long long lo, long long hi, bool positive) {
    if (Skip(pDX)) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        // The cast loses nothing, because each caller passes limits that fit its own type; for a
        // BYTE, 255 is accepted and 256 refused.
        if (ReadInteger(pDX, id, lo, hi, positive, v)) value = T(v);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, QString::number(static_cast<long long>(value)).toUtf8().constData());
    }
}

// Gives null both for a missing control and for one of another class; the callers then leave value
// and control alone.
template <typename T>
T* Control(CDataExchange* pDX, int id) {
    return dynamic_cast<T*>(pDX->m_pDlgWnd->GetDlgItem(id));
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (Skip(pDX)) return;
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { IntegerText(pDX, id, value, INT_MIN, INT_MAX, false); }
// The positive flag only chooses the message; the lower limit is 0, so 0 is accepted.
void DDX_Text(CDataExchange* pDX, int id, UINT& value) { IntegerText(pDX, id, value, 0, UINT_MAX, true); }
void DDX_Text(CDataExchange* pDX, int id, long& value) { IntegerText(pDX, id, value, LONG_MIN, LONG_MAX, false); }
void DDX_Text(CDataExchange* pDX, int id, BYTE& value) { IntegerText(pDX, id, value, 0, 255, true); }
void DDX_Text(CDataExchange* pDX, int id, short& value) { IntegerText(pDX, id, value, SHRT_MIN, SHRT_MAX, false); }

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    if (Skip(pDX)) return;
    pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate) {
        bool ok = false;
        double v = pDX->m_pDlgWnd->GetDlgItemText(id).toQString().trimmed().toDouble(&ok);
        if (!ok) return Refuse(pDX, "Please enter a number.");
        value = v;
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, QString::number(value).toUtf8().constData());
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    if (Skip(pDX)) return;
    pDX->PrepareCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = int(pDX->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        pDX->m_pDlgWnd->CheckDlgButton(id, UINT(value));
}

// The value is a position in the button group's list, not a control id. A button outside a group
// is treated as a list of one, giving 0 or -1.
void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    if (Skip(pDX)) return;
    pDX->PrepareCtrl(id);
    CWnd* first = pDX->m_pDlgWnd->GetDlgItem(id);
    auto* b = first ? qobject_cast<QAbstractButton*>(first->GetWidget()) : nullptr;
    if (!b) return;
    QList<QAbstractButton*> buttons;
    if (b->group())
        buttons = b->group()->buttons();
    else
        buttons = {b};
    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) value = i;
    } else {
        // With a value of -1 no position matches, so every button is set to unchecked.
        for (int i = 0; i < buttons.size(); ++i) platform::detail::SetButtonCheck(buttons[i], i == value ? 1 : 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    if (Skip(pDX)) return;
    pDX->PrepareCtrl(id);
    auto* c = Control<CComboBox>(pDX, id);
    if (!c) return;
    if (pDX->m_bSaveAndValidate)
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

namespace {
// Text of a combo box: the edit's text out; in, the matching item is selected, or the
// text is put in the edit when no item matches.
void ComboString(CDataExchange* pDX, int id, CString& value, bool exact) {
    if (Skip(pDX)) return;
    pDX->PrepareCtrl(id);
    auto* c = Control<CComboBox>(pDX, id);
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        value = c->GetWindowText();
        return;
    }
    int i = exact ? c->FindStringExact(-1, value) : c->FindString(-1, value);
    // A search that fails is told by CB_ERR and not by 0, which is the index of the first item.
    if (i != CB_ERR)
        c->SetCurSel(i);
    else
        c->SetWindowText(value);
}
}  // namespace

void DDX_CBString(CDataExchange* pDX, int id, CString& value) { ComboString(pDX, id, value, false); }

void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) { ComboString(pDX, id, value, true); }

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    if (Skip(pDX)) return;
    pDX->PrepareCtrl(id);
    auto* l = Control<CListBox>(pDX, id);
    if (!l) return;
    if (pDX->m_bSaveAndValidate)
        index = l->GetCurSel();
    else
        l->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
    if (Skip(pDX)) return;
    pDX->PrepareCtrl(id);
    auto* l = Control<CListBox>(pDX, id);
    if (!l) return;
    if (pDX->m_bSaveAndValidate) {
        int i = l->GetCurSel();
        // With nothing selected the value becomes empty instead of asking the list for row -1.
        value = i >= 0 ? l->GetText(i) : CString();
    } else {
        l->SelectString(-1, value);
    }
}

// Works in both directions and even after a failed check, since it moves no value. The first
// exchange attaches the member to the widget the template made; later ones find it attached and
// return.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    auto* member = dynamic_cast<CUiWnd*>(&control);
    if (!member || member->GetWidget()) return;  // attached already
    CWnd* existing = pDX->m_pDlgWnd->GetDlgItem(id);
    if (!existing || !existing->GetWidget()) return;
    member->SetControlIdentity(id, pDX->m_pDlgWnd);
    member->AttachWidget(existing->GetWidget(), false);
    pDX->m_pDlgWnd->BindControl(id, member);
}

namespace {
// The preceding DDX call has already stored the value, so a refused number stays in the variable
// and only the failed flag tells. Both ends are allowed: for 1 to 10, 10 passes and 11 is refused.
// The limits are widened to long long so that one format fits every type used.
template <typename T>
void MinMax(CDataExchange* pDX, T value, T lo, T hi) {
    if (!pDX || pDX->m_bFailed || !pDX->m_bSaveAndValidate) return;
    if (value < lo || value > hi)
        Refuse(pDX, CString::Formatted("Please enter an integer between %lld and %lld.", static_cast<long long>(lo),
                                       static_cast<long long>(hi)));
}
}  // namespace

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) { MinMax(pDX, value, minVal, maxVal); }
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) { MinMax(pDX, value, minVal, maxVal); }
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) { MinMax(pDX, value, minVal, maxVal); }
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) { MinMax(pDX, value, minVal, maxVal); }
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) { MinMax(pDX, value, minVal, maxVal); }

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    if (!pDX || pDX->m_bFailed) return;
    if (!pDX->m_bSaveAndValidate) {
        // Going to the control: the edit then refuses longer input by itself.
        if (auto* c = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))
            platform::detail::LimitInput(c->GetWidget(), maxChars);
        return;
    }
    // Counts UTF-16 units after decoding, not bytes: "é" takes two bytes in UTF-8 but counts as
    // one.
    if (QString::fromStdString(value.str()).size() > maxChars)
        Refuse(pDX, CString::Formatted("Please enter no more than %d characters.", maxChars));
}
