/*
 * Fills a view with the controls of a registered dialog template and moves data between them and
 * the form's members.
 */
#include "FormView.h"

#include <QLayout>
#include <QWidget>

#include "ControlFactory.h"
#include "DialogTemplate.h"
#include "FrameWnd.h"

// Without a registered template the plain base view is returned. Otherwise the widget is attached
// and the handle created before BuildTemplate, which builds the controls against this window.
QWidget* CFormView::CreateViewWidget() {
    QWidget* w = CView::CreateViewWidget();
    if (const platform::DialogTemplate* t = platform::FindDialogTemplate(m_nIDTemplate)) {
        // The form's own controls sit in a panel of their own inside the view.
        auto* form = new QWidget(w);
        w->layout()->addWidget(form);
        AttachWidget(w, true);
        CreateHandle();
        platform::detail::BuildTemplate(*this, form, *t);
        platform::detail::InstallKeyHook(form, this);
    }
    return w;
}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    // DoDataExchange reports a failure through dx, not by a return value.
    return dx.Failed() ? FALSE : TRUE;
}

void CFormView::ResizeParentToFit(BOOL) {
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !frame->GetWidget() || !GetWidget()) return;
    frame->GetWidget()->adjustSize();
}
