#pragma once
// The steps both tools' LAN sessions are made of: one control frame sent, one answer
// received and judged, and a request with its answer tried three times.
#include "TCPThread.h"
#include "core/CString.h"

// Appends the frame to the send buffer and sends it; on success logs " WriteData[n]: ..".
// 1 sent, 0 not.
int SendTcpFrame(CTCPThread* thread, const CByteArray& frame);

// One receive step: a frame read with TcpReadFrame, judged against the expected answer.
// frame, when given, receives the judged frame.
ControlFrame::Answer ReceiveTcpAnswer(CTCPThread* thread, ControlFrame::Message expected, CByteArray* frame = nullptr);

// A request and the answer it waits for, with the texts the session logs.
struct TcpExchange {
    CByteArray request;
    const char* sentText = "";      // logged once the request is sent
    ControlFrame::Message expected = ControlFrame::Message::NegoStart;
    const char* answeredText = "";  // logged on the answer (the ACK); null: the caller logs
    const char* refusedText = "";   // logged on a NACK
    const char* missedText = nullptr;  // logged on the third miss, when given
    const char* sendFailedText = nullptr;  // logged when the request cannot be sent, when given
};

enum class TcpExchangeResult { Answered, Refused, Failed };

// Sends the request and receives its answer; a missing answer sends the request again,
// the third miss fails. A send failure, or a socket that is closed before the send or
// the receive (logged "Socket was closed"), fails at once. frame receives the answer.
TcpExchangeResult RunTcpExchange(CTCPThread* thread, const TcpExchange& exchange, CByteArray* frame = nullptr);

// 1 when the socket is still connected; logs "Socket was closed" when not.
int TcpStillConnected(CTCPThread* thread);

inline constexpr int kTcpAnswerTries = 3;
