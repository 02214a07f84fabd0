#pragma once
// A check list of the members of something: the access groups or page zones a
// station belongs to, the member stations of a station group with their priorities,
// or the stations of the speed access zone.
#include <array>

#include "core/Collections.h"
#include "ui/CheckListBox.h"
#include "ui/Dialog.h"

struct StationPriority {
    int station;  // -1: no member in this place
    int priority;
};

// A station group's members with their priorities, as the group pages keep them.
struct StationPriorityTable {
    static constexpr int kPairs = 64;
    int count = 0;
    std::array<StationPriority, kPairs> pairs{};
};

class CLogonState;

class CButtonViewDlg : public CDialog {
public:
    enum ListKind {
        kAccessGroup = 0,
        kInternalPageZone = 1,
        kConferencePageZone = 2,
        kGroupPriority = 5,
        kSpeedAccessZone = 6,
    };

    CButtonViewDlg(const CLogonState& logon, CWnd* parent = nullptr);

    // flags: the caller's count numbers, 1 for a member; the zone and group kinds
    // write them back on OK.
    void SetItems(int* flags, int count, int kind);
    // The member table that Set Priority edits (kGroupPriority).
    void SetPriorityTable(StationPriorityTable* table) { m_priorityTable = table; }

    int* m_flags = nullptr;
    int m_count = 0;
    CStringArray m_kindCaptions;  // the window caption of each list kind
    int m_kind = kAccessGroup;
    CCheckListBox m_list;
    StationPriorityTable* m_priorityTable = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillNumbered(const char* format, int firstNumber);
    void FillGroupMembers(int capacity);
    void FillStations(int capacity);
    void OnSetPriority();
    // The pair of station among the table's first count pairs, or null.
    StationPriority* CountedPairOf(int station);

    const CLogonState& m_logon;
};
