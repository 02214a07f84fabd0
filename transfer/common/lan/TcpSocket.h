#pragma once
// The LAN link's socket: one TCP client connection to the MPB's transfer port, used only
// by the socket thread (CTCPThread). Received bytes go into the session receive buffer,
// or, in Mertok's data phase, into the ring; the socket is read only while there is room
// for what it brings, so TCP holds the rest instead of the program dropping it.
#include <atomic>
#include <functional>

#include "ControlFrame.h"
#include "core/WinTypes.h"

class CSessionBuffer;

class CTcpSocket {
public:
    // Error codes of a close as the sessions log them.
    static constexpr int kNetDown = 10050;
    static constexpr int kConnAborted = 10053;
    static constexpr int kConnReset = 10054;

    explicit CTcpSocket(ControlFrame::Tool tool);
    ~CTcpSocket();
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;

    // Creates the stream socket; false when the system gives none.
    bool Create();
    // Connects to address:port. Waits on the program's clock until connected, refused,
    // stopped by cancel, or limitMs passed.
    bool Connect(const char* address, int port, int limitMs, const std::function<bool()>& cancel);
    // Closes the connection; the socket can no longer be used.
    void Close();
    int IsConnected() const { return m_connected.load(); }
    int Handle() const { return m_fd; }

    void BindBuffers(CSessionBuffer* send, CSessionBuffer* receive);
    CSessionBuffer* SendBuffer() const { return m_send.load(); }

    // Bytes the bound destination can take now (0 while nothing is bound).
    int Room() const;
    // Bytes that a reader would find now: the receive buffer's, and in Mertok's data
    // phase also the ring's.
    int Waiting() const;

    // Looks at the socket without waiting: reads what there is room for and notices a
    // closed connection.
    void Service();
    // Sends every byte unless the connection fails or cancel says stop; returns the bytes
    // that left. error receives the system's error when fewer left.
    int SendAll(const BYTE* bytes, int count, const std::function<bool()>& cancel, int& error);

    // The notifications: bytes to read, the connection made, the connection gone.
    void OnReceive();
    void OnConnect();
    void OnClose(int errorCode);

    // The error code a close logs for a system error number.
    static int CloseCode(int systemError);

private:
    bool InDataPhase() const;

    ControlFrame::Tool m_tool;
    int m_fd = -1;
    std::atomic<int> m_connected{0};
    // Bound by the session thread, used by the socket thread.
    std::atomic<CSessionBuffer*> m_send{nullptr};
    std::atomic<CSessionBuffer*> m_receive{nullptr};
    bool m_fullTraced = false;
};
