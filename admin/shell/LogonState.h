#pragma once
// What the log-on learnt of the connected system, kept by the log-on session: whether
// a session is on, the MPB version text (and from it the SystemCategory and the
// version gate), the raw category code, the numbering plan type, the first station
// group, the station number of every port and the board of every rack slot.
#include "BoardSlotTable.h"
#include "ConnectedSystem.h"
#include "StationNumberTable.h"
#include "core/CString.h"

class CLogonState {
public:
    CLogonState() = default;
    // The station table asks this object for the category.
    CLogonState(const CLogonState&) = delete;
    CLogonState& operator=(const CLogonState&) = delete;

    int IsLoggedOn() const { return m_loggedOn; }
    void SetLoggedOn(int loggedOn) { m_loggedOn = loggedOn; }

    // Caldra's copy of the version text, without the reply's three leading characters.
    const CString& GetMpbVersion() const { return m_mpbVersion; }
    void SetMpbVersion(const CString& version) { m_mpbVersion = version; }
    int IsMpbVersionAtLeast(const char* required) const { return ::IsMpbVersionAtLeast(m_mpbVersion, required); }
    int GetSystemCategory() const { return ::GetSystemCategory(m_mpbVersion); }

    // The raw category code of the version reply, which may hold values no SystemCategory has.
    int GetSystemCategoryCode() const { return m_systemCategoryCode; }
    void SetSystemCategoryCode(int code) { m_systemCategoryCode = code & 0xFF; }
    int IsValidStationGroup(int number) const {
        return ::IsValidStationGroup(number, m_firstStationGroup, m_systemCategoryCode);
    }
    int IsKnownStation(int number) const { return ::IsKnownStation(number, m_systemCategoryCode); }
    int GetStationGroupCount() const { return ::StationGroupCount(m_systemCategoryCode); }

    int GetPlanType() const { return m_planType; }
    void SetPlanType(int type) { m_planType = type; }
    int GetFirstStationGroup() const { return m_firstStationGroup; }
    void SetFirstStationGroup(int number) { m_firstStationGroup = number; }

    CStationNumberTable& Stations() { return m_stations; }
    const CStationNumberTable& Stations() const { return m_stations; }
    BoardSlotTable& BoardSlots() { return m_boardSlots; }
    const BoardSlotTable& BoardSlots() const { return m_boardSlots; }

private:
    int m_loggedOn = 0;
    CString m_mpbVersion;
    int m_systemCategoryCode = 0;
    int m_planType = 1;
    int m_firstStationGroup = 0;
    CStationNumberTable m_stations{[this] { return GetSystemCategory(); }};
    BoardSlotTable m_boardSlots;
};
