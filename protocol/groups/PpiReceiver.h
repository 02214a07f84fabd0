#pragma once
// Command group 0x21, the system set-up items of PGM 100 to 109: location, rack
// slots, WTIB ports, logical slots, numbering plan type, station numbers, flexible
// numbering plans A, B and C, network settings. The requests' layouts and the
// replies' shapes are the two tables in PpiReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CPpiReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
