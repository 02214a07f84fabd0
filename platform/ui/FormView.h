#pragma once
// A view built from a dialog template (DS_CHILD_PAGE), with the dialog's data exchange.
#include "DataExchange.h"
#include "View.h"

class CFormView : public CView {
public:
    explicit CFormView(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
    virtual void DoDataExchange(CDataExchange*) {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    void OnInitialUpdate() override { UpdateData(FALSE); }
    // Sizes the frame around the view's content.
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
    UINT GetTemplateId() const { return m_nIDTemplate; }

protected:
    QWidget* CreateViewWidget() override;
    UINT m_nIDTemplate;
};
