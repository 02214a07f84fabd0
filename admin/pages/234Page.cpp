/*
 * Edits the digits that a voice mail table holds for one of its parts. Select reads the chosen
 * record, and its reply fills the page's members and opens the dialog on a copy of them. OK and
 * Remove both close the dialog with IDOK and lead to the same write request, told apart by a flag;
 * cancelling sends nothing.
 */
#include "234Page.h"

#include "233Page.h"  // the table's message, PGM 233's
#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/Validators.h"
#include "ui/Edit.h"

namespace {
// The page's one dialog, opened from the record's reply.
constexpr int kVoiceDialDialog = 1;

void FillParts(const CUiWnd& wnd, int id) {
    if (CComboBox* parts = lcr::Combo(wnd, id))
        for (const char* part : kVoiceMailParts) parts->AddString(part);
}
}  // namespace

// ---- C234Page ----

C234Page::C234Page() : CPropertyBasePage(IDD_PGM234) {
    // The digits, "*", "#" and "P": "D" has no code in this table, and "E" is refused too.
    m_refusedDigits.RemoveAll();
    // Each letter is listed in both cases, so that a lower-case one is refused like its capital.
    for (const char* refused : {"D", "d", "E", "e"}) m_refusedDigits.Add(refused);
    MapClicked(IDC_VM_SELECT, [this] { OnSelect(); });
}

BOOL C234Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_VM_TABLE, 1, kVoiceMailTables);
    FillParts(*this, IDC_VM_PART);
    return TRUE;
}

void C234Page::OnSelect() {
    UpdateData(TRUE);
    const int table = lcr::Selected(*this, IDC_VM_TABLE);
    if (table < 0) {
        AfxMessageBox(kChooseTableIndex);
        return;
    }
    const int part = lcr::Selected(*this, IDC_VM_PART);
    if (part < 0) {
        AfxMessageBox(kChoosePrefixOrSuffix);
        return;
    }
    BeginRequest();
    // Tables count from 1, so position 0 is sent as table 1, while the part is sent as its bare
    // list position. A read has no digits to give and removes nothing.
    Services().TablesGateway().RequestTBLVMTbl(kOperationRead, table + 1, part, "", false);
}

int C234Page::OnReceiveData() {
    // Item, status and the part at least: a record without its part has none to write back.
    if (IsReplyDialogPending() || Reply().GetElements().GetSize() < 3) return TRUE;
    m_table = int(Reply().ReadReplyByte());
    // Steps over the status, so that the next two reads meet the part and then the digits.
    Reply().ReadReplyByte();
    m_part = int(Reply().ReadReplyByte());
    m_digits = Reply().ReadReplyDigits();
    OpenDialogFromReply(kVoiceDialDialog);
    return TRUE;
}

void C234Page::OnReplyDialog(int) {
    CVoiceDialDlg dlg(m_refusedDigits, this);
    dlg.m_part = m_part;
    dlg.m_digits = m_digits;
    if (dlg.DoModal() != IDOK) return;
    // The table is the one the reply named, not the page's current list choice; the part and
    // digits are those the dialog took from its controls on closing.
    Services().TablesGateway().RequestTBLVMTbl(kOperationWrite, m_table, dlg.m_part, dlg.m_digits, dlg.m_remove);
}

// ---- CVoiceDialDlg ----

CVoiceDialDlg::CVoiceDialDlg(const CStringArray& refusedDigits, CWnd* parent)
    : CDialog(IDD_VOICE_DIAL, parent), m_refusedDigits(refusedDigits) {
    MapClicked(IDC_VM_REMOVE, [this] { OnRemove(); });
}

BOOL CVoiceDialDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillParts(*this, IDC_VM_PART_SHOWN);
    lcr::Select(*this, IDC_VM_PART_SHOWN, m_part);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_VM_DIGITS))) edit->LimitText(kVoiceMailDigitsMax);
    SetDlgItemText(IDC_VM_DIGITS, m_digits.c_str());
    return TRUE;
}

// Shared by OK and Remove. With no list entry selected the part from the reply stays, so -1 is
// never written as a part.
void CVoiceDialDlg::TakePart() {
    const int part = lcr::Selected(*this, IDC_VM_PART_SHOWN);
    if (part >= 0) m_part = part;
    m_digits = GetDlgItemText(IDC_VM_DIGITS);
}

void CVoiceDialDlg::OnOK() {
    UpdateData(TRUE);
    TakePart();
    // A refusal keeps the dialog open. m_digits already holds the refused text by then, but the
    // page reads it only after IDOK, and either button takes the text afresh.
    if (!CheckDigits(m_digits, m_refusedDigits)) return;
    m_remove = false;
    EndDialog(IDOK);
}

// Skips the digit check of OnOK, so a record can be removed whatever the edit holds; the text
// still travels with the request.
void CVoiceDialDlg::OnRemove() {
    UpdateData(TRUE);
    TakePart();
    m_remove = true;
    EndDialog(IDOK);
}
