#include "162Page.h"

#include <algorithm>

#include "core/MessageBox.h"
#include "resources/ResourceIds.h"
#include "shell/CaldraApp.h"
#include "ui/DataExchange.h"

C162Page::C162Page() : CPropertyBasePage(IDD_PGM162) {
    MapClicked(UINT(kRemovePassword), [this] { RemovePassword(); });
}

void C162Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, kPasswordEdit, m_password);
    DDV_MaxChars(pDX, m_password, kPasswordLength);
    DDX_Text(pDX, kPasswordRetry, m_retry);
    DDV_MaxChars(pDX, m_retry, kPasswordLength);
}

int C162Page::RequestData() {
    BeginRequest();
    return GetApp()->RequestSYSAdminPassword(kOperationRead, CString()) == -1 ? FALSE : TRUE;
}

int C162Page::OnReceiveData() {
    CCaldraApp& app = *GetApp();
    app.SkipReplyHeader();
    // A removed password may come back shorter, or as zeros.
    const int count = std::min(app.GetReplyLength(), kPasswordLength);
    CString password;
    for (int i = 0; i < count; ++i) {
        const unsigned code = app.ReadReplyByte();
        if (code == 0) break;
        password += char(code);
    }
    m_password = password;
    SetDlgItemText(kPasswordEdit, m_password);
    return TRUE;
}

int C162Page::ApplyData() {
    if (!UpdateData(TRUE)) return FALSE;
    if (m_password != m_retry) {
        AfxMessageBox(kPasswordMismatch);
        return FALSE;
    }
    if (m_password.GetLength() != kPasswordLength) {
        AfxMessageBox(kPasswordTooShort);
        return FALSE;
    }
    return GetApp()->RequestSYSAdminPassword(kOperationWrite, m_password) == -1 ? FALSE : TRUE;
}

void C162Page::RemovePassword() {
    if (MessageBox(this, kRemoveQuestion, "VARO Caldra", MB_YESNO) != IDYES) return;
    // A write the system refused leaves the password it had: the edits keep theirs too.
    if (GetApp()->RequestSYSAdminPassword(kOperationWrite, CString()) == -1) return;
    m_password.Empty();
    m_retry.Empty();
    UpdateData(FALSE);
}
