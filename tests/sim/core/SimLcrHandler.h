#pragma once
// Command group 0x28 as the system answers it: the LCR assignment, the leading digit
// table (LDT), the digit modification table (DMT) and the commands that initialise
// them, kept in the system's keyed store (SimItemStore) and answered from the table in
// SimLcrHandler.cpp.
#include <span>

#include "core/SimItemStore.h"

namespace SimLcrHandler {
inline constexpr WORD kAssignment = 0x2801;
inline constexpr WORD kLeadDigits = 0x2803;
inline constexpr WORD kDigitMods = 0x2805;
inline constexpr WORD kInitialise = 0x2807;
inline constexpr int kLdtEntries = 250;
inline constexpr int kDmtEntries = 100;
// The LDT entry's bytes before its digits as the store keeps them: the type, nine DMT
// indexes and the password flag (which a system below 2.2Ah neither shows nor takes).
inline constexpr size_t kLdtHead = 11;
inline constexpr size_t kLdtPasswordAt = 10;
// The DMT entry's bytes before its digits: removal position, count, add position, CO
// group, alternative DMT index.
inline constexpr size_t kDmtHead = 5;
inline constexpr size_t kDmtCoGroupAt = 3, kDmtAlternativeAt = 4;

std::span<const SimStoredItem> Items();
}  // namespace SimLcrHandler
