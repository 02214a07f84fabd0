#pragma once
// The "Enter Digit" dialog of the dial-digit tables (the toll tables, PGM 224 to 226, and
// the authorization codes, PGM 227): one edit of at most 14 dial characters, opened
// empty. It is the entry dialog of their entry-table pages, laid out by
// EntryDialogTemplate from the one field below; which characters pass is each page's
// m_refusedDigits.
#include "shell/EntryTablePage.h"

inline constexpr UINT IDD_ENTER_DIGIT = 297;
inline constexpr int IDC_ENTER_DIGIT = 1125;
inline constexpr int kEnterDigitMax = 14;

inline constexpr EntryField kEnterDigitFields[] = {
    // the edit, the list's column, no language key, dial digits of at most 14, column width,
    // every version, the dialog's label
    {IDC_ENTER_DIGIT, "Contents", nullptr, EntryCoding::Digits, nullptr, 0, kEnterDigitMax, 200, nullptr,
     "Enter Digit"},
};
