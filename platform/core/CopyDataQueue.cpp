/*
 * Passes copies from the posting threads to one sending thread through a bounded queue. Post adds
 * a copy under m_mutex and signals m_workFd; Run takes the copies in order and sends each until
 * the window is no longer busy. Waiting is done on descriptors so that m_stopFd, which is never
 * drained, can end every wait of the sender, including the one inside a send.
 */
#include "CopyDataQueue.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {
namespace {
// A window whose queue of connections is full is asked again after this: nothing tells a
// connecting program when it accepts again.
constexpr int kBusyRetryMs = 100;

void Signal(int fd) {
    const std::uint64_t one = 1;
    while (::write(fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

// The first read resets the counter to zero; the next fails because the descriptor is
// non-blocking, and that ends the loop.
void Drain(int fd) {
    std::uint64_t count;
    while (::read(fd, &count, sizeof count) > 0) {
    }
}
}  // namespace

CopyDataQueue::CopyDataQueue(const char* title, std::size_t bound)
    : m_title(title ? title : ""), m_bound(bound), m_workFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CopyDataQueue::~CopyDataQueue() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    if (m_stopFd >= 0) Signal(m_stopFd);
    // Answers what the sender hands to a window of this thread while it ends.
    m_sender.Join();
    // Closed only after the join, since the sender polls both until it ends.
    for (int fd : {m_workFd, m_stopFd})
        if (fd >= 0) ::close(fd);
}

CopyDataQueue::Posted CopyDataQueue::Post(DWORD dwData, const void* data, DWORD size) {
    Posted posted;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_workFd < 0 || m_stopFd < 0) return posted;
        // The copy being sent has left the queue and does not count towards the bound.
        if (m_copies.size() >= m_bound) {
            ++m_dropped;
            return posted;
        }
        // The thread starts with the first copy. If it cannot start, the copy is refused without
        // counting as dropped.
        if (!m_sender.IsRunning() && !m_sender.Start([this] { Run(); })) return posted;
        m_copies.push_back({dwData, std::string(static_cast<const char*>(data), size)});
        posted.queued = true;
        // After three drops, the next queued copy reports 3 and the count starts again from zero.
        posted.droppedBefore = m_dropped;
        m_dropped = 0;
    }
    Signal(m_workFd);
    return posted;
}

bool CopyDataQueue::TakeNext(Copy& copy) {
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            // Tested before the queue, so a stop leaves the waiting copies unsent.
            if (m_stopping) return false;
            if (!m_copies.empty()) {
                copy = std::move(m_copies.front());
                m_copies.pop_front();
                return true;
            }
        }
        pollfd p[2] = {{m_workFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        // Drained before the queue is looked at again: a copy posted in between is either found
        // there or leaves the descriptor readable.
        if (GetClock().Poll(p, 2, -1) > 0 && p[0].revents) Drain(m_workFd);
    }
}

bool CopyDataQueue::StopWithin(int ms) {
    pollfd p{m_stopFd, POLLIN, 0};
    const std::int64_t deadline = GetClock().NowMs() + ms;
    for (;;) {
        const std::int64_t left = deadline - GetClock().NowMs();
        if (left <= 0) return false;
        // An interrupted poll goes round again with only the time left.
        const int n = GetClock().Poll(&p, 1, int(left));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

void CopyDataQueue::Run() {
    Copy copy;
    while (TakeNext(copy)) {
        // Only Busy repeats the same copy, which keeps the order; after any other outcome the copy
        // is done with.
        while (SendCopyDataAwaited(m_title.c_str(), copy.dwData, copy.data.data(), DWORD(copy.data.size()),
                                   m_stopFd) == CopyDataOutcome::Busy)
            if (StopWithin(kBusyRetryMs)) return;
    }
}
}  // namespace platform
