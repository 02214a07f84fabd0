/*
 * Reads and writes profile entries through the application object, with each access under one
 * lock. Without an application object, reads give the default and writes do nothing. The address
 * history is built on these same calls.
 */
#include "TransferProfile.h"

#include <mutex>

#include "core/WinApp.h"

namespace TransferProfile {
namespace {
// Recursive because RememberAddress holds it while calling Get and Write, which lock again; a
// plain mutex would deadlock there.
std::recursive_mutex g_lock;

// The name is a temporary, and ProfileText keeps just a pointer, so both must be used within a
// single expression.
CString EntryName(const ProfileHistory& history, int entry) {
    return CString::Formatted("%s%d", history.entryPrefix, entry);
}
}  // namespace

int Get(const ProfileInt& item) { return Get(item, item.defaultValue); }

int Get(const ProfileInt& item, int defaultValue) {
    std::lock_guard lock(g_lock);
    CWinApp* app = AfxGetApp();
    return app ? int(app->GetProfileInt(item.section, item.key, defaultValue)) : defaultValue;
}

void Write(const ProfileInt& item, int value) {
    std::lock_guard lock(g_lock);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(item.section, item.key, value);
}

CString Get(const ProfileText& item) {
    std::lock_guard lock(g_lock);
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(item.section, item.key, item.defaultValue) : CString(item.defaultValue);
}

void Write(const ProfileText& item, const char* value) {
    std::lock_guard lock(g_lock);
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(item.section, item.key, value ? value : "");
}

std::array<CString, HISTORY_ENTRIES> ReadHistory(const ProfileHistory& history) {
    std::array<CString, HISTORY_ENTRIES> entries;
    for (int i = 0; i < HISTORY_ENTRIES; ++i)
        entries[size_t(i)] = Get(ProfileText{history.section, EntryName(history, i + 1), ""});
    return entries;
}

int ReadHistoryOrder(const ProfileHistory& history) { return Get(ProfileInt{history.section, history.orderKey, 0}); }

void RememberAddress(const ProfileHistory& history, const CString& address, int selection) {
    std::lock_guard lock(g_lock);
    const ProfileInt order{history.section, history.orderKey, 0};
    // This snapshot is taken before the writes, so the shift below still reads the old values.
    const auto entries = ReadHistory(history);
    for (const CString& entry : entries) {
        if (entry == address) {
            if (selection >= 0) Write(order, selection);
            return;
        }
    }
    // Entry i takes old entry i - 1: for i = 5 that is entries[3], the old entry 4, and old entry
    // 5 is lost.
    for (int i = HISTORY_ENTRIES; i > 1; --i)
        Write(ProfileText{history.section, EntryName(history, i), ""}, entries[size_t(i - 2)]);
    Write(ProfileText{history.section, EntryName(history, 1), ""}, address);
    Write(order, 0);
}
}  // namespace TransferProfile
