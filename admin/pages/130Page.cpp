#include "130Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "ui/ComboBox.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kCosLevels = 7;
int CoGroupsOf(int systemCategory) { return systemCategory == 32 || systemCategory == 64 ? 24 : 72; }

void Enable(CPropertyBasePage& page, std::initializer_list<int> ids) {
    for (int id : ids)
        if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(TRUE);
}

int Chosen(const CStationDisplayPage& page, int id) {
    const auto* list = page.GetControl<CComboBox>(id);
    return list ? list->GetCurSel() : -1;
}
}  // namespace

std::vector<CString> CStationDisplayPage::Stations() const {
    std::vector<CString> lines;
    if (const auto* list = GetControl<CListCtrl>(kDisplayStations))
        for (int i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i, 0));
    return lines;
}

void CStationDisplayPage::ListStations(int count) {
    auto* list = GetControl<CListCtrl>(kDisplayStations);
    if (!list) return;
    list->DeleteAllItems();
    for (int i = 0; i < count; ++i) {
        const CString line = "Station " + FormatInt(Reply().ReadReplyBcd());
        list->InsertItem(list->GetItemCount(), line.c_str());
    }
}

void CStationDisplayPage::Select(int id, int index) {
    if (auto* list = GetControl<CComboBox>(id)) list->SetCurSel(index);
}

// PGM 130.

C130Page::C130Page() : CStationDisplayPage(IDD_PGM130) {
    MapClicked(kDisplayGetData, [this] { OnGetData(); });
}

BOOL C130Page::OnInitDialog() {
    CStationDisplayPage::OnInitDialog();
    if (auto* list = GetControl<CListCtrl>(kDisplayStations)) list->InsertColumn(0, "Station", LVCFMT_LEFT, 120);
    if (auto* types = GetControl<CComboBox>(kDisplayCosType)) {
        types->AddString("DAY");
        types->AddString("NIGHT");
    }
    if (auto* levels = GetControl<CComboBox>(kDisplayCosLevel))
        for (int n = 1; n <= kCosLevels; ++n) levels->AddString(FormatInt(n));
    if (!Logon().IsMpbVersionAtLeast("2.2Bb")) {
        AfxMessageBox(k130NeedsVersion);
        return TRUE;
    }
    Enable(*this, {kDisplayGetData, kDisplayStations, kDisplayCosType, kDisplayCosLevel});
    return TRUE;
}

void C130Page::OnGetData() {
    const int type = Chosen(*this, kDisplayCosType), level = Chosen(*this, kDisplayCosLevel);
    BeginRequest();
    Services().StationGateway().RequestSTNDisplayStnCos(0, kOperationRead, type + 1, level + 1);
}

// Item, status, COS type, COS level, the stations in packed decimal.
int C130Page::OnReceiveData() {
    const int stations = Reply().GetReplyLength() - 2;
    if (stations < 0) return TRUE;
    Reply().SkipReplyHeader();
    Select(kDisplayCosType, int(Reply().ReadReplyByte()) - 1);
    Select(kDisplayCosLevel, int(Reply().ReadReplyByte()) - 1);
    ListStations(stations);
    return TRUE;
}

// PGM 131.

C131Page::C131Page() : CStationDisplayPage(IDD_PGM131) {
    MapClicked(kDisplayGetData, [this] { OnGetData(); });
}

BOOL C131Page::OnInitDialog() {
    CStationDisplayPage::OnInitDialog();
    if (auto* list = GetControl<CListCtrl>(kDisplayStations)) list->InsertColumn(0, "Station", LVCFMT_LEFT, 120);
    if (!Logon().IsMpbVersionAtLeast("2.2Bb")) {
        AfxMessageBox(k131NeedsVersion);
        return TRUE;
    }
    if (auto* groups = GetControl<CComboBox>(kDisplayCoGroup))
        for (int n = 1; n <= CoGroupsOf(Logon().GetSystemCategory()); ++n) groups->AddString(FormatInt(n));
    Enable(*this, {kDisplayStations, kDisplayCoGroup});
    return TRUE;
}

void C131Page::OnGetData() {
    if (!Logon().IsMpbVersionAtLeast("2.2Bb")) {
        AfxMessageBox(k131NeedsVersion);
        return;
    }
    const int group = Chosen(*this, kDisplayCoGroup);
    BeginRequest();
    Services().StationGateway().RequestSTNDisplayCoGroupAccess(0, kOperationRead, group + 1);
}

// Item, status, the CO group, the stations in packed decimal.
int C131Page::OnReceiveData() {
    const int stations = Reply().GetReplyLength() - 1;
    if (stations < 0) return TRUE;
    Reply().SkipReplyHeader();
    Select(kDisplayCoGroup, int(Reply().ReadReplyByte()) - 1);
    ListStations(stations);
    return TRUE;
}
