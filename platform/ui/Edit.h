#pragma once
// Single-line edit (optionally masked, read-only, numeric, limited) or multi-line text.
#include "UiWnd.h"

class CEdit : public CUiWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void LimitText(int maxChars = 0) { SetLimitText(UINT(maxChars)); }
    // The most characters a person can type or paste; text the program sets is not cut.
    // 0 lifts the limit.
    void SetLimitText(UINT maxChars);
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL IsReadOnly() const;
    // Selects from start to end; (0, -1) all, (-1, -1) places the caret at the end.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void ReplaceSel(const char* text, BOOL canUndo = FALSE);
    void Clear();
    int GetLineCount() const;
    void LineScroll(int lines, int chars = 0);
    void SetPasswordChar(char ch);
    bool IsMultiLine() const;
};
