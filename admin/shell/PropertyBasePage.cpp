#include "PropertyBasePage.h"

#include "core/MessageBox.h"

namespace {
constexpr const char* kRefusedByDefault[] = {"P", "p", "#", "E", "e", "*", "D", "d"};
}  // namespace

CPropertyBasePage::CPropertyBasePage(UINT templateId) : CPropertyPage(templateId) {
    for (const char* digit : kRefusedByDefault) m_refusedDigits.Add(digit);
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

void CPropertyBasePage::DoDataExchange(CDataExchange*) {}
