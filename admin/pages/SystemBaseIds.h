#pragma once
// The template and control ids of the pages of category 4 (System Base Program): PGM 160 to 187,
// beside their templates; a new page of the category adds its ids here.
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM160 = 161;  // System Attribute l
inline constexpr UINT IDD_PGM161 = 162;  // System Attribute ll
inline constexpr UINT IDD_PGM162 = 163;  // ADMIN Password
inline constexpr UINT IDD_PGM163 = 164;  // Alarm Attributes
inline constexpr UINT IDD_PGM166 = 167;  // CO-to-CO COS
inline constexpr UINT IDD_PGM167 = 168;  // DID/DISA Destination

// PGM 162.
inline constexpr int IDC_ADMIN_PASSWORD = 1160;
inline constexpr int IDC_ADMIN_PASSWORD_RETRY = 1161;
inline constexpr int IDC_REMOVE_PASSWORD = 1326;
