#pragma once
// A dialog built from its template: modal (DoModal) or modeless (Create), with the
// usual life: OnInitDialog, the data exchange (UpdateData), OnOK and OnCancel.
#include "DataExchange.h"
#include "UiWnd.h"

namespace platform { struct DialogTemplate; }

class CDialog : public CUiWnd {
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog until EndDialog; returns its result (IDOK, IDCANCEL ...), -1 when
    // the template is unknown.
    virtual int DoModal();
    // Modeless: builds the window and runs OnInitDialog; shown by ShowWindow (or at once
    // when the template has WS_VISIBLE). A template with DS_CHILD_PAGE becomes a child
    // window inside its parent (a bar, a view).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create() { return Create(m_nIDTemplate, m_pParentWnd); }

    // Ends a modal dialog with the result; a modeless one is only hidden.
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    // Moves data from the controls into the members (TRUE, validating) or back (FALSE).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The close box ends the dialog as Cancel does; override to refuse.
    void OnClose() override;
    BOOL DestroyWindow() override;

    UINT GetTemplateId() const { return m_nIDTemplate; }
    const platform::DialogTemplate* GetTemplate() const;
    bool IsModal() const { return m_bModal; }
    // The result given to EndDialog; -1 while none.
    int GetModalResult() const { return m_nModalResult; }
    void GotoDlgCtrl(CWnd* control);
    // Makes the push button of that id the one Enter presses.
    void SetDefID(UINT id);
    // Dialog units to pixels, in place.
    void MapDialogRect(RECT* rect) const;

protected:
    UINT m_nIDTemplate;
    bool m_bModal = false;
    int m_nModalResult = -1;

    // Builds the window on the template; parentWidget null makes it top-level.
    bool BuildWindow(QWidget* hostWidget);
    friend class CPropertySheet;
};
