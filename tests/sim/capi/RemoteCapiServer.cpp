/*
 * Plays an ISDN network behind the remote-CAPI protocol on a loopback port. One thread polls the
 * sockets, cuts the received bytes into frames and answers them: special requests directly, CAPI
 * messages by moving a Call through its states and telling its peer. Peers and tests act back
 * through CallLink and the public methods, from whatever thread they run on. One mutex guards
 * connections, calls, options and the message record. It is held during peer callbacks and taken
 * again by the same thread when a peer sends or hangs up, so it has to be recursive.
 */
#include "RemoteCapiServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/Sync.h"

namespace {
// CAPI 2.0 commands and subcommands the network answers.
constexpr BYTE kAlert = 0x01, kConnect = 0x02, kConnectActive = 0x03, kDisconnect = 0x04,
               kListen = 0x05, kInfo = 0x08, kConnectB3 = 0x82, kConnectB3Active = 0x83,
               kDisconnectB3 = 0x84, kDataB3 = 0x86;
// Requests and responses come from the application, confirmations and indications from the
// network: REQ is answered by CONF, IND by RESP.
constexpr BYTE kReq = 0x80, kConf = 0x81, kInd = 0x82, kResp = 0x83;

// Special requests of the remote-CAPI protocol; each answer's command is one higher.
constexpr BYTE kSpecial = 0xFF;
// A register request 0xF2, for example, is answered as 0xF3.
constexpr BYTE kGetProfile = 0xE0, kRegister = 0xF2, kGetManufacturer = 0xFA,
               kGetVersion = 0xFC, kGetSerial = 0xFE;

constexpr WORD kIllegalController = 0x2002;  // also "illegal PLCI/NCCI"
constexpr WORD kIllegalParameter = 0x2007;
// The low byte is the cause with its top bit set: 0x80 + 34 is 0xA2, and 0x80 + 16 below is 0x90.
constexpr WORD kNoChannelAvailable = 0x34A2;  // network cause 34
constexpr WORD kNormalClearing = 0x3490;      // network cause 16

// The client reads a body into a 4104-byte buffer; refuse anything near it.
constexpr std::size_t kMaxBody = 4096;
// Unanswered DATA_B3_INDs per call, as registered by the application (7 blocks).
constexpr std::size_t kIndWindow = 7;

// CAPI fields have their low byte first. Past the end the result is 0, so a short message reads as
// zeros; where that matters, the caller checks the length itself.
WORD U16(const std::vector<BYTE>& b, std::size_t at) {
    return at + 2 <= b.size() ? WORD(b[at] | (b[at + 1] << 8)) : 0;
}
// The top byte is widened before the shift, since shifting it as an int could reach the sign bit.
DWORD U32(const std::vector<BYTE>& b, std::size_t at) {
    return at + 4 <= b.size()
               ? DWORD(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (DWORD(b[at + 3]) << 24))
               : 0;
}

// Builds one CAPI message in wire order: length, application id, command, subcommand, number,
// address, then the parameters in the order they are chained. A confirmation with a single info
// word comes to 8 + 4 + 2 = 14 bytes.
class MessageWriter {
public:
    MessageWriter(BYTE command, BYTE subcommand, WORD number, DWORD address) {
        // The length is filled in by Finish; the application id stays 0.
        m_bytes = {0, 0, 0, 0, command, subcommand, LOBYTE(number), HIBYTE(number)};
        Dword(address);
    }
    MessageWriter& Word(WORD v) {
        m_bytes.push_back(LOBYTE(v));
        m_bytes.push_back(HIBYTE(v));
        return *this;
    }
    MessageWriter& Dword(DWORD v) {
        Word(LOWORD(v));
        return Word(HIWORD(v));
    }
    // A CAPI struct is a length byte and its content, so an empty one is a single 0. The one-byte
    // form carries at most 254 bytes, as 255 announces a longer form that is not written here.
    MessageWriter& Struct(const std::vector<BYTE>& content = {}) {
        m_bytes.push_back(BYTE(content.size()));
        m_bytes.insert(m_bytes.end(), content.begin(), content.end());
        return *this;
    }
    // The length covers the message alone. B3 data is sent behind it and must not be counted.
    std::vector<BYTE> Finish() {
        m_bytes[0] = LOBYTE(WORD(m_bytes.size()));
        m_bytes[1] = HIBYTE(WORD(m_bytes.size()));
        return m_bytes;
    }

private:
    std::vector<BYTE> m_bytes;
};

// Uses the same 8-byte header as a CAPI message but has no address, so the payload starts at
// offset 8. A register answer with its info word is 10 bytes long.
std::vector<BYTE> SpecialReply(BYTE command, const std::vector<BYTE>& payload) {
    std::vector<BYTE> body = {0, 0, 0, 0, BYTE(command + 1), kSpecial, 0, 0};
    body.insert(body.end(), payload.begin(), payload.end());
    body[0] = LOBYTE(WORD(body.size()));
    body[1] = HIBYTE(WORD(body.size()));
    return body;
}

void PutWord(std::vector<BYTE>& b, WORD v) {
    b.push_back(LOBYTE(v));
    b.push_back(HIBYTE(v));
}
void PutDword(std::vector<BYTE>& b, DWORD v) {
    PutWord(b, LOWORD(v));
    PutWord(b, HIWORD(v));
}
}  // namespace

