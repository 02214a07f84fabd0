#include "SimHtlHandler.h"

namespace SimHtlHandler {
namespace {
// Every version of a hotel system has the group; an office system has none of it.
bool OnHotel(const SimModel& model, std::string_view) { return IsHotelModel(model); }
using Bytes = std::vector<BYTE>;

// Bath alarm timer, base time, print messages, echo mode, toll charge, then the payment
// method's dial codes (at most seven).
constexpr size_t kAttributeFields = 5;
constexpr size_t kPaymentDigits = 7;
// The station type (1 service, 0 normal), then the name's characters (at most twelve).
constexpr size_t kServiceName = 12;

// Each bin and station starts with values of its own, so that a test tells them apart
// without writing first: bin b a timer of b + 1 minutes, a base time of b hours and its
// own digit as the payment method; each station its switches and a class by its number.
Bytes AttributeDefault(const SimModel&, const SimItemKey& key) {
    const BYTE bin = key.item;
    return {BYTE(bin + 1), bin, 1, BYTE(bin % 2), BYTE((bin + 1) % 2), BYTE(bin == 0 ? 10 : bin)};
}
Bytes RoomDefault(const SimModel&, const SimItemKey& key) {
    switch (key.code) {
    case kRoomAttributes: return {BYTE(key.key % 2), BYTE((key.key + 1) % 2)};
    case kServiceStations: return Bytes(1 + kServiceName, 0);
    default: return {BYTE(key.key % 20)};
    }
}
size_t OneValue(const SimModel&, std::string_view, BYTE) { return 1; }
size_t TwoValues(const SimModel&, std::string_view, BYTE) { return 2; }

// A per-room row: the first and last station after the operation, the values after
// them; a read answers the range and the first station's values, a write sets every
// station of the range. The system reads its records by their layout, not by the
// length byte, which counts the data for every operation.
constexpr SimStoredItem RoomRow(WORD code) {
    return {.requestCode = code, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = RoomDefault,
            .keys = SimKeys::Stations, .has = OnHotel};
}
constexpr SimStoredItem Exactly(SimStoredItem row, size_t (*count)(const SimModel&, std::string_view, BYTE)) {
    row.bytesAt = count;
    row.writes = SimWrites::Exactly;
    return row;
}
constexpr SimStoredItem UpTo(SimStoredItem row, size_t least, size_t most) {
    row.minBytes = least;
    row.maxBytes = most;
    return row;
}

constexpr SimStoredItem kItems[] = {
    {.requestCode = kAttributes, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = kPaymentBins - 1,
     .maxBytes = kAttributeFields + kPaymentDigits, .defaults = AttributeDefault, .minBytes = kAttributeFields,
     .has = OnHotel},
    Exactly(RoomRow(kRoomAttributes), TwoValues),
    UpTo(RoomRow(kServiceStations), 1, 1 + kServiceName),
    Exactly(RoomRow(kRoomRateClasses), OneValue),
};
}  // namespace

bool IsHotelModel(const SimModel& model) {
    return model.categoryCode == 48 || model.categoryCode == 64 || model.categoryCode == 112;
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimHtlHandler
