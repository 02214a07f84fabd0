/*
 * Lets a page ask its sheet for loading once its dialog exists, and defers dialogs opened from
 * replies through a posted message. The pending flag rises on a successful post and falls after
 * OnReplyDialog returns, which keeps a second dialog from being posted meanwhile.
 */
#include "PropertyBasePage.h"

#include "core/MessageBox.h"

namespace {
constexpr const char* kRefusedByDefault[] = {"P", "p", "#", "E", "e", "*", "D", "d"};
}  // namespace

CPropertyBasePage::CPropertyBasePage(UINT templateId) : CPropertyPage(templateId) {
    for (const char* digit : kRefusedByDefault) m_refusedDigits.Add(digit);
    MapMessage(WM_PAGE_REPLY_DIALOG, [this](WPARAM dialog, LPARAM) -> LRESULT {
        OnReplyDialog(int(dialog));
        // Cleared only now, because replies handled during the dialog's modal loop still test it.
        m_replyDialogPending = false;
        return 0;
    });
}

CPropertyBasePage::CPropertyBasePage() : CPropertyBasePage(0) {}

int CPropertyBasePage::RequestData() { return BeginRequest(); }

BOOL CPropertyBasePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    if (CWnd* sheet = GetParent()) sheet->PostMessage(WM_PAGE_READY, 0, 0);
    return TRUE;
}

bool CPropertyBasePage::CheckFilled() const {
    if (m_filled) return true;
    AfxMessageBox(kReadFirstMessage);
    return false;
}

bool CPropertyBasePage::OpenDialogFromReply(int dialog) {
    if (m_replyDialogPending || m_services->GetPendingReplies() > 0) return false;
    // A failed post leaves the flag down, so a later reply can try again.
    if (!PostMessage(WM_PAGE_REPLY_DIALOG, WPARAM(dialog), 0)) return false;
    m_replyDialogPending = true;
    return true;
}

void CPropertyBasePage::DoDataExchange(CDataExchange*) {}
