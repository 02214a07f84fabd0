/*
 * Gives names to the strings by which dialogs and messages ask CLanguageText for their wording, so
 * that callers share one spelling of each key. The strings are not shown to the operator
 * themselves: Translate searches Language.txt for them and returns the quoted text that follows. A
 * key without a usable entry gives an empty text, not the key, so an entry missing from the file
 * shows up as a blank label or message.
 */
#pragma once
// The Language.txt keys of Sabrel's dialogs and messages. Every key used in the code
// must have an entry with an English text in protocol/data/Language.txt (a test checks).

namespace langkey {
// The "#:" in front is required: LookupIn refuses a key without it, or one shorter than four
// characters, before it searches the file.
inline constexpr const char* ButtonOk = "#:button_ok";
inline constexpr const char* ButtonCancel = "#:button_cancel";

// Connection type dialog.
inline constexpr const char* TitleConnectTypeSetting = "#:title_connect_type_setting";
// Keys are compared byte for byte, upper and lower case included, so a key renamed here must be
// renamed in Language.txt in the same change.
inline constexpr const char* ConnectTypeLan = "#:connect_type_setting_lan";
inline constexpr const char* ConnectTypeCom = "#:connect_type_setting_com";
inline constexpr const char* ConnectTypeIsdn = "#:connect_type_setting_isdn";
inline constexpr const char* ConnectTypeModem = "#:connect_type_setting_modem";
inline constexpr const char* ConnectTypeSettingButton = "#:connect_type_setting_setting_button";

// LAN settings.
inline constexpr const char* TitleLanSetting = "#:title_lan_setting";
inline constexpr const char* LanSettingIp = "#:lan_setting_ip";
inline constexpr const char* LanSettingPort = "#:lan_setting_port";

// COM port settings.
inline constexpr const char* TitleComportSetting = "#:title_comport_setting";
// The "#:" also anchors the search: this key cannot match inside "#:title_comport_setting", where
// other letters follow the mark.
inline constexpr const char* ComportSettingPort = "#:comport_setting_port";
inline constexpr const char* ComportSettingBaud = "#:comport_setting_baud";
inline constexpr const char* ComportSettingParity = "#:comport_setting_parity";
inline constexpr const char* ComportSettingData = "#:comport_setting_data";
inline constexpr const char* ComportSettingStop = "#:comport_setting_stop";
inline constexpr const char* ComportSettingFlow = "#:comport_setting_flow";

// Modem settings.
inline constexpr const char* TitleModemConfig = "#:title_modem_config";
inline constexpr const char* ModemConfModem = "#:modem_conf_modem";
inline constexpr const char* ModemConfBtnConfigure = "#:modem_conf_btn_configure";
inline constexpr const char* ModemConfPhone = "#:modem_conf_phone";

// ISDN settings.
inline constexpr const char* TitleIsdnSetting = "#:title_isdn_setting";
// In the file a space, tab or line end must follow the key directly. An entry written as
// "#:isdn_phone_number" with its opening quote attached would not be found.
inline constexpr const char* IsdnPhoneNumber = "#:isdn_phone_number";

// Packet trace window.
inline constexpr const char* TitleTraceDlg = "#:title_trace_dlg";
inline constexpr const char* TraceDlgClear = "#:trace_dlg_clear";
inline constexpr const char* TraceDlgClose = "#:trace_dlg_close";

// Messages.
inline constexpr const char* ErrorSettingFail = "#:error_message_setting_fail";
inline constexpr const char* ErrorCannotOpenFile = "#:error_message_cannot_open_file";
// Followed by the error number and ")".
inline constexpr const char* ErrorFailedErrorCode = "#:error_message_failed_error_code";
inline constexpr const char* ErrorComportLanportNotCreate = "#:error_message_comport_lanport_not_create";
inline constexpr const char* ErrorIpAddressNotExist = "#:error_message_ip_address_not_exist";
inline constexpr const char* ErrorLanAlreadyConnected = "#:error_message_lan_already_connected";
inline constexpr const char* ErrorIsdnNumberNotExist = "#:error_message_isdn_number_not_exist";
inline constexpr const char* ErrorIsdnAlreadyConnect = "#:error_message_isdn_already_connect";
inline constexpr const char* ErrorCannotSendDataToIsdn = "#:error_message_cannot_send_data_to_isdn";
inline constexpr const char* ErrorModemPhoneNotExist = "#:error_message_modem_phone_not_exist";
inline constexpr const char* ErrorModemAlreadyConnect = "#:error_message_modem_already_connect";
// The spelling of the string is what counts for the search; the C++ name can change without
// touching the file, the string cannot.
inline constexpr const char* ErrorNotIntializeModem = "#:error_message_not_intialize_modem";
inline constexpr const char* ErrorNotMakeCall = "#:error_message_not_make_call";
inline constexpr const char* ErrorModemConnectDisconnect = "#:error_message_modem_connect_disconnect";
inline constexpr const char* ErrorNoModemAvailable = "#:error_message_no_modem_available";
inline constexpr const char* ErrorNotPrintAnotherJob = "#:error_message_not_print_another_job";
}  // namespace langkey
