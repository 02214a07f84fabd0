/*
 * Wraps one non-blocking TCP socket and moves its bytes into the session's receive buffer or, in
 * Mertok's data phase, into the ring. Create must precede Connect, and Service is then called
 * again and again: it polls without waiting and passes readable data to OnReceive. Room gates
 * every read, so a full destination leaves bytes in the system and slows the peer down. SendAll
 * calls Service too while it cannot write. A lost connection ends in OnClose, which only marks it;
 * the descriptor stays open until Close or the destructor.
 */
#include "TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "core/Sync.h"

namespace {
// The most one notification takes from the socket in Mertok's data phase.
constexpr int kDataPhaseRead = 10240;
// How often a connect under way looks whether it was cancelled.
constexpr int kConnectLookMs = 50;
// A receive dump is written while the buffer holds fewer bytes than this.
int DumpBelow(ControlFrame::Tool tool) { return tool == ControlFrame::Tool::Pellan ? 50 : 20; }

// EINTR counts as well: nothing was transferred, and the callers simply try again later.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }
}  // namespace

CTcpSocket::CTcpSocket(ControlFrame::Tool tool) : m_tool(tool) {}

CTcpSocket::~CTcpSocket() {
    if (m_fd >= 0) ::close(m_fd);
}

bool CTcpSocket::Create() {
    if (m_fd >= 0) return true;
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return m_fd >= 0;
}

bool CTcpSocket::Connect(const char* address, int port, int limitMs, const std::function<bool()>& cancel) {
    if (m_fd < 0 || !address) return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // Only the first IPv4 address found is tried. The port goes in as digits, hence
    // AI_NUMERICSERV, which rules out a lookup by service name.
    if (::getaddrinfo(address, service.c_str(), &hints, &found) != 0 || !found) return false;
    const int started = ::connect(m_fd, found->ai_addr, found->ai_addrlen);
    // Saved at once, because freeaddrinfo may change errno.
    const int startError = errno;
    ::freeaddrinfo(found);
    if (started != 0 && startError != EINPROGRESS) return false;

    auto& clock = platform::GetClock();
    const std::int64_t until = clock.NowMs() + limitMs;
    for (;;) {
        if (cancel && cancel()) return false;
        const std::int64_t left = until - clock.NowMs();
        // The connect's end wakes the wait at once; a cancel is seen within a short slice.
        pollfd p{m_fd, POLLOUT, 0};
        // With 400 ms left this waits at most 50, with 30 left at most 30. The clamp to 0 matters
        // once the limit has passed, since a negative timeout would make poll wait without end.
        if (clock.Poll(&p, 1, int(std::clamp<std::int64_t>(left, 0, kConnectLookMs))) > 0) {
            int error = 0;
            socklen_t length = sizeof error;
            // Writable only means that the attempt is over; SO_ERROR tells whether it succeeded.
            if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
            break;
        }
        if (clock.NowMs() >= until) return false;
    }
    // Turns off the joining of small writes, so a short frame is not held back until earlier data
    // is acknowledged.
    int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    OnConnect();
    return true;
}

void CTcpSocket::Close() {
    // Cleared before the descriptor goes, so another thread that asks does not see a connection on
    // a closed socket.
    m_connected = 0;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

void CTcpSocket::BindBuffers(CSessionBuffer* send, CSessionBuffer* receive) {
    m_send = send;
    m_receive = receive;
}

bool CTcpSocket::InDataPhase() const { return m_tool == ControlFrame::Tool::Mertok && DataPhaseFlag.load() == 1; }

// Free bytes in the current destination. Without a bound receive buffer it is 0 outside the data
// phase, which stops reading altogether.
int CTcpSocket::Room() const {
    if (InDataPhase()) {
        CRingBuffer& ring = TheRingBuffer();
        return std::max(0, ring.Size() - ring.Count());
    }
    CSessionBuffer* receive = m_receive.load();
    return receive ? std::max(0, receive->Capacity() - receive->Count()) : 0;
}

int CTcpSocket::Waiting() const {
    // Bytes that came before the data phase began are read before the ring's.
    CSessionBuffer* receive = m_receive.load();
    const int held = receive ? receive->Count() : 0;
    return InDataPhase() ? held + TheRingBuffer().Count() : held;
}

void CTcpSocket::Service() {
    if (m_fd < 0 || !m_connected) return;
    const bool room = Room() > 0;
    // Without room no events are requested, yet poll still reports POLLERR and POLLHUP, so an
    // error is noticed even while the destination is full.
    pollfd p{m_fd, short(room ? POLLIN : 0), 0};
    if (::poll(&p, 1, 0) <= 0) return;
    if (p.revents & POLLERR) {
        int error = 0;
        socklen_t length = sizeof error;
        ::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length);
        OnClose(CloseCode(error));
        return;
    }
    // A hang-up with bytes still unread waits until there is room to read them.
    if (room && (p.revents & (POLLIN | POLLHUP))) OnReceive();
}

