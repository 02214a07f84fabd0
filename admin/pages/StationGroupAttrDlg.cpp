/*
 * Runs the attribute dialogs of the station group types from field tables: one table drives
 * reading the reply, filling the controls, taking the edits back and building the values to write.
 * ReadGroupAttributes yields one value per table row, and the dialog expects them in m_values
 * before it opens, because OnInitDialog fills the controls from there. On OK, DoDataExchange takes
 * the edits into m_edited and m_editedText, OnOK adds the list positions, and CheckValues, which
 * dialogs may override, judges the result. Only after the checks pass do m_values and m_written
 * change. All these vectors share the table's index except m_written, which omits the fields below
 * their version.
 */
#include "StationGroupAttrDlg.h"

#include <algorithm>
#include <cctype>

#include "core/MessageBox.h"
#include "shell/ConnectedSystem.h"
#include "shell/LogonState.h"
#include "shell/PageHelpers.h"
#include "shell/ReplyBuffer.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
constexpr int kHighestVmib = 70;
constexpr int kHighestWord = 0xFFFF;

bool OnVaroS(int systemCategory) {
    return systemCategory == SystemCategory::VaroSOffice || systemCategory == SystemCategory::VaroSHotel;
}

// The codings whose value comes from a list selection. DoDataExchange skips them and OnOK reads
// them from the combo box, so a new list coding has to be added here to be taken at all.
bool IsList(GroupAttrCoding coding) {
    return coding == GroupAttrCoding::Flag || coding == GroupAttrCoding::Position1 || coding == GroupAttrCoding::Kind;
}

// Splits a word list at each bar, so "ON|OFF" gives two entries. The terminating zero also closes
// an entry, which is how the last word gets in; a null pointer gives no entries.
std::vector<CString> Words(const char* words) {
    std::vector<CString> entries;
    if (!words) return entries;
    CString entry;
    for (const char* c = words;; ++c) {
        if (*c == '|' || *c == '\0') {
            entries.push_back(entry);
            entry.Empty();
            if (*c == '\0') break;
        } else {
            entry += *c;
        }
    }
    return entries;
}

// The ring supervisor as the system answers it: its hexadecimal digits, "a" read as 0.
CString HexDigitsText(DWORD value) {
    // For example 0x1a2 prints as "1a2" and becomes "102". The digits b to f stay letters, and
    // zero gives "0".
    CString text = CString::Formatted("%x", unsigned(value));
    text.Replace("a", "0");
    return text;
}

// A station number typed as text: decimal digits only, within 16 bits; empty is none.
bool IsStationText(const CString& text) {
    if (text.IsEmpty()) return true;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // The length test comes first so that ToInt only sees five digits at most and cannot overflow.
    // "65535" passes, "70000" fails on the value and "100000" on the length.
    return text.GetLength() <= 5 && ToInt(text) <= kHighestWord;
}
}  // namespace

SpeedBinRange GroupSpeedBinRange(int systemCategory, bool huntDialog) {
    switch (systemCategory) {
    case SystemCategory::VaroSOffice: return {2000, 3499};
    case SystemCategory::VaroMHotel: return {200, 799};
    case SystemCategory::VaroSHotel: return huntDialog ? SpeedBinRange{2000, 4999} : SpeedBinRange{2000, 3499};
    case SystemCategory::VaroLOffice: return {2000, 6999};
    case SystemCategory::VaroLHotel: return huntDialog ? SpeedBinRange{200, 799} : SpeedBinRange{2000, 6999};
    default: return {2000, 4999};
    }
}

