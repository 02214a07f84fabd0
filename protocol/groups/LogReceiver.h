#pragma once
// Command group 0x20, log-on and control: the log-on with the administration
// password, log-off, log-on state, MPB version and the special command. The
// requests' bytes and the replies' handling are the two tables in LogReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CLogReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
    // The reply trace alone; Receive sends the monitor copy after it where due.
    void TraceReply(CString label, const CByteArray& payload) override;
};
