#pragma once
// Caldra's resource ids: windows, menus, commands, controls and strings.
#include "ui/UiTypes.h"

// Menus, toolbar and frames.
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT IDR_CALDRATYPE = 129;  // the category windows' menu

// Dialogs.
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDD_ITEM_TREE = 130;
inline constexpr UINT IDD_CALDRA_FORM = 260;  // the category windows' view
inline constexpr UINT IDD_LOGON = 283;
inline constexpr UINT IDD_COMMUNICATING = 286;
inline constexpr UINT IDD_SEARCH_RESULT = 298;
inline constexpr UINT IDD_MPB_VERSION = 321;

// Strings.
inline constexpr UINT IDS_SOCKETS_INIT_FAILED = 102;
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;

// Commands.
inline constexpr UINT ID_CONNECT = 32771;
inline constexpr UINT ID_DISCONNECT = 32772;
inline constexpr UINT ID_SET_CONNECTION_TYPE = 32773;
inline constexpr UINT ID_DEBUG_WINDOW = 32775;
inline constexpr UINT ID_RELOAD = 32777;
inline constexpr UINT ID_SEARCH_PLACEHOLDER = 32779;
inline constexpr UINT ID_ITEM_WINDOW = 32780;
inline constexpr UINT ID_MPB_VERSION_INFO = 32781;
inline constexpr UINT ID_LANGUAGE_ENGLISH = 32785;
inline constexpr UINT ID_LANGUAGE_KOREAN = 32786;
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_HELP_INDEX = 57666;
inline constexpr UINT ID_HELP = 57670;
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;

// Controls.
inline constexpr int IDC_ITEM_TREE = 1006;
inline constexpr int IDC_SEARCH_EDIT = 1234;
inline constexpr int IDC_WAIT_ANIMATION = 1274;
inline constexpr int IDC_WAIT_TEXT = 1335;
inline constexpr int IDC_SEARCH_RESULTS = 1172;
inline constexpr int IDC_MPB_VERSION = 1365;
inline constexpr int IDC_SYSTEM_CATEGORY = 1366;

// The wait window's animation clip.
inline constexpr UINT IDR_WAIT_ANIMATION = 304;

// ---- The common input dialogs that the programming pages open ----
// The eight two-choice dialogs, one template each.
inline constexpr UINT IDD_SET_ENABLE_DISABLE = 227;
inline constexpr UINT IDD_SET_ON_OFF = 228;
inline constexpr UINT IDD_SET_HOT_WARM = 229;
inline constexpr UINT IDD_SET_ATD_EXT = 230;
inline constexpr UINT IDD_SET_KEYPAD_DTMF = 231;
inline constexpr UINT IDD_SET_LONG_SHORT = 232;
inline constexpr UINT IDD_SET_AUTO_FIX = 233;
inline constexpr UINT IDD_SET_RED_CLI = 234;
inline constexpr UINT IDD_SET_STATUS = 235;
inline constexpr UINT IDD_LOGICAL_SLOT = 236;
inline constexpr UINT IDD_RANGE = 237;
inline constexpr UINT IDD_BUTTON_VIEW = 238;
inline constexpr UINT IDD_STATION_NUMBER = 239;
inline constexpr UINT IDD_TIMER_VALUE = 248;
inline constexpr UINT IDD_CO_LINE_RANGE = 284;
inline constexpr UINT IDD_DIGIT_RANGE = 299;
inline constexpr UINT IDD_VALUE_ENTRY = 300;
inline constexpr UINT IDD_STRING_DATA = 365;

inline constexpr int IDC_CHOICE_FIRST = 1010;
inline constexpr int IDC_CHOICE_SECOND = 1011;
inline constexpr int IDC_STATUS_LIST = 1123;
inline constexpr int IDC_INPUT_GROUP = 1149;  // the group box that carries a dialog's label
inline constexpr int IDC_LOGICAL_SLOT = 1125;
inline constexpr int IDC_STATION_NUMBER = 1141;  // also the text of the value entry
inline constexpr int IDC_BUTTON_LIST = 1172;     // made at run time
inline constexpr int IDC_TIMER_VALUE = 1206;
inline constexpr int IDC_RANGE_FROM = 1238;
inline constexpr int IDC_RANGE_TO = 1239;
inline constexpr int IDC_STRING_DATA = 1539;
inline constexpr int IDC_SET_PRIORITY = 3;

// The log-on dialog's controls.
inline constexpr int IDC_LOGON_SETTING = 1154;
inline constexpr int IDC_LOGON_PASSWORD = 1266;
inline constexpr int IDC_LOGON_GROUP = 1603;

// ---- Programming pages, category 1 (Pre-Programmed) ----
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

// ---- Programming pages, category 2 (Station Base Program) ----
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
// ---- Programming pages, category 3 (CO Line Base Program) ----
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
// ---- Programming pages, category 4 (System Base Program) ----
inline constexpr UINT IDD_PGM160 = 161;  // System Attribute l
inline constexpr UINT IDD_PGM161 = 162;  // System Attribute ll
inline constexpr UINT IDD_PGM162 = 163;  // ADMIN Password
inline constexpr UINT IDD_PGM163 = 164;  // Alarm Attributes
inline constexpr UINT IDD_PGM166 = 167;  // CO-to-CO COS
inline constexpr UINT IDD_PGM167 = 168;  // DID/DISA Destination
