/*
 * Picks the starting pace, sub-packet length and adaptation of a send from fixed tables.
 * LookUpZmodemTuning first reduces the tool's system number and the link code to two enums and
 * clamps the baud index, so the helpers can index their tables without checks of their own.
 * Nothing is stored between calls, and equal arguments give equal tunings.
 */
#include "ZmodemTuning.h"

#include <algorithm>

namespace {
enum class Model { VaroM, VaroMX, VaroS };
enum class Link { Serial, Lan, Modem };

// Numbers outside 0..2 take the nearest end, so 7 gives VARO-S for Mertok and VARO-MX for Pellan.
Model ModelOf(ZmodemTuning::Sender tool, int systemType) {
    static constexpr Model kMertok[3] = {Model::VaroM, Model::VaroMX, Model::VaroS};
    static constexpr Model kPellan[3] = {Model::VaroM, Model::VaroS, Model::VaroMX};
    const int i = std::clamp(systemType, 0, 2);
    return tool == ZmodemTuning::Sender::Pellan ? kPellan[i] : kMertok[i];
}

// The high byte is compared whole, not bit by bit: 0x400 gives 0x04, the LAN, while a byte that is
// neither 0x04 nor 0x08 counts as serial.
Link LinkOf(WORD transport) {
    switch (transport >> 8) {
    case 0x04: return Link::Lan;
    case 0x08: return Link::Modem;
    default: return Link::Serial;
    }
}

struct Pace {
    int interval;
    int delay;
    bool traced;
};

// Serial by baud index: Mertok VARO-MX and VARO-S, Pellan VARO-S; always traced.
constexpr Pace kSerialByBaud[7] = {{1600, 0, true}, {800, 0, true}, {400, 0, true}, {400, 0, true},
                                   {200, 0, true},  {100, 40, true}, {200, 30, true}};
// With these lengths VARO-S sends 51200 bytes from one ZCRCQ to the next at index 0 (1600 x 32)
// and 25600 at index 5 (100 x 256).
constexpr int kVaroSSerialLength[7] = {32, 64, 128, 128, 128, 256, 256};
constexpr int kBaud9600Index = 3;

Pace InitialPace(ZmodemTuning::Sender tool, Model model, Link link, int baud) {
    const bool pellan = tool == ZmodemTuning::Sender::Pellan;
    switch (link) {
    case Link::Serial:
        if (model == Model::VaroM) return {25, pellan ? 1 : 0, false};
        if (pellan && model == Model::VaroMX) return {25, 1, false};
        return kSerialByBaud[baud];
    case Link::Lan:
        if (model == Model::VaroM) return {100, 1, false};
        if (pellan && model == Model::VaroMX) return {10000, 40, true};
        return {100000, 60, pellan};
    case Link::Modem:
        if (model == Model::VaroM || (pellan && model == Model::VaroMX)) return {4, 10, false};
        return {pellan ? 70 : 50, 10, false};
    }
    // Reached only by a value outside the enum, since each named link returns above.
    return {25, 0, false};
}

int SubPacketLength(Model model, Link link, int baud) {
    switch (link) {
    case Link::Serial:
        if (model == Model::VaroS) return kVaroSSerialLength[baud];
        return baud > kBaud9600Index ? 1024 : 256;
    case Link::Lan: return model == Model::VaroS ? 1024 : 256;
    case Link::Modem: return 512;
    }
    return 1024;
}
}  // namespace

ZmodemTuning LookUpZmodemTuning(ZmodemTuning::Sender tool, int systemType, WORD transport, int baudIndex) {
    const Model model = ModelOf(tool, systemType);
    const Link link = LinkOf(transport);
    const int baud = std::clamp(baudIndex, 0, 6);
    const Pace pace = InitialPace(tool, model, link, baud);

    ZmodemTuning tuning;
    tuning.sender = tool;
    tuning.zcrcqInterval = pace.interval;
    tuning.packetDelay = pace.delay;
    tuning.traced = pace.traced;
    tuning.subPacketLength = SubPacketLength(model, link, baud);
    if (link == Link::Modem) {
        tuning.adaptation = ZmodemTuning::Adaptation::Modem;
        // For VARO-S the ceiling equals the interval InitialPace starts with, 70 or 50.
        tuning.modemMaximum = model != Model::VaroS ? 4 : (tool == ZmodemTuning::Sender::Pellan ? 70 : 50);
    } else if (link == Link::Lan && model != Model::VaroS) {
        tuning.adaptation = ZmodemTuning::Adaptation::Lan;
    }
    return tuning;
}
