#pragma once
// Caldra's resource ids: windows, menus, commands, controls and strings of the shell
// and of the common input dialogs. A programming page's ids stand in its category's
// ids header beside the pages (admin/pages/StationIds.h ...).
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
