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
// The billing tables. A room rate class: its cost (4 bytes), a name of 6 characters
// padded with 0 and six part-time bins (0xFF none); a call charge rate: its percent (2
// bytes) and up to six `DigitCode`s; a bar product: its tax bin and up to twelve name
// characters; the five tax rates, each a whole part and hundredths; a part-time fee:
// start and end hour (255 not assigned) and its tax bin.
constexpr size_t kRoomRateBytes = 16;
constexpr size_t kPartTimeDigits = 6;
constexpr size_t kProductName = 12;
constexpr size_t kTaxRateBytes = 10;
constexpr size_t kPartTimeFeeBytes = 3;
Bytes BillingDefault(const SimModel&, const SimItemKey& key) {
    const BYTE bin = key.item;
    switch (key.code) {
    case kRoomRates: {
        const unsigned cost = (bin + 1) * 1000u;
        Bytes bytes{BYTE(cost >> 24), BYTE(cost >> 16), BYTE(cost >> 8), BYTE(cost), 'R', 'O', 'O', 'M', 0, 0};
        bytes.insert(bytes.end(), 6, 0xFF);
        return bytes;
    }
    case kCallChargeRates: return {0, BYTE(bin * 10)};
    case kBarProducts: return {BYTE(bin % 5)};
    case kTaxRates: return {0, 0, 5, 0, 7, 50, 10, 0, 12, 25};
    default: return {BYTE(bin % 25), BYTE((bin + 1) % 25), bin};
    }
}
size_t OneValue(const SimModel&, std::string_view, BYTE) { return 1; }
size_t TwoValues(const SimModel&, std::string_view, BYTE) { return 2; }

// A per-room row: the first and last station after the operation, the values after
// them; a read answers the range (in packed decimal) and the first station's values, a
// write sets every station of the range. The system reads its records by their layout,
// not by the length byte, which counts the data for every operation.
constexpr SimStoredItem RoomRow(WORD code) {
    return {.requestCode = code, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = 0, .defaults = RoomDefault,
            .keys = SimKeys::Stations, .packedRange = true, .has = OnHotel};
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

// A billing table: the bin is the item, its bytes follow the operation.
constexpr SimStoredItem BinRow(WORD code, BYTE lastBin, size_t least, size_t most) {
    return {.requestCode = code, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = lastBin, .maxBytes = most,
            .defaults = BillingDefault, .minBytes = least, .has = OnHotel};
}

constexpr SimStoredItem kItems[] = {
    {.requestCode = kAttributes, .form = SimForm::LaidOut, .firstItem = 0, .lastItem = kPaymentBins - 1,
     .maxBytes = kAttributeFields + kPaymentDigits, .defaults = AttributeDefault, .minBytes = kAttributeFields,
     .has = OnHotel},
    Exactly(RoomRow(kRoomAttributes), TwoValues),
    UpTo(RoomRow(kServiceStations), 1, 1 + kServiceName),
    Exactly(RoomRow(kRoomRateClasses), OneValue),
    BinRow(kRoomRates, 19, kRoomRateBytes, kRoomRateBytes),
    BinRow(kCallChargeRates, 5, 2, 2 + kPartTimeDigits),
    BinRow(kBarProducts, 99, 1, 1 + kProductName),
    BinRow(kTaxRates, 0, kTaxRateBytes, kTaxRateBytes),
    BinRow(kPartTimeFees, 31, kPartTimeFeeBytes, kPartTimeFeeBytes),
};
}  // namespace

bool IsHotelModel(const SimModel& model) {
    return model.categoryCode == 48 || model.categoryCode == 64 || model.categoryCode == 112;
}

std::span<const SimStoredItem> Items() { return kItems; }
}  // namespace SimHtlHandler
