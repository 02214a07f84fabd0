#include "SingleInstance.h"

#include <QDir>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

#include "FileToWrite.h"
#include "Profile.h"

namespace platform {
namespace {
std::mutex g_eventsMutex;
std::map<std::string, int> g_heldEvents;  // name -> locked file
}  // namespace

bool CreateNamedEvent(const char* name) {
    std::lock_guard lock(g_eventsMutex);
    auto& held = g_heldEvents;
    std::string key(name ? name : "");
    if (held.count(key)) return false;
    const CString runtime = RuntimeDir();
    if (runtime.IsEmpty()) return true;  // no place of our own for the lock
    CString dir = runtime + "/varo-events";
    QDir().mkpath(dir.toQString());
    CString file = dir + "/" + CString(key).str() + ".lock";
    file.Replace("\\", "_");
    const int fd = OpenFileToWrite(file, WriteMode::Update, 0600).fd;
    if (fd < 0) return true;  // no place for the lock: do not stop the program for it
    // The kernel drops the lock with the process, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    held[key] = fd;
    return true;
}

void CloseNamedEvent(const char* name) {
    std::lock_guard lock(g_eventsMutex);
    auto it = g_heldEvents.find(std::string(name ? name : ""));
    if (it == g_heldEvents.end()) return;
    ::close(it->second);
    g_heldEvents.erase(it);
}
}  // namespace platform
