/*
 * Reads, changes and removes the administration password. A reply fills only the first edit, so
 * the second must be typed to match before ApplyData writes. Removal goes through its own button
 * and asks first.
 */
#include "162Page.h"

#include <algorithm>

#include "core/MessageBox.h"
#include "SystemBaseIds.h"
#include "shell/GatewaySystem.h"
#include "ui/DataExchange.h"

C162Page::C162Page() : CPropertyBasePage(IDD_PGM162) {
    MapClicked(UINT(IDC_REMOVE_PASSWORD), [this] { RemovePassword(); });
}

void C162Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADMIN_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, kPasswordLength);
    DDX_Text(pDX, IDC_ADMIN_PASSWORD_RETRY, m_retry);
    DDV_MaxChars(pDX, m_retry, kPasswordLength);
}

int C162Page::RequestData() {
    BeginRequest();
    return Services().SystemGateway().RequestSYSAdminPassword(kOperationRead, CString()) == -1 ? FALSE : TRUE;
}

int C162Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    // A removed password may come back shorter, or as zeros.
    const int count = std::min(Reply().GetReplyLength(), kPasswordLength);
    CString password;
    // A zero byte ends the password early: '1', '2', 0, 0 is shown as "12".
    for (int i = 0; i < count; ++i) {
        const unsigned code = Reply().ReadReplyByte();
        if (code == 0) break;
        password += char(code);
    }
    m_password = password;
    SetDlgItemText(IDC_ADMIN_PASSWORD, m_password);
    return TRUE;
}

int C162Page::ApplyData() {
    if (!UpdateData(TRUE)) return FALSE;
    // Two empty entries pass this test but fail the length test below, so Apply cannot remove a
    // password.
    if (m_password != m_retry) {
        AfxMessageBox(kPasswordMismatch);
        return FALSE;
    }
    if (m_password.GetLength() != kPasswordLength) {
        AfxMessageBox(kPasswordTooShort);
        return FALSE;
    }
    return Services().SystemGateway().RequestSYSAdminPassword(kOperationWrite, m_password) == -1 ? FALSE : TRUE;
}

void C162Page::RemovePassword() {
    // Removal is the same write as Apply's with an empty password; any answer but Yes leaves the
    // system and the edits untouched.
    if (MessageBox(this, kRemoveQuestion, "VARO Caldra", MB_YESNO) != IDYES) return;
    // A write the system refused leaves the password it had: the edits keep theirs too.
    if (Services().SystemGateway().RequestSYSAdminPassword(kOperationWrite, CString()) == -1) return;
    m_password.Empty();
    m_retry.Empty();
    UpdateData(FALSE);
}
