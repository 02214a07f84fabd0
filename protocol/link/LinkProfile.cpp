/*
 * Reads and writes the link choice, the modem device number and the histories through the
 * application's profile. With a null application the readers return their default or nothing, and
 * the writers do nothing. UpdateHistory works on its own copy, so a new entry reaches the profile
 * only when its result is passed to WriteHistory.
 */
#include "LinkProfile.h"

#include <algorithm>

#include "core/WinApp.h"

namespace LinkProfile {

int ReadLinkKind(CWinApp* app) {
    return app ? int(app->GetProfileInt(kConnectTypeSection, kConnectTypeEntry, kDefaultLinkKind)) : kDefaultLinkKind;
}

void WriteLinkKind(CWinApp* app, int kind) {
    if (app) app->WriteProfileInt(kConnectTypeSection, kConnectTypeEntry, kind);
}

int ReadModemDevice(CWinApp* app) {
    return app ? int(app->GetProfileInt(kModemConfSection, kModemConfEntry, kNoModemDevice)) : kNoModemDevice;
}

// One character is added, so only 0 to 9 give a digit.
CString HistoryEntry(int index) { return CString::Formatted("History %c", char('0' + index)); }

CString ReadNewest(CWinApp* app, const char* section) {
    return app ? app->GetProfileString(section, HistoryEntry(0), "") : CString();
}

std::vector<CString> ReadHistory(CWinApp* app, const char* section) {
    std::vector<CString> history;
    for (int i = 0; i < kHistoryEntries && app; ++i) {
        CString entry = app->GetProfileString(section, HistoryEntry(i), "");
        // Gaps close up: with only History 0 and 2 filled, the second element comes from History
        // 2.
        if (!entry.IsEmpty()) history.push_back(entry);
    }
    return history;
}

void WriteHistory(CWinApp* app, const char* section, const std::vector<CString>& history) {
    for (size_t i = 0; i < history.size() && app; ++i)
        app->WriteProfileString(section, HistoryEntry(int(i)), history[i]);
}

// B entered into A, B, C gives B, A, C.
std::vector<CString> UpdateHistory(std::vector<CString> history, const CString& entered) {
    auto it = std::find(history.begin(), history.end(), entered);
    if (it != history.end()) history.erase(it);
    history.insert(history.begin(), entered);
    return history;
}

}  // namespace LinkProfile
