#pragma once
// What a ZMODEM transfer shows while it runs: the texts of the ZMODEM dialog's fields
// and the values the progress dialog reads on its timer. Handed out as a copy.
#include <cstdint>

#include "core/CString.h"

struct ZmodemProgress {
    // Field texts, formatted as the dialog shows them; empty until first set.
    CString protocol;         // "Send ZMODEM32" / "Receive ZMODEM32", then the link line
    CString status;           // the last logged line
    CString fileName;
    CString fileSize;         // "%ld bytes"
    CString subPacketLength;  // "%d bytes"
    CString bytesTried;       // "%ld bytes"
    CString cps;              // "%d CPS"
    CString position;         // "%ld bytes"
    CString estimatedTime;    // "%02d:%02d.%02ld"
    CString retries;          // "%d/%d"

    // The percent bar.
    int barRange = 100;
    int barPosition = 0;

    // The session's progress values: the current position and the total errors.
    std::int32_t currentBytes = 0;
    int totalRetries = 0;

    // Grows with every change, so a reader on a timer can skip an unchanged snapshot.
    unsigned serial = 0;
};
