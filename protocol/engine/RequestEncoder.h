#pragma once
// The one encoder of request records: a record's bytes as a builder appends them, and
// the send that traces them and writes them in one link frame. Each command group's
// builders derive from it (virtually, so that CPacketBuffer, which gathers them all,
// holds one record).
#include <span>

#include "core/Collections.h"
#include "core/CString.h"

struct RequestLayout;

class CRequestEncoder : public CByteArray {
public:
    // Most significant byte first.
    void AppendWord(WORD value);
    void AppendBytes(const CByteArray& bytes);
    // Traces the record under label and sends it; on failure the host gets
    // WM_PROTOCOL_LINE_LOST. Non-zero when the frame was written to a link. A record
    // longer than a frame's payload is not sent: its refusal is traced, 0 returned.
    int SendRequest(CString label);
    // Appends the record of layout for the operation op (item and data as its row
    // says) and sends it with the row's label. counted: the n of a row's own length
    // rule, where the data packs the host's values (-1: the data bytes).
    int SendRecord(const RequestLayout& layout, BYTE item, BYTE op, const CByteArray& data, int counted = -1);
    // The same for the row of code in a group's table; 0, nothing sent, when it has none.
    int SendRecord(std::span<const RequestLayout> layouts, WORD code, BYTE item, BYTE op, const CByteArray& data,
                   int counted = -1);
};

// Hands payload to the engine as it is (no trace); posts WM_PROTOCOL_LINE_LOST when
// it was not written.
int SendPayloadOrReportLost(const CByteArray& payload);
// False, with the trace line "<header> not sent: ..." telling why, when payload is
// longer than a frame holds; such a payload must not be sent.
bool FitsOneFrame(const CByteArray& payload, const CString& header);
