#pragma once
// Command group 0x2B, the hotel items of PGM 300 to 308: the hotel attributes per
// payment bin and the per-room items of a station range. The requests' layouts and the
// replies' shapes are the two tables in HtlReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CHtlReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
