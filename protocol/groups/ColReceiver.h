#pragma once
// Command group 0x23, the CO line items: the CO service type and its sub-attributes
// (PGM 140), CO line attributes I and II and the ISDN CO line attributes (PGM 141 to
// 143), the ring assignment and its display (144, 145, the display collected from its
// parts), ISDN attributes II, the MSN tables and AC15 (146, 147, 149). The requests'
// layouts and the replies' shapes are the two tables in ColReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CColReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
