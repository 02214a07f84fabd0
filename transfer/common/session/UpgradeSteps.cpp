/*
 * Builds the three requests that follow an image transfer and runs each through RunLinkExchange
 * with the link and texts the caller supplies.
 */
#include "UpgradeSteps.h"

#include <utility>

#include "core/Sync.h"

namespace {
using ControlFrame::Message;

// The MPB is given time to sum the image before it is asked for the result.
constexpr int BEFORE_VERIFY_MS = 2000;

// The exchange is taken by value, so filling in the request leaves the caller's texts ready for
// another round. A refusal, a failure and a missing answer all come back as 0.
int Exchange(CSessionLink& link, LinkExchange exchange, CByteArray request, Message expected) {
    exchange.request = std::move(request);
    exchange.expected = expected;
    return RunLinkExchange(link, exchange) == LinkExchangeResult::Answered ? 1 : 0;
}
}  // namespace

// The wait comes once, ahead of the exchange, and is not repeated with its tries.
int VerifyImage(CSessionLink& link, const UpgradeStepTexts& texts, WORD imageSum) {
    ::Sleep(BEFORE_VERIFY_MS);
    return Exchange(link, texts.verify, ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_IMAGE, imageSum),
                    Message::ChecksumAck);
}

int RequestRestart(CSessionLink& link, const UpgradeStepTexts& texts) {
    return Exchange(link, texts.restart, ControlFrame::BuildRestartReq(), Message::RestartAck);
}

int RequestFlash(CSessionLink& link, const UpgradeStepTexts& texts) {
    return Exchange(link, texts.flash, ControlFrame::BuildFlashUpReq(), Message::FlashUpAck);
}
