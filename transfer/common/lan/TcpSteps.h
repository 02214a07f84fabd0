#pragma once
// The steps both tools' LAN sessions are made of: one control frame sent, one answer
// received and judged, and the link the shared exchange steps run over.
#include "TCPThread.h"
#include "common/session/SessionLink.h"
#include "core/CString.h"

// Appends the frame to the send buffer and sends it; on success logs " WriteData[n]: ..".
// 1 sent, 0 not.
int SendTcpFrame(CTCPThread* thread, const CByteArray& frame);

// One receive step: a frame read with TcpReadFrame, judged against the expected answer.
// frame, when given, receives the judged frame.
ControlFrame::Answer ReceiveTcpAnswer(CTCPThread* thread, ControlFrame::Message expected, CByteArray* frame = nullptr);

// The LAN as a session link: the socket still connected, a frame sent, an answer received
// (a LAN read gives a whole frame, so nothing is read twice).
class CTcpSessionLink : public CSessionLink {
public:
    explicit CTcpSessionLink(CTCPThread* thread) : m_thread(thread) {}
    bool StillUp() override;
    int Send(const CByteArray& frame) override;
    ControlFrame::Answer Receive(ControlFrame::Message expected, int rereadBelow, CByteArray* frame) override;

private:
    CTCPThread* m_thread;
};

// 1 when the socket is still connected; logs "Socket was closed" when not.
int TcpStillConnected(CTCPThread* thread);
