#pragma once
// The link settings in the host application's profile: which link to use and the
// settings of each link. Every open, close, console step and query reads the link kind
// anew, so a change takes effect at the next operation.
#include <vector>

#include "core/CString.h"
#include "link/Link.h"

class CWinApp;

namespace LinkProfile {
// The link kind; the connection type dialog writes it.
inline constexpr const char* kConnectTypeSection = "ConnectType";
inline constexpr const char* kConnectTypeEntry = "SavedConnectionType";
inline constexpr int kDefaultLinkKind = kLinkLan;

// Histories, newest first as "History 0" to "History 5": LAN addresses (the LAN link
// uses History 0), ISDN numbers, modem phone numbers (the modem link dials History 0).
inline constexpr const char* kServerSection = "Server";
inline constexpr const char* kIsdnSection = "ISDN";
inline constexpr const char* kModemSection = "MODEM";
inline constexpr int kHistoryEntries = 6;

// The data modem's telephony device number; -1 none.
inline constexpr const char* kModemConfSection = "ModemConf";
inline constexpr const char* kModemConfEntry = "Modem";
inline constexpr int kNoModemDevice = -1;

// Line settings of the COM link, and of the serial line under a modem call (of which
// only parity, stop bits and XON/XOFF are applied). The entries are the COM settings'.
inline constexpr const char* kComLinkSection = "COM(VARO) port";
inline constexpr const char* kModemLineSection = "COM port";

int ReadLinkKind(CWinApp* app);
void WriteLinkKind(CWinApp* app, int kind);
int ReadModemDevice(CWinApp* app);

// "History %c" with the digit of index.
CString HistoryEntry(int index);
// The newest entry of a history; empty when none.
CString ReadNewest(CWinApp* app, const char* section);
// The non-empty entries of History 0 to History 5, in key order.
std::vector<CString> ReadHistory(CWinApp* app, const char* section);
// One key per entry, History 0 first; a seventh entry is written as History 6, which is
// never read back.
void WriteHistory(CWinApp* app, const char* section, const std::vector<CString>& history);
// The history after the operator confirmed entered: an entry equal to it is taken out
// and it goes on top; nothing is dropped.
std::vector<CString> UpdateHistory(std::vector<CString> history, const CString& entered);
}  // namespace LinkProfile
