#pragma once
// Command group 0x29, the toll tables of PGM 224 to 226: the exception tables, the
// canned tables and the emergency codes. The requests' layouts and the replies' shapes
// are the two tables in TtReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CTtReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
