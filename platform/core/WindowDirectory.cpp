#include "WindowDirectory.h"

#include <QByteArray>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "CopyDataQueue.h"
#include "CopyDataRequest.h"
#include "PrivateFolder.h"
#include "Sync.h"
#include "Wnd.h"

namespace platform {
namespace {
constexpr int kServeTimeoutMs = 5000;       // a connection that sends no whole request is dropped
// A copy awaited from a window of this process is sent again in slices of this, so that a
// stop gets through while that window's thread is busy.
constexpr int kLocalSliceMs = 200;

// A listening socket on the window's path, served on the window's thread. Plain sockets
// and the event loop's notifier: a network library would be loaded at every start-up for
// one socket file.
struct Endpoint {
    CString title;
    CString path;
    HWND hwnd = nullptr;
    int fd = -1;
    // The socket file as bound: another program may have taken the title since.
    dev_t device = 0;
    ino_t inode = 0;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Endpoint() {
        notifier.reset();
        if (fd >= 0) {
            ::close(fd);
            // The file is removed only while it is still this window's: a window that
            // took the title since stays reachable.
            struct stat st{};
            if (::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode)
                ::unlink(path.c_str());
        }
    }
};

std::mutex g_mutex;
std::map<CWnd*, std::unique_ptr<Endpoint>> g_endpoints;
std::atomic<uid_t> g_ownerForTesting{uid_t(-1)};

void PutLE32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

std::uint32_t GetLE32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(p[i]);
    return v;
}

HWND LocalWindow(const char* title) {
    std::lock_guard lock(g_mutex);
    for (auto& [wnd, ep] : g_endpoints)
        if (ep->title == title) return ep->hwnd;
    return nullptr;
}

bool FillAddress(const CString& path, sockaddr_un& addr) {
    if (size_t(path.GetLength()) >= sizeof(addr.sun_path)) return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), size_t(path.GetLength()) + 1);
    return true;
}

// One accepted connection: reads one request, hands it to the window, writes the answer
// and closes. It lives on its own (the window may withdraw its title meanwhile) and ends
// itself when done, when the peer goes or after kServeTimeoutMs.
class CopyDataConnection : public QObject {
public:
    CopyDataConnection(int fd, HWND hwnd) : m_fd(fd), m_hwnd(hwnd), m_notifier(fd, QSocketNotifier::Read) {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { End(); });
        m_timer.start(kServeTimeoutMs);
    }
    ~CopyDataConnection() override { ::close(m_fd); }
    CopyDataConnection(const CopyDataConnection&) = delete;
    CopyDataConnection& operator=(const CopyDataConnection&) = delete;

private:
    void End() {
        m_notifier.setEnabled(false);
        m_timer.stop();
        deleteLater();
    }

    void OnReadable() {
        char chunk[16384];
        for (;;) {
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) {
                const auto status = m_request.Feed(chunk, std::size_t(n));
                if (status == CopyDataRequest::Status::TooLarge) return End();
                if (status == CopyDataRequest::Status::Whole) break;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            return End();  // the peer closed before its request was whole, or the socket failed
        }
        m_notifier.setEnabled(false);
        COPYDATASTRUCT cds = m_request.Data();
        QPointer<CopyDataConnection> alive(this);
        const LRESULT r = ::SendMessage(m_hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        if (!alive) return;
        QByteArray answer;
        PutLE32(answer, std::uint32_t(r));
        // Four bytes into a fresh connection's empty queue: they go at once or the peer has gone.
        (void)::send(m_fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        End();
    }

    int m_fd;
    HWND m_hwnd;
    QSocketNotifier m_notifier;
    QTimer m_timer;
    CopyDataRequest m_request;
};

void AcceptAll(int listener, HWND hwnd) {
    for (;;) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        new CopyDataConnection(fd, hwnd);  // ends itself
    }
}

CString SocketPathIn(const CString& dir, const char* title) {
    CString name(title ? title : "");
    name.Replace('/', '_');
    return dir + "/" + name;
}