// Shows at most one message and returns false after it. Only kind 0 changes the number; for the
// other kinds the caller's value is judged as it stands.
bool CheckGroupDestination(const CLogonState& logon, int kind, int& number, bool huntDialog) {
    const char* refusal = nullptr;
    switch (kind) {
    case GroupOverflowKind::NotAssigned: number = 0; break;
    case GroupOverflowKind::Station:
        if (!logon.Stations().ContainsStation(number)) refusal = GroupOverflowKind::kInvalidStation;
        break;
    case GroupOverflowKind::StationGroup:
        if (!logon.IsValidStationGroup(number)) refusal = GroupOverflowKind::kInvalidStationGroup;
        break;
    case GroupOverflowKind::Dvu:
        if (number < 0 || number > kHighestVmib) refusal = GroupOverflowKind::kInvalidVmib;
        break;
    case GroupOverflowKind::SpeedBin: {
        const SpeedBinRange bins = GroupSpeedBinRange(logon.GetSystemCategory(), huntDialog);
        if (number < bins.low || number > bins.high) refusal = GroupOverflowKind::kInvalidSpeedBin;
        break;
    }
    default: break;
    }
    if (!refusal) return true;
    AfxMessageBox(refusal);
    return false;
}

bool IsGroupAttrPresent(const CLogonState& logon, const GroupAttrField& field) {
    return !field.version || logon.IsMpbVersionAtLeast(field.version);
}

// Reads strictly in table order, since each read moves on through the reply. A Kind row therefore
// has to stand before its Destination row.
GroupAttrValues ReadGroupAttributes(ReplyBuffer& reply, std::span<const GroupAttrField> fields,
                                    const CLogonState& logon) {
    GroupAttrValues read;
    // The last kind read, which decides how the next destination is decoded.
    int kind = GroupOverflowKind::NotAssigned;
    for (const GroupAttrField& field : fields) {
        int value = 0;
        if (IsGroupAttrPresent(logon, field)) {
            switch (field.coding) {
            case GroupAttrCoding::Destination:
                // Only a station number is packed decimal; the numbers of the other kinds are
                // plain. Decoding by the wrong kind would give a wrong number.
                value = kind == GroupOverflowKind::Station ? reply.ReadReplyBcd() : int(reply.ReadReplyByte());
                break;
            case GroupAttrCoding::Station: value = reply.ReadReplyBcd(); break;
            case GroupAttrCoding::StationText:
                read.text = HexDigitsText(reply.ReadReplyByte());
                value = ToInt(read.text);
                break;
            default: value = int(reply.ReadReplyByte()); break;
            }
        }
        if (field.coding == GroupAttrCoding::Kind) kind = value;
        // A field below its version reads nothing from the reply but still gets a 0 here, which
        // keeps the values at the same index as their fields.
        read.values.push_back(value);
    }
    return read;
}

// ---- CGroupAttrDlg ----

CGroupAttrDlg::CGroupAttrDlg(UINT templateId, std::span<const GroupAttrField> fields, const CLogonState& logon,
                             bool huntDialog, CWnd* parent)
    : CDialog(templateId, parent), m_fields(fields), m_logon(logon), m_huntDialog(huntDialog) {}

// The upper limit for the connected system: a music source declared with 12 and 11 stops at 11 on
// the VARO-S categories and at 12 elsewhere. A highOnVaroS of 0 falls back to high.
int CGroupAttrDlg::High(const GroupAttrField& field) const {
    return field.highOnVaroS && OnVaroS(m_logon.GetSystemCategory()) ? field.highOnVaroS : field.high;
}

// A Position1 list is generated rather than worded: low 1 and high 4 give "1" to "4". Entry 0 thus
// stands for low, which OnInitDialog and OnOK rely on when they convert.
std::vector<CString> CGroupAttrDlg::Entries(const GroupAttrField& field) const {
    if (field.coding != GroupAttrCoding::Position1) return Words(field.words);
    std::vector<CString> numbers;
    for (int n = field.low; n <= High(field); ++n) numbers.push_back(FormatInt(n));
    return numbers;
}

// Gives the index of the first field with this control, or -1. Control ids repeat between tables,
// so the result holds for this dialog's table only.
int CGroupAttrDlg::FieldAt(int control) const {
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].control == control) return int(i);
    return -1;
}

