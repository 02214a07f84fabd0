#include "232Page.h"

#include <algorithm>

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/ButtonViewDlg.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewayTables.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"

namespace {
// The page's one dialog, opened from the zone's reply.
constexpr int kZoneDialog = 1;
// The record's stations below it; its access list and Auth from these on.
constexpr const char* kStationRangeBelow = "2.2Bh";
constexpr const char* kAccessListFrom = "2.2Cb";
constexpr const char* kAuthFrom = "2.2Da";
constexpr int kZoneTextChars = 2;
}  // namespace

std::vector<SpeedAccessFrame> SpeedAccessFrames(int stations) {
    if (stations < kStationsPerAccessFrame) return {{kOperationWrite, 0, std::max(stations, 0)}};
    std::vector<SpeedAccessFrame> frames;
    for (int first = 0; first < stations; first += kStationsPerAccessFrame) {
        const int count = std::min(kStationsPerAccessFrame, stations - first);
        frames.push_back({first + count < stations ? kOperationSplitPart : kOperationSplitLast, first, count});
    }
    return frames;
}

// ---- CSpeedZoneDlg ----

CSpeedZoneDlg::CSpeedZoneDlg(const CLogonState& logon, CWnd* parent)
    : CDialog(IDD_SPEED_ZONE, parent), m_logon(logon) {
    MapClicked(IDC_ZONE_TOLL_ON, [this] { m_zone.toll = 1; });
    MapClicked(IDC_ZONE_TOLL_OFF, [this] { m_zone.toll = 0; });
    MapNotification(IDC_ZONE_AUTH, CBN_SELCHANGE, [this] { OnAuthChange(); });
    MapClicked(IDC_ZONE_ACCESS_ASSIGN, [this] { OnAccessAssign(); });
}

bool CSpeedZoneDlg::HasAuth() const { return m_logon.IsMpbVersionAtLeast(kAuthFrom) != 0; }

BOOL CSpeedZoneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_ZONE_TOLL_ON, IDC_ZONE_TOLL_OFF, m_zone.toll == 1 ? IDC_ZONE_TOLL_ON : IDC_ZONE_TOLL_OFF);
    if (CComboBox* auth = lcr::Combo(*this, IDC_ZONE_AUTH)) {
        for (const char* word : kZoneAuthWords) auth->AddString(word);
        auth->EnableWindow(HasAuth() ? TRUE : FALSE);
    }
    lcr::Select(*this, IDC_ZONE_AUTH, HasAuth() ? m_zone.auth : kZoneAuthNotUsed);
    if (auto* zone = dynamic_cast<CEdit*>(GetDlgItem(IDC_ZONE_AUTH_ZONE))) {
        zone->LimitText(kZoneTextChars);
        zone->SetReadOnly(TRUE);
        if (m_logon.IsMpbVersionAtLeast(kAccessListFrom)) zone->SetWindowText(FormatInt(m_zoneNumber));
    }
    // From 2.2Bh the record has no place for the station range: shown, not typed into.
    if (m_logon.IsMpbVersionAtLeast(kStationRangeBelow))
        for (int id : {IDC_ZONE_FIRST_STATION, IDC_ZONE_LAST_STATION})
            if (CWnd* station = GetDlgItem(id)) station->EnableWindow(FALSE);
    return TRUE;
}

void CSpeedZoneDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ZONE_FIRST_BIN, m_zone.firstBin);
    DDX_Text(pDX, IDC_ZONE_LAST_BIN, m_zone.lastBin);
    DDX_Text(pDX, IDC_ZONE_FIRST_STATION, m_zone.firstStation);
    DDX_Text(pDX, IDC_ZONE_LAST_STATION, m_zone.lastStation);
}

void CSpeedZoneDlg::OnAuthChange() {
    m_zone.auth = lcr::Selected(*this, IDC_ZONE_AUTH);
    if (HasAuth() && m_zone.auth == kZoneAuthNotUsed) AfxMessageBox(kZoneAuthMessage);
}

void CSpeedZoneDlg::OnAccessAssign() {
    if (!m_logon.IsMpbVersionAtLeast(kAccessListFrom)) {
        AfxMessageBox(kAccessListVersionMessage);
        return;
    }
    if (m_onAccessAssign) m_onAccessAssign(*this);
}

bool CSpeedZoneDlg::CheckZone() {
    const SpeedZone& z = m_zone;
    const SpeedZoneBins bins = SpeedZoneBinsOf(m_logon.GetSystemCategory());
    // The range and station checks hold only for a zone whose four fields are all set.
    if (z.firstBin != 0 && z.lastBin != 0 && z.firstStation != 0 && z.lastStation != 0) {
        if (z.firstBin >= z.lastBin) {
            AfxMessageBox(kSpeedBinRangeMessage);
            return false;
        }
        if (!CheckRange(z.firstBin, bins.low, bins.high) || !CheckRange(z.lastBin, bins.low, bins.high)) return false;
        if (!m_logon.Stations().ContainsStation(z.firstStation) || !m_logon.Stations().ContainsStation(z.lastStation)) {
            AfxMessageBox(kZoneStationMessage);
            return false;
        }
        if (z.firstStation > z.lastStation) {
            AfxMessageBox(kZoneStationRangeMessage);
            return false;
        }
        return true;
    }
    if (z.firstBin > z.lastBin) {
        AfxMessageBox(kSpeedBinRangeMessage);
        return false;
    }
    if (z.firstStation > z.lastStation) {
        AfxMessageBox(kZoneStationRangeMessage);
        return false;
    }
    // Unchecked by the range above: the record holds each in 16 bits.
    for (int value : {z.firstBin, z.lastBin, z.firstStation, z.lastStation})
        if (!CheckFits(value, WireField::Word)) return false;
    return true;
}

void CSpeedZoneDlg::OnOK() {
    if (!UpdateData(TRUE) || !CheckZone()) return;
    m_zone.auth = lcr::Selected(*this, IDC_ZONE_AUTH);
    if (HasAuth() && m_zone.auth == kZoneAuthNotUsed) {
        AfxMessageBox(kZoneAuthMessage);
        return;
    }
    EndDialog(IDOK);
}

// ---- C232Page ----

C232Page::C232Page() : CPropertyBasePage(IDD_PGM232) {
    MapClicked(IDC_SPEED_ZONE_SELECT, [this] { OnSelectZone(); });
}

BOOL C232Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_SPEED_ZONE_NUMBER, 1, kSpeedZones);
    return TRUE;
}

void C232Page::OnSelectZone() {
    const int position = lcr::Selected(*this, IDC_SPEED_ZONE_NUMBER);
    if (position < 0) return;
    m_selectedSpeedZone = position;
    const int zone = position + 1;
    // Nothing of an earlier zone may reach this one's writes.
    m_zoneRead = false;
    m_accessList.clear();
    CGatewayTables& gateway = Services().TablesGateway();
    BeginRequest();
    m_zoneReplyPending = gateway.RequestTBLSysSpdZonTbl(kOperationRead, zone, 0, 0, 0, 0, 0) == 0;
    // Below 2.2Cb a zone has no access list: its read would go unanswered, or its answer
    // be taken for a second zone record.
    CWordArray none;
    m_accessZoneReplyPending = m_zoneReplyPending && Logon().IsMpbVersionAtLeast(kAccessListFrom) &&
                               gateway.RequestTBLSysSpdZonAccessZone(kOperationRead, zone, none, 1) == 0;
}

int C232Page::OnReceiveData() {
    if (IsReplyDialogPending() || Reply().GetElements().GetSize() < 2) return TRUE;
    // The system answers in order, so the access list is the later of the two replies; a
    // refused read reaches no page, so a reply with no other due is the access list too.
    const bool accessList =
        m_accessZoneReplyPending && (!m_zoneReplyPending || Services().GetPendingReplies() <= 0);
    if (accessList)
        TakeAccessList();
    else if (m_zoneReplyPending)
        TakeZone();
    else
        return TRUE;
    if (Services().GetPendingReplies() <= 0) m_zoneReplyPending = m_accessZoneReplyPending = false;
    // Once no reply is due, so that the access list is in before the dialog shows.
    if (m_zoneRead) OpenDialogFromReply(kZoneDialog);
    return TRUE;
}

