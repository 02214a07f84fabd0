#pragma once
// One request and its answer over whatever link a session runs on. Every session step
// that sends a control frame and waits for its answer (tried a few times, with the texts
// its link logs) goes through RunLinkExchange; a link kind takes part by deriving from
// CSessionLink with its own still-up check, send and receive, and handing that to the
// shared steps (RunLinkExchange, CDbBlockConfirm, UpgradeSteps).
#include "ControlFrame.h"
#include "core/CString.h"

class CSessionLink {
public:
    virtual ~CSessionLink() = default;
    // False when the line or socket is gone (the link logs what it must); the step ends.
    virtual bool StillUp() = 0;
    // 1 when the frame went out, 0 when not.
    virtual int Send(const CByteArray& frame) = 0;
    // One answer read and judged against the expected message. rereadBelow > 0 asks a link
    // that reads frames piecewise to read once more when the first read gave fewer bytes;
    // frame, when given, receives the judged frame.
    virtual ControlFrame::Answer Receive(ControlFrame::Message expected, int rereadBelow, CByteArray* frame) = 0;
};

inline constexpr int kLinkAnswerTries = 3;

// A request and the answer it waits for, with the texts the session logs. A null text is
// not logged.
struct LinkExchange {
    CByteArray request;
    const char* sentText = "";      // logged once the request is sent
    ControlFrame::Message expected = ControlFrame::Message::NegoStart;
    const char* answeredText = "";  // logged on the answer (the ACK); null: the caller logs
    const char* refusedText = "";   // logged on a NACK
    const char* missedText = nullptr;      // logged on the last miss
    const char* sendFailedText = nullptr;  // logged when the request cannot be sent
    int tries = kLinkAnswerTries;
    int rereadBelow = 0;
    // Whether the link is asked if it is still up before each send and each receive.
    bool watchLine = true;
};

enum class LinkExchangeResult { Answered, Refused, Failed, Unanswered };

// Sends the request and receives its answer; a missing answer sends the request again
// until the tries are used up (Unanswered). A send failure or a link that is down fails at
// once, a NACK refuses. frame receives the answer.
LinkExchangeResult RunLinkExchange(CSessionLink& link, const LinkExchange& exchange, CByteArray* frame = nullptr);
