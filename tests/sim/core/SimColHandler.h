#pragma once
// Command group 0x23 as the system answers it: the CO service type and the
// sub-attributes of Normal CO, Analog DID and TIE lines, CO line attributes I and II
// (with the CO line's name) and the ISDN CO line attributes, kept per CO line in the
// keyed store. A request names a CO line range; a write sets every line of the range, a
// read answers with the values of the range's first line, each line keeping its own
// (attributes I and II start different, from the line's number). What a line holds
// depends on the MPB version.
#include <span>
#include <string>

#include "core/SimItemStore.h"

namespace SimColHandler {
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read whose range holds no CO line of the model.
inline constexpr BYTE kStatusNoSuchLine = 2;
// The most characters of a CO line's name.
inline constexpr size_t kNameLength = 12;
// Ring assignment, per CO line and ring mode (the item, 0 to 3), in the keyed store
// under 23 0B: the destination type in force (0 stations, 1 hunt group, 2 VMIB
// message), the station range and its delay, the hunt group, the message and its
// marker, and the second value the display shows beside a group or message.
inline constexpr BYTE kLastRingMode = 3;
inline constexpr size_t kRingType = 0, kRingFirst = 2, kRingLast = 4, kRingDelay = 6, kRingGroup = 7,
                        kRingMessage = 9, kRingMarker = 10, kRingSecond = 11, kRingBytes = 12;
// A display's station list longer than this comes in parts: status 1, then 0x0F.
inline constexpr size_t kEntriesPerPart = 16;
inline constexpr BYTE kStatusPart = 0x01, kStatusLastPart = 0x0F;
// What an Analog DID line and a TIE line start with: the first start signal, the
// first TIE line type ("RD"; the types are 2 to 6).
inline constexpr BYTE kImmediateStart = 1;
inline constexpr BYTE kFirstTieType = 2;

// The CO lines of the model, numbered from 1: 40 on VARO-S, 400 on VARO-L, else 200.
int CoLinesOf(const SimModel& model);
// The fixed values one line holds for request code under the MPB version text given
// (its last five characters, as "2.2Ah"): bytes for attributes I and ISDN, 16-bit
// values for attributes II (whose name follows them).
size_t ValueCount(WORD code, const std::string& versionText);

std::span<const SimStoredItem> Items();
}  // namespace SimColHandler
