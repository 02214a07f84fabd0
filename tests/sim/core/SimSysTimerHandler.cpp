#include "SimSysTimerHandler.h"

#include <initializer_list>

#include "core/SimVersion.h"

namespace SimSysTimerHandler {
namespace {
using Bytes = std::vector<BYTE>;

// Each timer a 16-bit value, most significant byte first.
Bytes TimerBytes(std::initializer_list<WORD> timers) {
    Bytes bytes;
    for (WORD t : timers) bytes.insert(bytes.end(), {BYTE(t >> 8), BYTE(t)});
    return bytes;
}

// Every timer starts inside the range its page's value table gives it, and neighbours differ.
Bytes Timers1Default(const SimModel&, const SimItemKey&) {
    return TimerBytes({30, 45, 15, 180, 3, 300, 60, 5, 60, 10, 60, 5, 10, 30, 30, 60, 600, 30, 10, 60, 10, 120});
}
Bytes Timers2Default(const SimModel&, const SimItemKey&) {
    return TimerBytes({10, 3, 20, 5, 120, 10, 10, 10, 5, 30, 5, 8, 15, 40, 6, 20});
}
Bytes Timers3Default(const SimModel&, const SimItemKey&) {
    return TimerBytes({80, 10, 40, 30, 5, 30, 30, 5, 10, 10, 60, 15});
}

size_t Timers1At(const SimModel&, std::string_view, BYTE) { return 2 * 22; }
size_t Timers2At(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Fb")) return 2 * 16;
    if (SimVersionAtLeast(version, "2.2Ba")) return 2 * 15;
    return SimVersionAtLeast(version, "2.2Ah") ? 2 * 14 : 2 * 13;
}
size_t Timers3At(const SimModel&, std::string_view, BYTE) { return 2 * 12; }

// Counted records (length, item, op, values), item 0 only; a read answers every timer of
// the version, a write must carry exactly as many.
constexpr SimStoredItem Timers(WORD code, SimItemStore::Defaults defaults,
                               size_t (*bytesAt)(const SimModel&, std::string_view, BYTE)) {
    return {.requestCode = code, .form = SimForm::Counted, .firstItem = 0, .lastItem = 0, .defaults = defaults,
            .bytesAt = bytesAt, .writes = SimWrites::Exactly};
}

constexpr SimStoredItem kItems[] = {
    Timers(0x2701, Timers1Default, Timers1At),  // PGM 180
    Timers(kTimers2, Timers2Default, Timers2At),  // PGM 181
    Timers(0x2705, Timers3Default, Timers3At),  // PGM 182
};
}  // namespace

size_t Timers2Count(const SimSystem& system) {
    return Timers2At(system.Model(), SimMpbVersion(system.VersionText()), 0) / 2;
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimSysTimerHandler
