#pragma once
// The view of a category window: an empty form that holds the category's sheet and
// that the window is fitted around.
#include <memory>

#include "ui/FormView.h"

class CPropertyBaseSheet;

class CCaldraView : public CFormView {
public:
    CCaldraView();
    ~CCaldraView() override;

    // Builds the sheet of the frame's category, opened on the frame's page.
    void OnInitialUpdate() override;
    void SelectPgm(int pgm);
    CPropertyBaseSheet* GetSheet() const { return m_sheet.get(); }

private:
    std::unique_ptr<CPropertyBaseSheet> m_sheet;
};
