#include "TCPThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/session/SessionLog.h"
#include "common/session/TraceFile.h"

namespace {
// Idle, the thread looks at the socket at least this often.
constexpr int kIdleLookMs = 50;
// While the destination is full the socket is not read; it is looked at again this soon.
constexpr int kFullLookMs = 2;
// Sends shorter than this are dumped into the trace.
constexpr int kSendDumpBelow = 20;

// Errors after which the connection is gone and a repeat cannot help.
bool ConnectionGone(int error) {
    return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNABORTED ||
           error == ENETDOWN || error == ETIMEDOUT || error == ECANCELED;
}
}  // namespace

CEvent& TcpSentEvent() {
    static CEvent event(false, false);
    return event;
}

CTCPThread::CTCPThread(ControlFrame::Tool tool) : m_tool(tool), m_socket(std::make_unique<CTcpSocket>(tool)) {
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CTCPThread::~CTCPThread() {
    CancelBlockingCall();
    PostQuit();
    m_thread.Join();
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

bool CTCPThread::Start() {
    if (m_wakeFd < 0 || m_thread.IsRunning()) return false;
    m_quit = false;
    m_cancel = false;
    return m_thread.Start([this] { Run(); });
}

std::shared_ptr<TcpCommandAnswer> CTCPThread::Post(UINT message, WPARAM wParam) {
    auto answer = std::make_shared<TcpCommandAnswer>();
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back({message, wParam, answer});
    }
    Wake();
    return answer;
}

void CTCPThread::CancelBlockingCall() {
    m_cancel = true;
    Wake();
}

void CTCPThread::PostQuit() {
    m_quit = true;
    Wake();
}

void CTCPThread::SetAddress(const char* address, int port) {
    std::memset(m_address, 0, sizeof m_address);
    if (address) std::strncpy(m_address, address, kAddressLimit);
    m_port = port;
}

void CTCPThread::Wake() {
    if (m_wakeFd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

// ---- the thread ------------------------------------------------------------------

void CTCPThread::Run() {
    if (!InitInstance()) return;
    while (!m_quit) {
        Command command;
        if (PopCommand(command)) {
            Handle(command);
            continue;
        }
        m_socket->Service();
        WaitForWork();
    }
    ExitInstance();
    // Commands nobody will handle any more are answered, so no poster waits its full time.
    Command left;
    while (PopCommand(left)) Answer(left, false);
}

bool CTCPThread::InitInstance() {
    // The thread runs on even when no socket could be made: every connect then fails.
    m_socket->Create();
    return true;
}

void CTCPThread::ExitInstance() { m_socket->Close(); }

bool CTCPThread::PopCommand(Command& command) {
    std::lock_guard lock(m_lock);
    if (m_queue.empty()) return false;
    command = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void CTCPThread::WaitForWork() {
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {-1, 0, 0}};
    int count = 1;
    int timeout = kIdleLookMs;
    if (m_socket->IsConnected()) {
        if (m_socket->Room() > 0) {
            fds[1] = {m_socket->Handle(), POLLIN, 0};
            count = 2;
        } else {
            timeout = kFullLookMs;
        }
    }
    if (platform::GetClock().Poll(fds, nfds_t(count), timeout) > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t value;
        [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &value, sizeof value);
    }
}

void CTCPThread::Answer(const Command& command, bool success) {
    if (!command.answer) return;
    (success ? command.answer->success : command.answer->failure).SetEvent();
}

void CTCPThread::Handle(Command& command) {
    switch (command.message) {
    case WM_TCP_CONNECT: OnConnectCommand(command); break;
    case WM_TCP_CLOSE: OnCloseCommand(command); break;
    case WM_TCP_SEND: OnSendCommand(command); break;
    case WM_TCP_RECEIVE: OnReceiveCommand(command); break;
    default: Answer(command, false); break;
    }
}

void CTCPThread::OnConnectCommand(Command& command) {
    if (m_socket->IsConnected()) {
        Answer(command, true);
        return;
    }
    m_cancel = false;
    Answer(command, m_socket->Connect(m_address, m_port, kConnectLimitMs, [this] { return Stopping(); }));
}

void CTCPThread::OnCloseCommand(Command& command) {
    if (m_tool == ControlFrame::Tool::Pellan) LogStatus("OnSocketClose");
    if (m_socket->IsConnected()) m_socket->Close();
    Answer(command, true);
}

void CTCPThread::OnSendCommand(Command& command) {
    CSessionBuffer* buffer = m_socket->SendBuffer();
    if (!m_socket->IsConnected() || !buffer) {
        LogStatus("Socket has been closed");
        Answer(command, false);
        return;
    }
    m_cancel = false;
    const bool pellan = m_tool == ControlFrame::Tool::Pellan;
    auto stop = [this] { return Stopping(); };
    // The writer sends what the buffer holds and removes exactly what left, so a send
    // either takes every byte or fails.
    const CByteArray bytes = buffer->Contents();
    const int count = bytes.GetSize();
    int error = 0;
    int sent = m_socket->SendAll(bytes.GetData(), count, stop, error);
    buffer->Consume(sent);
    if (pellan) WriteTrace(CString::Formatted("%d/%d", sent, count));
    if (sent == count) {
        TcpSentEvent().SetEvent();
        if (sent < kSendDumpBelow)
            WriteTrace(ControlHexLine(CString::Formatted(pellan ? "Write Raw Data[%d/%d]:" : "RAWWriteData[%d/%d]:", sent,
                                                     count),
                                  bytes.GetData(), sent));
        Answer(command, true);
        return;
    }
    WriteTrace(CString::Formatted("The Socket Error Code is %d", error));
    int done = sent;
    for (int repeat = 0; repeat < kSendRepeats && done < count; ++repeat) {
        if (ConnectionGone(error)) break;
        platform::GetClock().SleepMs(kSendRepeatMs);
        if (Stopping()) break;
        const int more = m_socket->SendAll(bytes.GetData() + done, count - done, stop, error);
        buffer->Consume(more);
        done += more;
    }
    if (ConnectionGone(error) && error != ECANCELED) m_socket->OnClose(CTcpSocket::CloseCode(error));
    if (done < count) {
        if (pellan) WriteTrace("Not all data in the buffer was sent...");
        Answer(command, false);
        return;
    }
    TcpSentEvent().SetEvent();
    Answer(command, true);
}

void CTCPThread::OnReceiveCommand(Command& command) {
    // A poll stays open while it waits; the thread answers it only when bytes wait, the
    // connection is gone, or 21 looks found nothing.
    for (;;) {
        if (m_socket->Waiting() > 0) {
            m_receivePolls = 0;
            Answer(command, true);
            return;
        }
        if (!m_socket->IsConnected() || m_receivePolls > kReceivePolls || m_quit) {
            m_receivePolls = 0;
            Answer(command, false);
            return;
        }
        if (m_tool == ControlFrame::Tool::Pellan && m_receivePolls % 19 == 0) LogStatus(".-");
        WatchSocket(kReceivePollMs);
        ++m_receivePolls;
        // Commands that came meanwhile go first, as if this poll had been posted again;
        // another poll waits its turn.
        std::deque<Command> later;
        Command other;
        while (PopCommand(other)) {
            if (other.message == WM_TCP_RECEIVE) later.push_back(std::move(other));
            else Handle(other);
        }
        if (!later.empty()) {
            std::lock_guard lock(m_lock);
            m_queue.insert(m_queue.begin(), std::make_move_iterator(later.begin()),
                           std::make_move_iterator(later.end()));
        }
    }
}

void CTCPThread::WatchSocket(int ms) {
    auto& clock = platform::GetClock();
    const std::int64_t until = clock.NowMs() + ms;
    for (std::int64_t left = ms; left > 0 && !m_quit; left = until - clock.NowMs()) {
        m_socket->Service();
        if (m_socket->Waiting() > 0 || !m_socket->IsConnected()) return;
        // Bytes end the look at once; a quit is seen within a short slice.
        const bool room = m_socket->Room() > 0;
        pollfd p{m_socket->Handle(), short(room ? POLLIN : 0), 0};
        clock.Poll(&p, 1, int(std::min<std::int64_t>(left, room ? kIdleLookMs : kFullLookMs)));
    }
}
