#pragma once
// Command group 0x31, the board attributes of PGM 155: the attribute bytes of the
// board in one rack slot, read or written. Its request and reply are in
// BoardReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CBoardReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