BOOL CGroupAttrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Values that were never read, or too few of them, are filled up with 0 so that each field has
    // one.
    m_values.values.resize(m_fields.size(), 0);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const GroupAttrField& field = m_fields[i];
        const int value = m_values.values[i];
        const bool present = IsGroupAttrPresent(m_logon, field);
        auto* list = dynamic_cast<CComboBox*>(GetDlgItem(field.control));
        if (list) {
            // A list below its version that has a text for this case holds that text alone,
            // selected as entry 0.
            const std::vector<CString> entries = present || !field.below ? Entries(field) : std::vector<CString>{field.below};
            for (const CString& entry : entries) list->AddString(entry.c_str());
            int position = -1;
            if (present) {
                switch (field.coding) {
                // The first word stands for any non-zero value, so a flag read as 5 shows as the
                // first word and is written back as 1.
                case GroupAttrCoding::Flag: position = value != 0 ? 0 : 1; break;
                case GroupAttrCoding::Position1: position = value - field.low; break;
                default: position = value; break;
                }
            }
            // A value outside the list leaves nothing selected: kind 7 in a list of five entries
            // gives -1, which OnOK recognises and leaves the value alone. Selecting some entry
            // instead would silently change the group on OK.
            list->SetCurSel(position >= 0 && position < list->GetCount() ? position : present ? -1 : 0);
        } else if (!present) {
            SetDlgItemText(field.control, field.below ? field.below : "");
        } else {
            SetDlgItemText(field.control,
                           field.coding == GroupAttrCoding::StationText ? m_values.text.c_str() : FormatInt(value).c_str());
        }
        if (!present)
            if (CWnd* control = GetDlgItem(field.control)) control->EnableWindow(FALSE);
    }
    return TRUE;
}

void CGroupAttrDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The controls are filled by OnInitDialog; the exchange only takes the edits back.
    if (!pDX->m_bSaveAndValidate) return;
    // Starts from zeros on each exchange, so fields skipped below do not carry numbers from an
    // earlier OK.
    m_edited.assign(m_fields.size(), 0);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const GroupAttrField& field = m_fields[i];
        // Fields below their version show a substitute text or nothing, which would not convert to
        // a number.
        if (IsList(field.coding) || !IsGroupAttrPresent(m_logon, field)) continue;
        if (field.coding == GroupAttrCoding::StationText) {
            DDX_Text(pDX, field.control, m_editedText);
            continue;
        }
        DDX_Text(pDX, field.control, m_edited[i]);
        // The range check uses the number DDX_Text has just stored, so it has to come second. A
        // destination without a high is left to CheckGroupDestination; checking it here would
        // allow nothing but 0.
        if (field.coding == GroupAttrCoding::Number || (field.coding == GroupAttrCoding::Destination && field.high))
            DDV_MinMaxInt(pDX, m_edited[i], field.low, High(field));
    }
}

void CGroupAttrDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Works on a copy, so a refused OK leaves m_values as it was. Starting from the values read
    // also preserves fields below their version and lists without a selection.
    std::vector<int> values = m_values.values;
    values.resize(m_fields.size(), 0);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const GroupAttrField& field = m_fields[i];
        if (!IsGroupAttrPresent(m_logon, field)) continue;
        if (!IsList(field.coding)) {
            values[i] = field.coding == GroupAttrCoding::StationText ? ToInt(m_editedText) : m_edited[i];
            continue;
        }
        // A list left without a selection (its value lies beyond its entries) keeps the value read.
        const auto* list = dynamic_cast<CComboBox*>(GetDlgItem(field.control));
        const int position = list ? list->GetCurSel() : -1;
        if (position < 0) continue;
        switch (field.coding) {
        // The reverse of the conversions in OnInitDialog; the two switches have to change
        // together.
        case GroupAttrCoding::Flag: values[i] = position == 0 ? 1 : 0; break;
        case GroupAttrCoding::Position1: values[i] = position + field.low; break;
        default: values[i] = position; break;
        }
    }
    // Runs before the width check because it may change values: with kind 0 a leftover number of
    // 70000 becomes 0 here and then passes.
    if (!CheckValues(values)) return;
    // A value no check bounds (the number of a destination kind no list entry stands for,
    // kept unchecked) must still fit its field on the wire, never cut there (70000 as 4464).
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (IsGroupAttrPresent(m_logon, m_fields[i]) && !CheckRange(values[i], 0, m_highestWritten, m_fields[i].label))
            return;
    m_values.values = values;
    m_values.text = m_editedText;
    m_written.clear();
    // Skipping absent fields shifts the later ones, so an index into m_written is not an index
    // into m_fields.
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (IsGroupAttrPresent(m_logon, m_fields[i])) m_written.push_back(values[i]);
    EndDialog(IDOK);
}

