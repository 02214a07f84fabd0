/*
 * Answers the wizard's questions from plain values, without touching a window. A system type
 * becomes a model, and from the model come the name shown and the baud rates offered; the
 * connection type picks the label, the enabled controls and the address history. A number outside
 * its range gets a neutral answer, such as None, an empty text or 0, rather than an error.
 */
#include "WizardRules.h"

#include <arpa/inet.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {
// A baud index saved in the profile is a position in this table, so a rate inserted ahead of
// others would change what saved indexes mean.
constexpr int BAUD_RATES[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
constexpr int BAUD_COUNT = int(sizeof BAUD_RATES / sizeof BAUD_RATES[0]);
// The list offers the first five rates, and 38400 for the larger models.
constexpr int BAUD_LIST_SMALL = 5;
}  // namespace

SystemModel ModelOfSystemType(const TransferTool& tool, int systemType) {
    return systemType >= 0 && systemType < 3 ? tool.systemTypes[systemType] : SystemModel::None;
}

int SystemTypeOfModel(const TransferTool& tool, SystemModel model) {
    // A None slot in the tool's table must not match, so None itself falls through to -1.
    for (int i = 0; i < 3; ++i)
        if (model != SystemModel::None && tool.systemTypes[i] == model) return i;
    return -1;
}

const char* ModelText(SystemModel model) {
    switch (model) {
    case SystemModel::VaroM: return "VARO-M";
    case SystemModel::VaroMX: return "VARO-M Exp";
    case SystemModel::VaroS: return "VARO-S";
    case SystemModel::None: break;
    }
    return "";
}

int BaudRateOfIndex(int baudIndex) { return baudIndex >= 0 && baudIndex < BAUD_COUNT ? BAUD_RATES[baudIndex] : 0; }

std::vector<CString> BaudListFor(SystemModel model) {
    const bool large = model == SystemModel::VaroM || model == SystemModel::VaroMX;
    std::vector<CString> list;
    // VARO-S gets 1200 to 19200, the VARO-M models also 38400. The list is an unbroken start of
    // the table, so list position and baud index agree.
    for (int i = 0; i < BAUD_LIST_SMALL + (large ? 1 : 0); ++i) list.push_back(CString::Formatted("%d", BAUD_RATES[i]));
    return list;
}

UserInfoLinkLayout UserInfoLayoutFor(const TransferTool& tool, int connectionType) {
    switch (connectionType) {
    case 0: return {"ISDN Dial No. :", true, true, false};
    case 1: return {"IP Address :", true, false, false};
    case 2: return {tool.serialAddressLabel, false, false, true};
    case 3: return {"Dial No. :", true, false, false};
    default: break;
    }
    // An unknown link keeps the template's label and controls.
    return {nullptr, true, true, true};
}

const ProfileHistory* HistoryFor(int connectionType) {
    switch (connectionType) {
    case 0:
    case 3: return &TransferProfile::NumberHistory;
    case 1: return &TransferProfile::IpHistory;
    default: return nullptr;
    }
}

const char* CheckUserInfoEntries(const TransferTool& tool, const UserInfoEntries& entries) {
    if (entries.systemName.IsEmpty()) return "System Name is not specified !";
    // The setting's default value counts as no choice, whatever its letter case, so an untouched
    // default name is refused.
    if (entries.fileName.IsEmpty() || (tool.fileSetting && entries.fileName.CompareNoCase(tool.fileSetting->defaultValue) == 0))
        return "First binary file name is not specified !";
    const int length = entries.password.GetLength();
    if (length != 0 && length != 4) return "The length of ADMIN PASSWORD must be 4 or 0!";
    if (entries.connectionType == LINK_TCP) {
        if (entries.address.IsEmpty()) return NO_IP_ADDRESS;
        in_addr parsed{};
        // inet_pton takes only four dotted decimal numbers here, so a shortened form or a host
        // name is refused.
        if (::inet_pton(AF_INET, entries.address.c_str(), &parsed) != 1) return BAD_IP_ADDRESS;
    }
    return nullptr;
}

bool DatabaseFileReadable(const char* fileName) {
    std::error_code error;
    // fopen can succeed on a directory, so the file type is tested first; the error_code form
    // reports a failure instead of throwing.
    if (!fileName || !*fileName || !std::filesystem::is_regular_file(fileName, error)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), &std::fclose);
    return file != nullptr;
}

bool ReadImageFileLength(const char* fileName, int& length) {
    std::error_code error;
    if (!fileName || !*fileName || !std::filesystem::is_regular_file(fileName, error)) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), &std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long size = std::ftell(file.get());
    if (size < 0) return false;
    // The length is an int, so a 3 GB file is reported as 2147483647. An empty file succeeds with
    // 0; on failure length is left unchanged.
    length = size > 0x7FFFFFFFL ? 0x7FFFFFFF : int(size);
    return true;
}

const char* ProgressAddressLabel(int connectionType) {
    static const char* const labels[] = {"ISDN Phone No. :", "IP Address :", "COM Port :", "Phone No. :"};
    return connectionType >= 0 && connectionType < 4 ? labels[connectionType] : "";
}

CString ProgressAddressText(const SessionSettings& settings) {
    // Port index 0 with baud index 4 gives "COM1, 19200 bps".
    if (settings.connectionType == LINK_SERIAL)
        return CString::Formatted("COM%d, %d bps", settings.portIndex + 1, BaudRateOfIndex(settings.baudIndex));
    return settings.address;
}
