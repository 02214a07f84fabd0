/*
 * Runs the opening exchanges of a session in a fixed order, handing each request to
 * RunLinkExchange and returning 0 at the first one that is not answered. Only an unanswered boot
 * ROM check goes round again, starting from the service request. The Negotiation passed in
 * supplies the texts, the password and the check of the version.
 */
#include "Negotiation.h"

#include "SessionLog.h"
#include "SessionState.h"

using ControlFrame::Answer;
using ControlFrame::Message;

int Negotiate(CSessionLink& link, const Negotiation& n) {
    if (!link.StillUp()) return 0;
    if (link.Receive(Message::NegoStart, 0, nullptr) == Answer::Recognised) LogStatus("Nego_start was received");
    else LogStatus(n.negoStartMissed);

    const LinkExchange password{ControlFrame::BuildPasswordReq(n.password), "..Password is being confirmed",
                                Message::PasswordAck, " : Password was confirmed", " : Password-confirming fail!"};
    if (RunLinkExchange(link, password) != LinkExchangeResult::Answered) return 0;

    for (int bootRomMisses = 0;;) {
        // Built afresh each round, so a repeat round has at most one try less, however many misses
        // came before.
        LinkExchange service{ControlFrame::BuildServiceReq(n.service), n.serviceRequested, Message::ServiceAck,
                             n.serviceConfirmed, " : Service-confirming fail!"};
        if (bootRomMisses > 0 && n.bootRomMissCostsServiceTry) --service.tries;
        if (RunLinkExchange(link, service) != LinkExchangeResult::Answered) return 0;

        CByteArray frame;
        const LinkExchange version{ControlFrame::BuildVersionReq(), "..Version is being requested",
                                   Message::VersionInf, nullptr, ""};
        if (RunLinkExchange(link, version, &frame) != LinkExchangeResult::Answered) return 0;
        const CString text = ControlFrame::VersionText(frame.GetData(), int(frame.GetSize()));
        LogStatus(CString::Formatted(" : Got version [%s]", text.c_str()));
        SetSystemVersionText(text);
        // Asked again on every repeat round, since the version is requested anew each time.
        if (!n.versionTaken(text)) return 0;
        if (!n.upgrade) return link.StillUp() ? 1 : 0;

        const LinkExchange start{ControlFrame::BuildStartReq(n.service), ".Start was requested", Message::StartAck,
                                 " : Ready to start", ""};
        if (RunLinkExchange(link, start) != LinkExchangeResult::Answered) return 0;

        LinkExchange bootRom{ControlFrame::BuildChecksumInf(ControlFrame::CHECKSUM_BOOT_ROM, 0),
                             ".Checking Boot ROM Checksum", Message::ChecksumAck, " : Boot ROM confirmed",
                             " : Boot ROM-confirming fail"};
        // One try per round: a miss goes back through service, version and start before the next
        // check.
        bootRom.tries = 1;
        switch (RunLinkExchange(link, bootRom)) {
        case LinkExchangeResult::Answered: return link.StillUp() ? 1 : 0;
        case LinkExchangeResult::Unanswered:
            // With bootRomRounds 3 the first two misses go round again and the third returns 0;
            // with 0 or 1 the first miss already ends it.
            if (++bootRomMisses >= n.bootRomRounds) return 0;
            break;
        // A refusal or a failed link ends at once; only silence earns another round.
        default: return 0;
        }
    }
}
