#pragma once
// The station groups as the pages of PGM 190 and 191 know them: one record per group,
// keyed by group number (the first station-group number of the numbering plan plus the
// group's place), filled from the group state reply and each group's general reply.
// Requests and replies name a group by its index, place + 1. Each page owns its own
// model; nothing here touches a window.
#include <array>
#include <map>
#include <vector>

#include "core/Collections.h"
#include "core/CString.h"

class ReplyBuffer;

// StationGroupType codes.
namespace StationGroupType {
inline constexpr int NotAssigned = 0;
inline constexpr int Circular = 1;
inline constexpr int Terminal = 2;
inline constexpr int Ucd = 3;
inline constexpr int Ring = 4;
inline constexpr int VoiceMail = 5;
inline constexpr int PickUp = 6;
inline constexpr int NetVoiceMail = 7;
}  // namespace StationGroupType

struct StationGroupMember {
    int station = 0;   // 0: an empty slot
    int priority = 0;  // the UCD priority, 0 when never set
};

struct StationGroupEntry {
    static constexpr int kMemberSlots = 64;

    int memberCount = 0;
    std::array<StationGroupMember, kMemberSlots> members{};
    int type = StationGroupType::NotAssigned;
    int number = 0;
    int assigned = 0;
    int pickup = 0;  // 1 ON, 0 OFF
    // The first memberCount slots' stations, in slot order; rebuilt before every write.
    CWordArray memberList;
    // A network voice-mail group's net number, as read or written.
    CString netNumber;

    void RebuildMemberList();
};

// One request of a general write: its operation, the members it carries (from first,
// count of them) and the answers its gateway call counts.
struct GeneralWritePart {
    int op;
    int first;
    int count;
    int expectedReplies;
};
// A net number, or up to 25 members, in one write; more in parts of 25: 0x11 then 0x1F,
// or 0x11, 0x11 and 0x1F, the first part counting every part's answer.
std::vector<GeneralWritePart> GeneralWriteParts(int members, bool netNumber);
// The 16 values a net number is written as: its characters, then zeros.
CWordArray NetNumberValues(const CString& netNumber);

class CStationGroupModel {
public:
    static constexpr int kNetNumberLength = 16;
    static constexpr int kMembersPerWrite = 25;

    // The text of a type in the list after a read, or after the wizard wrote it ("Net VM
    // Grp" for 7); a code above 7 shows "Unknown (n)".
    static CString TypeText(int type, bool written = false);
    // "ON" for 1, "OFF" for 0, any other code its number.
    static CString PickupText(int pickup);

    void Clear();
    int FirstGroup() const { return m_firstGroup; }
    int GroupCount() const { return int(m_groups.size()); }
    // The group of that number; null when the model has none.
    StationGroupEntry* Find(int number);
    const StationGroupEntry* Find(int number) const;
    // The group at place (from 0) of the list; null when the model has none.
    StationGroupEntry* AtPlace(int place) { return Find(m_firstGroup + place); }
    void Replace(const StationGroupEntry& entry);

    // The group state reply (item, status, a byte per group: 1 in use): a new record per
    // group, free where no byte says 1. Returns the indexes of the groups in use.
    std::vector<int> ReadGroupState(ReplyBuffer& reply, int firstGroup, int groupCount);
    // A general reply (item, status, index, type, pick-up, then the members in packed
    // decimal or the net number's characters). Returns the place of the group it filled,
    // or -1 when the model holds no such group and the reply is dropped.
    int ReadGeneral(ReplyBuffer& reply);

private:
    int m_firstGroup = 0;
    std::map<int, StationGroupEntry> m_groups;
};
