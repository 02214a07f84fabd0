#pragma once
// The drop-down lists the LCR pages and dialogs share: numbers, with a word for "none"
// before them where the field has one, and the DMT index coding ("NO" or "Not Assigned"
// 255, then the indexes 0 to 99).
#include "core/CString.h"
#include "shell/PageHelpers.h"
#include "ui/ComboBox.h"

namespace lcr {
inline constexpr BYTE kNone = 255;
inline constexpr int kHighestDmtIndex = 99;

inline CComboBox* Combo(const CUiWnd& wnd, int id) { return dynamic_cast<CComboBox*>(wnd.GetDlgItem(id)); }

// The word (when given), then first to last.
inline void FillNumbers(const CUiWnd& wnd, int id, int first, int last, const char* noneWord = nullptr) {
    CComboBox* combo = Combo(wnd, id);
    if (!combo) return;
    combo->ResetContent();
    if (noneWord) combo->AddString(noneWord);
    for (int n = first; n <= last; ++n) combo->AddString(FormatInt(n).c_str());
}
// Selects position, or nothing when no entry stands there.
inline void Select(const CUiWnd& wnd, int id, int position) {
    if (CComboBox* combo = Combo(wnd, id))
        combo->SetCurSel(position >= 0 && position < combo->GetCount() ? position : -1);
}
inline int Selected(const CUiWnd& wnd, int id) {
    const CComboBox* combo = Combo(wnd, id);
    return combo ? combo->GetCurSel() : -1;
}

// A DMT index list: 255 at "NO", an index after it; another value at no entry.
inline int DmtPosition(BYTE value) { return value == kNone ? 0 : value <= kHighestDmtIndex ? value + 1 : -1; }
// What a DMT index list writes: the value read while no entry is chosen.
inline BYTE DmtValue(int position, BYTE read) {
    return position < 0 ? read : position == 0 ? kNone : BYTE(position - 1);
}
// Any list whose position is value - offset: the value read while no entry is chosen.
inline BYTE ListValue(int position, int offset, BYTE read) { return position < 0 ? read : BYTE(position + offset); }
}  // namespace lcr
