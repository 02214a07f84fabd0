/*
 * Keeps one station number per port in a fixed array, with port n at position n - 1. SetPlanType
 * comes first: it sets m_count, the highest port SetEntry accepts, and the plan FillDefault uses.
 * Clearing and searching go by the category's capacity instead, which is worked out again at each
 * call.
 */
#include "StationNumberTable.h"

#include <algorithm>

#include "ConnectedSystem.h"

namespace {
struct DefaultPlan {
    int planType;
    int firstNumber;  // the number of port 1
};
constexpr DefaultPlan kDefaultPlans[] = {
    {1, 100}, {2, 100}, {3, 100}, {8, 100}, {4, 700}, {5, 200}, {6, 10}, {7, 100},
};

// The clamp keeps each loop over the ports inside m_entries, whatever the model table gives.
int CapacityOf(int category) {
    return std::clamp(GetModelCapacity(category).stationCapacity, 0, CStationNumberTable::kMaxEntries);
}

// Plan 6 numbers 70 ports; plan 7 numbers 200 ports on VARO-M and every port elsewhere.
int StationsOfPlan(int planType, int category) {
    const bool varoM = category != SystemCategory::VaroSOffice && category != SystemCategory::VaroSHotel &&
                       category != SystemCategory::VaroLOffice && category != SystemCategory::VaroLHotel;
    if (planType == 6) return 70;
    if (planType == 7 && varoM) return 200;
    return CapacityOf(category);
}
}  // namespace

CStationNumberTable::CStationNumberTable(std::function<int()> systemCategory)
    : m_systemCategory(std::move(systemCategory)) {
    m_entries.fill(kNoStation);
}

int CStationNumberTable::CurrentCategory() const {
    return m_systemCategory ? m_systemCategory() : SystemCategory::VaroMOffice;
}

int CStationNumberTable::GetCapacity() const { return CapacityOf(CurrentCategory()); }

int CStationNumberTable::SetPlanType(int type) {
    const int category = CurrentCategory();
    // Only the plan and count change; the entries stay until Clear or FillDefault. The result is
    // the capacity, not the count.
    m_planType = type;
    m_count = StationsOfPlan(type, category);
    return CapacityOf(category);
}

void CStationNumberTable::Clear() { std::fill_n(m_entries.begin(), GetCapacity(), kNoStation); }

int CStationNumberTable::FillDefault() {
    const int category = CurrentCategory();
    std::fill_n(m_entries.begin(), CapacityOf(category), kNoStation);
    const auto plan = std::ranges::find(kDefaultPlans, m_planType, &DefaultPlan::planType);
    // For a plan without a default the table is left cleared.
    if (plan == std::end(kDefaultPlans)) return 0;
    const int filled = StationsOfPlan(m_planType, category);
    // Plan 6 starts at 10 and fills 70 ports, so port 1 gets 10 and port 70 gets 79.
    for (int i = 0; i < filled; ++i) m_entries[std::size_t(i)] = plan->firstNumber + i;
    return filled;
}

void CStationNumberTable::SetEntry(int index, int number) {
    // m_count is 0 until SetPlanType has run, so before that no entry is taken.
    if (index < 1 || index > m_count || index > kMaxEntries) return;
    if (number == 0 || number == 0xFFFF) return;
    m_entries[std::size_t(index - 1)] = number;
}

int CStationNumberTable::Contains(int number) const { return IndexOf(number) != kNotFound ? 1 : 0; }

// The search returns the lowest matching port, counted from 1. Ports run to 600 at most, so
// kNotFound cannot be mistaken for one.
int CStationNumberTable::IndexOf(int number) const {
    const auto first = m_entries.begin();
    const auto last = first + GetCapacity();
    const auto found = std::find(first, last, number);
    return found == last ? kNotFound : int(found - first) + 1;
}

int CStationNumberTable::GetEntry(int index) const {
    if (index < 1 || index > kMaxEntries) return kNoStation;
    return m_entries[std::size_t(index - 1)];
}
