#pragma once
// The template and control ids of the pages of category 1 (Pre-Programmed): PGM 100 to 109 and 155,
// beside their templates; a new page of the category adds its ids here.
#include "ui/UiTypes.h"

inline constexpr UINT IDD_PGM100 = 132;  // Location Information
inline constexpr UINT IDD_PGM101 = 133;  // RACK Slot Assignment
inline constexpr UINT IDD_PGM102 = 134;  // WTIB Port Number Assignment
inline constexpr UINT IDD_PGM103 = 135;  // Logical Slot Assignment
inline constexpr UINT IDD_PGM104 = 136;  // Numbering Plan Type
inline constexpr UINT IDD_PGM105 = 137;  // Flexible Number Plan - Station Number
inline constexpr UINT IDD_SET_STATION_RANGE = 301;  // PGM 105's range dialog
inline constexpr UINT IDD_PGM106 = 138;  // Flexible Numbering Plan A
inline constexpr UINT IDD_PGM107 = 139;  // Flexible Number Plan B
inline constexpr UINT IDD_PGM108 = 140;  // IP Setting
inline constexpr UINT IDD_PGM109 = 363;  // Flexible Number Plan C
inline constexpr UINT IDD_PGM155 = 367;  // Board Attributes

// PGM 100.
inline constexpr int IDC_NATION_CODE = 1001;
inline constexpr int IDC_SITE_NAME = 1002;
inline constexpr int IDC_STATIC_NATION_CODE = 1586;
inline constexpr int IDC_STATIC_SITE_NAME = 1587;
// PGM 101.
inline constexpr int IDC_BOARD_TYPE = 1004;
inline constexpr int IDC_LOGICAL_PORT = 1005;
inline constexpr int IDC_SLOT_LIST = 1007;
inline constexpr int IDC_STATIC_SLOT_NUMBER = 1588;
inline constexpr int IDC_STATIC_BOARD_TYPE_SETTING = 1589;
inline constexpr int IDC_STATIC_BOARD_TYPE = 1590;
inline constexpr int IDC_STATIC_LOGICAL_PORT = 1591;
// PGM 102.
inline constexpr int IDC_WTIB_PORT = 1005;
inline constexpr int IDC_STATIC_WTIB_PORT = 1592;
// PGM 103: the four slot lists, each group's move buttons (>> in, << back) and order buttons.
inline constexpr int IDC_COL_SLOTS = 1009;
inline constexpr int IDC_STA_SLOTS = 1010;
inline constexpr int IDC_VMIB_SLOTS = 1246;
inline constexpr int IDC_UNASSIGNED_SLOTS = 1252;
inline constexpr int IDC_COL_ADD = 1245;
inline constexpr int IDC_COL_REMOVE = 1247;
inline constexpr int IDC_STA_ADD = 1248;
inline constexpr int IDC_STA_REMOVE = 1249;
inline constexpr int IDC_VMIB_ADD = 1250;
inline constexpr int IDC_VMIB_REMOVE = 1251;
inline constexpr int IDC_COL_UP = 1328;
inline constexpr int IDC_COL_DOWN = 1329;
inline constexpr int IDC_STA_UP = 1330;
inline constexpr int IDC_STA_DOWN = 1331;
inline constexpr int IDC_VMIB_UP = 1332;
inline constexpr int IDC_VMIB_DOWN = 1333;
inline constexpr int IDC_STATIC_UNASSIGNED_SLOTS = 1593;
inline constexpr int IDC_STATIC_COL_BOARD = 1594;
inline constexpr int IDC_STATIC_STA_BOARD = 1595;
inline constexpr int IDC_STATIC_VMIB = 1596;
// PGM 104: the radio of plan type n is IDC_PLAN_TYPE_1 + n - 1.
inline constexpr int IDC_PLAN_TYPE_1 = 1010;
// PGM 105 and its range dialog (whose From and To are IDC_RANGE_FROM and IDC_RANGE_TO).
inline constexpr int IDC_STATION_LIST = 1234;
inline constexpr int IDC_CHANGE_STATION = 1122;
inline constexpr int IDC_REMOVE_STATION = 1124;
inline constexpr int IDC_SET_STATION_RANGE = 1125;
inline constexpr int IDC_RANGE_PORT = 1327;
// PGM 106, 107, 109.
inline constexpr int IDC_PLAN_LIST = 1019;
inline constexpr int IDC_CHANGE_SETTING = 1126;
// PGM 108: the IP name, then the server, CLI, gateway and subnet mask addresses.
inline constexpr int IDC_IP_NAME = 1021;
inline constexpr int IDC_SERVER_IP = 1022;
inline constexpr int IDC_CLI_IP = 1023;
inline constexpr int IDC_GATEWAY_IP = 1024;
inline constexpr int IDC_SUBNET_MASK = 1025;
// PGM 155.
inline constexpr int IDC_BOARD_SLOT = 1541;
inline constexpr int IDC_R2_CRC = 1542;
