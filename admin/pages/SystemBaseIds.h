#pragma once
// The template and control ids of the pages of category 4 (System Base Program): PGM 160 to 187,
// beside their templates; a new page of the category adds its ids here.
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM160 = 161;  // System Attribute l
inline constexpr UINT IDD_PGM161 = 162;  // System Attribute ll
