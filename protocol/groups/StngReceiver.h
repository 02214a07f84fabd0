#pragma once
// Command group 0x25, the station groups of PGM 190 and 191: the state of every group
// and the general setting of one (its type, pick-up attribute and members, a long list
// written and read in parts). The requests' layouts and the replies' shapes are the two
// tables in StngReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CStngReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
