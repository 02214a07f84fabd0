/*
 * Holds what the session and the dialogs share: atomic flags, and the settings and progress values
 * behind one lock. Setters change the shared values in place, while readers get a copy of the
 * whole structure and can use it without holding the lock.
 */
#include "SessionState.h"

#include <mutex>

std::atomic<int> SessionResult{-1};
std::atomic<int> UserAbortRequested{0};
std::atomic<int> TransferRunning{0};
std::atomic<int> DataSentFlag{0};
std::atomic<int> ResetRequestSent{0};
std::atomic<int> EndAlreadyReported{0};
std::atomic<int> DataPhaseFlag{0};
std::atomic<int> ModemLineUp{0};
std::atomic<int> ModemCallPending{0};

namespace {
std::mutex g_lock;
SessionSettings g_settings;
SessionProgress g_progress;

// The lock is not recursive, so a change passed in here must not call another function that takes
// g_lock, or it would deadlock.
template <typename F>
void Change(F change) {
    std::lock_guard lock(g_lock);
    change(g_progress);
}
}  // namespace

void SetSessionSettings(const SessionSettings& settings) {
    std::lock_guard lock(g_lock);
    g_settings = settings;
}

SessionSettings GetSessionSettings() {
    std::lock_guard lock(g_lock);
    return g_settings;
}

// totalBytes and progressTotal are not touched and keep their last values.
void ResetSessionProgress() {
    Change([](SessionProgress& p) {
        p.statusName = "BEGINNING";
        p.versionText = "Unknown";
        p.retryCount = 0;
        p.currentBytes = 0;
    });
}

SessionProgress GetSessionProgress() {
    std::lock_guard lock(g_lock);
    return g_progress;
}

void SetStatusName(const char* name) {
    Change([&](SessionProgress& p) { p.statusName = name; });
}

void SetSystemVersionText(const char* text) {
    Change([&](SessionProgress& p) { p.versionText = text; });
}

void SetRetryCount(int count) {
    Change([&](SessionProgress& p) { p.retryCount = count; });
}

void AddRetryCount(int more) {
    // Reading and adding happen under one lock, so additions from two threads both count.
    Change([&](SessionProgress& p) { p.retryCount += more; });
}

void SetCurrentBytes(int bytes) {
    Change([&](SessionProgress& p) { p.currentBytes = bytes; });
}

void SetTotalBytes(int bytes) {
    Change([&](SessionProgress& p) { p.totalBytes = bytes; });
}

void SetProgressTotal(int bytes) {
    Change([&](SessionProgress& p) { p.progressTotal = bytes; });
}

int ProgressPercent(int currentBytes, int totalBytes) {
    // No total is known yet, and dividing by it would fail.
    if (totalBytes == 0) return 0;
    // Unsigned as the bar always was, but wide enough that a large image cannot wrap.
    const unsigned long long percent =
        (unsigned long long)(unsigned(currentBytes)) * 100ULL / (unsigned long long)(unsigned(totalBytes));
    // 50,000,000 of 60,000,000 bytes makes 5,000,000,000 before the division, more than 32 bits
    // hold, and gives 83. A count above the total, or a negative one read as a huge unsigned
    // number, stays at 100.
    return percent > 100 ? 100 : int(percent);
}
