/*
 * Reads one authorization code at a time and lets the operator replace or erase it. OnSelectCode
 * locks the two write buttons and sends the read; OnReceiveData stores the code number in m_code,
 * shows the digits and unlocks the buttons. Both writes go to m_code and change the shown digits
 * only when the request did not return -1.
 */
#include "227Page.h"

#include <vector>

#include "EnterDigitDlg.h"
#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/Validators.h"
#include "ui/Edit.h"

C227Page::C227Page() : CPropertyBasePage(IDD_PGM227) {
    // The digits, "*" and "#": the code has no DigitCode for "D", nor the others.
    m_refusedDigits.RemoveAll();
    for (const char* refused : {"P", "p", "E", "e", "D", "d"}) m_refusedDigits.Add(refused);
    MapClicked(IDC_AUTH_SELECT_CODE, [this] { OnSelectCode(); });
    MapClicked(IDC_AUTH_ENTER_NEW_CODE, [this] { OnEnterNewCode(); });
    MapClicked(IDC_AUTH_DELETE_VALUE, [this] { OnDeleteValue(); });
}

BOOL C227Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // The length of the list follows the raw category code: code 48, for example, gives numbers 1
    // to 300.
    lcr::FillNumbers(*this, IDC_AUTH_CODE_NUMBER, 1, AuthCodeCount(Logon().GetSystemCategoryCode()));
    if (auto* edit = GetControl<CEdit>(IDC_AUTH_CODE_DIGITS)) edit->LimitText(kAuthCodeDigits);
    EnableWrites(FALSE);  // until a code has been read
    return TRUE;
}

void C227Page::EnableWrites(BOOL enable) {
    for (int id : {IDC_AUTH_ENTER_NEW_CODE, IDC_AUTH_DELETE_VALUE})
        if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
}

void C227Page::OnSelectCode() {
    // m_code still names the previous code until the reply arrives, so writing is locked before
    // anything else. If no number is chosen, the buttons stay locked until a later read is
    // answered.
    EnableWrites(FALSE);
    const int position = lcr::Selected(*this, IDC_AUTH_CODE_NUMBER);
    if (position < 0) {
        AfxMessageBox(kSelectCodeIndex);
        return;
    }
    BeginRequest();
    Services().TablesGateway().RequestTBLAuthCodTbl(kOperationRead, position + 1, "", false);
}

int C227Page::OnReceiveData() {
    // Item, status and the code number at least; a shorter reply names no code.
    if (Reply().GetElements().GetSize() < 3) return TRUE;
    Reply().SkipReplyHeader();
    // The number comes from the reply and not from the list, so the writes match the digits on
    // show even if the list has moved since.
    m_code = int(Reply().ReadReplyByte());
    SetDlgItemText(IDC_AUTH_CODE_DIGITS, Reply().ReadReplyDigits().c_str());
    EnableWrites(TRUE);
    return TRUE;
}

void C227Page::OnEnterNewCode() {
    UpdateData(TRUE);
    std::vector<CString> texts;
    if (!RunEntryDialog(IDD_ENTER_DIGIT, this, kEnterDigitFields, texts)) return;
    const CString& code = texts.front();
    // The length must be exactly 5, so "1234" is turned away. The entry dialog has closed by then,
    // and the operator has to press the button again.
    if (code.GetLength() != kAuthCodeDigits) {
        AfxMessageBox(kAuthCodeLength);
        return;
    }
    if (!CheckDigits(code, m_refusedDigits)) return;
    // On -1 the method leaves before the edit is touched, so the page goes on showing the former
    // code.
    if (Services().TablesGateway().RequestTBLAuthCodTbl(kOperationWrite, m_code, code, false) == -1) return;
    SetDlgItemText(IDC_AUTH_CODE_DIGITS, code.c_str());
}

void C227Page::OnDeleteValue() {
    UpdateData(TRUE);
    // The erase flag is what separates this from a write of a new code; the text is empty.
    if (Services().TablesGateway().RequestTBLAuthCodTbl(kOperationWrite, m_code, "", true) == -1) return;
    SetDlgItemText(IDC_AUTH_CODE_DIGITS, "");
}
