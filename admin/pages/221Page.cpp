/*
 * Reads one table entry on a button press, lets a modal dialog edit it and sends the whole entry
 * back; each of the two tables has its own page and dialog. ReadEntry sends the request,
 * OnReceiveData unpacks the reply into m_index and m_entry and asks for the dialog, and
 * OnReplyDialog hands the dialog a copy and writes that copy after IDOK. The reads in
 * OnReceiveData must follow the reply's element order, since each one moves on to the next
 * element. The dialogs turn stored values into list positions on opening and back in OnOK, so both
 * conversions of a field must use the same base.
 */
#include "221Page.h"

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "ui/Edit.h"

namespace {
constexpr const char* kPasswordWords[] = {"OFF", "ON"};
constexpr int kLastRemovalPosition = 12;
constexpr int kLastRemovedCount = 12;
constexpr int kLastAddPosition = 13;
constexpr int kVaroSOffice = 32, kVaroSHotel = 64;
constexpr int kLastCoGroupVaroS = 24, kLastCoGroup = 72;
// The page's one dialog, opened from the entry's reply.
constexpr int kEntryDialog = 1;

// The cast gives null for a missing control as well as for one that is not an edit, and then no
// limit is set.
void LimitEdit(CDialog& dlg, int id, int chars) {
    if (auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(id))) edit->LimitText(chars);
}

// The index list's entry; -1 (with the message) when none is chosen.
int ChosenIndex(CPropertyBasePage& page, int id, const char* message) {
    page.UpdateData(TRUE);
    const int index = lcr::Selected(page, id);
    if (index < 0) AfxMessageBox(message);
    return index;
}
}  // namespace

// ---- C221Page ----

C221Page::C221Page() : CPropertyBasePage(IDD_PGM221) {
    // Leading digits are dial digits, "*" and "#"; 'E' has no code in this table.
    m_refusedDigits.RemoveAll();
    for (const char* refused : {"P", "F", "p", "f", "D", "d", "E", "e"}) m_refusedDigits.Add(refused);
    MapClicked(IDC_SET_LDT, [this] { ReadEntry(); });
}

BOOL C221Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_LDT_INDEX, 0, kLdtEntries - 1);
    return TRUE;
}

// The index chosen here is used for the read alone. The later write takes m_index from the reply,
// so moving the list in between does not redirect it.
void C221Page::ReadEntry() {
    const int index = ChosenIndex(*this, IDC_LDT_INDEX, kSelectTableIndex);
    if (index < 0) return;
    BeginRequest();
    Services().TablesGateway().RequestLCRLeadDigitTbl(kOperationRead, index, 0, {}, "");
}

// A reply that arrives while a dialog is pending is dropped before it can change m_index or
// m_entry. The elements are the index, a byte that is read and ignored, the type, nine DMT
// indexes, the password where the system has one, and the digits.
int C221Page::OnReceiveData() {
    if (IsReplyDialogPending() || Reply().GetElements().GetSize() < 2) return TRUE;
    m_index = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    // Clearing first leaves the password at 0 on a system before 2.2Ah, where it is not read
    // below.
    m_entry = {};
    m_entry.type = BYTE(Reply().ReadReplyByte());
    for (BYTE& dmt : m_entry.dmt) dmt = BYTE(Reply().ReadReplyByte());
    // The password stands ahead of the digits, so reading it on an older system would use up an
    // element that belongs to them.
    if (Logon().IsMpbVersionAtLeast("2.2Ah")) m_entry.password = BYTE(Reply().ReadReplyByte());
    m_entry.digits = Reply().ReadReplyDigits();
    OpenDialogFromReply(kEntryDialog);
    return TRUE;
}

