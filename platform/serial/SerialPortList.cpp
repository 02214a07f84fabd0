/*
 * Turns port names into device paths and lists the serial devices found under /sys/class/tty. The
 * listing filters on bare names, sorts them, and only then adds the /dev/ prefix and the caller's
 * extras. Nothing is opened, so a listed port may still be busy or refuse access.
 */
#include "SerialPortList.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {
namespace fs = std::filesystem;

// ttyS0 to ttyS31 exist whether or not a UART is fitted; the kernel reports type 0
// for the empty ones.
bool HasUart(const fs::path& ttyClassEntry) {
    // A type file that is missing or unreadable counts as no UART.
    std::ifstream type(ttyClassEntry / "type");
    int value = 0;
    return bool(type >> value) && value != 0;
}

// "ttyUSB10" sorts after "ttyUSB9".
bool NaturalLess(const std::string& a, const std::string& b) {
    auto split = [](const std::string& s) {
        size_t i = s.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
        // "ttyUSB10" splits into ("ttyUSB", 10). A name without a number gets -1 and so sorts
        // before the same prefix with 0.
        long n = i < s.size() ? std::strtol(s.c_str() + i, nullptr, 10) : -1;
        return std::make_pair(s.substr(0, i), n);
    };
    return split(a) < split(b);
}
}  // namespace

CString SerialDevicePath(const char* portName) {
    std::string name = portName ? portName : "";
    if (name.size() > 3 && (name[0] == 'C' || name[0] == 'c') && (name[1] == 'O' || name[1] == 'o') &&
        (name[2] == 'M' || name[2] == 'm') &&
        std::all_of(name.begin() + 3, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        long n = std::strtol(name.c_str() + 3, nullptr, 10);
        // COM1 gives /dev/ttyS0 and COM256 gives /dev/ttyS255; COM0 and COM257 fall through and
        // come back unchanged.
        if (n >= 1 && n <= 256) return CString::Formatted("/dev/ttyS%ld", n - 1);
    }
    return CString(name);
}

std::vector<CString> ListSerialPorts(const std::vector<CString>& extra) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/class/tty", ec)) {
        const std::string name = entry.path().filename().string();
        if (!fs::exists(entry.path() / "device", ec)) continue;  // consoles and ptys have none
        if (name.rfind("ttyS", 0) == 0 && !HasUart(entry.path())) continue;
        if (!fs::exists("/dev/" + name, ec)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    std::vector<CString> ports;
    for (const auto& n : names) ports.emplace_back("/dev/" + n);
    for (const auto& e : extra) {
        if (e.IsEmpty()) continue;
        // The search covers extras already added, so a repeated extra is listed once.
        if (std::find(ports.begin(), ports.end(), e) == ports.end()) ports.push_back(e);
    }
    return ports;
}
}  // namespace platform
