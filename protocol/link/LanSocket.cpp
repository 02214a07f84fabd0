#include "LanSocket.h"

#include <QSocketNotifier>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <system_error>
#include <sys/socket.h>
#include <unistd.h>

#include "core/MessageBox.h"
#include "core/WinApp.h"
#include "core/Wnd.h"
#include "engine/SabrelText.h"
#include "link/LinkManager.h"
#include "text/LanguageKeys.h"
#include "ui/IPAddressCtrl.h"

namespace {
constexpr int kConnectTimeoutMs = 10000;
std::atomic<CLanSocket::Resolver> g_resolver{nullptr};
constexpr int kSendTimeoutMs = 5000;

const bool registered = RegisterLinkKind(kLinkLan, [](CLinkManager& owner, CWinApp* app) -> std::unique_ptr<CLink> {
    return std::make_unique<CLanSocket>(&owner, app);
});

// Waits for events on fd until the deadline on the program's clock, answering messages
// other threads send to this thread meanwhile so that none of them is left waiting on us.
bool WaitFor(int fd, short events, std::int64_t deadlineMs, short* revents) {
    platform::Clock& clock = platform::GetClock();
    for (;;) {
        const std::int64_t left = deadlineMs - clock.NowMs();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        int n = clock.Poll(&p, 1, int(std::min<std::int64_t>(left, 50)));
        if (n > 0) {
            if (revents) *revents = p.revents;
            return true;
        }
        if (n < 0 && errno != EINTR) return false;
        platform::ProcessSentMessages();
    }
}

// Whether the resolver would take the text as an address rather than look it up as a
// name: hexadecimal or octal parts, fewer than four parts, IPv6. inet_aton also takes an
// address followed by a blank and anything.
bool ResolverReadsAsAddress(const CString& text) {
    in_addr v4{};
    if (::inet_aton(text.c_str(), &v4) != 0) return true;
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const bool numeric = ::getaddrinfo(text.c_str(), nullptr, &hints, &found) == 0;
    if (found) ::freeaddrinfo(found);
    return numeric;
}
}  // namespace

CLanSocket::CLanSocket(CLinkManager* owner, CWinApp* app) : m_pOwner(owner), m_pApp(app) {}

CLanSocket::~CLanSocket() { CloseSocket(); }

int CLanSocket::Port() {
    if (const char* env = std::getenv("VARO_LAN_PORT")) {
        char* end = nullptr;
        long port = std::strtol(env, &end, 10);
        if (end && !*end && port > 0 && port <= 65535) return int(port);
    }
    return kPort;
}

void CLanSocket::SetResolver(Resolver resolver) { g_resolver = resolver; }
int CLanSocket::ConnectTimeoutMs() { return kConnectTimeoutMs; }

