/*
 * Keeps one number per station port in the item store, high byte first, and works out default
 * numbers, CO line counts and packed decimals. Lookups by number go through SimStationNumbers,
 * which reads the whole table afresh on each call.
 */
#include "SimNumbering.h"

#include <algorithm>

#include "core/SimItemStore.h"

WORD SimPackDecimal(WORD number) {
    WORD packed = 0;
    // The lowest digit goes into the lowest nibble: 201 gives 1, then 0x0000, then 0x0200, so
    // 0x0201. Four nibbles are the limit; digits above the thousands are lost.
    for (int shift = 0; number && shift < 16; shift += 4, number /= 10) packed |= WORD((number % 10) << shift);
    return packed;
}

bool SimSmallModel(const SimModel& model) { return model.categoryCode == 32 || model.categoryCode == 64; }

int SimCoLinesOf(const SimModel& model) {
    if (SimSmallModel(model)) return 40;
    return model.categoryCode == 96 || model.categoryCode == 112 ? 400 : 200;
}

WORD SimDefaultStationNumber(const SimModel& model, BYTE planType, size_t port) {
    int first = 100, count = model.stations;
    switch (planType) {
    case 4: first = 700; break;
    case 5: first = 200; break;
    case 6: first = 10, count = 70; break;
    case 7: count = model.stations == 300 ? 200 : model.stations; break;
    default: break;
    }
    // Ports past the plan's count or the model's stations get 0: type 6 numbers ports 0 to 69 as
    // 10 to 79, and port 70 has none.
    return int(port) < std::min(count, model.stations) ? WORD(first + int(port)) : WORD(0);
}

std::vector<WORD> SimStationNumbers(SimSystem& system) {
    SimItemStore& store = system.GroupStore<SimItemStore>();
    std::vector<WORD> numbers(size_t(system.Model().stations), 0);
    for (size_t port = 0; port < numbers.size(); ++port) {
        const std::vector<BYTE> held = store.Get({kSimStationNumbers, 0, WORD(port)});
        if (held.size() >= 2) numbers[port] = WORD(held[0] << 8 | held[1]);
    }
    return numbers;
}

void SimSetStationNumber(SimSystem& system, size_t port, WORD number) {
    system.GroupStore<SimItemStore>().Set({kSimStationNumbers, 0, WORD(port)}, {BYTE(number >> 8), BYTE(number)});
}

std::vector<WORD> SimStationsIn(SimSystem& system, WORD from, WORD to) {
    std::vector<WORD> stations;
    // A number held by two ports is listed twice.
    for (WORD n : SimStationNumbers(system))
        if (n != 0 && n >= from && n <= to) stations.push_back(n);
    std::sort(stations.begin(), stations.end());
    return stations;
}

bool SimIsStation(SimSystem& system, WORD number) {
    return number != 0 && !SimStationsIn(system, number, number).empty();
}
