#pragma once
// Command group 0x2A as the system answers it: the authorization codes, the customer
// call routing (CCR) tables, the executive/secretary pairs and the DID digit conversion,
// kept in the system's keyed store (SimItemStore) and answered from the table in
// SimTblHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimTblHandler {
inline constexpr WORD kAuthCodes = 0x2A01;
inline constexpr WORD kCcrTables = 0x2A03;
inline constexpr WORD kExecSecPairs = 0x2A05;
inline constexpr WORD kDidDigits = 0x2A07;
inline constexpr WORD kFlexDid = 0x2A09;
// The system speed zones and, from MPB 2.2Cb, each zone's station access list.
inline constexpr WORD kSpeedZones = 0x2A0B;
inline constexpr WORD kSpeedAccessZones = 0x2A13;
inline constexpr int kSpeedZoneCount = 10;
// An access list's read answer goes in parts of this many stations.
inline constexpr size_t kAccessStationsPerPart = 25;
inline constexpr int kCcrTableCount = 70;
inline constexpr int kCcrEntries = 10;
inline constexpr BYTE kNetNumberKind = 9;
// The flexible DID table: its entries, and what each keeps under its two halves (item 1:
// the day, night and weekend destinations; item 2: the reroute destination and the name),
// a destination as its kind and 8 bytes.
inline constexpr int kFlexDidEntries = 1000;
inline constexpr size_t kFlexDidFirstHalf = 27, kFlexDidSecondHalf = 21;
inline constexpr WORD kWeekTimes = 0x2A0D;
inline constexpr WORD kVoiceMailDigits = 0x2A0F;
inline constexpr WORD kTieRouting = 0x2A11;
inline constexpr int kWeekTimeTables = 16;     // numbered from 0
inline constexpr int kVoiceMailTables = 9;     // numbered from 1
inline constexpr int kTieRoutingTables = 30;   // numbered from 1
inline constexpr size_t kVoiceMailDigitsMax = 12;
inline constexpr size_t kTieRoutingLines = 6;

// Authorization codes and executive/secretary pairs by the raw category code.
int AuthCodesOf(const SimModel& model);
int PairsOf(const SimModel& model);

std::span<const SimStoredItem> Items();
}  // namespace SimTblHandler
