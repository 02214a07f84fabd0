#pragma once
// The numbers by which the system names its stations and CO lines: the station number
// table (kept in the store under 21 0B, one entry per station port), the CO lines of
// each model, and the packed decimal in which station numbers leave the system.
#include <vector>

#include "core/SimModel.h"
#include "core/SimSystem.h"

inline constexpr WORD kSimStationNumbers = 0x210B;

// Station numbers leave the system as packed decimal, one digit a nibble (201 as 0x0201).
WORD SimPackDecimal(WORD number);
// The CO lines of the model, numbered from 1: 40 on VARO-S, 400 on VARO-L, else 200.
int SimCoLinesOf(const SimModel& model);
// Whether the model is a VARO-S (office or hotel), which has fewer of many things.
bool SimSmallModel(const SimModel& model);

// The station number of port index `port` under a numbering plan type's default
// numbering; 0: none.
WORD SimDefaultStationNumber(const SimModel& model, BYTE planType, size_t port);
// The station number of every port, index by index; 0: none.
std::vector<WORD> SimStationNumbers(SimSystem& system);
void SimSetStationNumber(SimSystem& system, size_t port, WORD number);
// The station numbers from..to holds, ascending.
std::vector<WORD> SimStationsIn(SimSystem& system, WORD from, WORD to);
bool SimIsStation(SimSystem& system, WORD number);