bool CGroupAttrDlg::CheckDestinationAt(std::vector<int>& values, int kindControl) const {
    const int at = FieldAt(kindControl);
    // The number is taken from the row right after the kind, so the tables must keep the two
    // adjacent. An unknown control, or a kind in the last row, counts as nothing to check.
    if (at < 0 || size_t(at) + 1 >= values.size()) return true;
    return CheckGroupDestination(m_logon, values[size_t(at)], values[size_t(at) + 1], m_huntDialog);
}

bool CGroupAttrDlg::CheckValues(std::vector<int>& values) {
    for (const GroupAttrField& field : m_fields)
        if (field.coding == GroupAttrCoding::Kind && !CheckDestinationAt(values, field.control)) return false;
    return true;
}

// ---- the dialogs ----

CCircularTerminalAttrDlg::CCircularTerminalAttrDlg(const CLogonState& logon, CWnd* parent)
    : CGroupAttrDlg(IDD_CIRCULAR_TERMINAL_ATTR, kCircularTerminalFields, logon, true, parent) {}

CUcdAttrDlg::CUcdAttrDlg(const CLogonState& logon, CWnd* parent)
    : CGroupAttrDlg(IDD_UCD_ATTR, kUcdFields, logon, false, parent) {
    // The callback is looked up at each click, so the page may set it after construction; until
    // then the button does nothing.
    MapClicked(kUcdPrioritySetting, [this] {
        if (m_onPrioritySetting) m_onPrioritySetting();
    });
}

// The alternate destination before the overflow destination, then the supervisor.
bool CUcdAttrDlg::CheckValues(std::vector<int>& values) {
    // The first refusal ends the check, so the user sees one message at a time. The base version
    // would go in table order, with the overflow destination first.
    if (!CheckDestinationAt(values, kAlternateKind) || !CheckDestinationAt(values, kUcdOverflowKind)) return false;
    // FieldAt cannot give -1 here, as kUcdFields contains this control, and OnOK has sized the
    // values to the table. A supervisor of 0 means none and is accepted.
    const int supervisor = values[size_t(FieldAt(kUcdSupervisor))];
    if (supervisor != 0 && !m_logon.Stations().ContainsStation(supervisor)) {
        AfxMessageBox(GroupOverflowKind::kInvalidStation);
        return false;
    }
    return true;
}

CRingAttrDlg::CRingAttrDlg(const CLogonState& logon, CWnd* parent)
    : CGroupAttrDlg(IDD_RING_ATTR, kRingFields, logon, false, parent) {}

// A supervisor that is no number would go out as 0 unseen: refused as a station is.
bool CRingAttrDlg::CheckValues(std::vector<int>& values) {
    if (!CGroupAttrDlg::CheckValues(values)) return false;
    // Below its version the supervisor is neither taken from the control nor written, so its text
    // is not judged.
    if (IsGroupAttrPresent(m_logon, m_fields[size_t(FieldAt(kRingSupervisor))]) && !IsStationText(m_editedText)) {
        AfxMessageBox(GroupOverflowKind::kInvalidStation);
        return false;
    }
    return true;
}

CVmAttrDlg::CVmAttrDlg(const CLogonState& logon, CWnd* parent)
    : CGroupAttrDlg(IDD_VM_ATTR, kVmFields, logon, false, parent) {}

CPickupTypeAttrDlg::CPickupTypeAttrDlg(const CLogonState& logon, CWnd* parent)
    : CGroupAttrDlg(IDD_PICKUP_TYPE_ATTR, kPickupFields, logon, false, parent) {
    // Lowers the limit that OnOK applies to each value from 65535 to 255.
    m_highestWritten = 0xFF;
}
