/*
 * Makes or finds a folder, then judges it by one lstat result: kind, owner and mode. A folder just
 * made goes through the same checks as one found, so neither path can skip them.
 */
#include "PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace platform {

CString MakePrivateFolder(const char* path, uid_t owner) {
    const CString folder(path ? path : "");
    if (folder.IsEmpty()) return "no folder is named";
    struct stat st{};
    // lstat looks at a link itself; stat would follow it and the link test below could not fire.
    if (::lstat(folder, &st) != 0) {
        if (errno != ENOENT) return CString::Formatted("%s cannot be read: %s", folder.c_str(), std::strerror(errno));
        // Only the parents are made here, with default permissions; the folder itself needs
        // mkdir's 0700.
        QDir().mkpath(QFileInfo(folder.toQString()).absolutePath());
        // Made by someone else in between, it is judged below like any folder found.
        if (::mkdir(folder, 0700) != 0 && errno != EEXIST)
            return CString::Formatted("%s cannot be made: %s", folder.c_str(), std::strerror(errno));
        if (::lstat(folder, &st) != 0)
            return CString::Formatted("%s cannot be read: %s", folder.c_str(), std::strerror(errno));
    }
    if (S_ISLNK(st.st_mode)) return CString::Formatted("%s is a link, not a folder", folder.c_str());
    if (!S_ISDIR(st.st_mode)) return CString::Formatted("%s is not a folder", folder.c_str());
    if (st.st_uid != owner)
        return CString::Formatted("%s belongs to another user (%u)", folder.c_str(), unsigned(st.st_uid));
    // Mode 0750 leaves 050 here and is refused.
    if (st.st_mode & (S_IRWXG | S_IRWXO))
        return CString::Formatted("%s is open to other users (mode %03o)", folder.c_str(),
                                  unsigned(st.st_mode & 0777));
    return CString();
}

}  // namespace platform
