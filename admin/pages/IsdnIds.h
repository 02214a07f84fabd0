#pragma once
// The template ids of the pages of category 6 (ISDN System Base Program): PGM 200 to 202
// and their entry dialogs, beside their templates; a new page of the category adds its
// ids here.
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM200 = 186;      // ISDN Attributes 1
inline constexpr UINT IDD_PGM201 = 187;      // COLP Table
inline constexpr UINT IDD_COLP_DIGIT = 258;  // PGM 201's entry dialog
inline constexpr UINT IDD_PGM202 = 188;      // MSN Table
inline constexpr UINT IDD_MSN_ENTRY = 259;   // PGM 202's entry dialog
