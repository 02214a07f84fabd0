#pragma once
// The ISDN sessions' waiting times, retry counts and trace level: built-in defaults at
// every program start, changed for the rest of the run by the ISDN settings dialog, never
// kept in the profile. The dialog writes on the user-interface thread and the session
// thread reads, so the table is handed over whole under a lock.
#include <array>

#include "CapiApplication.h"

// The phases that have their own waiting time and retry count.
enum IsdnPhase {
    ISDN_PHASE_LINE_CONNECTION,
    ISDN_PHASE_NEGOTIATION,
    ISDN_PHASE_CHECKSUM,
    ISDN_PHASE_DATA_TRANSFER,
    ISDN_PHASE_LINE_DISCONNECTION,
    ISDN_PHASE_OTHERS,
    ISDN_PHASES
};

// Trace levels: 0 "Print all the details", 1 "Print all in a short form", 2 "Print minimum".
inline constexpr int ISDN_TRACE_ALL_DETAILS = 0;
inline constexpr int ISDN_TRACE_SHORT = 1;
inline constexpr int ISDN_TRACE_MINIMUM = 2;

struct IsdnTimingTable {
    int traceLevel = ISDN_TRACE_MINIMUM;
    std::array<int, ISDN_PHASES> retryCount = {3, 3, 3, 3, 1, 6};
    std::array<int, ISDN_PHASES> waitSeconds = {10, 5, 20, 5, 5, 5};

    bool operator==(const IsdnTimingTable&) const = default;
    // Waiting times and retry counts alike, whatever the trace levels.
    bool SameTimes(const IsdnTimingTable& other) const {
        return retryCount == other.retryCount && waitSeconds == other.waitSeconds;
    }
};

inline constexpr int ISDN_WAIT_SECONDS_MIN = 1;
inline constexpr int ISDN_WAIT_SECONDS_MAX = 60;
inline constexpr int ISDN_RETRY_COUNT_MAX = 10;

IsdnTimingTable GetIsdnTimingTable();
void SetIsdnTimingTable(const IsdnTimingTable& table);

// Level 0 dumps every message and writes the name lines; level 1 the name lines only;
// level 2 neither.
CapiTraceSwitches TraceSwitchesForLevel(int traceLevel);
