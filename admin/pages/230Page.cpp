/*
 * Shows and writes a single record, a listed count and four dial characters. Reading and applying
 * both stop first at the version check, which shows its notice and sends nothing. ApplyData must
 * store the checked digits in m_digits before it calls Send, because Send takes the count from its
 * argument but the digits from that member.
 */
#include "230Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/Validators.h"
#include "ui/Edit.h"

C230Page::C230Page() : CFormPage(IDD_PGM230, k230Rows) {
    // The digits, "*" and "#".
    m_refusedDigits.RemoveAll();
    for (const char* refused : {"P", "p", "D", "d", "E", "e"}) m_refusedDigits.Add(refused);
}

BOOL C230Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    if (auto* edit = GetControl<CEdit>(IDC_DID_CONVERSION)) edit->LimitText(kDidConversionDigits);
    return TRUE;
}

bool C230Page::MovedToPgm146() const {
    if (!Logon().IsMpbVersionAtLeast("2.2Aa")) return false;
    AfxMessageBox(kCheckPgm146);
    return true;
}

int C230Page::RequestData() {
    if (MovedToPgm146()) return FALSE;
    return CFormPage::RequestData();
}

int C230Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    if (Reply().GetReplyLength() < 1) return TRUE;
    ShowValue(0, int(Reply().ReadReplyByte()));
    // Not reached when the reply ends after its header, so the form isn't marked filled by a count
    // that never came.
    MarkFilled();
    SetDlgItemText(IDC_DID_CONVERSION, Reply().ReadReplyDigits().c_str());
    return TRUE;
}

int C230Page::ApplyData() {
    if (MovedToPgm146()) return FALSE;
    // The whole-item and list rules: nothing before a reply, a count read outside the
    // list written back as read.
    const std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    const CString digits = GetDlgItemText(IDC_DID_CONVERSION);
    // The edit's limit only stops longer typing; this test also refuses a shorter or empty text.
    if (digits.GetLength() != kDidConversionDigits) {
        AfxMessageBox(kDidConversionRefused);
        return FALSE;
    }
    if (!CheckDigits(digits, m_refusedDigits)) return FALSE;
    m_digits = digits;
    return Send(kOperationWrite, values) == -1 ? FALSE : TRUE;
}

int C230Page::Send(int op, const std::vector<int>& values) {
    // A read carries the count byte 0 alone.
    const bool write = op == kOperationWrite && !values.empty();
    return Services().TablesGateway().RequestTBLDIDDigitTbl(op, write ? values.front() : 0, write ? m_digits : "");
}
