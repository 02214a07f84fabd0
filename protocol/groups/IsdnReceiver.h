#pragma once
// Command group 0x26, the ISDN tables of PGM 200 to 202: the ISDN attributes, the COLP
// table and the MSN table. The requests' layouts and the replies' shapes are the two
// tables in IsdnReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CIsdnReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
