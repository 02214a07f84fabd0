/*
 * Numbers by which the dialog code finds its templates and controls. The template definitions
 * repeat them as plain literals, so a number changed here has to be changed there too; otherwise
 * the dialog code looks for a control or template that is not registered under it.
 */
#pragma once
// Templates and controls of the progress step and its windows.
inline constexpr unsigned IDD_PROGRESS = 133;
inline constexpr unsigned IDD_MONITOR = 140;
inline constexpr unsigned IDD_QUIT_WARNING = 159;

// Progress.
inline constexpr int IDC_ADDRESS = 1001;
inline constexpr int IDC_SYSTEM_NAME = 1011;
inline constexpr int IDC_VERSION = 1015;
inline constexpr int IDC_ADDRESS_TITLE = 1056;
inline constexpr int IDC_FILE_TITLE = 1063;
inline constexpr int IDC_RESET_WARNING = 1070;
inline constexpr int IDC_PROGRESS_BAR = 1262;
inline constexpr int IDC_FILE_NAME = 1265;
inline constexpr int IDC_TOTAL = 1268;
inline constexpr int IDC_CURRENT = 1269;
inline constexpr int IDC_STATUS = 1272;
inline constexpr int IDC_RETRY = 1273;
inline constexpr int IDC_START = 1012;
inline constexpr int IDC_BACK = 1018;
inline constexpr int IDC_MONITOR = 1028;
inline constexpr int IDC_QUIT = 1020;

// Monitor.
inline constexpr int IDC_MONITOR_TEXT = 1029;

// Quit warning.
inline constexpr int IDC_WARNING_WHAT = 1040;
