/*
 * Reads and writes the modem list as numbered ini sections, one per line device. The position in
 * the vector is the section number, so order is kept. Loading stops at the first section with an
 * empty Device, and saving relies on that to shorten the list.
 */
#include "TapiSettings.h"

#include "core/Profile.h"

namespace platform {
namespace {
// Bounds both loops: sections 0 to 63 are read and written.
constexpr int kMostModems = 64;

CString Section(int i) { return CString::Formatted("Modem %d", i); }
}  // namespace

CString TapiSettingsPath() { return ConfigDir() + "/varotapi.ini"; }

std::vector<TapiModem> LoadTapiModems() {
    CProfile ini(TapiSettingsPath());
    std::vector<TapiModem> modems;
    for (int i = 0; i < kMostModems; ++i) {
        const CString section = Section(i);
        TapiModem m;
        m.device = ini.GetString(section, "Device");
        if (m.device.IsEmpty()) break;
        m.name = ini.GetString(section, "Name", CString::Formatted("Modem %d", i));
        m.init = ini.GetString(section, "Init");
        m.baudRate = ini.GetInt(section, "Baud Rate", 57600);
        // A stored zero is replaced as well as a missing value.
        if (m.baudRate == 0) m.baudRate = 57600;
        int timeout = int(ini.GetInt(section, "Dial Timeout", 60));
        m.dialTimeoutS = timeout > 0 ? timeout : 60;
        modems.push_back(m);
    }
    return modems;
}

bool SaveTapiModems(const std::vector<TapiModem>& modems) {
    CProfile ini(TapiSettingsPath());
    bool ok = true;
    for (int i = 0; i < kMostModems; ++i) {
        const CString section = Section(i);
        // Saving one modem over three stored ones empties Device in sections 1 and 2, then stops
        // at section 3, which has none. The other keys of a cleared section stay.
        if (size_t(i) >= modems.size()) {
            if (ini.GetString(section, "Device").IsEmpty()) break;
            ok = ini.WriteString(section, "Device", "") && ok;  // ends the list here
            continue;
        }
        const TapiModem& m = modems[size_t(i)];
        ok = ini.WriteString(section, "Name", m.name) && ok;
        ok = ini.WriteString(section, "Device", m.device) && ok;
        ok = ini.WriteString(section, "Init", m.init) && ok;
        ok = ini.WriteInt(section, "Baud Rate", int(m.baudRate)) && ok;
        ok = ini.WriteInt(section, "Dial Timeout", m.dialTimeoutS) && ok;
    }
    return ok;
}
}  // namespace platform
