#pragma once
// Command group 0x2A, tables, PGM 227 to 235: the authorization codes, the customer call
// routing tables, the executive/secretary pairs, the DID digit conversion and the tables
// that follow them. The requests' layouts and the replies' shapes are the two tables in
// TblReceiver.cpp.
#include "groups/ReplyReceiver.h"

class CTblReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
};
