#include "SimSysHandler.h"

#include "core/SimItemStore.h"
#include "core/SimVersion.h"

namespace SimSysHandler {
namespace {
// Every item as the system holds it at its latest version; older versions show the
// leading bytes. Each value stands for an entry of its list on the page.
std::vector<BYTE> Attribute1Default(const SimModel&, const SimItemKey&) {
    // 13 switches, the DISA retry count 3; from 2.2Be voice path and transfer tone, from
    // 2.2Fb the transfer CPT detection.
    return {1, 0, 1, 3, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0};
}
std::vector<BYTE> Attribute2Default(const SimModel&, const SimItemKey&) {
    // ACD print timer 30, VMIB prompt gain 12, timer unit 0; from 2.0Ce the SMDI type
    // and toll check, from 2.2Ah the DSS indication.
    return {1, 0, 1, 1, 0, 1, 1, 0, 1, 30, 0, 12, 1, 0, 1, 1, 1};
}

size_t Attribute1At(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Fb")) return 16;
    return SimVersionAtLeast(version, "2.2Be") ? 15 : 13;
}
size_t Attribute2At(const SimModel&, std::string_view version, BYTE) {
    if (SimVersionAtLeast(version, "2.2Ah")) return 17;
    return SimVersionAtLeast(version, "2.0Ce") ? 16 : 14;
}

// Items that grew with the MPB version hold all their bytes, answer as many as the
// version makes them, and take a write of exactly that many.
constexpr SimStoredItem kItems[] = {
    {.requestCode = 0x2401, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = Attribute1Default, .bytesAt = Attribute1At, .writes = SimWrites::Exactly},
    {.requestCode = 0x2403, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0,
     .defaults = Attribute2Default, .bytesAt = Attribute2At, .writes = SimWrites::Exactly},
};
}  // namespace

size_t Attribute1Bytes(const SimSystem& system) {
    return Attribute1At(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

size_t Attribute2Bytes(const SimSystem& system) {
    return Attribute2At(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimSysHandler
