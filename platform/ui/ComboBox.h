#pragma once
// Drop-down (editable) or drop-down list combo box. Indexes are 0-based; CB_ERR is -1.
#include "UiWnd.h"

class CComboBox : public CUiWnd {
public:
    int AddString(const char* text);  // sorted position with CBS_SORT
    int InsertString(int index, const char* text);  // -1 appends
    int DeleteString(int index);      // the remaining count, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);         // -1 clears; does not notify
    int GetLBText(int index, CString& text) const;
    CString GetLBText(int index) const;
    int GetLBTextLen(int index) const;
    // Case-insensitive, after startAfter (-1 from the top).
    int FindString(int startAfter, const char* prefix) const;
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, const char* prefix);
    int SetItemData(int index, UINT_PTR data);
    UINT_PTR GetItemData(int index) const;
    BOOL LimitText(int maxChars);
    void ShowDropDown(BOOL show = TRUE);
};