// One client socket, kept in m_connections under its descriptor.
struct CRemoteCapiServer::Connection {
    int fd = -1;
    // Bytes received but not yet handled; a frame may arrive in several pieces.
    std::vector<BYTE> input;
    bool registered = false;
    WORD applId = 0;
    // Zero until the application listens; a connection with a zero mask is offered no incoming
    // calls.
    DWORD listenCipMask = 0;
};

// An outgoing or incoming call, kept in m_calls under its PLCI. It goes from Dialing to Active,
// B3Pending and B3Active, and back to Active when only the B3 connection is cleared. Ended is
// final: the lookups no longer find the call, and Run removes it later.
struct CRemoteCapiServer::Call {
    enum class State { Dialing, Active, B3Pending, B3Active, Ended };
    int fd = -1;
    RemoteCapiCall info;
    // Zero while there is no B3 connection.
    DWORD ncci = 0;
    bool incoming = false;
    State state = State::Dialing;
    std::unique_ptr<IBChannelPeer> peer;
    std::unique_ptr<CallLink> link;
    WORD nextHandle = 1;
    // Handles of the data indications the application has not answered yet. Blocks beyond the
    // window stand in waiting, in order, until an answer makes room.
    std::set<WORD> unanswered;
    std::deque<std::vector<BYTE>> waiting;
};

class CRemoteCapiServer::CallLink : public IBChannelLink {
public:
    // Holds the PLCI rather than a pointer to the call, so every use looks the call up afresh and
    // does nothing once it has ended. The server must outlive the link.
    CallLink(CRemoteCapiServer& server, DWORD plci) : m_server(server), m_plci(plci) {}
    void SendBlock(const std::vector<BYTE>& block) override { m_server.SendBlockOnCall(m_plci, block); }
    void HangUp() override { m_server.HangUpCall(m_plci); }

private:
    CRemoteCapiServer& m_server;
    DWORD m_plci;
};

CRemoteCapiServer::CRemoteCapiServer() = default;

CRemoteCapiServer::~CRemoteCapiServer() { Stop(); }

bool CRemoteCapiServer::Start() {
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reports for m_port.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listenFd, 8) != 0 ||
        getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    // Written by Stop to end a poll that otherwise waits without a time limit.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    // Set before the thread starts, because a server stopped earlier left it true and Run would
    // return at once.
    m_stopping = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CRemoteCapiServer::Stop() {
    if (m_thread.joinable()) {
        {
            // The lock is released again before the join. Run needs it in every round, and holding
            // it here would leave both threads waiting.
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = write(m_wakeFd, &one, sizeof one);
        m_thread.join();
    }
    // The thread is gone by now, but other threads may still ask for messages or call states. A
    // second Stop finds empty maps and descriptors of -1 and changes nothing.
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    for (auto& [fd, connection] : m_connections) close(fd);
    m_connections.clear();
    if (m_listenFd >= 0) close(m_listenFd);
    if (m_wakeFd >= 0) close(m_wakeFd);
    m_listenFd = m_wakeFd = -1;
}

void CRemoteCapiServer::SetOptions(const Options& options) {
    std::lock_guard lock(m_mutex);
    m_options = options;
}

void CRemoteCapiServer::SetPeerFactory(PeerFactory factory) {
    std::lock_guard lock(m_mutex);
    // Only outgoing calls set up after this use the new factory; existing calls keep their peers.
    m_peerFactory = std::move(factory);
}

std::vector<CapiMessageRecord> CRemoteCapiServer::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

int CRemoteCapiServer::Count(bool fromApplication, BYTE command, BYTE subcommand) const {
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_messages.begin(), m_messages.end(), [&](const CapiMessageRecord& m) {
        return m.fromApplication == fromApplication && m.command == command &&
               m.subcommand == subcommand;
    }));
}