void C221Page::OnReplyDialog(int) {
    const bool hasPassword = Logon().IsMpbVersionAtLeast("2.2Ah");
    CSetLeadDigitDlg dlg(hasPassword, this);
    // The dialog edits its own copy, so Cancel leaves m_entry as the reply filled it.
    dlg.m_entry = m_entry;
    if (dlg.DoModal() != IDOK) return;
    const LdtEntry& entry = dlg.m_entry;
    // The dialog has already closed here. A refused digit ends the edit with nothing written, and
    // the operator has to read the entry again.
    if (!CheckDigits(entry.digits, m_refusedDigits)) return;
    CByteArray bytes;
    for (BYTE dmt : entry.dmt) bytes.Add(dmt);
    // The password goes last, making ten bytes with it and nine without. The type and the digits
    // travel as separate arguments.
    if (hasPassword) bytes.Add(entry.password);
    Services().TablesGateway().RequestLCRLeadDigitTbl(kOperationWrite, m_index, entry.type, bytes, entry.digits);
}

// ---- C222Page ----

C222Page::C222Page() : CPropertyBasePage(IDD_PGM222) {
    MapClicked(IDC_SET_DMT, [this] { ReadEntry(); });
}

BOOL C222Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_DMT_INDEX, 0, kDmtEntries - 1);
    return TRUE;
}

void C222Page::ReadEntry() {
    const int index = ChosenIndex(*this, IDC_DMT_INDEX, kSelectDmtIndex);
    if (index < 0) return;
    BeginRequest();
    // A read takes the same five-byte argument as a write, so zeros fill it.
    const BYTE none[5] = {};
    Services().TablesGateway().RequestLCRDigitModTbl(kOperationRead, index, none, "");
}

int C222Page::OnReceiveData() {
    if (IsReplyDialogPending() || Reply().GetElements().GetSize() < 2) return TRUE;
    m_index = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    m_entry = {};
    // The bytes are stored in the order of this list, and OnReplyDialog packs them in the same
    // order. A change to one needs the same change in the other.
    for (BYTE* field : {&m_entry.removal, &m_entry.count, &m_entry.add, &m_entry.coGroup, &m_entry.alternative})
        *field = BYTE(Reply().ReadReplyByte());
    m_entry.digits = Reply().ReadReplyDigits();
    OpenDialogFromReply(kEntryDialog);
    return TRUE;
}

void C222Page::OnReplyDialog(int) {
    const int category = Logon().GetSystemCategory();
    CSetDigitModDlg dlg(category == kVaroSOffice || category == kVaroSHotel ? kLastCoGroupVaroS : kLastCoGroup, this);
    dlg.m_entry = m_entry;
    if (dlg.DoModal() != IDOK) return;
    const DmtEntry& entry = dlg.m_entry;
    const BYTE five[5] = {entry.removal, entry.count, entry.add, entry.coGroup, entry.alternative};
    // The gateway refuses a character the table has no code for, with its message.
    Services().TablesGateway().RequestLCRDigitModTbl(kOperationWrite, m_index, five, entry.digits);
}

// ---- CSetLeadDigitDlg ----

CSetLeadDigitDlg::CSetLeadDigitDlg(bool hasPassword, CWnd* parent)
    : CDialog(IDD_SET_LEAD_DIGIT, parent), m_hasPassword(hasPassword) {}

BOOL CSetLeadDigitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CComboBox* types = lcr::Combo(*this, IDC_LCR_TYPE))
        for (const char* type : kLcrTypes) types->AddString(type);
    // Types count from 1 and list positions from 0: type 3 selects position 2, "BOTH", while type
    // 0 gives -1, which is no entry's position.
    lcr::Select(*this, IDC_LCR_TYPE, int(m_entry.type) - 1);
    for (size_t i = 0; i < kLdtDmtLists.size(); ++i) {
        lcr::FillNumbers(*this, kLdtDmtLists[i], 0, lcr::kHighestDmtIndex, "NO");
        // "NO" takes position 0 and pushes the numbers down by one, so DMT index 5 stands at
        // position 6. DmtPosition does this conversion and DmtValue reverses it in OnOK.
        lcr::Select(*this, kLdtDmtLists[i], lcr::DmtPosition(m_entry.dmt[i]));
    }
    LimitEdit(*this, IDC_LEADING_DIGITS, kLeadingDigitsMax);
    SetDlgItemText(IDC_LEADING_DIGITS, m_entry.digits.c_str());
    if (m_hasPassword) {
        if (CComboBox* password = lcr::Combo(*this, IDC_LCR_PASSWORD)) {
            for (const char* word : kPasswordWords) password->AddString(word);
            password->EnableWindow(TRUE);
        }
        lcr::Select(*this, IDC_LCR_PASSWORD, m_entry.password);
    }
    return TRUE;
}

