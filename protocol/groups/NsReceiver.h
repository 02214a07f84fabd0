#pragma once
// Command group 0x2E, the nation-specific settings of PGM 400 to 423: receive and
// transmit gains, tone and ring frequencies and the ACNR tone cadence. Every item has
// the same request and reply shape; the two tables in NsReceiver.cpp list them.
#include "groups/ReplyReceiver.h"

class CNsReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
