/*
 * Fills one check list in the way m_kind asks for and, on OK, carries the ticks back to where that
 * kind keeps its data. The caller hands over the flags, and for group priorities the member table,
 * before the dialog opens, since OnInitDialog builds the rows from them. Numbered kinds tie row i
 * to m_flags[i]; station kinds keep the station number as the row's item data, which OnSetPriority
 * and OnOK read back. A chosen priority goes straight into the caller's table, so cancelling this
 * dialog does not undo it.
 */
#include "ButtonViewDlg.h"

#include <algorithm>
#include <cstdint>

#include "LogonState.h"
#include "SetStatusDlg.h"
#include "resources/ResourceIds.h"

namespace {
// Where the check list goes in the client area, in dialog units so that it keeps its
// place beside the buttons in any font; wide enough for "Not Assigned Station".
const CRect kListUnits(5, 4, 135, 142);
constexpr int kPriorities = 10;

// Indexed by ListKind: the empty entries hold places 3 and 4, which no kind uses, so that
// kGroupPriority finds its caption at 5.
const char* const kKindCaptions[] = {
    "Set Access Group", "Set Internal Page Zone", "Set Conference Page Zone", "", "", "Set UCD Group Priority",
    "Speed Access Zone Selection",
};

int StationOf(const CCheckListBox& list, int index) { return int(std::intptr_t(list.GetItemData(index))); }
}  // namespace

CButtonViewDlg::CButtonViewDlg(const CLogonState& logon, CWnd* parent)
    : CDialog(IDD_BUTTON_VIEW, parent), m_logon(logon) {
    for (const char* caption : kKindCaptions) m_kindCaptions.Add(caption);
    MapClicked(IDC_SET_PRIORITY, [this] { OnSetPriority(); });
}

void CButtonViewDlg::SetItems(int* flags, int count, int kind) {
    m_flags = flags;
    // Null flags give a count of 0, so the loops in FillNumbered and OnOK never reach the pointer.
    m_count = flags ? std::max(count, 0) : 0;
    m_kind = kind;
}

BOOL CButtonViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_kind >= 0 && m_kind < m_kindCaptions.GetSize() && !m_kindCaptions[m_kind].IsEmpty())
        SetWindowText(m_kindCaptions[m_kind]);

    const ModelCapacity& model = GetModelCapacity(m_logon.GetSystemCategory());
    CRect listRect = kListUnits;
    MapDialogRect(&listRect);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, listRect, this, IDC_BUTTON_LIST);
    GetDlgItem(IDC_SET_PRIORITY)->ShowWindow(m_kind == kGroupPriority ? SW_SHOW : SW_HIDE);
    switch (m_kind) {
    case kAccessGroup: FillNumbered("Access Group %d", 1); break;
    case kInternalPageZone: FillNumbered("Int Page Zone %d", 1); break;
    // The offset shifts the labels only: with an offset of 10, row 0 reads zone 11 but still
    // stands for m_flags[0].
    case kConferencePageZone: FillNumbered("Conf. Page Zone %d", 1 + model.pageZoneOffset); break;
    case kGroupPriority: FillGroupMembers(model.stationCapacity); break;
    case kSpeedAccessZone: FillStations(model.stationCapacity); break;
    default: break;
    }
    return TRUE;
}

void CButtonViewDlg::FillNumbered(const char* format, int firstNumber) {
    for (int i = 0; i < m_count; ++i) {
        const int index = m_list.AddString(CString::Formatted(format, firstNumber + i));
        m_list.SetCheck(index, m_flags[i] == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CButtonViewDlg::FillGroupMembers(int capacity) {
    // Every listed station is a member: its box shows that and cannot be cleared.
    m_list.SetCheckStyle(BS_AUTO3STATE);
    if (!m_priorityTable) return;
    const auto& pairs = m_priorityTable->pairs;
    const CStationNumberTable& stations = m_logon.Stations();
    // Walking the ports rather than the pairs lists the members in port order and leaves out a
    // pair whose station sits on no port.
    for (int port = 1; port <= capacity; ++port) {
        const int station = stations.GetEntry(port);
        if (station == CStationNumberTable::kNoStation) continue;
        if (std::ranges::find(pairs, station, &StationPriority::station) == pairs.end()) continue;
        const int index = m_list.AddString(CString::Formatted("Station %d", station));
        m_list.SetItemData(index, UINT_PTR(std::intptr_t(station)));
        m_list.SetCheck(index, BST_CHECKED);
        m_list.Enable(index, FALSE);
    }
}

void CButtonViewDlg::FillStations(int capacity) {
    for (int port = 1; port <= capacity; ++port) {
        const int station = m_logon.Stations().GetEntry(port);
        const int index = m_list.AddString(station == CStationNumberTable::kNoStation
                                               ? CString("Not Assigned Station")
                                               : CString::Formatted("Station %d", station));
        m_list.SetItemData(index, UINT_PTR(std::intptr_t(station)));
        m_list.SetCheck(index, m_logon.IsKnownStation(station) ? BST_CHECKED : BST_UNCHECKED);
    }
}

StationPriority* CButtonViewDlg::CountedPairOf(int station) {
    if (!m_priorityTable) return nullptr;
    // Keeps the search inside the array whatever count holds: 100 becomes 64, and -1 becomes 0,
    // which finds nothing.
    const int counted = std::clamp(m_priorityTable->count, 0, StationPriorityTable::kPairs);
    auto& pairs = m_priorityTable->pairs;
    const auto end = pairs.begin() + counted;
    const auto found = std::ranges::find(pairs.begin(), end, station, &StationPriority::station);
    return found == end ? nullptr : &*found;
}

void CButtonViewDlg::OnSetPriority() {
    // Without a selected station there is nobody to give a priority to.
    const int selected = m_list.GetCurSel();
    if (selected < 0) return;
    StationPriority* pair = CountedPairOf(StationOf(m_list, selected));

    CSetStatusDlg choose(this);
    // Row p carries the text p, so the selected index is the priority itself.
    for (int p = 0; p < kPriorities; ++p) choose.m_items.Add(CString::Formatted("%d", p));
    choose.m_selection = pair ? pair->priority : -1;
    if (choose.DoModal() != IDOK || !pair || choose.m_selection < 0) return;
    pair->priority = choose.m_selection;
}

void CButtonViewDlg::OnOK() {
    const int items = m_list.GetCount();
    switch (m_kind) {
    case kAccessGroup:
    case kInternalPageZone:
    case kConferencePageZone:
        // Row i was added for flag i, so the ticks go back by position; the smaller bound keeps
        // both the list and the caller's array in range.
        for (int i = 0; i < std::min(items, m_count); ++i) m_flags[i] = m_list.GetCheck(i) == BST_CHECKED ? 1 : 0;
        break;
    case kSpeedAccessZone: {
        // Cleared first because the ticked stations are packed from the front: ticks on 101 and
        // 105 leave 101, 105 and then zeros.
        g_stationList.fill(0);
        size_t next = 0;
        // A port without a station has nothing to give access to: kept, it would go out
        // as station 0xFFFF.
        for (int i = 0; i < items && next < g_stationList.size(); ++i)
            if (m_list.GetCheck(i) == BST_CHECKED && StationOf(m_list, i) != CStationNumberTable::kNoStation)
                g_stationList[next++] = StationOf(m_list, i);
        break;
    }
    // Group priorities have nothing left to store here, as OnSetPriority has already written them.
    default: break;
    }
    EndDialog(IDOK);
}
