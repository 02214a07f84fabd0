/*
 * Passes hex copies of replies to the monitor's queue, whose life is counted by its users. The
 * first BeginReplyMonitor makes the queue and publishes its pointer; the last EndReplyMonitor
 * withdraws the pointer and destroys the queue. CopyReplyToMonitor loads the pointer without the
 * lock, so receiving must have stopped before that last call.
 */
#include "ReplyMonitor.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "core/CopyDataQueue.h"
#include "engine/PacketTrace.h"
#include "groups/ReplyReceiver.h"

namespace {
constexpr const char* kMonitorTitle = "VARO OMS";
constexpr DWORD kMonitorCopyData = 2001;

// Never freed: an engine may end in a static destructor, after this file's would have run.
struct Users {
    std::mutex mutex;
    int count = 0;
    std::unique_ptr<platform::CopyDataQueue> queue;
};
Users& TheUsers() {
    static Users* users = new Users;
    return *users;
}

// Read by every receiving thread; set and cleared while no link of an engine receives.
std::atomic<platform::CopyDataQueue*> g_queue{nullptr};

CString DroppedLine(std::size_t n) {
    return CString::Formatted("%zu %s to the monitor \"%s\" %s dropped: it did not take them in time.", n,
                              n == 1 ? "copy" : "copies", kMonitorTitle, n == 1 ? "was" : "were");
}
}  // namespace

void BeginReplyMonitor() {
    Users& users = TheUsers();
    std::lock_guard lock(users.mutex);
    if (users.count++ > 0) return;
    users.queue = std::make_unique<platform::CopyDataQueue>(kMonitorTitle, kReplyMonitorQueueBound);
    g_queue = users.queue.get();
}

void EndReplyMonitor() {
    // Declared outside the block so that the queue is destroyed after the lock is released; a
    // sender slow to stop then does not hold up another Begin.
    std::unique_ptr<platform::CopyDataQueue> ending;
    {
        Users& users = TheUsers();
        std::lock_guard lock(users.mutex);
        // With two users the first end only lowers the count to 1; an end without a begin is
        // ignored.
        if (users.count == 0 || --users.count > 0) return;
        g_queue = nullptr;
        ending = std::move(users.queue);
    }
}

void CopyReplyToMonitor(const CByteArray& payload) {
    platform::CopyDataQueue* queue = g_queue.load();
    if (!queue) return;
    const CString text = ReplyMonitorText(payload);
    // The extra byte is the terminator: 3 payload bytes give 6 digits and 7 bytes to post.
    const auto posted = queue->Post(kMonitorCopyData, text.c_str(), DWORD(text.GetLength() + 1));
    if (posted.droppedBefore) SendTraceLine(DroppedLine(posted.droppedBefore));
}
