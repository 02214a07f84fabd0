#pragma once
// Tree of text items with item data; items are HTREEITEM handles.
#include "UiWnd.h"

class CTreeCtrl : public CUiWnd {
public:
    HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
    HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM insertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    BOOL SetItemText(HTREEITEM item, const char* text);
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, UINT_PTR data);
    UINT_PTR GetItemData(HTREEITEM item) const;
    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const;
    HTREEITEM GetSelectedItem() const;
    // Selecting notifies TVN_SELCHANGING and TVN_SELCHANGED, as the operator's selection does.
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    // The item under a point of the control's client area.
    HTREEITEM HitTest(POINT pt, UINT* flags = nullptr) const;
    // The item of the last click (NM_CLICK), or null.
    HTREEITEM GetClickedItem() const;
};
