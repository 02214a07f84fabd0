#pragma once
// Command group 0x22 as the system answers it: the station ID type with its associated
// station, the station attributes I, II and III, the ISDN station attributes, the 48
// flexible buttons, the station COS, the CO line group access flags, the page zone
// flags, preset call forward and hot/warm line, CTI mode and baud rate, SMDR account
// group, kept per station in the keyed store, and the ICM tenancy groups; the DSS copy
// and the two station lists by COS and by CO group are worked out from them. A station
// request names a station range; a write sets every station of the range, a read answers
// with the values of the range's first station, each station keeping its own (which
// start different, from the station's number). How many values a station holds depends
// on the model and the MPB version.
// The CO line group access flags of the larger models exceed a frame: they are read in
// parts and written in two (0x11, then 0x1F), each part answered on its own.
#include <span>
#include <string>

#include "core/SimItemStore.h"

namespace SimStnHandler {
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read whose range holds no station.
inline constexpr BYTE kStatusNoSuchStation = 2;
// The most flags one part of the CO line group access reply carries.
inline constexpr size_t kFlagsPerPart = 50;

// The bytes one station holds for the attributes of request code, on a system of
// model with the MPB version text given (its last five characters, as "2.2Ah").
size_t ValueCount(WORD code, const SimModel& model, const std::string& versionText);

std::span<const SimStoredItem> Items();
}  // namespace SimStnHandler
