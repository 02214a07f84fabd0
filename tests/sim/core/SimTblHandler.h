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
inline constexpr WORD kWeekTimes = 0x2A0D;
inline constexpr WORD kVoiceMailDigits = 0x2A0F;
inline constexpr WORD kTieRouting = 0x2A11;
inline constexpr int kCcrTableCount = 70;
inline constexpr int kCcrEntries = 10;
inline constexpr BYTE kNetNumberKind = 9;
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
