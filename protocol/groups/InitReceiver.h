#pragma once
// Command group 0x2F, the database initialisation of PGM 450. Its reply carries no
// status, only the initialisation code and the system's 16-bit result, which travels as
// the message's wParam: it is decoded here rather than by the common shapes.
#include "groups/ReplyReceiver.h"

class CInitReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
