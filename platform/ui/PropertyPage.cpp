/*
 * Supplies the default answers of a property page and keeps its link to the sheet, which is told
 * when the page changes or is destroyed.
 */
#include "PropertyPage.h"

#include "DialogTemplate.h"
#include "PropertySheet.h"
#include "ResourceStrings.h"

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_captionId(nIDCaption) {}

CPropertyPage::~CPropertyPage() {
    // Takes the page off the sheet's list; m_sheet is null if the page was removed or the sheet
    // went first.
    if (m_sheet) m_sheet->ForgetPage(this);
}

BOOL CPropertyPage::OnSetActive() { return TRUE; }

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() {}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed) {
    m_modified = changed != FALSE;
    if (m_sheet) m_sheet->PageModified();
}

CString CPropertyPage::GetCaption() const {
    if (m_captionId) {
        CString s = platform::LoadResourceString(m_captionId);
        // An empty caption string falls through to the template's caption.
        if (!s.IsEmpty()) return s;
    }
    const platform::DialogTemplate* t = GetTemplate();
    return t ? CString(t->caption) : CString();
}
