#pragma once
// Command group 0x22, the station items: station attributes I, II and III and the
// ISDN station attributes (PGM 111 to 114), station COS, CO line group access, page
// zones and ICM tenancy groups (PGM 116 to 120) so far. The requests' layouts and the
// replies' shapes are the two tables in StnReceiver.cpp; the group's replies in parts
// share the one assembly state of CReplyReceiver.
#include "groups/ReplyReceiver.h"

class CStnReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;

protected:
    void OnOtherStatus(const ReplyShape& shape, const CByteArray& payload, const BYTE* record, int length,
                       BYTE status) override;
};
