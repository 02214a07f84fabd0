/*
 * Finds the per-user folders from the environment and keeps settings in INI files through
 * QSettings. Reads and writes pass through Key, so both sides agree on the flattened names.
 * MachineRegistry forwards to one shared CProfile on machine.ini, with the key path as section and
 * the value name as entry.
 */
#include "Profile.h"

#include <QDir>
#include <QSettings>
#include <QString>
#include <cstdlib>
#include <unistd.h>

#include "PrivateFolder.h"

namespace platform {
namespace {
// A variable that is set but empty counts as unset.
QString EnvDir(const char* var, const char* homeFallback) {
    const char* v = std::getenv(var);
    if (v && *v) return QString::fromLocal8Bit(v);
    const char* home = std::getenv("HOME");
    return QString::fromLocal8Bit(home ? home : "/tmp") + "/" + homeFallback;
}

CString Ensure(const QString& dir) {
    QDir().mkpath(dir);
    return CString(dir);
}

// INI groups treat '/' as nesting; keep section and entry names flat.
QString Key(const char* section, const char* entry) {
    QString s = QString::fromUtf8(section ? section : "");
    QString e = QString::fromUtf8(entry ? entry : "");
    // Section "a/b" with entry "c" gives "a\b/c", so the one slash left parts section from entry.
    s.replace('/', '\\');
    e.replace('/', '\\');
    return s + "/" + e;
}

QString ConfigFolder() { return EnvDir("XDG_CONFIG_HOME", ".config") + "/varo"; }
}  // namespace

CString ConfigDir() { return Ensure(ConfigFolder()); }
CString ConfigFile(const char* name) { return CString(ConfigFolder() + "/" + QString::fromUtf8(name)); }
CString StateDir() { return Ensure(EnvDir("XDG_STATE_HOME", ".local/state") + "/varo"); }

CString RuntimeDir() {
    const char* v = std::getenv("XDG_RUNTIME_DIR");
    if (v && *v) return Ensure(QString::fromLocal8Bit(v));
    // In the shared /tmp the folder may have been made by someone else first.
    const CString dir = CString::Formatted("/tmp/varo-%u", getuid());
    // A folder that fails the check gives an empty path, which callers must test before building
    // on it.
    return MakePrivateFolder(dir, geteuid()).IsEmpty() ? dir : CString();
}

CProfile::CProfile(const CString& filePath)
    : m_path(filePath), m_settings(std::make_unique<QSettings>(filePath.toQString(), QSettings::IniFormat)) {}

CProfile::~CProfile() = default;

// Text that is not a whole int, such as "12abc", gives the default. A stored "-1" comes back as
// 4294967295.
UINT CProfile::GetInt(const char* section, const char* entry, int defaultValue) const {
    QVariant v = m_settings->value(Key(section, entry));
    if (!v.isValid()) return UINT(defaultValue);
    bool ok = false;
    int n = v.toString().toInt(&ok);
    return ok ? UINT(n) : UINT(defaultValue);
}

CString CProfile::GetString(const char* section, const char* entry, const char* defaultValue) const {
    QVariant v = m_settings->value(Key(section, entry));
    return v.isValid() ? CString(v.toString()) : CString(defaultValue);
}

bool CProfile::WriteInt(const char* section, const char* entry, int value) {
    return Write(Key(section, entry), QString::number(value));
}

bool CProfile::WriteString(const char* section, const char* entry, const char* value) {
    // Null removes the entry, while an empty string is stored as a value.
    return Write(Key(section, entry), value ? std::optional(QString::fromUtf8(value)) : std::nullopt);
}

bool CProfile::Write(const QString& key, const std::optional<QString>& value) {
    // A write rewrites the whole file under a lock: made only when the file, as it
    // stands now, holds something else.
    m_settings->sync();
    const QVariant stored = m_settings->value(key);
    // The type is compared too: an unquoted value with commas reads back as a list, and is then
    // rewritten as text. For a removal, "same" means the entry is already absent.
    const bool same = value ? stored.typeId() == QMetaType::QString && stored.toString() == *value : !stored.isValid();
    if (!same) {
        if (value)
            m_settings->setValue(key, *value);
        else
            m_settings->remove(key);
        m_settings->sync();
    }
    // Covers the first sync as well, so a file that could not be read reports failure even if
    // nothing was written.
    return m_settings->status() == QSettings::NoError;
}

namespace {
CProfile& Machine() {
    // Re-opened when the config folder changes, as tests do between cases.
    static std::unique_ptr<CProfile> profile;
    CString path = ConfigFile("machine.ini");
    // Replacing the profile ends any reference Machine gave earlier, so callers use it at once and
    // do not keep it.
    if (!profile || profile->FilePath() != path) profile = std::make_unique<CProfile>(path);
    return *profile;
}
}  // namespace

DWORD MachineRegistry::GetInt(const char* keyPath, const char* valueName, DWORD defaultValue) {
    return Machine().GetInt(keyPath, valueName, int(defaultValue));
}
bool MachineRegistry::SetInt(const char* keyPath, const char* valueName, DWORD value) {
    // Values above 0x7FFFFFFF are stored as negative numbers and turn back on reading: 0xFFFFFFFF
    // is kept as "-1".
    return Machine().WriteInt(keyPath, valueName, int(value));
}
CString MachineRegistry::GetString(const char* keyPath, const char* valueName, const char* defaultValue) {
    return Machine().GetString(keyPath, valueName, defaultValue);
}
bool MachineRegistry::SetString(const char* keyPath, const char* valueName, const char* value) {
    return Machine().WriteString(keyPath, valueName, value);
}
bool MachineRegistry::Exists(const char* keyPath, const char* valueName) {
    // The default acts as a marker for "absent", so an entry stored with empty text still exists.
    return Machine().GetString(keyPath, valueName, "\x01") != "\x01";
}
}  // namespace platform
