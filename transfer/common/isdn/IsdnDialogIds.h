#pragma once
// Templates and controls of the ISDN settings dialog and its warning.
inline constexpr unsigned IDD_ISDN_TIMING = 149;
inline constexpr unsigned IDD_DEFAULTS_WARNING = 150;

// Waiting-time lists, in the order of IsdnPhase; the retry-count lists follow.
inline constexpr int IDC_WAIT_FIRST = 1049;
inline constexpr int IDC_RETRY_FIRST = 1055;
inline constexpr int IDC_TRACE_ALL_DETAILS = 1046;
inline constexpr int IDC_TRACE_SHORT = 1027;
inline constexpr int IDC_TRACE_MINIMUM = 1045;
inline constexpr int IDC_SET_DEFAULTS = 3;