void CLanSocket::CloseSocket() {
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void CLanSocket::Close() {
    m_connected = 0;
    CloseSocket();
}

int CLanSocket::Setting() {
    // Cancel is the operator's choice, not a failure, as in the other links' settings.
    return RunLinkSettingsDialog(kLinkLan, m_pApp, *this) == -1 ? 0 : 1;
}

std::optional<CString> CLanSocket::CheckedAddress(const CString& entered) {
    CString text = entered;
    text.Trim();
    if (text.IsEmpty()) return text;
    if (IsDottedAddress(text)) {
        int octets[4] = {};
        std::sscanf(text.c_str(), "%d.%d.%d.%d", &octets[0], &octets[1], &octets[2], &octets[3]);
        return CString::Formatted("%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    }
    bool digitsAndDots = true;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != '.' && (text[i] < '0' || text[i] > '9')) digitsAndDots = false;
    if (digitsAndDots || ResolverReadsAsAddress(text)) return std::nullopt;
    return text;
}

int CLanSocket::Connect() {
    // Another program may have written the history unchecked: it is read as the setting reads it.
    const std::optional<CString> checked = CheckedAddress(LinkProfile::ReadNewest(m_pApp, kServerSection));
    if (checked && checked->IsEmpty()) {
        AfxMessageBox(SabrelText(langkey::ErrorIpAddressNotExist));
        return 0;
    }
    if (!checked) {
        AfxMessageBox(kAddressRefused, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    const CString server = *checked;
    m_receiveBuffer.assign(size_t(kReceiveBufferSize), 0);
    if (m_connected) {
        AfxMessageBox(SabrelText(langkey::ErrorLanAlreadyConnected));
        return 0;
    }
    int error = 0;
    CString reason;
    if (m_fd >= 0) {
        // A socket the peer has closed stays in use until the link is closed.
        error = EISCONN;
    } else if (ConnectTo(server, error, reason)) {
        m_connected = 1;
        return 1;
    }
    // The number alone tells the operator little: the system's words for it follow.
    if (reason.IsEmpty()) reason = std::generic_category().message(error).c_str();
    CString text = SabrelText(langkey::ErrorFailedErrorCode);
    text.AppendFormat("%d) %s", error, reason.c_str());
    AfxMessageBox(text);
    m_connected = 0;
    return 0;
}

int CLanSocket::ConnectTo(const char* host, int& error, CString& reason) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    CString service = CString::Formatted("%d", Port());
    const Resolver resolve = g_resolver.load();
    const int lookUp = resolve ? resolve(host, service, &hints, &found) : ::getaddrinfo(host, service, &hints, &found);
    if (lookUp != 0 || !found) {
        // No socket was tried: the resolver's code and its own words, never a socket's.
        const int code = lookUp == 0 ? EAI_NONAME : lookUp;
        const bool system = code == EAI_SYSTEM;
        error = system ? errno : code;
        reason = CString::Formatted("The host name \"%s\" could not be resolved: %s", host,
                                    system ? std::generic_category().message(error).c_str() : ::gai_strerror(code));
        if (found) ::freeaddrinfo(found);
        return 0;
    }
    const std::int64_t deadline = platform::GetClock().NowMs() + ConnectTimeoutMs();
    error = ETIMEDOUT;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            short revents = 0;
            if (WaitFor(fd, POLLOUT, deadline, &revents)) {
                int soError = 0;
                socklen_t len = sizeof(soError);
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
                rc = soError == 0 ? 0 : -1;
                errno = soError;
            } else {
                errno = ETIMEDOUT;
            }
        }
        if (rc == 0) {
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            m_fd = fd;
            m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
            QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { OnReceive(0); });
            ::freeaddrinfo(found);
            return 1;
        }
        error = errno;
        ::close(fd);
        if (platform::GetClock().NowMs() >= deadline) break;
    }
    ::freeaddrinfo(found);
    return 0;
}

int CLanSocket::Send(const BYTE* bytes, int count) {
    if (m_fd < 0 || !m_connected) return 0;
    // A peer that has gone shows here, before the bytes would vanish into the socket.
    pollfd p{m_fd, POLLRDHUP, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) {
        OnClose(0);
        return 0;
    }
    const std::int64_t deadline = platform::GetClock().NowMs() + kSendTimeoutMs;
    int sent = 0;
    while (sent < count) {
        ssize_t n = ::send(m_fd, bytes + sent, size_t(count - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitFor(m_fd, POLLOUT, deadline, nullptr)) return 0;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return 0;
        }
    }
    return 1;
}

void CLanSocket::OnReceive(int) {
    if (m_fd < 0) return;
    if (m_receiveBuffer.empty()) m_receiveBuffer.assign(size_t(kReceiveBufferSize), 0);
    ssize_t n = ::recv(m_fd, m_receiveBuffer.data(), m_receiveBuffer.size(), 0);
    if (n > 0) {
        m_received = int(n);
        if (m_pOwner) m_pOwner->OnReceive(this, m_receiveBuffer.data(), m_received);
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    // End of stream or a receive error: no bytes, and the line is gone.
    m_received = 0;
    OnClose(n < 0 ? errno : 0);
    if (m_pOwner) m_pOwner->OnLineLost(this);
}

void CLanSocket::OnClose(int) {
    m_connected = 0;
    // The socket stays until the link is closed; its notifier would only report the end again.
    if (m_notifier) m_notifier->setEnabled(false);
}
