#pragma once
// Templates and controls of the wizard's steps (both tools; a tool's own templates lay
// them out, see its DialogTemplates file).
inline constexpr unsigned IDD_USER_INFO = 129;
inline constexpr unsigned IDD_AGAIN = 137;
inline constexpr unsigned IDD_LINK_TYPE = 155;
inline constexpr unsigned IDD_SYSTEM_SELECT = 161;

// System selection: the first radio of the models; the others follow in SystemType order.
inline constexpr int IDC_FIRST_MODEL = 1026;

// Connection type: the first radio of the links, in ConnectionType order.
inline constexpr int IDC_FIRST_LINK = 1026;
inline constexpr int IDC_UPLOAD = 1062;
inline constexpr int IDC_DOWNLOAD = 1063;
inline constexpr int IDC_LINK_TEXT = 1054;

// User information.
inline constexpr int IDC_SYSTEM = 1000;
inline constexpr int IDC_FILE = 1002;
inline constexpr int IDC_PASSWORD = 1003;
inline constexpr int IDC_BROWSE = 1004;
inline constexpr int IDC_ADDRESS_LABEL = 1055;
inline constexpr int IDC_BAUD = 1061;
inline constexpr int IDC_PORT = 1062;
inline constexpr int IDC_RESET_CHECK = 1069;
inline constexpr int IDC_TEST_METHOD = 3;
inline constexpr int IDC_SETTINGS = 4;

// Again.
inline constexpr int IDC_AGAIN_FINISHED = 1040;
inline constexpr int IDC_AGAIN_QUESTION = 1041;
