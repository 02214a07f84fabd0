#pragma once
// Command group 0x22, the station items: station ID assignment and its detail query
// (PGM 110), station attributes I, II and III, the ISDN station attributes, the
// flexible buttons, station COS, CO line group access, page zones, ICM tenancy groups
// (PGM 111 to 120), preset call forward and hot/warm line (PGM 121, 122), CTI attributes,
// SMDR account group, DSS copy and the two station displays (PGM 123 to 131). The
// requests' layouts and the replies' shapes are the two tables in StnReceiver.cpp; the group's replies in parts
// share the one assembly state of CReplyReceiver.
#include "groups/ReplyReceiver.h"

class CStnReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
