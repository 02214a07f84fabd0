#pragma once
// What each wait of an ISDN session waits for, per tool: the awaited event (and its NACK
// where the state tells them apart), which waiting time and retry count apply, and
// whether the last frame goes again on each expiry.
#include "IsdnTimingTable.h"
#include "ControlFrame.h"

// The session's received flags, one per awaited event.
enum class IsdnEvent {
    ListenConf,
    ConnectionUp,
    NegoStart,
    CapiConf,
    ServiceAck,
    ServiceNack,
    VersionInf,
    DatabaseRes,
    StartAck,
    ChecksumAck,
    ChecksumNack,
    RestartAck,
    DataAck,
    DataNack,
    PasswordAck,
    PasswordNack,
    FlashUpAck,
    DataPacket,
    PacketFail,
    LineDisconnected,
    None,
};
inline constexpr int kIsdnEvents = int(IsdnEvent::None);

struct IsdnWaitSpec {
    int state = -1;
    IsdnEvent event = IsdnEvent::None;  // None: the wait ends after one pump
    IsdnEvent nack = IsdnEvent::None;   // set in the states that return 2 or 3
    // ISDN_PHASES: one second and one try (the greeting).
    int phase = ISDN_PHASE_OTHERS;
    bool resend = false;
    bool oneRetryLess = false;    // the system's data packets: the negotiation count less 1
    bool ignoresLineDrop = false;  // LISTEN_CONF comes before there is a line
};

// The state's entry, or null for a number the tool does not use.
const IsdnWaitSpec* FindIsdnWaitSpec(ControlFrame::Tool tool, int state);

// The wait states the data packets use, in each tool's numbering.
struct IsdnPacketStates {
    int dataPcConf;   // CAPI confirmation after DATA_PC
    int dataAnswer;   // DATA_ACK or DATA_NACK
    int answerConf;   // CAPI confirmation after the tool's own DATA_ACK/NACK (Mertok)
    int dataPacket;   // the system's data packet (Mertok)
};
const IsdnPacketStates& PacketStatesOf(ControlFrame::Tool tool);
