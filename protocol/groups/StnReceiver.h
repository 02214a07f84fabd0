#pragma once
// Command group 0x22, the station items: station attributes I, II and III and the
// ISDN station attributes (PGM 111 to 114) so far. The requests' layouts and the
// replies' shapes are the two tables in StnReceiver.cpp; the group's replies in parts
// share the one assembly state of CReplyReceiver.
#include "groups/ReplyReceiver.h"

class CStnReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
