/*
 * Declares a list box that has no fields of its own: its items, selection and item data live in
 * the widget of the base window. An index is valid only until an insertion or deletion before it.
 */
#pragma once
// List box of text items; LB_ERR is -1.
#include "UiWnd.h"

class CListBox : public CUiWnd {
public:
    int AddString(const char* text);  // sorted position with LBS_SORT
    int InsertString(int index, const char* text);
    // Returns the number of items left.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);  // does not notify
    int GetText(int index, CString& text) const;
    CString GetText(int index) const;
    int GetTextLen(int index) const;
    int FindString(int startAfter, const char* prefix) const;
    int FindStringExact(int startAfter, const char* text) const;
    int SelectString(int startAfter, const char* prefix);
    int SetItemData(int index, UINT_PTR data);
    // An item never given data reads as 0, a bad index as UINT_PTR(LB_ERR).
    UINT_PTR GetItemData(int index) const;
    // Multiple selection.
    int GetSel(int index) const;
    // Index -1 means all items.
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int maxItems, int* items) const;
    int GetTopIndex() const;
    int SetTopIndex(int index);
};