void CSetLeadDigitDlg::OnOK() {
    LdtEntry& e = m_entry;
    // Base 1 undoes the subtraction made in OnInitDialog, so position 2 becomes type 3 again. The
    // password below has base 0, because its position is its value: 0 for "OFF" and 1 for "ON".
    e.type = lcr::ListValue(lcr::Selected(*this, IDC_LCR_TYPE), 1, e.type);
    for (size_t i = 0; i < kLdtDmtLists.size(); ++i)
        e.dmt[i] = lcr::DmtValue(lcr::Selected(*this, kLdtDmtLists[i]), e.dmt[i]);
    if (m_hasPassword) e.password = lcr::ListValue(lcr::Selected(*this, IDC_LCR_PASSWORD), 0, e.password);
    e.digits = GetDlgItemText(IDC_LEADING_DIGITS);
    CDialog::OnOK();
}

// ---- CSetDigitModDlg ----

CSetDigitModDlg::CSetDigitModDlg(int lastCoGroup, CWnd* parent)
    : CDialog(IDD_SET_DIGIT_MOD, parent), m_lastCoGroup(lastCoGroup) {}

BOOL CSetDigitModDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const DmtEntry& e = m_entry;
    lcr::FillNumbers(*this, IDC_REMOVAL_POSITION, 1, kLastRemovalPosition);
    // The list starts at 1, so removal position 12 is list position 11. The count below starts at
    // 0 and is its own position.
    lcr::Select(*this, IDC_REMOVAL_POSITION, int(e.removal) - 1);
    lcr::FillNumbers(*this, IDC_REMOVED_COUNT, 0, kLastRemovedCount);
    lcr::Select(*this, IDC_REMOVED_COUNT, e.count);
    lcr::FillNumbers(*this, IDC_ADD_POSITION, 1, kLastAddPosition);
    lcr::Select(*this, IDC_ADD_POSITION, int(e.add) - 1);
    lcr::FillNumbers(*this, IDC_DMT_CO_GROUP, 1, m_lastCoGroup, "Not Assigned");
    // "Not Assigned" fills position 0, so a group number equals its position and needs no
    // subtraction: group 24 is position 24.
    lcr::Select(*this, IDC_DMT_CO_GROUP, e.coGroup);
    lcr::FillNumbers(*this, IDC_ALTERNATIVE_DMT, 0, lcr::kHighestDmtIndex, "Not Assigned");
    lcr::Select(*this, IDC_ALTERNATIVE_DMT, lcr::DmtPosition(e.alternative));
    LimitEdit(*this, IDC_ADDED_DIGITS, kAddedDigitsMax);
    SetDlgItemText(IDC_ADDED_DIGITS, e.digits.c_str());
    return TRUE;
}

// The bases 1, 0, 1, 0 mirror the selections in OnInitDialog; changing where a list starts means
// changing both places. The controls are read before the base OnOK, which closes the dialog.
void CSetDigitModDlg::OnOK() {
    DmtEntry& e = m_entry;
    e.removal = lcr::ListValue(lcr::Selected(*this, IDC_REMOVAL_POSITION), 1, e.removal);
    e.count = lcr::ListValue(lcr::Selected(*this, IDC_REMOVED_COUNT), 0, e.count);
    e.add = lcr::ListValue(lcr::Selected(*this, IDC_ADD_POSITION), 1, e.add);
    e.coGroup = lcr::ListValue(lcr::Selected(*this, IDC_DMT_CO_GROUP), 0, e.coGroup);
    e.alternative = lcr::DmtValue(lcr::Selected(*this, IDC_ALTERNATIVE_DMT), e.alternative);
    e.digits = GetDlgItemText(IDC_ADDED_DIGITS);
    CDialog::OnOK();
}