int CRemoteCapiServer::ActiveCalls() const {
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_calls.begin(), m_calls.end(),
                             [](const auto& c) { return c.second->state != Call::State::Ended; }));
}

bool CRemoteCapiServer::WaitUntil(const std::function<bool()>& done, int timeoutMs) const {
    std::unique_lock lock(m_mutex);
    // The condition is tested under the lock, at the start and after each notification, and may
    // itself call Count or ActiveCalls. Waiting releases one level of the lock only, so a caller
    // already holding it would keep the network thread out. False means the time ran out with the
    // condition still unmet.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

void CRemoteCapiServer::Run() {
    for (;;) {
        // The list is rebuilt each round, so new connections are watched and dropped ones are not.
        // The wake and listening descriptors stay at 0 and 1; clients start at 2.
        std::vector<pollfd> watched = {{m_wakeFd, POLLIN, 0}, {m_listenFd, POLLIN, 0}};
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) return;
            // Calls end inside peer callbacks; they are dropped here, where none runs.
            std::erase_if(m_calls, [](const auto& c) { return c.second->state == Call::State::Ended; });
            for (const auto& [fd, connection] : m_connections) watched.push_back({fd, POLLIN, 0});
        }
        // There is no timeout, so an ended call stays in the map until the next event.
        if (platform::GetClock().Poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[0].revents) return;
        if (watched[1].revents & POLLIN) Accept();
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (!watched[i].revents) continue;
            // The lock is taken for each connection in turn. It was free during the poll, so the
            // descriptor is looked up again rather than relying on a pointer from before.
            std::lock_guard lock(m_mutex);
            auto found = m_connections.find(watched[i].fd);
            if (found != m_connections.end() && !ReadFrom(*found->second)) DropConnection(watched[i].fd);
        }
    }
}

void CRemoteCapiServer::Accept() {
    const int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // A confirmation and the indication behind it go at once, as a controller's would: held
    // back for the caller's delayed acknowledgement, each data packet would take tens of ms.
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(m_mutex);
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    m_connections[fd] = std::move(connection);
}

