/*
 * Keeps one program-wide table behind a mutex, copied in and out whole, and turns a trace level
 * into CAPI switches.
 */
#include "IsdnTimingTable.h"

#include <mutex>

namespace {
std::mutex g_lock;
IsdnTimingTable g_table;
}  // namespace

IsdnTimingTable GetIsdnTimingTable() {
    std::lock_guard lock(g_lock);
    return g_table;
}

void SetIsdnTimingTable(const IsdnTimingTable& table) {
    std::lock_guard lock(g_lock);
    g_table = table;
}

// An unknown level sets all four switches false, just as level 2 does.
CapiTraceSwitches TraceSwitchesForLevel(int traceLevel) {
    CapiTraceSwitches switches;
    const bool dump = traceLevel == ISDN_TRACE_ALL_DETAILS;
    const bool detail = traceLevel == ISDN_TRACE_ALL_DETAILS || traceLevel == ISDN_TRACE_SHORT;
    switches.messages = dump;
    switches.parameterDump = dump;
    switches.nameLines = detail;
    switches.confirmationErrors = detail;
    return switches;
}
