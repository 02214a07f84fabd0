#pragma once
// The socket thread of a LAN session. It owns the CTcpSocket: every socket call happens
// on it. Other threads post commands (connect, close, send, receive) and wait for the
// answer; the thread also reads the socket whenever there is room for what comes.
//
// Each command carries its answer in an object that the poster and the thread share, so
// an answer that comes after the poster gave up (10 s) only touches that object.
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "TcpSocket.h"
#include "ControlFrame.h"
#include "core/Sync.h"
#include "core/WinTypes.h"

class CSessionBuffer;

// Set by the socket thread after every send that succeeded; the LAN ZMODEM senders wait
// on it. One per program, auto-reset.
CEvent& TcpSentEvent();

// The commands of the socket thread.
inline constexpr UINT WM_TCP_CONNECT = 0x8065;
inline constexpr UINT WM_TCP_CLOSE = 0x8066;
inline constexpr UINT WM_TCP_SEND = 0x8067;
inline constexpr UINT WM_TCP_RECEIVE = 0x8068;

// The answer to one command: exactly one of the two events is set, once.
struct TcpCommandAnswer {
    CEvent success{false, false};
    CEvent failure{false, false};
    bool Answered() const { return success.IsSet() || failure.IsSet(); }
};

class CTCPThread {
public:
    static constexpr int kDefaultPort = 5002;
    static constexpr int kAddressLimit = 255;
    // A receive poll: up to 21 looks, 50 ms apart.
    static constexpr int kReceivePolls = 20;
    static constexpr int kReceivePollMs = 50;
    // A failed send is tried again 11 times, a second apart.
    static constexpr int kSendRepeats = 11;
    static constexpr int kSendRepeatMs = 1000;
    // How long a connect may take.
    static constexpr int kConnectLimitMs = 10000;

    explicit CTCPThread(ControlFrame::Tool tool);
    ~CTCPThread();
    CTCPThread(const CTCPThread&) = delete;
    CTCPThread& operator=(const CTCPThread&) = delete;

    // Starts the thread, which creates the socket; false when no thread could be made.
    bool Start();
    // Queues a command; its answer comes on the returned object.
    std::shared_ptr<TcpCommandAnswer> Post(UINT message, WPARAM wParam);
    // Stops a connect or send in progress, and the thread after its current command.
    void CancelBlockingCall();
    void PostQuit();
    bool HasEnded() const { return !m_thread.IsRunning(); }

    // The address (cut to 255 characters) and port the connect uses.
    void SetAddress(const char* address, int port);
    const char* Address() const { return m_address; }
    int Port() const { return m_port; }
    void BindBuffers(CSessionBuffer* send, CSessionBuffer* receive) { m_socket->BindBuffers(send, receive); }
    int IsConnected() const { return m_socket->IsConnected(); }
    ControlFrame::Tool Tool() const { return m_tool; }

private:
    struct Command {
        UINT message = 0;
        WPARAM wParam = 0;
        std::shared_ptr<TcpCommandAnswer> answer;
    };

    void Run();
    bool InitInstance();
    void ExitInstance();
    bool PopCommand(Command& command);
    void Handle(Command& command);
    void OnConnectCommand(Command& command);
    void OnCloseCommand(Command& command);
    void OnSendCommand(Command& command);
    void OnReceiveCommand(Command& command);
    static void Answer(const Command& command, bool success);
    // Waits up to ms on the program's clock, reading the socket meanwhile; returns early
    // when bytes wait for a reader or the thread is to end.
    void WatchSocket(int ms);
    // Blocks until a command comes or the socket has something to read.
    void WaitForWork();
    bool Stopping() const { return m_quit.load() || m_cancel.load(); }
    void Wake();

    const ControlFrame::Tool m_tool;
    char m_address[kAddressLimit + 1] = {};
    int m_port = kDefaultPort;
    // Made with the thread object so that queries from other threads always find it; its
    // connection is made and used on the socket thread only.
    std::unique_ptr<CTcpSocket> m_socket;
    int m_receivePolls = 0;

    std::mutex m_lock;
    std::deque<Command> m_queue;
    int m_wakeFd = -1;
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_cancel{false};
    CWorkerThread m_thread;
};
