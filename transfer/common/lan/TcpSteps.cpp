#include "TcpSteps.h"

#include "TcpDump.h"
#include "TcpLink.h"
#include "common/control/SessionBuffer.h"
#include "common/session/SessionLog.h"

using ControlFrame::Answer;

int SendTcpFrame(CTCPThread* thread, const CByteArray& frame) {
    if (frame.IsEmpty() || !AppendSendBuffer(frame.GetData(), frame.GetSize())) return 0;
    if (!TcpSend(thread)) return 0;
    LogStatus(TcpHexDump(CString::Formatted(" WriteData[%d]:", frame.GetSize()), frame.GetData(), frame.GetSize()));
    return 1;
}

Answer ReceiveTcpAnswer(CTCPThread* thread, ControlFrame::Message expected, CByteArray* frame) {
    BYTE bytes[ControlFrame::READ_LIMIT];
    const int length = TcpReadFrame(thread, bytes, ControlFrame::READ_LIMIT, ControlFrame::STX, ControlFrame::ETX);
    if (length <= 0) return Answer::None;
    if (frame) *frame = CByteArray(std::vector<BYTE>(bytes, bytes + length));
    return ControlFrame::JudgeAnswer(expected, bytes, length);
}

int TcpStillConnected(CTCPThread* thread) {
    if (IsTcpConnected(thread)) return 1;
    LogStatus("Socket was closed");
    return 0;
}

TcpExchangeResult RunTcpExchange(CTCPThread* thread, const TcpExchange& exchange, CByteArray* frame) {
    for (int attempt = 0; attempt < kTcpAnswerTries; ++attempt) {
        if (!TcpStillConnected(thread)) return TcpExchangeResult::Failed;
        if (!SendTcpFrame(thread, exchange.request)) {
            if (exchange.sendFailedText) LogStatus(exchange.sendFailedText);
            return TcpExchangeResult::Failed;
        }
        LogStatus(exchange.sentText);
        if (!TcpStillConnected(thread)) return TcpExchangeResult::Failed;
        switch (ReceiveTcpAnswer(thread, exchange.expected, frame)) {
        case Answer::Ack:
        case Answer::Recognised:
            if (exchange.answeredText) LogStatus(exchange.answeredText);
            return TcpExchangeResult::Answered;
        case Answer::Nack:
            LogStatus(exchange.refusedText);
            return TcpExchangeResult::Refused;
        case Answer::None: break;
        }
    }
    if (exchange.missedText) LogStatus(exchange.missedText);
    return TcpExchangeResult::Failed;
}
