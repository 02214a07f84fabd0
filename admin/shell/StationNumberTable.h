#pragma once
// The station number of every port of the connected system. How many ports
// count follows the system category, asked afresh at every call, so the table
// follows a new MPB version as soon as it is stored.
#include <array>
#include <cstddef>
#include <functional>

class CStationNumberTable {
public:
    static constexpr int kMaxEntries = 600;
    static constexpr int kNoStation = -1;
    static constexpr int kNotFound = 0xFFFF;

    // systemCategory gives the SystemCategory of the connected system; without it VARO-M is assumed.
    explicit CStationNumberTable(std::function<int()> systemCategory = {});

    int SetPlanType(int type);
    void Clear();
    int FillDefault();
    // index counts ports from 1.
    void SetEntry(int index, int number);
    int Contains(int number) const;
    // As Contains, but the mark of a port without a station is no station number.
    int ContainsStation(int number) const { return number != kNoStation && Contains(number) ? 1 : 0; }
    int IndexOf(int number) const;

    // The station of port index (from 1); kNoStation outside the table.
    int GetEntry(int index) const;
    int GetPlanType() const { return m_planType; }
    int GetCount() const { return m_count; }
    int GetCapacity() const;

private:
    int CurrentCategory() const;

    std::function<int()> m_systemCategory;
    std::array<int, kMaxEntries> m_entries;
    int m_planType = 0;
    int m_count = 0;
};
