#include "SimVoipHandler.h"

#include "core/SimNetworkHandler.h"
#include "core/SimVersion.h"

namespace SimVoipHandler {
namespace {
using Bytes = std::vector<BYTE>;

// The board number: the rack slot from 2.2Aa, a board index below; the largest rack has
// 54 slots.
constexpr BYTE kLastBoard = 54;
constexpr size_t kPassword = 10;

bool OfficeSystem(const SimModel& model, std::string_view) { return !SimNetworkHandler::IsHotel(model); }

// Each board its own address 192.168.0.(100 + board), gateway 192.168.0.1, mask
// 255.255.255.0, DNS 192.168.0.2; G.729, gain 31, TOS off; the trace password "voib".
Bytes NetSettingDefault(const SimModel&, const SimItemKey& key) {
    return {192, 168, 0, BYTE(100 + key.item), 192, 168, 0, 1, 255, 255, 255, 0, 192, 168, 0, 2,
            2, 31, 0, 0, 0, 'v', 'o', 'i', 'b'};
}
size_t NetSettingAt(const SimModel&, std::string_view version, BYTE) {
    return SimVersionAtLeast(version, "2.0Ba") ? 21 : 16;
}

// The trace password follows the version's bytes as the entry's tail.
constexpr SimStoredItem kItems[] = {
    {.requestCode = kNetSetting, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = kLastBoard,
     .defaults = NetSettingDefault, .bytesAt = NetSettingAt, .writes = SimWrites::AtLeast, .tailBytes = kPassword,
     .has = OfficeSystem},
};
}  // namespace

size_t NetSettingBytes(const SimSystem& system) {
    return NetSettingAt(system.Model(), SimMpbVersion(system.VersionText()), 0);
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimVoipHandler
