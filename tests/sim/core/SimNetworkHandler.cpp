#include "SimNetworkHandler.h"

#include <algorithm>

#include "core/SimVersion.h"

namespace SimNetworkHandler {
namespace {
using Bytes = std::vector<BYTE>;

bool OfficeSystem(const SimModel& model, std::string_view) { return !IsHotel(model); }
// The centralized attendant assignment is gone from 2.2Aa.
bool HasAttendantAssignment(const SimModel& model, std::string_view version) {
    return !IsHotel(model) && !SimVersionAtLeast(version, "2.2Aa");
}

// Network on, retry count 3, CNIP on, CONP off, FAC, CAS off, VPN on; from 2.2Bc the
// call-control retain mode on.
Bytes BasicDefault(const SimModel&, const SimItemKey&) { return {1, 3, 1, 0, 1, 0, 1, 1}; }
size_t BasicAt(const SimModel&, std::string_view version, BYTE) { return SimVersionAtLeast(version, "2.2Bc") ? 8 : 7; }

// RERT, TCP port 5000, UDP port 5001, BLF manager 192.168.1.10, a BLF status for 3
// seconds, multicast 239.1.1.1, the recall timer 60.
Bytes SupplementaryDefault(const SimModel&, const SimItemKey&) {
    return {1, 0x13, 0x88, 0x13, 0x89, 192, 168, 1, 10, 3, 239, 1, 1, 1, 0x00, 60};
}
size_t SupplementaryAt(const SimModel&, std::string_view, BYTE) { return 16; }

// Per CO line: a network CO group of its own, OutSend on for odd lines, OutTrans off,
// and from 2.2Ah the CO type, NET for even lines.
Bytes CoLineDefault(const SimModel&, const SimItemKey& key) {
    return {BYTE(key.key % 25), BYTE(key.key % 2), 0, BYTE(key.key % 2 == 0)};
}
size_t CoLineAt(const SimModel&, std::string_view version, BYTE) { return SimVersionAtLeast(version, "2.2Ah") ? 4 : 3; }

// CAS table index 5, VPN CO group 2, the prefix "9".
Bytes AttendantDefault(const SimModel&, const SimItemKey&) { return {5, 2, 9, 0, 0, 0, 0, 0, 0, 0}; }
size_t AttendantAt(const SimModel&, std::string_view, BYTE) { return 10; }

// A numbering plan bin: net CO group 255 (none), no alternate dial bin, NET, no
// destination, no code, no repeat, PRI, and no address part. Bin 0 holds group 1,
// alternate dial bin 2000, destination 10.0.0.2, the code "7" and the calling number
// "100" as its address part, after the fixed bytes of the latest version.
Bytes NumberingPlanDefault(const SimModel&, const SimItemKey& key) {
    Bytes bin(26, 0);
    bin[0] = 255;
    bin[1] = bin[2] = 0xFF;
    if (key.item != 0) return bin;
    bin = {1, 0x07, 0xD0, 0, 10, 0, 0, 2, 7};
    bin.resize(26, 0);
    bin.insert(bin.end(), {1, 10, 10});
    return bin;
}
size_t NumberingPlanAt(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Ba")) return 26;
    return SimVersionAtLeast(version, "2.1Aa") ? 25 : 24;
}
// A calling number of up to 16 digits or four addresses.
constexpr size_t kAddressPart = 16;
constexpr size_t kPlanUsage = 3, kPlanFixedBytes = 26;

// From 2.2Ah to below 2.2Ba a bin holds four addresses, while a write of one whose system
// usage is PSTN carries the first alone: the other three stay as they were, and the
// part is answered whole.
void KeepAddresses(std::string_view version, const Bytes& before, Bytes& stored) {
    if (!SimVersionAtLeast(version, "2.2Ah") || SimVersionAtLeast(version, "2.2Ba") || stored.at(kPlanUsage) == 0)
        return;
    Bytes part = before.size() > kPlanFixedBytes ? Bytes(before.begin() + kPlanFixedBytes, before.end()) : Bytes{};
    part.resize(kAddressPart, 0);
    std::copy(stored.begin() + kPlanFixedBytes, stored.end(), part.begin());
    stored.resize(kPlanFixedBytes);
    stored.insert(stored.end(), part.begin(), part.end());
}

// A routing table entry: the 16-bit value the reply leads with (written as sub and the
// first byte of word1), then the bytes; kept as written.
constexpr size_t kRoutingEntries = 72;

// The system reads each record by the item's layout, not by its length byte; a write of
// another length than the version's is refused.
constexpr SimStoredItem kItems[] = {
    {.requestCode = kBasicAttributes, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = BasicDefault, .bytesAt = BasicAt, .writes = SimWrites::Exactly, .has = OfficeSystem},
    // A write carries the mode and the two ports before the bytes, as a read answers them.
    {.requestCode = kSupplementaryAttributes, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = SupplementaryDefault, .bytesAt = SupplementaryAt, .writes = SimWrites::Exactly, .has = OfficeSystem},
    // A range: a read answers its first line's values, a write sets every line of it.
    {.requestCode = kCoLineAttributes, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = CoLineDefault, .bytesAt = CoLineAt, .writes = SimWrites::Exactly, .keys = SimKeys::CoLines,
     .has = OfficeSystem},
    {.requestCode = kAttendantAssignment, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = AttendantDefault, .bytesAt = AttendantAt, .writes = SimWrites::Exactly,
     .has = HasAttendantAssignment},
    // A write carries the net CO group and the alternate dial bin before the bytes, as a
    // read answers them; the address part after the version's bytes is the bin's tail.
    {.requestCode = kNumberingPlan, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = kNumberingPlanBins - 1,
     .defaults = NumberingPlanDefault, .bytesAt = NumberingPlanAt, .writes = SimWrites::AtLeast,
     .tailBytes = kAddressPart, .has = OfficeSystem, .keptOver = KeepAddresses},
    {.requestCode = kRoutingTable, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = kRoutingEntries - 1,
     .maxBytes = 3 + kAddressPart, .writes = SimWrites::UpTo, .minBytes = 3, .has = OfficeSystem},
};
}  // namespace

bool IsHotel(const SimModel& model) {
    return model.categoryCode == 48 || model.categoryCode == 64 || model.categoryCode == 112;
}

size_t NumberingPlanBytes(const SimSystem& system) {
    return NumberingPlanAt(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimNetworkHandler
