/*
 * Shows and writes one LCR table record: an access mode and, for each day zone, its weekdays and
 * the hour pairs of three time zones. A reply fills the lists and keeps the hours as read in
 * m_hoursRead. Apply builds the blocks from the lists and falls back on those bytes where no hour
 * is selected, so a read has to come before a write. Between the two, adding a day takes it out of
 * the other zones, and "NO" in time zone 2 or 3 spreads to both.
 */
#include "220Page.h"

#include <iterator>

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "ui/ListBox.h"

namespace {
constexpr int kHighestHour = 24;
constexpr int kWeekdayCount = int(std::size(kWeekdays));
constexpr int kHourBytes = 6;

// Time zone 1 lists the hours alone; time zones 2 and 3 put "NO" first.
bool HasNo(int timeZone) { return timeZone > 0; }
// The time zone counts from 0 here. Hour 9 is position 9 in time zone 0 but 10 in time zones 1 and
// 2, where "NO" takes position 0.
int HourPosition(int timeZone, BYTE hour) {
    if (!HasNo(timeZone)) return hour == lcr::kNone ? -1 : hour;
    return hour == lcr::kNone ? 0 : hour + 1;
}
// Reverses HourPosition: position 10 in time zone 1 gives hour 9. With nothing selected, the byte
// last read goes back unchanged.
BYTE HourValue(int timeZone, int position, BYTE read) {
    if (position < 0) return read;
    if (!HasNo(timeZone)) return BYTE(position);
    return position == 0 ? lcr::kNone : BYTE(position - 1);
}

// A name matched without regard to case; one that matches none counts as Monday.
int WeekdayCode(const CString& name) {
    for (int code = 0; code < kWeekdayCount; ++code)
        if (name.CompareNoCase(kWeekdays[code]) == 0) return code;
    return 0;
}
}  // namespace

C220Page::C220Page() : CPropertyBasePage(IDD_PGM220) {
    for (int zone = 0; zone < int(kDayZones.size()); ++zone) {
        // The handlers run after these loops have ended, so they capture the zone and the id by
        // value.
        MapClicked(kDayZones[zone].addDay, [this, zone] { AddDay(zone); });
        for (int timeZone = 1; timeZone < 3; ++timeZone)
            for (int id : kDayZones[zone].hours[timeZone])
                MapNotification(id, CBN_SELCHANGE, [this, zone, id] { NoSelected(zone, id); });
    }
}

BOOL C220Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (CComboBox* modes = lcr::Combo(*this, IDC_LCR_ACCESS_MODE))
        for (const char* mode : kAccessModes) modes->AddString(mode);
    for (const DayZoneControls& zone : kDayZones)
        for (int timeZone = 0; timeZone < 3; ++timeZone)
            for (int id : zone.hours[timeZone]) lcr::FillNumbers(*this, id, 0, kHighestHour, HasNo(timeZone) ? "NO" : nullptr);
    return TRUE;
}

int C220Page::RequestData() {
    BeginRequest();
    Services().TablesGateway().RequestLCRTable(kOperationRead, 0, {}, {}, {});
    return TRUE;
}

int C220Page::OnReceiveData() {
    // A reply too short for the two leading bytes changes nothing and does not mark the page as
    // filled.
    if (Reply().GetElements().GetSize() < 2) return TRUE;
    m_accessModeRead = BYTE(Reply().ReadReplyByte());
    // This byte is read only to move on to the first zone's day flags.
    Reply().ReadReplyByte();
    for (int zone = 0; zone < int(kDayZones.size()); ++zone) {
        CListBox* days = GetControl<CListBox>(kDayZones[zone].days);
        if (days) days->ResetContent();
        // The flag is read before the list is tested, so a missing list does not shift the bytes
        // that follow.
        for (int code = 0; code < kWeekdayCount; ++code)
            if (Reply().ReadReplyByte() == 1 && days) days->AddString(kWeekdays[code]);
        for (int i = 0; i < kHourBytes; ++i) {
            // Two bytes per time zone: byte 3 is the second hour of time zone 1.
            const int timeZone = i / 2;
            m_hoursRead[zone][i] = BYTE(Reply().ReadReplyByte());
            lcr::Select(*this, kDayZones[zone].hours[timeZone][i % 2], HourPosition(timeZone, m_hoursRead[zone][i]));
        }
    }
    lcr::Select(*this, IDC_LCR_ACCESS_MODE, m_accessModeRead);
    MarkFilled();
    return TRUE;
}

int C220Page::ApplyData() {
    if (!CheckFilled()) return FALSE;
    std::array<CByteArray, 3> blocks;
    for (int zone = 0; zone < int(kDayZones.size()); ++zone) {
        CByteArray& block = blocks[zone];
        // The day flags start at zero and the six hours are appended after them, the order in
        // which a reply is read.
        block.SetSize(kWeekdayCount);
        if (const CListBox* days = GetControl<CListBox>(kDayZones[zone].days))
            for (int row = 0; row < days->GetCount(); ++row) block[WeekdayCode(days->GetText(row))] = 1;
        for (int i = 0; i < kHourBytes; ++i) {
            const int timeZone = i / 2;
            block.Add(HourValue(timeZone, lcr::Selected(*this, kDayZones[zone].hours[timeZone][i % 2]),
                                m_hoursRead[zone][i]));
        }
    }
    const BYTE mode = lcr::ListValue(lcr::Selected(*this, IDC_LCR_ACCESS_MODE), 0, m_accessModeRead);
    return Services().TablesGateway().RequestLCRTable(kOperationWrite, mode, blocks[0], blocks[1], blocks[2]) == -1
               ? FALSE
               : TRUE;
}

void C220Page::AddDay(int zone) {
    CSelectDayDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    // OK without a day chosen adds nothing.
    if (dlg.m_day < 0 || dlg.m_day >= kWeekdayCount) return;
    const char* name = kWeekdays[dlg.m_day];
    CListBox* target = GetControl<CListBox>(kDayZones[zone].days);
    if (!target) return;
    // A day already in this zone is refused before the other zones are touched.
    if (target->FindStringExact(-1, name) >= 0) {
        AfxMessageBox(kDayAlreadyInZone);
        return;
    }
    for (int other = 0; other < int(kDayZones.size()); ++other) {
        if (other == zone) continue;
        if (CListBox* list = GetControl<CListBox>(kDayZones[other].days)) {
            const int row = list->FindStringExact(-1, name);
            if (row >= 0) list->DeleteString(row);
        }
    }
    target->AddString(name);
}

void C220Page::NoSelected(int zone, int id) {
    if (lcr::Selected(*this, id) != 0) return;
    // Time zones 2 and 3 go to "NO" together, all four lists; choosing an hour changes no other
    // list.
    for (int timeZone = 1; timeZone < 3; ++timeZone)
        for (int list : kDayZones[zone].hours[timeZone]) lcr::Select(*this, list, 0);
}

// ---- CSelectDayDlg ----

CSelectDayDlg::CSelectDayDlg(CWnd* parent) : CDialog(IDD_SELECT_DAY, parent) {}

BOOL CSelectDayDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (CComboBox* days = lcr::Combo(*this, IDC_SELECT_DAY))
        for (const char* day : kWeekdays) days->AddString(day);
    return TRUE;
}

void CSelectDayDlg::OnOK() {
    // Taken before the base class closes the dialog; a negative value means no day was chosen,
    // which AddDay checks.
    m_day = lcr::Selected(*this, IDC_SELECT_DAY);
    CDialog::OnOK();
}
