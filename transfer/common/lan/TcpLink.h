#pragma once
// What the LAN sessions and the LAN ZMODEM transport call: the socket thread's start and
// end, its commands and the session's frame reader.
#include "TCPThread.h"

// The MPB's transfer port: 5002, or VARO_TRANSFER_PORT from the environment.
int TcpTransferPort();

// Clears both session buffers and starts the thread; 1 when it runs.
int StartTcpThread(CTCPThread* thread);
// Posts a command and waits at most 10 s (on the program's clock) for its answer: 1 on
// success, 0 on failure or when no answer came in time.
int PostTcpCommand(CTCPThread* thread, UINT message, WPARAM wParam = 0);
inline constexpr int kTcpCommandWaitMs = 10000;

void SetTcpAddress(CTCPThread* thread, const char* address, int port);
void BindTcpBuffers(CTCPThread* thread, CSessionBuffer& send, CSessionBuffer& receive);

// Stores the address with the transfer port, logs "IP : <address>" and connects; on
// success binds the session buffers. 1 when connected.
int TcpConnect(CTCPThread* thread, const char* address);
// Sends what the session send buffer holds; 1 when every byte left.
int TcpSend(CTCPThread* thread);
// Waits (one receive poll) for received bytes and takes up to length of them: the bytes
// taken, or -1 when none came. In Mertok's data phase they come from the ring, after any
// bytes that were held before it began.
int TcpRead(CTCPThread* thread, BYTE* destination, int length);
int TcpClose(CTCPThread* thread);
// Ends the thread: 1 when it was seen ended within ten looks 500 ms apart.
int EndTcpThread(CTCPThread* thread);
int IsTcpConnected(CTCPThread* thread);

// Reads one control frame of at most limit bytes into destination: its length, or -1
// after six failed receive polls, after 20 waits for the rest of a frame, or at once
// when more than limit bytes are held without a whole frame.
int TcpReadFrame(CTCPThread* thread, BYTE* destination, int limit, BYTE stx, BYTE etx);
inline constexpr int kTcpFramePollFailures = 6;
inline constexpr int kTcpFrameWaits = 20;
inline constexpr int kTcpFrameWaitMs = 500;
