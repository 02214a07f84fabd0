#pragma once
// The template and control ids of the pages of category 3 (CO Line Base Program): PGM 140 to 149,
// beside their templates; a new page of the category adds its ids here.
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM140 = 156;  // CO Service Type
inline constexpr UINT IDD_NORMAL_CO = 240;   // PGM 140's Normal CO sub-attributes
inline constexpr UINT IDD_ANALOG_DID = 241;  // PGM 140's Analog DID sub-attributes
inline constexpr UINT IDD_TIE_LINE = 243;    // PGM 140's TIE sub-attributes
// PGM 140: the range, a radio and a sub-attribute button per service type; its dialogs.
inline constexpr int IDC_SVC_SETTING = 1154;
inline constexpr int IDC_SVC_FROM = 1158;
inline constexpr int IDC_SVC_TO = 1159;
inline constexpr int IDC_SVC_NORMAL_CO = 1010;
inline constexpr int IDC_SVC_ANALOG_DID = 1011;
inline constexpr int IDC_SVC_ISDN_DID = 1012;
inline constexpr int IDC_SVC_TIE = 1013;
inline constexpr int IDC_SVC_DCO_DID = 1014;
inline constexpr int IDC_SVC_NORMAL_CO_SUB = 1260;
inline constexpr int IDC_SVC_ANALOG_DID_SUB = 1261;
inline constexpr int IDC_SVC_ISDN_DID_SUB = 1262;
inline constexpr int IDC_SVC_TIE_SUB = 1263;
inline constexpr int IDC_SVC_DCO_DID_SUB = 1264;
inline constexpr int IDC_SUB_FROM = 1128;
inline constexpr int IDC_SUB_TO = 1129;
inline constexpr int IDC_DAY_DISA = 1145;
inline constexpr int IDC_DAY_ANNC = 1147;
inline constexpr int IDC_NIGHT_DISA = 1148;
inline constexpr int IDC_NIGHT_ANNC = 1150;
inline constexpr int IDC_WEEKEND_DISA = 1151;
inline constexpr int IDC_WEEKEND_ANNC = 1153;
inline constexpr int IDC_DID_SIGNAL = 1147;
inline constexpr int IDC_DID_VMIB = 1130;
inline constexpr int IDC_TIE_TYPE = 1148;
inline constexpr UINT IDD_PGM141 = 157;  // CO Line Attribute l
inline constexpr UINT IDD_PGM142 = 158;  // CO Line Attribute ll
inline constexpr UINT IDD_PGM143 = 159;  // ISDN CO Line Attribute
inline constexpr UINT IDD_PGM144 = 160;  // CO Ring Assignment
inline constexpr UINT IDD_CO_RING_ASSIGN = 244;  // CO Ring Assignment (the stations' delay)
inline constexpr UINT IDD_PGM145 = 355;  // CO Ring Assignment Display
inline constexpr UINT IDD_PGM146 = 102;  // CO ISDN Attribute II
inline constexpr UINT IDD_PGM147 = 369;  // CO MSN Mapping Table
inline constexpr UINT IDD_PGM149 = 370;  // AC15 Attribute
