#pragma once
// Profile and registry settings, kept as INI files under the user's config folder.
#include <memory>
#include <optional>

#include "CString.h"
#include "WinTypes.h"

class QSettings;
class QString;

namespace platform {
// The folder for settings: $XDG_CONFIG_HOME/varo, else ~/.config/varo.
CString ConfigDir();
// A file of that folder by name, the folder not made: the profile makes it when it first
// writes there.
CString ConfigFile(const char* name);
// The folder for state ("C:\" files): $XDG_STATE_HOME/varo, else ~/.local/state/varo.
CString StateDir();
// The folder for run-time links and locks: $XDG_RUNTIME_DIR, else /tmp/varo-<uid>, used only
// when it is the user's own and closed to others (empty otherwise).
CString RuntimeDir();

// One INI file of sections and entries.
class CProfile {
public:
    explicit CProfile(const CString& filePath);
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    UINT GetInt(const char* section, const char* entry, int defaultValue) const;
    CString GetString(const char* section, const char* entry, const char* defaultValue = "") const;
    bool WriteInt(const char* section, const char* entry, int value);
    bool WriteString(const char* section, const char* entry, const char* value);
    const CString& FilePath() const { return m_path; }

private:
    bool Write(const QString& key, const std::optional<QString>& value);

    CString m_path;
    std::unique_ptr<QSettings> m_settings;
};

// The machine-wide keys (the Windows HKEY_LOCAL_MACHINE ones), by key path and value name.
class MachineRegistry {
public:
    static DWORD GetInt(const char* keyPath, const char* valueName, DWORD defaultValue);
    static bool SetInt(const char* keyPath, const char* valueName, DWORD value);
    static CString GetString(const char* keyPath, const char* valueName, const char* defaultValue = "");
    static bool SetString(const char* keyPath, const char* valueName, const char* value);
    static bool Exists(const char* keyPath, const char* valueName);
};
}  // namespace platform
