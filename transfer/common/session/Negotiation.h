#pragma once
// The negotiation every serial, modem and LAN session opens with, over its own link:
// NEGO_START (its absence does not stop the session), the password, the service and the
// version, whose text the session checks; Pellan then asks to start and has the boot ROM
// checked. Each request is tried three times; a NACK or a line that is gone ends it.
#include <functional>

#include "SessionLink.h"

struct Negotiation {
    const char* negoStartMissed;   // logged when no NEGO_START came
    const char* serviceRequested;  // logged when SERVICE_REQ went out
    const char* serviceConfirmed;  // logged on SERVICE_ACK
    const CString& password;
    BYTE service;
    // Takes the system's version text (already logged and shown); false refuses it.
    std::function<bool(const CString& version)> versionTaken;
    // Pellan: START_REQ and the boot ROM check follow the version. A boot ROM check that
    // is not answered asks for the service again, for at most bootRomRounds rounds.
    bool upgrade = false;
    int bootRomRounds = 0;
    // Serial lines count the unanswered boot ROM check as a miss of the service request
    // that follows, which then has a try less; the LAN starts it afresh.
    bool bootRomMissCostsServiceTry = false;
};

// 1 negotiated, 0 failed or refused.
int Negotiate(CSessionLink& link, const Negotiation& negotiation);
