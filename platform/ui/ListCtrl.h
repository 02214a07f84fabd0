#pragma once
// List control in report view: columns with headings and widths, rows with sub-item
// texts, row selection. Rows and columns are 0-based.
#include "UiWnd.h"

using POSITION = std::intptr_t;

class CListCtrl : public CUiWnd {
public:
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    BOOL DeleteColumn(int column);
    int GetColumnCount() const;
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    int InsertItem(int row, const char* text);
    BOOL SetItemText(int row, int column, const char* text);
    CString GetItemText(int row, int column) const;
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemData(int row, UINT_PTR data);
    UINT_PTR GetItemData(int row) const;

    // LVNI_SELECTED or LVNI_FOCUSED after start (-1 from the top); -1 when none.
    int GetNextItem(int start, UINT flags) const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int row);
    // Row -1: every row.
    BOOL SetItemState(int row, UINT state, UINT mask);
    UINT GetItemState(int row, UINT mask) const;
    BOOL EnsureVisible(int row, BOOL partialOk = FALSE);

    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    // Check boxes of LVS_EX_CHECKBOXES.
    BOOL GetCheck(int row) const;
    BOOL SetCheck(int row, BOOL check = TRUE);
    void SetRedraw(BOOL) {}
};
