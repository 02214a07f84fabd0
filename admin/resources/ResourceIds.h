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
