#pragma once
// The state a command's update handler sets for its menu item and toolbar button.
#include "core/CString.h"
#include "UiTypes.h"

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(BOOL enable = TRUE) { m_bEnabled = enable; m_bAnswered = true; }
    void SetCheck(int check = 1) { m_nCheck = check; m_bAnswered = true; }
    void SetText(const char* text) { m_text = text; m_bHasText = true; }

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    bool m_bAnswered = false;
    bool m_bHasText = false;
    CString m_text;
};
