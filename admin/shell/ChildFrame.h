#pragma once
// The window of one category: a fixed-size MDI child holding a CCaldraView, whose
// sheet has the category's pages. Focusing it makes its active page the one the
// next reply is for.
#include "CategoryWindow.h"

class CPropertyBaseSheet;

class CChildFrame : public CCategoryWindow {
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void SelectPgm(int pgm) override;
    ProgrammingPage* FindPgmPage(int pgm) override;
    void Reload() override;
    void ShowHelp() override;
    void OnSetFocus(CWnd* pOldWnd) override;

    // The sheet of the active view, null before the initial update.
    CPropertyBaseSheet* GetSheet() const;
};
