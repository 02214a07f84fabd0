#include "WindowDirectory.h"

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "PrivateFolder.h"
#include "Wnd.h"

namespace platform {
namespace {
constexpr DWORD kMaxCopyData = 16u << 20;  // more than any program here sends

struct Endpoint {
    CString title;
    HWND hwnd = nullptr;
    std::unique_ptr<QLocalServer> server;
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

// Reads one request from a connection, hands it to the window, writes the answer.
void Serve(QLocalSocket* socket, HWND hwnd) {
    auto buffer = std::make_shared<QByteArray>();
    auto timer = new QTimer(socket);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timer->start(5000);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, hwnd] {
        buffer->append(socket->readAll());
        if (buffer->size() < 8) return;
        DWORD size = GetLE32(buffer->constData() + 4);
        if (size > kMaxCopyData) {
            socket->abort();
            return;
        }
        if (buffer->size() < qsizetype(8 + size)) return;
        COPYDATASTRUCT cds;
        cds.dwData = GetLE32(buffer->constData());
        cds.cbData = size;
        cds.lpData = buffer->constData() + 8;
        LRESULT r = ::SendMessage(hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        QByteArray answer;
        PutLE32(answer, std::uint32_t(r));
        socket->write(answer);
        socket->flush();
        socket->disconnectFromServer();
    });
}

CString SocketPathIn(const CString& dir, const char* title) {
    CString name(title ? title : "");
    name.Replace('/', '_');
    return dir + "/" + name;
}

int ConnectTo(const CString& path) {
    sockaddr_un addr{};
    if (path.IsEmpty() || size_t(path.GetLength()) >= sizeof(addr.sun_path)) return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), size_t(path.GetLength()) + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WaitFd(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, int(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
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
    const CString path = SocketPathIn(dir, ep->title);
    ep->server = std::make_unique<QLocalServer>();
    // The socket is made user-only before it appears under its name.
    ep->server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path.toQString());
    if (!ep->server->listen(path.toQString())) return false;
    HWND hwnd = ep->hwnd;
    QLocalServer* server = ep->server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, hwnd] {
        while (QLocalSocket* s = server->nextPendingConnection()) Serve(s, hwnd);
    });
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
    if (ep->server) ep->server->close();  // removes the socket file
}

bool FindWindowByTitle(const char* title) {
    if (HWND h = LocalWindow(title)) return IsWindow(h);
    int fd = ConnectTo(WindowSocketPath(title));
    if (fd < 0) return false;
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int fd = ConnectTo(WindowSocketPath(title));
    if (fd < 0) return false;
    QByteArray out;
    PutLE32(out, dwData);
    PutLE32(out, size);
    if (size) out.append(static_cast<const char*>(data), qsizetype(size));
    qsizetype sent = 0;
    bool ok = true;
    while (ok && sent < out.size()) {
        if (!WaitFd(fd, POLLOUT, deadline)) { ok = false; break; }
        ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
        if (n > 0) sent += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN) ok = false;
    }
    char answer[4];
    size_t got = 0;
    while (ok && got < sizeof(answer)) {
        if (!WaitFd(fd, POLLIN, deadline)) { ok = false; break; }
        ssize_t n = ::recv(fd, answer + got, sizeof(answer) - got, 0);
        if (n > 0) got += size_t(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ok = false;
    }
    ::close(fd);
    if (ok && result) *result = LRESULT(std::int32_t(GetLE32(answer)));
    return ok;
}
}  // namespace platform
