#pragma once
// A row of tabs; TCN_SELCHANGING and TCN_SELCHANGE tell the owner of the operator's choice.
#include "UiWnd.h"

class CTabCtrl : public CUiWnd {
public:
    int InsertItem(int index, const char* text);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);  // does not notify
    CString GetItemText(int index) const;
    BOOL SetItemText(int index, const char* text);
};
