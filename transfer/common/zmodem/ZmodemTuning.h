#pragma once
// The pacing of one send session: a pause after every data sub-packet, a ZCRCQ every
// n sub-packets, the sub-packet length, and how the first two adapt to the link.
struct ZmodemTuning {
    enum class Adaptation { None, Lan, Modem };

    int packetDelay = 0;       // ms after every data sub-packet
    int zcrcqInterval = 25;    // every n-th sub-packet ends with ZCRCQ
    int subPacketLength = 1024;
    Adaptation adaptation = Adaptation::None;
    int modemMaximum = 4;      // highest interval on a modem line
    bool traced = false;       // the first pair goes to the trace as well
};
