#pragma once
// The window of another program as its socket shows it, served by a thread of the test:
// it takes the title as a program that publishes it does (replacing the file of a window
// before it), and it takes connections only while it runs. Each request is read whole,
// answered after the delay it is given on the programs' clock, and its data kept.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CString.h"

class SocketWindow {
public:
    // Stopped until Run: connections wait in its queue.
    explicit SocketWindow(const char* title);
    ~SocketWindow();
    SocketWindow(const SocketWindow&) = delete;
    SocketWindow& operator=(const SocketWindow&) = delete;

    bool Listening() const { return m_fd >= 0; }
    void Run(int answerDelayMs = 0);
    // A connection waits in its queue: a sender reached it. The limit only guards
    // against a hang.
    bool AwaitWaitingConnection();
    // Takes the next connection and its request, and answers nothing: a window that
    // stopped while it handled a copy. The data; empty when none came in time (a limit
    // that only guards against a hang).
    std::string TakeUnanswered();
    // The data of the requests it took and answered, in order.
    std::vector<std::string> Copies();
    // Until it took count requests; the limit only guards against a hang.
    bool AwaitCopies(std::size_t count);

private:
    void Serve(int answerDelayMs);
    // One request off a connection; empty when the peer left first. The window's own
    // wait is on the programs' clock; one the test awaits is guarded against a hang.
    std::string ReadRequest(int fd, bool awaited);

    CString m_path;
    int m_fd = -1;
    int m_stopFd = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_took;
    std::vector<std::string> m_copies;
    std::vector<int> m_unanswered;
};
