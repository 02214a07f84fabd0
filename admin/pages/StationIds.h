#pragma once
// The template and control ids of the pages of category 2 (Station Base Program): PGM 110 to 131,
// beside their templates; a new page of the category adds its ids here.
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM110 = 141;  // Station ID Assignment
inline constexpr UINT IDD_PGM111 = 142;  // Station Attribute l
inline constexpr UINT IDD_PGM112 = 143;  // Station Attribute ll
inline constexpr UINT IDD_PGM113 = 144;  // Station Attribute lll
inline constexpr UINT IDD_PGM114 = 145;  // ISDN Station Attribute
inline constexpr UINT IDD_PGM115 = 146;  // Flex Buttons Assignment
inline constexpr UINT IDD_SET_FLEX_BUTTON = 287;  // PGM 115's button dialog
inline constexpr UINT IDD_PGM116 = 147;  // Station COS
inline constexpr UINT IDD_PGM117 = 148;  // CO Line Group Access
inline constexpr UINT IDD_PGM118 = 149;  // Internal Page Zone Access
inline constexpr UINT IDD_PGM119 = 150;  // Conference Page Zone
inline constexpr UINT IDD_PGM120 = 151;  // ICM Tenancy Group

// PGM 110: the range, the way stations are chosen, the ID type and the associated station.
inline constexpr int IDC_ID_RANGE_SETTING = 1123;
inline constexpr int IDC_ID_FROM = 1257;
inline constexpr int IDC_ID_TO = 1258;
inline constexpr int IDC_ALL_STATIONS = 1525;
inline constexpr int IDC_ONE_STATION = 1526;
inline constexpr int IDC_STATION_RANGE = 1527;
inline constexpr int IDC_STATION_RANGE_TEXT = 1528;
inline constexpr int IDC_ONE_STATION_NUMBER = 1529;
inline constexpr int IDC_SELECT_STATION = 1530;
inline constexpr int IDC_NEXT_STATION = 1531;
inline constexpr int IDC_PREVIOUS_STATION = 1532;
inline constexpr int IDC_ID_TYPE = 1240;
inline constexpr int IDC_ASSOCIATED_STATION = 1253;
inline constexpr int IDC_ASSOCIATED_SETTING = 1124;
// PGM 115 and its button dialog.
inline constexpr int IDC_FLEX_LIST = 1118;
inline constexpr int IDC_FLEX_CHANGE = 1122;
inline constexpr int IDC_FLEX_FROM = 1127;
inline constexpr int IDC_FLEX_TO = 1128;
inline constexpr int IDC_KEYSET_ID = 1452;
inline constexpr int IDC_FLEX_SETTING = 1154;
inline constexpr int IDC_FLEX_TYPE = 1129;
inline constexpr int IDC_FLEX_DATA = 1130;
inline constexpr int IDC_FLEX_TEXT = 1451;
inline constexpr int IDC_FLEX_CHOICE = 1132;
inline constexpr UINT IDD_PGM121 = 152;  // Preset Call Forward
inline constexpr UINT IDD_SET_DESTINATION = 345;  // PGM 121's Set Destination dialog
inline constexpr UINT IDD_PGM122 = 153;  // Hot/Warm Line Selection
inline constexpr UINT IDD_PGM123 = 154;  // CTI Station Attribute
inline constexpr UINT IDD_PGM124 = 155;  // SMDR Account Group
inline constexpr UINT IDD_PGM125 = 374;  // Copy DSS Button
inline constexpr UINT IDD_PGM130 = 379;  // Station display by COS
inline constexpr UINT IDD_PGM131 = 378;  // Station display by CO group

// PGM 121: the station's box, the destination's box; its Set Destination dialog.
inline constexpr int IDC_FORWARD_STATION = 1137;
inline constexpr int IDC_SET_FORWARD_STATION = 1139;
inline constexpr int IDC_REMOVE_PRESET_FORWARD = 1202;
inline constexpr int IDC_PRESET_TYPE = 1433;
inline constexpr int IDC_PRESET_DESTINATION = 1138;
inline constexpr int IDC_SET_PRESET_STATION = 1140;
inline constexpr int IDC_DESTINATION_TYPE = 1431;
inline constexpr int IDC_DESTINATION_NUMBER = 1432;
// PGM 122: the range, the target kind, its data.
inline constexpr int IDC_HOT_WARM_RANGE_SETTING = 1122;
inline constexpr int IDC_HOT_WARM_FROM = 1127;
inline constexpr int IDC_HOT_WARM_TO = 1128;
inline constexpr int IDC_HOT_WARM_KIND = 1142;
inline constexpr int IDC_HOT_WARM_DATA = 1129;
inline constexpr int IDC_HOT_WARM_DATA_SETTING = 1123;