// Connects without waiting. A window whose queue of connections is full (it has stopped
// accepting) is busy: a blocking connect would wait for as long as it stays so.
int ConnectTo(const CString& path, bool* busy = nullptr) {
    if (busy) *busy = false;
    sockaddr_un addr{};
    if (path.IsEmpty() || !FillAddress(path, addr)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (busy) *busy = errno == EAGAIN;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WaitFd(int fd, short events, std::int64_t deadlineMs) {
    Clock& clock = GetClock();
    for (;;) {
        const std::int64_t left = deadlineMs - clock.NowMs();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int n = clock.Poll(&p, 1, int(left));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// The socket file a title's path names: a window that takes the title puts a file of its
// own there, so a connection belongs to the window whose file it reached.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

bool SocketFileAt(const CString& path, FileId& id) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// Connects to the window whose file the path names, and says which file that was: the
// same file before and after the connect, or it is tried again.
int ConnectToWindowFile(const CString& path, FileId& id, bool* busy) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        FileId before, after;
        if (busy) *busy = false;
        if (!SocketFileAt(path, before)) return -1;
        const int fd = ConnectTo(path, busy);
        if (fd < 0) return -1;
        if (SocketFileAt(path, after) && after == before) {
            id = before;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

bool PollReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    int n;
    while ((n = ::poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return n > 0;
}

// Per socket path, the connection of a copy its window did not answer in time. Sends are
// made one at a time, so that a hung window costs one limit, not one per sending thread.
struct Unanswered {
    int fd = -1;
    FileId window;
};
std::mutex g_sendMutex;
std::map<std::string, Unanswered> g_unanswered;

// A window that left a copy unanswered is hung until that connection has its answer (it
// runs again) or is closed (it ended, or dropped the copy): a look, never a wait. Another
// window under the title is not hung by it.
bool StillHungLocked(const std::string& path) {
    auto it = g_unanswered.find(path);
    if (it == g_unanswered.end()) return false;
    FileId now;
    if (SocketFileAt(path.c_str(), now) && now == it->second.window && !PollReadable(it->second.fd)) return true;
    ::close(it->second.fd);
    g_unanswered.erase(it);
    return false;
}

QByteArray CopyDataBytes(DWORD dwData, const void* data, DWORD size) {
    QByteArray out;
    PutLE32(out, dwData);
    PutLE32(out, size);
    if (size) out.append(static_cast<const char*>(data), qsizetype(size));
    return out;
}

enum class Delivery { Answered, NoAnswerInTime, Failed };

Delivery Deliver(int fd, const QByteArray& out, std::int64_t deadlineMs, char (&answer)[4]) {
    qsizetype sent = 0;
    while (sent < out.size()) {
        if (!WaitFd(fd, POLLOUT, deadlineMs)) return Delivery::NoAnswerInTime;
        const ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
        if (n > 0) sent += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN) return Delivery::Failed;
    }
    size_t got = 0;
    while (got < sizeof(answer)) {
        if (!WaitFd(fd, POLLIN, deadlineMs)) return Delivery::NoAnswerInTime;
        const ssize_t n = ::recv(fd, answer + got, sizeof(answer) - got, 0);
        if (n > 0) got += size_t(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) return Delivery::Failed;
    }
    return Delivery::Answered;
}

// Hears of names made, moved or removed in the window folder: how an awaited copy learns
// that another window took its title. Without it (no watch to be had) it only never hears.
class FolderWatch {
public:
    explicit FolderWatch(const CString& dir) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        constexpr std::uint32_t kNames = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM;
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, dir.c_str(), kNames | IN_ONLYDIR | IN_DONT_FOLLOW) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderWatch() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    int Fd() const { return m_fd; }
    void Drain() {
        alignas(inotify_event) char events[4096];
        while (::read(m_fd, events, sizeof events) > 0) {
        }
    }

private:
    int m_fd;
};

// Waits without a limit for fd to be ready for events, while the window that has the
// connection still has the title and no stop came.
bool AwaitWindow(int fd, short events, int stopFd, FolderWatch& watch, const CString& path, const FileId& window) {
    for (;;) {
        pollfd p[3] = {{fd, events, 0}, {stopFd, POLLIN, 0}, {watch.Fd(), POLLIN, 0}};
        const int n = GetClock().Poll(p, 3, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || p[1].revents) return false;
        if (p[2].revents) {
            watch.Drain();
            FileId now;
            if (!SocketFileAt(path, now) || !(now == window)) return false;
        }
        if (p[0].revents) return true;
    }
}

CopyDataOutcome SendToLocalWindowAwaited(HWND h, DWORD dwData, const void* data, DWORD size, int stopFd) {
    COPYDATASTRUCT cds;
    cds.dwData = dwData;
    cds.cbData = size;
    cds.lpData = data;
    for (;;) {
        LRESULT r = 0;
        if (SendMessageTimeout(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), kLocalSliceMs, &r))
            return CopyDataOutcome::Answered;
        if (!IsWindow(h)) return CopyDataOutcome::NoWindow;
        if (stopFd >= 0 && PollReadable(stopFd)) return CopyDataOutcome::Abandoned;
    }
}
}  // namespace

CString WindowSocketFolder(CString* problem) {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    const CString dir =
        (run && *run) ? CString(run) + "/varo-windows" : CString::Formatted("/tmp/varo-windows-%u", getuid());
    const uid_t owner = g_ownerForTesting.load();
    const CString wrong = MakePrivateFolder(dir, owner == uid_t(-1) ? geteuid() : owner);
    if (problem) *problem = wrong;
    return wrong.IsEmpty() ? dir : CString();
}

void SetWindowFolderOwnerForTesting(uid_t owner) { g_ownerForTesting = owner; }

CString WindowSocketPath(const char* title) {
    const CString dir = WindowSocketFolder();
    return dir.IsEmpty() ? CString() : SocketPathIn(dir, title);
}

bool PublishWindowTitle(CWnd* wnd, const char* title) {
    if (!wnd || !wnd->GetSafeHwnd()) return false;
    WithdrawWindowTitle(wnd);
    auto ep = std::make_unique<Endpoint>();
    ep->title = title ? title : "";
    ep->hwnd = wnd->GetSafeHwnd();
    CString problem;
    const CString dir = WindowSocketFolder(&problem);
    if (dir.IsEmpty()) {
        std::fprintf(stderr, "No window \"%s\" is published: the window folder %s.\n", ep->title.c_str(),
                     problem.c_str());
        return false;
    }
    ep->path = SocketPathIn(dir, ep->title);
    // The socket is bound under a name of its own, made user-only, and only then renamed
    // to the window's (replacing a socket file left by a program that ended without
    // withdrawing its title): nobody else can connect in between.
    static std::atomic<unsigned> s_binding{0};
    const CString staging = CString::Formatted("%s/.binding-%d-%u", dir.c_str(), int(getpid()), ++s_binding);
    sockaddr_un addr{};
    if (!FillAddress(ep->path, addr) || !FillAddress(staging, addr)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(staging.c_str());
    struct stat bound{};
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::chmod(staging.c_str(), 0600) != 0 ||
        ::lstat(staging.c_str(), &bound) != 0 || ::listen(fd, 16) != 0 ||
        ::rename(staging.c_str(), ep->path.c_str()) != 0) {
        ::unlink(staging.c_str());
        ::close(fd);
        return false;
    }
    ep->fd = fd;
    ep->device = bound.st_dev;
    ep->inode = bound.st_ino;
    ep->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    HWND hwnd = ep->hwnd;
    QObject::connect(ep->notifier.get(), &QSocketNotifier::activated, ep->notifier.get(),
                     [fd, hwnd] { AcceptAll(fd, hwnd); });
    std::lock_guard lock(g_mutex);
    g_endpoints[wnd] = std::move(ep);
    return true;
}

void WithdrawWindowTitle(CWnd* wnd) {
    std::unique_ptr<Endpoint> ep;
    {
        std::lock_guard lock(g_mutex);
        auto it = g_endpoints.find(wnd);
        if (it == g_endpoints.end()) return;
        ep = std::move(it->second);
        g_endpoints.erase(it);
    }
    // ep closes the socket and removes its file as it goes.
}

bool FindWindowByTitle(const char* title) {
    if (HWND h = LocalWindow(title)) return IsWindow(h);
    bool busy = false;
    const int fd = ConnectTo(WindowSocketPath(title), &busy);
    if (fd < 0) return busy;
    ::close(fd);
    return true;
}

bool SendCopyData(const char* title, DWORD dwData, const void* data, DWORD size, LRESULT* result, int timeoutMs) {
    if (size > kMaxCopyData || (size && !data)) return false;
    if (HWND h = LocalWindow(title)) {
        COPYDATASTRUCT cds;
        cds.dwData = dwData;
        cds.cbData = size;
        cds.lpData = data;
        LRESULT r = 0;
        if (!SendMessageTimeout(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), timeoutMs, &r)) return false;
        if (result) *result = r;
        return true;
    }
    const CString path = WindowSocketPath(title);
    std::lock_guard lock(g_sendMutex);
    if (path.IsEmpty() || StillHungLocked(path.c_str())) return false;
    const std::int64_t deadlineMs = GetClock().NowMs() + timeoutMs;
    FileId window;
    const int fd = ConnectToWindowFile(path, window, nullptr);
    if (fd < 0) return false;
    char answer[4];
    const Delivery delivery = Deliver(fd, CopyDataBytes(dwData, data, size), deadlineMs, answer);
    if (delivery == Delivery::NoAnswerInTime) {
        g_unanswered[path.c_str()] = {fd, window};  // kept open to see when the window answers again
        return false;
    }
    ::close(fd);
    if (delivery != Delivery::Answered) return false;
    if (result) *result = LRESULT(std::int32_t(GetLE32(answer)));
    return true;
}

CopyDataOutcome SendCopyDataAwaited(const char* title, DWORD dwData, const void* data, DWORD size, int stopFd) {
    if (size > kMaxCopyData || (size && !data)) return CopyDataOutcome::NoWindow;
    if (HWND h = LocalWindow(title)) return SendToLocalWindowAwaited(h, dwData, data, size, stopFd);
    const CString dir = WindowSocketFolder();
    if (dir.IsEmpty()) return CopyDataOutcome::NoWindow;
    const CString path = SocketPathIn(dir, title);
    FileId window;
    if (!SocketFileAt(path, window)) return CopyDataOutcome::NoWindow;
    // Watched before the connect, so that a window taking the title after it is heard of.
    FolderWatch watch(dir);
    bool busy = false;
    const int fd = ConnectToWindowFile(path, window, &busy);
    if (fd < 0) return busy ? CopyDataOutcome::Busy : CopyDataOutcome::NoWindow;
    const QByteArray out = CopyDataBytes(dwData, data, size);
    const auto outcome = [&] {
        qsizetype sent = 0;
        while (sent < out.size()) {
            if (!AwaitWindow(fd, POLLOUT, stopFd, watch, path, window)) return CopyDataOutcome::Abandoned;
            const ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
            if (n > 0) sent += n;
            else if (n < 0 && errno != EINTR && errno != EAGAIN) return CopyDataOutcome::NoWindow;
        }
        char answer[4];
        size_t got = 0;
        while (got < sizeof(answer)) {
            if (!AwaitWindow(fd, POLLIN, stopFd, watch, path, window)) return CopyDataOutcome::Abandoned;
            const ssize_t n = ::recv(fd, answer + got, sizeof(answer) - got, MSG_DONTWAIT);
            if (n > 0) got += size_t(n);
            else if (n == 0 || (errno != EINTR && errno != EAGAIN)) return CopyDataOutcome::NoWindow;
        }
        return CopyDataOutcome::Answered;
    }();
    ::close(fd);
    return outcome;
}
}  // namespace platform
