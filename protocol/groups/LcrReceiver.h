#pragma once
// Command group 0x28, least-cost routing, PGM 220 to 223: the LCR assignment, the
// leading digit table, the digit modification table and their initialisation. The
// requests' layouts and the replies' shapes are the two tables in LcrReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CLcrReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
