/*
 * Keeps one process-wide map from id to text behind a mutex; registering an id again replaces its
 * text, a null text is stored as empty, and lookups return copies.
 */
#include "ResourceStrings.h"

#include <map>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
std::map<UINT, CString>& Table() {
    static std::map<UINT, CString> table;
    return table;
}
}  // namespace

void RegisterResourceString(UINT id, const char* text) {
    std::lock_guard lock(g_mutex);
    Table()[id] = text ? text : "";
}

CString LoadResourceString(UINT id) {
    std::lock_guard lock(g_mutex);
    auto it = Table().find(id);
    return it == Table().end() ? CString() : it->second;
}
}  // namespace platform
