/*
 * Wraps the call's serial line and asks before each read, write or count whether the call is still
 * up.
 */
#include "ModemTransport.h"

CModemTransport::CModemTransport(CZmodemTransport& line, std::function<bool()> lineUp)
    : m_line(line), m_lineUp(std::move(lineUp)) {}

// lineUp is asked first, so a dropped call counts as lost whatever the line itself reports.
bool CModemTransport::IsLost() { return !m_lineUp() || m_line.IsLost(); }

bool CModemTransport::Write(const BYTE* data, int count) { return !IsLost() && m_line.Write(data, count); }

int CModemTransport::Read(BYTE* buffer, int count, int timeoutMs) {
    if (IsLost()) return -1;
    return m_line.Read(buffer, count, timeoutMs);
}

int CModemTransport::Pending() { return IsLost() ? 0 : m_line.Pending(); }
