/*
 * Gives a LAN session plain calls for work that runs on its socket thread: connect, send, read and
 * close are each posted as a command and waited for, with the outcome returned as an int.
 * StartTcpThread must come first, since a command to a thread that is not running returns 0.
 * Received bytes reach the caller through the shared session buffers, which TcpConnect binds.
 * EndTcpThread stops the thread but leaves the object to its owner.
 */
#include "TcpLink.h"

#include <cstdlib>

#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/serial/RingBuffer.h"
#include "common/session/SessionLog.h"
#include "common/session/SessionState.h"
#include "common/session/TraceFile.h"
#include "core/Wnd.h"

namespace {
constexpr int kEndLooks = 11;
constexpr int kEndLookMs = 500;
}  // namespace

int TcpTransferPort() {
    if (const char* env = std::getenv("VARO_TRANSFER_PORT")) {
        char* end = nullptr;
        const long port = std::strtol(env, &end, 10);
        // The whole text must be a port number: 6000 is taken, while 6000x, an empty text, 0 and
        // 70000 give the default.
        if (end && end != env && !*end && port > 0 && port <= 65535) return int(port);
    }
    return CTCPThread::kDefaultPort;
}

int StartTcpThread(CTCPThread* thread) {
    SessionSendBuffer().Clear();
    SessionReceiveBuffer().Clear();
    return thread && thread->Start() ? 1 : 0;
}

int PostTcpCommand(CTCPThread* thread, UINT message, WPARAM wParam) {
    if (!thread || thread->HasEnded()) return 0;
    const std::shared_ptr<TcpCommandAnswer> answer = thread->Post(message, wParam);
    auto& clock = platform::GetClock();
    const std::int64_t until = clock.NowMs() + kTcpCommandWaitMs;
    // Each return from the wait leads to a fresh look at the answer, the clock and the thread, so
    // an early return does no harm.
    while (!answer->Answered() && clock.NowMs() < until && !thread->HasEnded())
        platform::WaitPumpingSent([&] { return answer->Answered() || thread->HasEnded(); },
                                  int(until - clock.NowMs()));
    return answer->success.IsSet() ? 1 : 0;
}

void SetTcpAddress(CTCPThread* thread, const char* address, int port) {
    if (thread) thread->SetAddress(address, port);
}

void BindTcpBuffers(CTCPThread* thread, CSessionBuffer& send, CSessionBuffer& receive) {
    if (thread) thread->BindBuffers(&send, &receive);
}

int TcpConnect(CTCPThread* thread, const char* address) {
    SetTcpAddress(thread, address, TcpTransferPort());
    LogStatus(CString::Formatted("IP : %s", thread ? thread->Address() : ""));
    if (!PostTcpCommand(thread, WM_TCP_CONNECT)) return 0;
    // Outside the data phase an unbound socket has no room and is not read, so bytes arriving
    // before this line stay in the system's socket buffer.
    BindTcpBuffers(thread, SessionSendBuffer(), SessionReceiveBuffer());
    return 1;
}

int TcpSend(CTCPThread* thread) { return PostTcpCommand(thread, WM_TCP_SEND); }

int TcpRead(CTCPThread* thread, BYTE* destination, int length) {
    if (!destination || length <= 0) return 0;
    if (!PostTcpCommand(thread, WM_TCP_RECEIVE)) return -1;
    int taken = SessionReceiveBuffer().Take(destination, length);
    // The ring only fills what the session buffer left open: with length 100 and 30 bytes held, at
    // most 70 come from it.
    if (thread->Tool() == ControlFrame::Tool::Mertok && DataPhaseFlag.load() == 1 && taken < length)
        taken += TheRingBuffer().GetBlock(destination + taken, length - taken);
    return taken;
}

int TcpClose(CTCPThread* thread) { return PostTcpCommand(thread, WM_TCP_CLOSE); }

int EndTcpThread(CTCPThread* thread) {
    if (!thread) return 0;
    thread->CancelBlockingCall();
    thread->PostQuit();
    for (int look = 0; look < kEndLooks; ++look) {
        // Looks 0 to 9 reach 4.5 s and give 1; the eleventh, at 5 s, gives 0 even if the thread
        // has ended.
        if (thread->HasEnded()) return look < kEndLooks - 1 ? 1 : 0;
        ::Sleep(kEndLookMs);
    }
    return 0;
}

int IsTcpConnected(CTCPThread* thread) { return thread ? thread->IsConnected() : 0; }

int TcpReadFrame(CTCPThread* thread, BYTE* destination, int limit, BYTE stx, BYTE etx) {
    (void)stx;
    (void)etx;  // the frame rule of ControlFrame knows them
    if (!thread || !destination || limit <= 0) return -1;
    CSessionBuffer& held = SessionReceiveBuffer();
    int failures = 0;
    int waits = 0;
    for (;;) {
        if (!PostTcpCommand(thread, WM_TCP_RECEIVE)) {
            // Failures add up over the whole call; a successful poll in between does not reset
            // them.
            if (++failures >= kTcpFramePollFailures) return -1;
            ::Sleep(kTcpFrameWaitMs);
            LogStatus(".#");
            continue;
        }
        const int length = held.CutFrame(destination, limit, thread->Tool());
        if (length > 0) {
            WriteTrace(ControlHexLine(CString::Formatted("OnePacket-Received[%d]:", length), destination, length));
            return length;
        }
        // With part of a frame held, the receive poll succeeds at once, so the sleep below is what
        // gives the rest time to come: 20 times 500 ms, 10 s in all.
        if (held.Count() > limit || waits >= kTcpFrameWaits) return -1;
        ++waits;
        ::Sleep(kTcpFrameWaitMs);
        LogStatus(".* ");
    }
}
