#pragma once
// Copies of WM_COPYDATA to the window titled T that its senders never wait for: they are
// sent in order by a thread of their own, each awaited as long as the window takes.
// A window that takes its copies late gets every one; while it takes none (stopped),
// they wait up to a bound and copies past it are dropped. No window, no copy: a copy for
// a title no window has is dropped as its turn comes.
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

#include "Sync.h"
#include "WinTypes.h"

namespace platform {
enum class CopyDataOutcome {
    Answered,
    NoWindow,   // no window has the title, or it closed the connection without an answer
    Busy,       // the window exists but takes no connection now (its queue is full)
    Abandoned,  // stopFd became readable, or another window took the title, before the answer
};
// The sender's one send (with the window directory, WindowDirectory.cpp): one WM_COPYDATA
// to the window titled title, its answer awaited as long as the window takes. An abandoned
// copy stays with the window it reached, which may still take it.
CopyDataOutcome SendCopyDataAwaited(const char* title, DWORD dwData, const void* data, DWORD size, int stopFd);

class CopyDataQueue {
public:
    CopyDataQueue(const char* title, std::size_t bound);
    // Copies not yet sent are dropped, and one the window has not answered is left to it:
    // a stopped window never holds up the end.
    ~CopyDataQueue();
    CopyDataQueue(const CopyDataQueue&) = delete;
    CopyDataQueue& operator=(const CopyDataQueue&) = delete;

    struct Posted {
        bool queued = false;
        // When queued: the copies dropped since the one queued before it.
        std::size_t droppedBefore = 0;
    };
    Posted Post(DWORD dwData, const void* data, DWORD size);

private:
    struct Copy {
        DWORD dwData;
        std::string data;
    };
    void Run();
    bool TakeNext(Copy& copy);
    // Waits for the stop for up to ms on the programs' clock; true when it came.
    bool StopWithin(int ms);

    const std::string m_title;
    const std::size_t m_bound;
    std::mutex m_mutex;
    std::deque<Copy> m_copies;
    std::size_t m_dropped = 0;
    bool m_stopping = false;
    int m_workFd = -1;
    int m_stopFd = -1;
    CWorkerThread m_sender;
};
}  // namespace platform
