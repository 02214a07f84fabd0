#include "CaldraView.h"

#include <QLayout>
#include <QPalette>
#include <QWidget>

#include "CategoryWindow.h"
#include "PropertyBaseSheet.h"
#include "resources/ResourceIds.h"

CCaldraView::CCaldraView() : CFormView(IDD_CALDRA_FORM) {}

CCaldraView::~CCaldraView() = default;

void CCaldraView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    auto* frame = dynamic_cast<CCategoryWindow*>(GetParentFrame());
    if (!frame || !frame->GetServices() || !frame->GetRoute()) return;
    auto sheet = std::make_unique<CPropertyBaseSheet>(*frame->GetServices(), *frame->GetRoute());
    if (!sheet->CreatePages(frame->GetCategory())) return;
    // Opened on the chosen page, so only that page is shown, and loaded, first.
    sheet->SelectPgmPage(frame->GetSelectPgm());
    if (!sheet->Create(this, WS_CHILD | WS_VISIBLE)) {
        DestroyWindow();
        return;
    }
    m_sheet = std::move(sheet);
    if (QWidget* w = GetWidget()) {
        // The window is the sheet's size with 20 pixels above and below; the empty form takes no room.
        if (QLayout* layout = w->layout()) {
            layout->setContentsMargins(0, 20, 0, 20);
            if (QLayoutItem* form = layout->count() ? layout->itemAt(0) : nullptr; form && form->widget())
                form->widget()->hide();
        }
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Light));
        w->setPalette(palette);
        w->setAutoFillBackground(true);
    }
}

void CCaldraView::SelectPgm(int pgm) {
    if (m_sheet) m_sheet->SelectPgmPage(pgm);
}
