/*
 * Joins the control-frame steps of a session to the LAN thread's send and receive calls. Outgoing
 * frames pass through the send buffer and are logged only once sent, replies are read into a local
 * block and judged, and CTcpSessionLink hands its calls to these functions with the thread it
 * holds.
 */
#include "TcpSteps.h"

#include "TcpLink.h"
#include "common/control/ControlLog.h"
#include "common/control/SessionBuffer.h"
#include "common/session/SessionLog.h"

using ControlFrame::Answer;

int SendTcpFrame(CTCPThread* thread, const CByteArray& frame) {
    if (frame.IsEmpty() || !AppendSendBuffer(frame.GetData(), frame.GetSize())) return 0;
    if (!TcpSend(thread)) return 0;
    LogStatus(ControlHexLine(CString::Formatted(" WriteData[%d]:", frame.GetSize()), frame.GetData(), frame.GetSize()));
    return 1;
}

Answer ReceiveTcpAnswer(CTCPThread* thread, ControlFrame::Message expected, CByteArray* frame) {
    BYTE bytes[ControlFrame::READ_LIMIT];
    const int length = TcpReadFrame(thread, bytes, ControlFrame::READ_LIMIT, ControlFrame::STX, ControlFrame::ETX);
    // A zero or negative length becomes Answer::None and leaves frame as it was, so the answer has
    // to be looked at before frame is used.
    if (length <= 0) return Answer::None;
    if (frame) *frame = CByteArray(std::vector<BYTE>(bytes, bytes + length));
    return ControlFrame::JudgeAnswer(expected, bytes, length);
}

int TcpStillConnected(CTCPThread* thread) {
    if (IsTcpConnected(thread)) return 1;
    LogStatus("Socket was closed");
    return 0;
}

bool CTcpSessionLink::StillUp() { return TcpStillConnected(m_thread) == 1; }

int CTcpSessionLink::Send(const CByteArray& frame) { return SendTcpFrame(m_thread, frame); }

Answer CTcpSessionLink::Receive(ControlFrame::Message expected, int, CByteArray* frame) {
    return ReceiveTcpAnswer(m_thread, expected, frame);
}
