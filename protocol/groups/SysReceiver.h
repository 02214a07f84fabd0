#pragma once
// Command group 0x24, the system items of PGM 160 to 179 and 185 to 187. The requests'
// layouts and the replies' shapes are the two tables in SysReceiver.cpp; each item's
// rows join them with its page.
#include "groups/ReplyReceiver.h"

class CSysReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
