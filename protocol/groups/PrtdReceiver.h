#pragma once
// Command group 0x30, the database print of PGM 451. A print reply is a short
// acknowledgement, delivered as a write answer without an array whatever its code, and
// it ends the print job that the group's builders keep open; it is decoded here rather
// than by the common shapes.
#include "groups/ReplyReceiver.h"

class CPrtdReceiver : public CReplyReceiver {
public:
    using CReplyReceiver::CReplyReceiver;

    int Receive(WORD code, const CByteArray& payload, int pos) override;
    // The header shares its line with the first bytes.
    void TraceReply(CString label, const CByteArray& payload) override;
    // A link that closes or a new log-on also ends the print job: its answer will not come.
    void ResetAssembly() override;
};
