#pragma once
// The data phase of a serial or modem session: one ZMODEM transfer of a file region over
// the session's port, run in the transfer dialog on the user-interface thread while the
// session thread waits.
#include "common/zmodem/ZmodemTransfer.h"

class CSessionContext;
class CSerialPort;

struct SerialDataRequest {
    bool send = true;        // false: receive into the file
    const char* fileName = "";
    long long offset = 0;    // the region of the file moved
    long long size = -1;     // -1: the whole file (an image)
    TransportCode transport = TRANSPORT_SERIAL;
};

// The transfer's result code: 0 for success; result, when given, gets the whole outcome.
int RunSerialDataPhase(CSessionContext& context, CSerialPort& port, const SerialDataRequest& request,
                       ZmodemResult* result = nullptr);

// The transport code of a connection type: the modem's, or the serial line's.
TransportCode SerialTransportOf(int connectionType);
