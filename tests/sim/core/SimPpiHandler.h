#pragma once
// Command group 0x21 as the system answers it: the system set-up items (location,
// rack slots, WTIB ports, logical slot groups, numbering plan type, station numbers,
// flexible numbering plans A, B and C, network settings), kept per model and
// answered as read or written.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/SimModel.h"
#include "core/SimRecord.h"
#include "core/SimSystem.h"

// The set-up items the system keeps (SimSystem::GroupStore<SimSetupItems>()). Hold
// `mutex` while reading or changing them.
struct SimSetupItems {
    struct Slot {
        BYTE boardType = 0;  // 0: empty slot
        BYTE port = 0;       // logical port of boards that have one
    };

    explicit SimSetupItems(const SimModel& model);

    // Station numbers of the plan type's default numbering, one per station port.
    static std::vector<WORD> DefaultStationNumbers(const SimModel& model, BYTE planType);

    std::mutex mutex;
    const SimModel& model;
    WORD nationCode = 0x0082;
    std::string siteName = "VARO";
    std::vector<Slot> rack;              // rack slot s at index s - 1
    WORD wtibPorts = 8;
    std::map<BYTE, std::vector<BYTE>> logicalGroups;  // group (2 COL, 4 STA, 8 VMIB): slots in order
    BYTE planType = 1;
    std::vector<WORD> stationNumbers;    // port p at index p - 1; 0: no station
    std::map<BYTE, std::vector<BYTE>> planA, planB, planC;  // item: dial codes (C: characters)
    std::map<BYTE, std::vector<BYTE>> network;              // item 1 name, 2-5 addresses
};

namespace SimPpiHandler {
// Results of a write the system refuses (any non-zero result is a refusal).
inline constexpr WORD kResultOk = 0;
inline constexpr WORD kResultBadValue = 1;
// Status of a read of an item the system does not have.
inline constexpr BYTE kStatusNoSuchItem = 2;

void Handle(SimRequestContext& ctx);
// The form of the request record of code; none for a code the group does not have.
std::optional<SimForm> FormOf(WORD code);
// Station numbers leave the system as packed decimal, one digit a nibble (201 as 0x0201).
WORD PackDecimal(WORD number);
}  // namespace SimPpiHandler
