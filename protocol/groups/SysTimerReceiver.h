#pragma once
// Command group 0x27, the three tables of system timers of PGM 180 to 182. The requests'
// layouts and the replies' shapes are the two tables in SysTimerReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CSysTimerReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
