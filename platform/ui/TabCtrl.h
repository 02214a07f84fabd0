#pragma once
// A row of tabs; TCN_SELCHANGING and TCN_SELCHANGE tell the owner of the operator's choice.
// A tab's text is shown as written: an "&" in it is a character, not a key mark.
#include "UiWnd.h"

class QString;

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

    // Layer use: the text given to the tab bar for a caption.
    static QString ShownText(const char* caption);
};