// Takes what has arrived and handles each complete frame. False tells Run to drop the connection:
// the client closed it, receiving failed, or a frame length was impossible.
bool CRemoteCapiServer::ReadFrom(Connection& connection) {
    BYTE chunk[4096];
    const ssize_t n = recv(connection.fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) return false;
    // Nothing to read yet, or an interrupted call, is no reason to drop the client.
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    // Acknowledged at once: the caller's next small message waits for this acknowledgement.
    const int one = 1;
    setsockopt(connection.fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    connection.input.insert(connection.input.end(), chunk, chunk + n);
    while (connection.input.size() >= 2) {
        // The prefix has its high byte first, unlike the CAPI fields inside, and counts its own
        // two bytes: 00 0E is 14, which leaves a body of 12.
        const std::size_t frame = std::size_t(connection.input[0]) << 8 | connection.input[1];
        // Every body needs the 8-byte header, so the smallest frame is 10. Later code reads
        // body[4] and body[5] without checking, relying on this.
        if (frame < 2 + 8 || frame - 2 > kMaxBody) return false;
        // The rest of the frame is still to come; the part received stays in input for the next
        // read.
        if (connection.input.size() < frame) break;
        std::vector<BYTE> body(connection.input.begin() + 2, connection.input.begin() + frame);
        connection.input.erase(connection.input.begin(), connection.input.begin() + frame);
        HandleFrame(connection, body);
        if (!m_connections.contains(connection.fd)) return true;
    }
    return true;
}

void CRemoteCapiServer::HandleFrame(Connection& connection, const std::vector<BYTE>& body) {
    // A CAPI message before a successful registration gets neither an answer nor a record.
    if (body[5] == kSpecial)
        HandleSpecialRequest(connection, body);
    else if (connection.registered)
        HandleMessage(connection, body);
    m_changed.notify_all();
}

void CRemoteCapiServer::HandleSpecialRequest(Connection& connection, const std::vector<BYTE>& body) {
    const BYTE command = body[4];
    const DWORD controller = U32(body, 8);
    std::vector<BYTE> payload;
    switch (command) {
    case kGetProfile: {
        // Controller 0 is accepted as the question about the whole installation: it reports the
        // number of controllers and no B channels.
        const bool known = controller <= DWORD(m_options.controllers);
        PutWord(payload, known ? 0 : kIllegalController);
        // For an unknown controller the info word is the entire payload.
        if (!known) break;
        std::vector<BYTE> profile;
        PutWord(profile, WORD(m_options.controllers));
        PutWord(profile, WORD(controller ? m_options.bChannelsPerController : 0));
        PutDword(profile, 0);           // global options
        PutDword(profile, 1u << 0 | 1u << 1);  // B1: HDLC, transparent
        PutDword(profile, 1u << 0 | 1u << 1);  // B2: X.75, transparent
        PutDword(profile, 1u << 0);     // B3: transparent
        // The fields above fill 2 + 2 + 4 * 4 = 20 bytes; the profile has a fixed size of 64, so
        // the rest is zero.
        profile.resize(64, 0);
        payload.insert(payload.end(), profile.begin(), profile.end());
        break;
    }
    case kGetManufacturer: {
        payload.push_back(64);
        std::vector<BYTE> text(64, 0);
        const char name[] = "VARO simulated ISDN network";
        // The terminator is left out of the copy, but the zeros already in the buffer end the
        // text.
        std::copy(name, name + sizeof name - 1, text.begin());
        payload.insert(payload.end(), text.begin(), text.end());
        break;
    }
    case kGetVersion:
        payload.push_back(16);
        // Four values of 4 bytes make up the 16 announced by the length byte.
        for (DWORD v : {2u, 0u, 1u, 0u}) PutDword(payload, v);
        break;
    case kGetSerial: {
        payload.push_back(8);
        // Seven digits and the terminator fill the 8 bytes announced.
        const char serial[8] = "0000001";
        payload.insert(payload.end(), serial, serial + 8);
        break;
    }
    case kRegister:
        // Any info other than 0 refuses the registration, and the connection's CAPI messages are
        // then ignored.
        PutWord(payload, m_options.registerInfo);
        connection.registered = m_options.registerInfo == 0;
        break;
    default:
        return;  // unknown: the client would wait for ever on any answer shape
    }
    const auto reply = SpecialReply(command, payload);
    // Unlike the reply's own length, the prefix has its high byte first and counts itself: a
    // 10-byte register reply goes out with 12.
    std::vector<BYTE> frame = {BYTE((reply.size() + 2) >> 8), BYTE(reply.size() + 2)};
    frame.insert(frame.end(), reply.begin(), reply.end());
    [[maybe_unused]] auto n = send(connection.fd, frame.data(), frame.size(), MSG_NOSIGNAL);
}

void CRemoteCapiServer::HandleMessage(Connection& connection, const std::vector<BYTE>& body) {
    // The message's own length leaves out B3 data, which follows it in the body. It is capped at
    // what really arrived, so the copies below stay inside.
    const std::size_t length = std::min<std::size_t>(U16(body, 0), body.size());
    // Header and address take 12 bytes, so number and address can be read below.
    if (length < 12) return;
    connection.applId = U16(body, 2);
    const BYTE command = body[4], subcommand = body[5];
    const WORD number = U16(body, 6);
    const DWORD address = U32(body, 8);

    CapiMessageRecord record{true, command, subcommand, number, address,
                             std::vector<BYTE>(body.begin(), body.begin() + length), {}};
    if (command == kDataB3 && subcommand == kReq && length >= 22) {
        const std::size_t dataLength = U16(body, 16);
        // The data starts right behind the message: a 22-byte request with 100 bytes of data needs
        // a body of 122. If the body is shorter, the message is recorded without data.
        if (length + dataLength <= body.size())
            record.data.assign(body.begin() + length, body.begin() + length + dataLength);
    }
    // Recorded before it is acted on, so in the record a request stands ahead of its confirmation.
    Record(record);

    const int fd = connection.fd;
    if (subcommand == kReq) {
        switch (command) {
        case kListen: {
            // The info mask is at offset 12, the CIP mask behind it at 16.
            connection.listenCipMask = U32(body, 16);
            // The controller number is in the low seven bits of the address.
            const DWORD ctrl = address & 0x7F;
            const bool known = ctrl >= 1 && ctrl <= DWORD(m_options.controllers);
            SendMessage(fd, MessageWriter(kListen, kConf, number, address)
                                .Word(known ? 0 : kIllegalController).Finish());
            break;
        }
        case kConnect: OnConnectReq(connection, number, body); break;
        case kConnectB3: OnConnectB3Req(connection, number, address); break;
        case kDataB3: OnDataB3Req(connection, number, body); break;
        case kDisconnectB3: OnDisconnectB3Req(connection, number, address); break;
        case kDisconnect: OnDisconnectReq(connection, number, address); break;
        case kAlert:
        case kInfo:
            SendMessage(fd, MessageWriter(command, kConf, number, address)
                                .Word(FindCallByPlci(address) ? 0 : kIllegalController).Finish());
            break;
        default: break;
        }
        return;
    }
    if (subcommand != kResp) return;
    if (command == kConnectB3Active) {
        Call* call = FindCallByNcci(address);
        // Only this response completes the B3 connection. The state is set before the callback, so
        // a peer can already send its first block from OnCallUp.
        if (call && call->state == Call::State::B3Pending) {
            call->state = Call::State::B3Active;
            if (call->peer) call->peer->OnCallUp(*call->link);
        }
    } else if (command == kDataB3) {
        Call* call = FindCallByNcci(address);
        // The response names the handle of the block it answers. An unknown or repeated handle
        // frees no place in the window.
        if (!call || !call->unanswered.erase(U16(body, 12))) return;
        if (!call->waiting.empty()) {
            // The erased handle has just made room, so this block goes out instead of being queued
            // again at the back. One answer releases one block.
            auto next = std::move(call->waiting.front());
            call->waiting.pop_front();
            SendBlockOnCall(call->info.plci, next);
        }
    } else if (command == kConnect) {
        Call* call = FindCallByPlci(address);
        if (call && call->incoming && call->state == Call::State::Dialing) {
            // A reject value other than 0 declines the offered call; 0 accepts it, and the network
            // reports it active.
            if (U16(body, 12) != 0) {
                ClearCall(address, kNormalClearing);
            } else {
                call->state = Call::State::Active;
                SendMessage(fd, MessageWriter(kConnectActive, kInd, m_nextNumber++, address)
                                    .Struct().Struct().Struct().Finish());
            }
        }
    }
}

void CRemoteCapiServer::OnConnectReq(Connection& connection, WORD number, const std::vector<BYTE>& body) {
    const DWORD controller = U32(body, 8);
    const DWORD ctrl = controller & 0x7F;
    // Refused in the confirmation alone: no call is created, so no disconnect indication follows.
    if (ctrl < 1 || ctrl > DWORD(m_options.controllers)) {
        SendMessage(connection.fd,
                    MessageWriter(kConnect, kConf, number, controller).Word(kIllegalController).Finish());
        return;
    }
    if (m_options.connectConfInfo) {
        SendMessage(connection.fd, MessageWriter(kConnect, kConf, number, controller)
                                       .Word(m_options.connectConfInfo).Finish());
        return;
    }
    RemoteCapiCall info;
    info.controller = ctrl;
    info.cipValue = U16(body, 12);
    // The called number is a struct at offset 14: its length, one byte for the type of number,
    // then the digits from offset 16. A length of 4 gives the three digits at 16 to 18. If the
    // struct runs past the body, the number stays empty.
    const std::size_t calledLength = body.size() > 14 ? body[14] : 0;
    if (calledLength >= 1 && 15 + calledLength <= body.size())
        info.calledNumber.assign(body.begin() + 16, body.begin() + 15 + calledLength);
    // Counted before the new call joins the map, so it does not count itself. With two channels,
    // the third call finds 2 busy and is cleared below.
    const int busy = int(std::count_if(m_calls.begin(), m_calls.end(), [&](const auto& c) {
        return c.second->info.controller == ctrl && c.second->state != Call::State::Ended;
    }));
    info.plci = NewPlci(ctrl);

    auto call = std::make_unique<Call>();
    call->fd = connection.fd;
    call->info = info;
    call->link = std::make_unique<CallLink>(*this, info.plci);
    // Without a factory the call has no peer, which is why each callback tests for one first.
    if (m_peerFactory) call->peer = m_peerFactory(info);
    m_calls[info.plci] = std::move(call);
    // Even a call that finds no free channel is confirmed with success first. The application then
    // has a PLCI, and the failure reaches it as a disconnect indication for that PLCI.
    SendMessage(connection.fd, MessageWriter(kConnect, kConf, number, info.plci).Word(0).Finish());
    if (busy >= m_options.bChannelsPerController) {
        ClearCall(info.plci, kNoChannelAvailable);
    } else if (m_options.answerCalls) {
        m_calls[info.plci]->state = Call::State::Active;
        SendMessage(connection.fd, MessageWriter(kConnectActive, kInd, m_nextNumber++, info.plci)
                                       .Struct().Struct().Struct().Finish());
    }
}

void CRemoteCapiServer::OnConnectB3Req(Connection& connection, WORD number, DWORD plci) {
    Call* call = FindCallByPlci(plci);
    // A call that is still dialing, or already has a B3 connection, is refused like an unknown
    // PLCI.
    if (!call || call->state != Call::State::Active) {
        SendMessage(connection.fd,
                    MessageWriter(kConnectB3, kConf, number, plci).Word(kIllegalController).Finish());
        return;
    }
    // The PLCI with 1 in the high word: 0x0101 becomes 0x10101. One fixed value is enough, as a
    // call has one B3 connection at a time.
    call->ncci = plci | 0x10000;
    call->state = Call::State::B3Pending;
    SendMessage(connection.fd, MessageWriter(kConnectB3, kConf, number, call->ncci).Word(0).Finish());
    SendMessage(connection.fd,
                MessageWriter(kConnectB3Active, kInd, m_nextNumber++, call->ncci).Struct().Finish());
}

void CRemoteCapiServer::OnDataB3Req(Connection& connection, WORD number, const std::vector<BYTE>& body) {
    const std::size_t length = U16(body, 0);
    const DWORD ncci = U32(body, 8);
    const std::size_t dataLength = U16(body, 16);
    const WORD handle = U16(body, 18);
    Call* call = FindCallByNcci(ncci);
    WORD info = 0;
    // The checks run in this order because dataConfInfo is handed the data and may only see a
    // range known to lie inside the body.
    if (!call || call->state != Call::State::B3Active)
        info = kIllegalController;
    else if (length < 22 || length + dataLength > body.size())
        info = kIllegalParameter;
    else if (m_options.dataConfInfo)
        info = m_options.dataConfInfo(std::vector<BYTE>(body.begin() + length, body.begin() + length + dataLength));
    // Confirmed before the peer sees the block, so anything the peer sends in reply follows the
    // confirmation. A block confirmed with an error never reaches the peer.
    SendMessage(connection.fd, MessageWriter(kDataB3, kConf, number, ncci).Word(handle).Word(info).Finish());
    if (info == 0 && call->peer)
        call->peer->OnBlock(*call->link, std::vector<BYTE>(body.begin() + length,
                                                           body.begin() + length + dataLength));
}

void CRemoteCapiServer::OnDisconnectB3Req(Connection& connection, WORD number, DWORD ncci) {
    Call* call = FindCallByNcci(ncci);
    if (!call) {
        SendMessage(connection.fd,
                    MessageWriter(kDisconnectB3, kConf, number, ncci).Word(kIllegalController).Finish());
        return;
    }
    SendMessage(connection.fd, MessageWriter(kDisconnectB3, kConf, number, ncci).Word(0).Finish());
    SendMessage(connection.fd,
                MessageWriter(kDisconnectB3, kInd, m_nextNumber++, ncci).Word(0).Struct().Finish());
    // Noted before the state changes: OnCallDown is owed only to a peer that was told the call was
    // up.
    const bool wasUp = call->state == Call::State::B3Active;
    call->ncci = 0;
    // The call itself stays up, so the application may connect B3 again or disconnect.
    call->state = Call::State::Active;
    // Handles and queued blocks belong to the old B3 connection and must not fill the window of a
    // new one.
    call->unanswered.clear();
    call->waiting.clear();
    // Called last, when the call is no longer B3Active, so a block the peer sends from here is
    // dropped.
    if (wasUp && call->peer) call->peer->OnCallDown();
}

void CRemoteCapiServer::OnDisconnectReq(Connection& connection, WORD number, DWORD plci) {
    Call* call = FindCallByPlci(plci);
    SendMessage(connection.fd, MessageWriter(kDisconnect, kConf, number, plci)
                                   .Word(call ? 0 : kIllegalController).Finish());
    // The confirmation is already out, and the disconnect indication now follows it.
    if (call) ClearCall(plci, 0);
}

// The network side of clearing: the B3 connection first, then the call.
void CRemoteCapiServer::ClearCall(DWORD plci, WORD reason) {
    Call* call = FindCallByPlci(plci);
    if (!call) return;
    const bool wasUp = call->state == Call::State::B3Active;
    if (call->ncci)
        SendMessage(call->fd, MessageWriter(kDisconnectB3, kInd, m_nextNumber++, call->ncci)
                                  .Word(0).Struct().Finish());
    SendMessage(call->fd, MessageWriter(kDisconnect, kInd, m_nextNumber++, plci).Word(reason).Finish());
    // Set before the callback, so a HangUp from inside OnCallDown finds no call and cannot clear
    // it twice. The object stays in the map because its own peer may be the one running.
    call->state = Call::State::Ended;
    call->ncci = 0;
    if (wasUp && call->peer) call->peer->OnCallDown();
    m_changed.notify_all();
}

// Ends the connection's calls without messages, as there is no one left to receive them, but peers
// whose call was up are still told.
void CRemoteCapiServer::DropConnection(int fd) {
    for (auto& [plci, call] : m_calls) {
        if (call->fd != fd || call->state == Call::State::Ended) continue;
        const bool wasUp = call->state == Call::State::B3Active;
        call->state = Call::State::Ended;
        // The kernel may give the same number to the next client, so the ended call must not keep
        // it.
        call->fd = -1;
        if (wasUp && call->peer) call->peer->OnCallDown();
    }
    close(fd);
    m_connections.erase(fd);
    m_changed.notify_all();
}

CRemoteCapiServer::Call* CRemoteCapiServer::FindCallByPlci(DWORD plci) {
    // An ended call may still be in the map, but to all callers it is gone.
    auto found = m_calls.find(plci);
    return found != m_calls.end() && found->second->state != Call::State::Ended ? found->second.get()
                                                                                : nullptr;
}

CRemoteCapiServer::Call* CRemoteCapiServer::FindCallByNcci(DWORD ncci) {
    for (auto& [plci, call] : m_calls)
        if (call->ncci && call->ncci == ncci && call->state != Call::State::Ended) return call.get();
    return nullptr;
}

DWORD CRemoteCapiServer::NewPlci(DWORD controller) {
    for (;;) {
        // The controller is in the low byte and a running number from 1 to 255 above it: number 1
        // on controller 1 gives 0x0101. After 255 it starts again at 1, skipping numbers still in
        // the map, ended calls included.
        const DWORD plci = controller | DWORD(m_nextPlci) << 8;
        m_nextPlci = BYTE(m_nextPlci == 0xFF ? 1 : m_nextPlci + 1);
        if (!m_calls.contains(plci)) return plci;
    }
}

void CRemoteCapiServer::SendMessage(int fd, const std::vector<BYTE>& message, const std::vector<BYTE>& data) {
    // The call's connection is already gone; nothing is sent and nothing is recorded.
    if (fd < 0) return;
    const std::size_t frameLength = 2 + message.size() + data.size();
    std::vector<BYTE> frame = {BYTE(frameLength >> 8), BYTE(frameLength)};
    frame.insert(frame.end(), message.begin(), message.end());
    frame.insert(frame.end(), data.begin(), data.end());
    // One send per frame: the client reads the length prefix with a single recv.
    std::size_t sent = 0;
    while (sent < frame.size()) {
        // MSG_NOSIGNAL turns a closed socket into an error return; otherwise SIGPIPE could end the
        // whole test process.
        const ssize_t n = send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    Record({false, message[4], message[5], U16(message, 6), U32(message, 8), message, data});
}

void CRemoteCapiServer::SendBlockOnCall(DWORD plci, const std::vector<BYTE>& block) {
    // Peers call this from inside their callbacks, when this thread already holds the lock, and
    // from threads of their own, when it does not.
    std::lock_guard lock(m_mutex);
    Call* call = FindCallByPlci(plci);
    if (!call || call->state != Call::State::B3Active) return;
    // With seven blocks unanswered the eighth waits; HandleMessage sends it when a response frees
    // a place.
    if (call->unanswered.size() >= kIndWindow) {
        call->waiting.push_back(block);
        return;
    }
    const WORD handle = call->nextHandle++;
    call->unanswered.insert(handle);
    // The fields are data pointer, length, handle and flags. The pointer is 0 because the block
    // itself follows the 22-byte message in the same frame.
    SendMessage(call->fd, MessageWriter(kDataB3, kInd, m_nextNumber++, call->ncci)
                              .Dword(0)
                              .Word(WORD(block.size()))
                              .Word(handle)
                              .Word(0)
                              .Finish(),
                block);
    m_changed.notify_all();
}

void CRemoteCapiServer::HangUpCall(DWORD plci) {
    std::lock_guard lock(m_mutex);
    ClearCall(plci, kNormalClearing);
}

void CRemoteCapiServer::HangUpAll() {
    std::lock_guard lock(m_mutex);
    // Collected first, because ClearCall runs peer callbacks and the map should not be in the
    // middle of a walk meanwhile.
    std::vector<DWORD> plcis;
    for (const auto& [plci, call] : m_calls)
        if (call->state != Call::State::Ended) plcis.push_back(plci);
    for (DWORD plci : plcis) ClearCall(plci, kNormalClearing);
}

// Offers a separate call to each connection that is registered and listens; with none listening
// nothing is sent. Each call stays in Dialing until the application's CONNECT_RESP accepts or
// rejects it. No peer is attached, so data on such a call is confirmed but goes nowhere.
void CRemoteCapiServer::OfferIncomingCall(const std::string& callingNumber) {
    std::lock_guard lock(m_mutex);
    for (auto& [fd, connection] : m_connections) {
        if (!connection->registered || connection->listenCipMask == 0) continue;
        auto call = std::make_unique<Call>();
        call->fd = fd;
        call->incoming = true;
        call->info.controller = 1;
        call->info.cipValue = 2;
        call->info.plci = NewPlci(1);
        call->link = std::make_unique<CallLink>(*this, call->info.plci);
        // Two bytes stand before the digits of a calling number, type and presentation, where a
        // called number has only one.
        std::vector<BYTE> calling = {0x00, 0x80};
        calling.insert(calling.end(), callingNumber.begin(), callingNumber.end());
        // Read before the move on the next line, which leaves call empty.
        const DWORD plci = call->info.plci;
        m_calls[plci] = std::move(call);
        SendMessage(fd, MessageWriter(kConnect, kInd, m_nextNumber++, plci)
                            .Word(2)
                            .Struct()          // called party number
                            .Struct(calling)
                            .Struct()          // called party subaddress
                            .Struct()          // calling party subaddress
                            .Struct()          // BC
                            .Struct()          // LLC
                            .Struct()          // HLC
                            .Struct()          // additional info
                            .Finish());
    }
    m_changed.notify_all();
}

void CRemoteCapiServer::Record(CapiMessageRecord record) {
    m_messages.push_back(std::move(record));
    // Wakes WaitUntil, whose condition often looks at the messages recorded.
    m_changed.notify_all();
}
