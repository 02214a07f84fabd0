/*
 * Holds the station groups in a map keyed by group number, fills them from replies, and prepares
 * general writes. ReadGroupState comes first: it empties the model, sets the first group number
 * and creates the records. ReadGeneral then fills one existing record per reply, turning the
 * reply's index, which starts at 1, into a group number. The write helpers split a member list
 * into requests and pad a net number to its fixed length.
 */
#include "StationGroupModel.h"

#include <algorithm>

#include "engine/ProtocolMessages.h"
#include "shell/PageHelpers.h"
#include "shell/ReplyBuffer.h"

namespace {
// Indexed by the type code, so the order has to follow StationGroupType.
constexpr const char* kTypeTexts[] = {"Not Assigned", "Circular", "Terminal", "UCD", "Ring", "VM", "Pick Up",
                                      "Net VM Group"};
}  // namespace

void StationGroupEntry::RebuildMemberList() {
    // Emptied first, so repeated calls do not append the stations twice. The count is capped at
    // the slots so that a larger one cannot index past the array.
    memberList.RemoveAll();
    for (int slot = 0; slot < std::min(memberCount, kMemberSlots); ++slot)
        memberList.Add(WORD(members[size_t(slot)].station));
}

// 25 members go in one part, 26 as 25 and 1, and 60 as 25, 25 and 10. Three parts are the most
// produced; with the 64 slots of an entry the last one carries at most 14.
std::vector<GeneralWritePart> GeneralWriteParts(int members, bool netNumber) {
    constexpr int per = CStationGroupModel::kMembersPerWrite;
    if (netNumber || members <= per) return {{kOperationWrite, 0, members, 1}};
    if (members <= 2 * per) return {{kOperationSplitPart, 0, per, 2}, {kOperationSplitLast, per, members - per, 0}};
    return {{kOperationSplitPart, 0, per, 3},
            {kOperationSplitPart, per, per, 0},
            {kOperationSplitLast, 2 * per, members - 2 * per, 0}};
}

CWordArray NetNumberValues(const CString& netNumber) {
    CWordArray values;
    // Going through BYTE keeps a character above 0x7F from being sign-extended: 0xE9 stays 0x00E9
    // and does not become 0xFFE9. Characters after the sixteenth are dropped.
    for (int i = 0; i < CStationGroupModel::kNetNumberLength; ++i)
        values.Add(i < netNumber.GetLength() ? WORD(BYTE(netNumber[i])) : WORD(0));
    return values;
}

CString CStationGroupModel::TypeText(int type, bool written) {
    if (type == StationGroupType::NetVoiceMail && written) return "Net VM Grp";
    if (type >= 0 && type < int(std::size(kTypeTexts))) return kTypeTexts[type];
    return CString::Formatted("Unknown (%d)", type);
}

CString CStationGroupModel::PickupText(int pickup) {
    if (pickup == 1) return "ON";
    if (pickup == 0) return "OFF";
    return FormatInt(pickup);
}

void CStationGroupModel::Clear() {
    m_groups.clear();
    m_firstGroup = 0;
}

// The pointer refers into the map and stays valid while other groups are added, but not past
// Clear, which ReadGroupState calls.
StationGroupEntry* CStationGroupModel::Find(int number) {
    auto it = m_groups.find(number);
    return it == m_groups.end() ? nullptr : &it->second;
}

const StationGroupEntry* CStationGroupModel::Find(int number) const {
    auto it = m_groups.find(number);
    return it == m_groups.end() ? nullptr : &it->second;
}

void CStationGroupModel::Replace(const StationGroupEntry& entry) { m_groups[entry.number] = entry; }

std::vector<int> CStationGroupModel::ReadGroupState(ReplyBuffer& reply, int firstGroup, int groupCount) {
    Clear();
    m_firstGroup = firstGroup;
    reply.SkipReplyHeader();
    const int states = reply.GetReplyLength();
    std::vector<int> inUse;
    for (int place = 0; place < groupCount; ++place) {
        StationGroupEntry entry;
        entry.number = firstGroup + place;
        // The place is compared before reading, so a reply shorter than groupCount is not read
        // past its end and the remaining groups count as free.
        entry.assigned = place < states && reply.ReadReplyByte() == 1 ? 1 : 0;
        if (entry.assigned) inUse.push_back(place + 1);
        m_groups[entry.number] = entry;
    }
    return inUse;
}

int CStationGroupModel::ReadGeneral(ReplyBuffer& reply) {
    if (reply.GetReplyLength() < 3) return -1;
    reply.SkipReplyHeader();
    const int index = int(reply.ReadReplyByte());
    // With a first group of 620, index 1 finds 620 and index 3 finds 622. Index 0 falls just
    // before the first group and is dropped.
    StationGroupEntry* entry = Find(m_firstGroup + index - 1);
    if (!entry) return -1;
    entry->type = int(reply.ReadReplyByte());
    entry->pickup = int(reply.ReadReplyByte());
    // Takes off the index, type and pick-up values just read; what is left is members or net
    // number.
    const int remaining = reply.GetReplyLength() - 3;
    // A reply is the group's whole list: what an earlier reply left goes.
    entry->members = {};
    entry->memberCount = 0;
    if (entry->type == StationGroupType::NetVoiceMail) {
        entry->netNumber = reply.ReadReplyChars(remaining);
    } else {
        for (int i = 0; i < remaining; ++i) {
            const int station = reply.ReadReplyBcd();
            // Empty slots are skipped, so 101, 0, 102 fills slots 0 and 1. Stations beyond the
            // last slot are still read but not kept.
            if (station != 0 && entry->memberCount < StationGroupEntry::kMemberSlots)
                entry->members[size_t(entry->memberCount++)].station = station;
        }
    }
    entry->RebuildMemberList();
    return index - 1;
}