void CTcpSocket::OnReceive() {
    const int room = Room();
    if (room <= 0) {
        if (m_tool == ControlFrame::Tool::Mertok && !m_fullTraced && !InDataPhase())
            WriteTrace(CString::Formatted("TCP s/w buffer full, remaining = %d", room));
        m_fullTraced = true;
        return;
    }
    m_fullTraced = false;
    const bool dataPhase = InDataPhase();
    BYTE area[32768];
    // The smallest bound wins: with 20000 bytes of room the data phase asks for 10240 and other
    // phases for 20000; with 500 both ask for 500.
    const int want = std::min({room, int(sizeof area), dataPhase ? kDataPhaseRead : int(sizeof area)});
    const ssize_t got = ::recv(m_fd, area, size_t(want), 0);
    // As want is above 0 here, a result of 0 can only mean that the peer has finished sending.
    if (got == 0) {
        OnClose(0);
        return;
    }
    CSessionBuffer* receive = m_receive.load();
    if (got < 0) {
        // Taken before the trace calls, which could overwrite errno.
        const int error = errno;
        if (WouldBlock(error)) return;
        if (dataPhase) WriteTrace("Receive socket error");
        else WriteTrace(CString::Formatted("Receive socket error, size : %d", receive ? receive->Count() : 0));
        OnClose(CloseCode(error));
        return;
    }
    // The room was measured first and only this thread adds: everything read fits.
    if (dataPhase) {
        TheRingBuffer().PutBlock(area, int(got));
        return;
    }
    if (!receive) return;
    receive->Fill(area, int(got));
    const int count = receive->Count();
    // The dump shows everything held, not just the new part: 5 bytes added to 7 give the header
    // [+5=12] and 12 bytes.
    if (count < DumpBelow(m_tool)) {
        const CByteArray held = receive->Contents();
        WriteTrace(ControlHexLine(CString::Formatted("Socket-Received[+%d=%d]:", int(got), count), held.GetData(),
                              held.GetSize()));
    }
}

// Returns the bytes handed to the system, which may be fewer than count; error then says why. The
// caller can go on from bytes + sent.
int CTcpSocket::SendAll(const BYTE* bytes, int count, const std::function<bool()>& cancel, int& error) {
    error = 0;
    int sent = 0;
    auto& clock = platform::GetClock();
    while (sent < count) {
        // Checked on every round, because Service below may find the connection lost.
        if (m_fd < 0 || !m_connected) {
            error = ENOTCONN;
            return sent;
        }
        // MSG_NOSIGNAL makes a broken connection come back as EPIPE instead of a SIGPIPE, which
        // would end the program by default.
        const ssize_t n = ::send(m_fd, bytes + sent, size_t(count - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += int(n);
            continue;
        }
        if (n < 0 && !WouldBlock(errno)) {
            error = errno;
            return sent;
        }
        // The peer's window is full: keep taking what it sends meanwhile, so that
        // neither side waits for the other for ever.
        Service();
        if (cancel && cancel()) {
            error = ECANCELED;
            return sent;
        }
        pollfd p{m_fd, POLLOUT, 0};
        // This poll watches for writing only, so it is kept to 1 ms to let Service read incoming
        // bytes soon.
        clock.Poll(&p, 1, 1);
    }
    return sent;
}

void CTcpSocket::OnConnect() {
    m_connected = 1;
    LogStatus("In OnConnect..");
}

void CTcpSocket::OnClose(int errorCode) {
    // The exchange lets only the first report through, so one lost connection is logged once even
    // if several calls notice it.
    if (!m_connected.exchange(0)) return;
    LogStatus(" ");
    LogStatus("\nSocket Closed...");
    switch (errorCode) {
    case kNetDown: LogStatus("WSAENETDOWN"); break;
    case kConnReset: LogStatus("WSAECONNRESET"); break;
    case kConnAborted: LogStatus("WSAECONNABORTED"); break;
    default: break;
    }
}

int CTcpSocket::CloseCode(int systemError) {
    switch (systemError) {
    case ENETDOWN:
    case ENETUNREACH: return kNetDown;
    case ECONNRESET:
    case EPIPE: return kConnReset;
    case ECONNABORTED:
    case ETIMEDOUT: return kConnAborted;
    // Other errors give 0, the same as an orderly end, and OnClose then logs no error name.
    default: return 0;
    }
}
