#pragma once
// Command group 0x2D, the network settings of a VoIP board (PGM 340). The request's
// layout and the reply's shape are the two tables in VoipReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CVoipReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
