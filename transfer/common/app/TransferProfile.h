#pragma once
// The transfer tools' settings in the program's profile (CWinApp's, under the tool's
// registry key): every section, key and default in one table, read and written through
// one lock so the session thread may read while the dialogs write.
#include <array>

#include "core/CString.h"

struct ProfileInt {
    const char* section;
    const char* key;
    int defaultValue;
};

struct ProfileText {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// The last five addresses of one kind, newest in entry 1, and the list position chosen last.
struct ProfileHistory {
    const char* section;
    const char* entryPrefix;  // "IP" gives "IP1" to "IP5"
    const char* orderKey;
};

namespace TransferProfile {
// Information
inline constexpr ProfileInt ConnectionType{"Information", "Connection Type", 0};
inline constexpr ProfileInt UpDownSelect{"Information", "UpDown Select", 0};
inline constexpr ProfileInt SystemType{"Information", "System Type", 0};
inline constexpr ProfileInt VersionType{"Information", "Version Type", 0};
// ModemConf
inline constexpr ProfileInt Modem{"ModemConf", "Modem", -1};
// COMConfiguration
inline constexpr ProfileInt PortNumber{"COMConfiguration", "PortNumber", 0};
inline constexpr ProfileInt BaudRate{"COMConfiguration", "BaudRate", 6};
// Address histories: LAN addresses; dial numbers (ISDN and modem share them).
inline constexpr ProfileHistory IpHistory{"IP_Section", "IP", "IPORDER"};
inline constexpr ProfileHistory NumberHistory{"NO_Section", "NO", "NOORDER"};
// UserInfoConfiguration
inline constexpr ProfileText DbFileName{"UserInfoConfiguration", "DBFileName", ".USR"};
inline constexpr ProfileText BinFileName{"UserInfoConfiguration", "BINFileName", ".BIN"};
inline constexpr ProfileText DialNumber{"UserInfoConfiguration", "DialNumber", ""};
inline constexpr ProfileText SystemName{"UserInfoConfiguration", "SystemName", ""};
inline constexpr ProfileInt DbRange{"UserInfoConfiguration", "DBRange", 0};
inline constexpr ProfileInt ResetCheck{"UserInfoConfiguration", "ResetCheck", 0};

inline constexpr int HISTORY_ENTRIES = 5;

int Get(const ProfileInt& item);
// The same key with another default (the user information step of Mertok reads the
// connection type with default 2).
int Get(const ProfileInt& item, int defaultValue);
void Write(const ProfileInt& item, int value);
CString Get(const ProfileText& item);
void Write(const ProfileText& item, const char* value);

std::array<CString, HISTORY_ENTRIES> ReadHistory(const ProfileHistory& history);
int ReadHistoryOrder(const ProfileHistory& history);
// Records the address the operator used: a new one goes first (the oldest drops out)
// and the order becomes 0; a known one changes no entry and the order becomes the
// list's selection, unless nothing (-1) is selected.
void RememberAddress(const ProfileHistory& history, const CString& address, int selection);
}  // namespace TransferProfile
