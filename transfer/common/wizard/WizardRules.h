#pragma once
// What the wizard's dialogs decide, free of any window: the model of a SystemType, the
// lists and labels of each link, and the checks of the user information step.
#include <vector>

#include "common/app/TransferProfile.h"
#include "common/app/TransferTool.h"
#include "common/session/SessionState.h"
#include "core/CString.h"

// ConnectionType.
enum ConnectionTypeValue { LINK_ISDN = 0, LINK_TCP = 1, LINK_SERIAL = 2, LINK_MODEM = 3 };

// The model this tool numbers as systemType; None when the value is none of 0 to 2.
SystemModel ModelOfSystemType(const TransferTool& tool, int systemType);
// The tool's number for a model; -1 for None.
int SystemTypeOfModel(const TransferTool& tool, SystemModel model);
// "VARO-M", "VARO-M Exp", "VARO-S"; empty for None.
const char* ModelText(SystemModel model);

// The baud table the profile's and the session's baud index point into; 0 outside it.
int BaudRateOfIndex(int baudIndex);
// The entries of the user information step's baud list for a model.
std::vector<CString> BaudListFor(SystemModel model);
// The list position selected when the step opens ("19200").
inline constexpr int INITIAL_BAUD_POSITION = 4;

// The user information step's address label and which controls a link leaves enabled
// ("&Test Method" is never enabled).
struct UserInfoLinkLayout {
    const char* addressLabel;
    bool addressEnabled;
    bool settingsEnabled;
    bool serialEnabled;  // COM port and baud rate
};
UserInfoLinkLayout UserInfoLayoutFor(const TransferTool& tool, int connectionType);
// The address history a link keeps, or null (serial).
const ProfileHistory* HistoryFor(int connectionType);

// What "&Next" checks, in order.
struct UserInfoEntries {
    CString systemName;
    CString fileName;
    CString password;
    // The TCP link's address is checked; other links (and -1, none) leave it alone.
    int connectionType = -1;
    CString address;
};
inline constexpr char NO_IP_ADDRESS[] = "IP Address is not specified !";
inline constexpr char BAD_IP_ADDRESS[] = "IP Address is not valid !";
// The message of the first refused entry, or null when all pass.
const char* CheckUserInfoEntries(const TransferTool& tool, const UserInfoEntries& entries);
// Pellan reads the image's length on "&Next"; false (shown as BINARY_FILE_ERROR) when
// the file cannot be opened.
bool ReadImageFileLength(const char* fileName, int& length);
inline constexpr char BINARY_FILE_ERROR[] = "Binary File Error!";
// Mertok's upload sends the file: a file that cannot be read is refused on "&Next" with
// NO_DATABASE_FILE instead of failing after the connection. A download creates it.
bool DatabaseFileReadable(const char* fileName);
inline constexpr char NO_DATABASE_FILE[] = "Database file does not exist !";

// The progress step's address label and what its address field shows.
const char* ProgressAddressLabel(int connectionType);
CString ProgressAddressText(const SessionSettings& settings);
