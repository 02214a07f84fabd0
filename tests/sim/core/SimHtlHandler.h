#pragma once
// Command group 0x2B as a hotel system answers it: the hotel attributes per payment bin
// and, per station, the room attribute, the service station and the class of room
// rate; the billing tables (room rates, call charge rates, bar products, tax rates,
// part-time fees) per bin, the bin the item; kept in the system's keyed store (SimItemStore) and answered from the table in
// SimHtlHandler.cpp. An office system has none of them.
#include <span>

#include "core/SimItemStore.h"

namespace SimHtlHandler {
inline constexpr WORD kAttributes = 0x2B01;
inline constexpr WORD kRoomAttributes = 0x2B03;
inline constexpr WORD kServiceStations = 0x2B05;
inline constexpr WORD kRoomRateClasses = 0x2B07;
inline constexpr WORD kRoomRates = 0x2B09;
inline constexpr WORD kCallChargeRates = 0x2B0B;
inline constexpr WORD kBarProducts = 0x2B0D;
inline constexpr WORD kTaxRates = 0x2B0F;
inline constexpr WORD kPartTimeFees = 0x2B11;
inline constexpr int kPaymentBins = 10;

bool IsHotelModel(const SimModel& model);

std::span<const SimStoredItem> Items();
}  // namespace SimHtlHandler
