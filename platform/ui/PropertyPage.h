#pragma once
// One page of a property sheet, built from its template (DS_CHILD_PAGE; the template's
// caption is the tab's text). OnInitDialog runs when the page is first shown.
#include "Dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT nIDTemplate = 0, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // The page becomes the active one; FALSE keeps the previous page.
    virtual BOOL OnSetActive();
    // The page is left; FALSE keeps it active (the default validates with UpdateData).
    virtual BOOL OnKillActive();
    // Apply or OK of the sheet; the default calls OnOK and answers TRUE.
    virtual BOOL OnApply();
    virtual void OnReset();
    // A page's OK and Cancel do not end anything by themselves.
    void OnOK() override;
    void OnCancel() override;
    // Marks the page changed; the sheet's Apply button follows.
    void SetModified(BOOL changed = TRUE);
    bool IsModified() const { return m_modified; }
    bool IsInitialized() const { return m_initialized; }
    CString GetCaption() const;
    CPropertySheet* GetSheet() const { return m_sheet; }

private:
    friend class CPropertySheet;
    CPropertySheet* m_sheet = nullptr;
    UINT m_captionId;
    bool m_initialized = false;
    bool m_modified = false;
};
