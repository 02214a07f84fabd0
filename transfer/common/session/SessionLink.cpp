/*
 * Carries out one request and its answer over any link, logging each outcome with the exchange's
 * own text, where a null text logs nothing. Only silence leads to another try; a failed send, a
 * refusal or, if watched, a dropped line ends the exchange at once.
 */
#include "SessionLink.h"

#include "SessionLog.h"

using ControlFrame::Answer;

LinkExchangeResult RunLinkExchange(CSessionLink& link, const LinkExchange& exchange, CByteArray* frame) {
    auto log = [](const char* text) {
        if (text) LogStatus(text);
    };
    for (int attempt = 0; attempt < exchange.tries; ++attempt) {
        if (exchange.watchLine && !link.StillUp()) return LinkExchangeResult::Failed;
        if (!link.Send(exchange.request)) {
            log(exchange.sendFailedText);
            return LinkExchangeResult::Failed;
        }
        log(exchange.sentText);
        // Checked again after sending, so a line that dropped meanwhile is not waited on for an
        // answer.
        if (exchange.watchLine && !link.StillUp()) return LinkExchangeResult::Failed;
        switch (link.Receive(exchange.expected, exchange.rereadBelow, frame)) {
        case Answer::Ack:
        case Answer::Recognised: log(exchange.answeredText); return LinkExchangeResult::Answered;
        case Answer::Nack: log(exchange.refusedText); return LinkExchangeResult::Refused;
        case Answer::None: break;
        }
    }
    log(exchange.missedText);
    return LinkExchangeResult::Unanswered;
}
