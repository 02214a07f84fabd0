#pragma once
// The pacing of one send session: a pause after every data sub-packet, a ZCRCQ every
// n sub-packets, the sub-packet length, and how the first two adapt to the link.
#include "core/WinTypes.h"

struct ZmodemTuning {
    enum class Adaptation { None, Lan, Modem };
    // Whose sender: Mertok's ZmodemSendThread or Pellan's PacedZmodemSendThread, which
    // differ in their texts, their failure codes and how the region's end is sent.
    enum class Sender { Mertok, Pellan };

    int packetDelay = 0;       // ms after every data sub-packet
    int zcrcqInterval = 25;    // every n-th sub-packet ends with ZCRCQ
    int subPacketLength = 1024;
    Adaptation adaptation = Adaptation::None;
    int modemMaximum = 4;      // highest interval on a modem line
    bool traced = false;       // the first pair goes to the trace as well
    Sender sender = Sender::Mertok;
};

// The pacing of a send by tool, the tool's own SystemType number (Mertok 0 VARO-M,
// 1 VARO-MX, 2 VARO-S; Pellan 0 VARO-M, 1 VARO-S, 2 VARO-MX), the link's TransportCode
// and the baud index (0..6 for 1200..57600 baud).
ZmodemTuning LookUpZmodemTuning(ZmodemTuning::Sender tool, int systemType, WORD transport, int baudIndex);
