#pragma once
// The main toolbar with the item search field: Enter in the field asks the main
// window to search instead of reaching the field.
#include "ui/Edit.h"
#include "ui/ToolBar.h"

// Posted to the main window by the search field when the operator presses Enter.
inline constexpr UINT WM_SEARCH_ITEM = WM_USER + 500;

class CSearchToolBar : public CToolBar {
public:
    CEdit m_searchEdit;

    BOOL PreTranslateMessage(MSG* pMsg) override;
};