void C232Page::TakeZone() {
    m_zoneReplyPending = false;
    m_zoneItem = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    SpeedZone z;
    z.firstBin = int(Reply().ReadReplyByte());
    z.lastBin = int(Reply().ReadReplyByte());
    if (!Logon().IsMpbVersionAtLeast(kStationRangeBelow)) {
        z.firstStation = Reply().ReadReplyBcd();
        z.lastStation = Reply().ReadReplyBcd();
    }
    z.toll = Reply().ReadReplyByte() == 1 ? 1 : 0;
    if (Logon().IsMpbVersionAtLeast(kAccessListFrom)) {
        const int auth = int(Reply().ReadReplyByte());
        z.auth = auth <= kZoneAuthNotUsed ? auth : -1;
    }
    m_zone = z;
    m_zoneRead = true;
}

void C232Page::TakeAccessList() {
    m_accessZoneReplyPending = false;
    m_accessList.clear();
    Reply().SkipReplyHeader();
    const int stations = std::min(Reply().GetReplyLength(), kStationListSize);
    for (int i = 0; i < stations; ++i) m_accessList.push_back(Reply().ReadReplyBcd());
}

void C232Page::OnReplyDialog(int) {
    CSpeedZoneDlg dlg(Logon(), this);
    dlg.m_zone = m_zone;
    dlg.m_zoneNumber = m_selectedSpeedZone + 1;
    dlg.m_onAccessAssign = [this](CWnd& parent) { AssignAccess(parent); };
    if (dlg.DoModal() != IDOK) return;
    if (WriteZone(dlg.m_zone) == 0) m_zone = dlg.m_zone;
}

int C232Page::WriteZone(const SpeedZone& z) {
    CGatewayTables& gateway = Services().TablesGateway();
    const int item = m_zoneItem;
    if (!Logon().IsMpbVersionAtLeast(kStationRangeBelow))
        return gateway.RequestTBLSysSpdZonTbl(kOperationWrite, item, z.firstBin, z.lastBin, z.firstStation,
                                              z.lastStation, z.toll);
    if (!Logon().IsMpbVersionAtLeast(kAccessListFrom))
        return gateway.RequestTBLSysSpdZonTbl(kOperationWrite, item, z.firstBin, z.lastBin, z.toll, 0, 0);
    if (!Logon().IsMpbVersionAtLeast(kAuthFrom))
        return gateway.RequestTBLSysSpdZonTbl(kOperationWrite, item, z.firstBin, z.lastBin, 0, 0, z.toll);
    return gateway.RequestTBLSysSpdZonTbl2(kOperationWrite, item, z.firstBin, z.lastBin, 0, 0, z.toll,
                                           z.auth == kZoneAuthOn ? 1 : 0);
}

void C232Page::AssignAccess(CWnd& parent) {
    const int count = SpeedAccessStationsOf(Logon().GetSystemCategory());
    // The Button View dialog marks and rewrites the shell's station list.
    g_stationList.fill(0);
    std::copy_n(m_accessList.begin(), std::min(m_accessList.size(), g_stationList.size()), g_stationList.begin());
    CButtonViewDlg dlg(Logon(), &parent);
    dlg.SetItems(nullptr, count, CButtonViewDlg::kSpeedAccessZone);
    if (dlg.DoModal() != IDOK) return;
    m_accessList.clear();
    for (int i = 0; i < std::min(count, kStationListSize) && g_stationList[size_t(i)] != 0; ++i)
        m_accessList.push_back(g_stationList[size_t(i)]);
    WriteAccessList();
}

int C232Page::WriteAccessList() {
    const int zone = m_selectedSpeedZone + 1;
    for (const SpeedAccessFrame& frame : SpeedAccessFrames(int(m_accessList.size()))) {
        CWordArray stations;
        for (int i = frame.first; i < frame.first + frame.count; ++i) stations.Add(WORD(m_accessList[size_t(i)]));
        // Each part counts its own answer, so that a refused part fails the write; a frame
        // that was not sent, or a write that failed, ends it.
        if (Services().TablesGateway().RequestTBLSysSpdZonAccessZone(frame.op, zone, stations, 1) != 0) return -1;
    }
    return 0;
}
