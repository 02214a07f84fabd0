#pragma once
// Command group 0x2C, the networking items of PGM 320 to 325: basic and supplementary
// attributes, CO line attributes, the centralized attendant assignment. The requests'
// layouts and the replies' shapes are the two tables in NetworkReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CNetworkReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
