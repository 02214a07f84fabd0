/*
 * Answers from constant tables what an ISDN session awaits in a numbered state. The tool picks the
 * table and the state number picks the row, so one number can mean different waits: 9 is a CAPI
 * confirmation for Mertok but the service answer for Pellan. PacketStatesOf names the rows of the
 * data packets, so its numbers must change together with the tables.
 */
#include "IsdnWaitStates.h"

namespace {
using E = IsdnEvent;
// One past the last real phase: it must be tested for before a phase indexes waitSeconds or
// retryCount, which have six entries.
constexpr int kGreeting = ISDN_PHASES;

// Trailing flags left out of a row are false. Row 22 alone sets oneRetryLess: a negotiation count
// of 3 becomes 2.
constexpr IsdnWaitSpec kMertok[] = {
    {0, E::ListenConf, E::None, ISDN_PHASE_OTHERS, false, false, true},
    {1, E::ConnectionUp, E::None, ISDN_PHASE_LINE_CONNECTION, false},
    {2, E::NegoStart, E::None, kGreeting, false},
    {3, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {4, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {5, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {6, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {9, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {10, E::ServiceAck, E::ServiceNack, ISDN_PHASE_NEGOTIATION, true},
    {11, E::VersionInf, E::None, ISDN_PHASE_NEGOTIATION, true},
    {12, E::DatabaseRes, E::None, ISDN_PHASE_NEGOTIATION, true},
    {13, E::StartAck, E::None, ISDN_PHASE_NEGOTIATION, true},
    {16, E::DataAck, E::DataNack, ISDN_PHASE_DATA_TRANSFER, true},
    {18, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {19, E::PasswordAck, E::PasswordNack, ISDN_PHASE_NEGOTIATION, true},
    {22, E::DataPacket, E::None, ISDN_PHASE_NEGOTIATION, false, true},
    {23, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {24, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
};

constexpr IsdnWaitSpec kPellan[] = {
    {0, E::ListenConf, E::None, ISDN_PHASE_OTHERS, false, false, true},
    {1, E::ConnectionUp, E::None, ISDN_PHASE_LINE_CONNECTION, false},
    {2, E::NegoStart, E::None, kGreeting, false},
    {3, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {4, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {5, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {6, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {7, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {8, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {9, E::ServiceAck, E::ServiceNack, ISDN_PHASE_NEGOTIATION, true},
    {10, E::VersionInf, E::None, ISDN_PHASE_NEGOTIATION, true},
    {11, E::StartAck, E::None, ISDN_PHASE_NEGOTIATION, true},
    {12, E::ChecksumAck, E::ChecksumNack, ISDN_PHASE_CHECKSUM, true},
    {13, E::RestartAck, E::None, ISDN_PHASE_OTHERS, true},
    {14, E::DataAck, E::DataNack, ISDN_PHASE_DATA_TRANSFER, true},
    {16, E::CapiConf, E::None, ISDN_PHASE_OTHERS, false},
    {17, E::PasswordAck, E::PasswordNack, ISDN_PHASE_NEGOTIATION, true},
    {18, E::None, E::None, ISDN_PHASE_OTHERS, false},
    {19, E::FlashUpAck, E::None, ISDN_PHASE_OTHERS, true},
};

// Compares state numbers because they have gaps and are not indexes: Mertok's state 9 sits at
// index 7. The pointer stays valid, as the tables are static.
template <std::size_t N>
const IsdnWaitSpec* Find(const IsdnWaitSpec (&specs)[N], int state) {
    for (const IsdnWaitSpec& wait : specs)
        if (wait.state == state) return &wait;
    return nullptr;
}
}  // namespace

const IsdnWaitSpec* FindIsdnWaitSpec(ControlFrame::Tool tool, int state) {
    return tool == ControlFrame::Tool::Mertok ? Find(kMertok, state) : Find(kPellan, state);
}

const IsdnPacketStates& PacketStatesOf(ControlFrame::Tool tool) {
    static constexpr IsdnPacketStates kMertokStates{9, 16, 23, 22};
    // No row has state -1, so looking up either of the last two for Pellan gives null.
    static constexpr IsdnPacketStates kPellanStates{8, 14, -1, -1};
    return tool == ControlFrame::Tool::Mertok ? kMertokStates : kPellanStates;
}
