/*
 * Extends the form page's three source rows with a list of SLT MOH stations that goes out in the
 * same write. The add and remove buttons change just the list box; nothing reaches the system
 * until Apply appends the list to the collected row values and calls Send. Send splits that one
 * vector again at kSources.
 */
#include "171Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "shell/StationNumberDlg.h"
#include "ui/ListBox.h"

namespace {
constexpr size_t kSources = std::size(k171Rows);
}  // namespace

C171Page::C171Page() : CFormPage(IDD_PGM171, k171Rows) {
    MapClicked(UINT(k171AddMoh), [this] { AddMohStation(); });
    MapClicked(UINT(k171RemoveMoh), [this] {
        CListBox* list = MohStations();
        if (!list) return;
        if (list->GetCurSel() < 0) AfxMessageBox("Select SLT MOH");
        else RemoveSelectedEntry(*list);
    });
}

CListBox* C171Page::MohStations() const { return GetControl<CListBox>(k171MohStations); }

int C171Page::Send(int op, const std::vector<int>& values) {
    // A read carries the three sources as 0 and no stations.
    const auto at = [&values](size_t i) { return i < values.size() ? values[i] : 0; };
    CWordArray stations;
    for (size_t i = kSources; i < values.size(); ++i) stations.Add(WORD(values[i]));
    return Services().SystemGateway().RequestSYSMusic(op, at(0), at(1), at(2), stations);
}

int C171Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    reply.SkipReplyHeader();
    // ShowRows comes before the station loop because both read from the same reply position; the
    // loop takes what the rows leave.
    ShowRows();
    if (CListBox* list = MohStations()) {
        list->ResetContent();
        // Unused places arrive as 0 and are not listed.
        while (left() > 0)
            if (const int station = reply.ReadReplyBcd()) list->AddString(FormatInt(station));
    }
    return TRUE;
}

int C171Page::ApplyData() {
    std::vector<int> values = CollectValues();
    // An empty vector means the rows gave no values, and nothing is sent.
    if (values.empty()) return FALSE;
    const CListBox* list = MohStations();
    const int count = list ? list->GetCount() : 0;
    // The stations are padded to five: a list of 101 and 102 is sent as 101, 102, 0, 0, 0.
    for (int row = 0; row < kMostMohStations; ++row) values.push_back(row < count ? ToInt(list->GetText(row)) : 0);
    return Send(kOperationWrite, values) == -1 ? FALSE : TRUE;
}

void C171Page::AddMohStation() {
    CListBox* list = MohStations();
    if (!list) return;
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_label = "SLT MOH";
    dlg.m_caption = "Enter SLT MOH";
    if (dlg.DoModal() != IDOK) return;
    if (!Logon().Stations().ContainsStation(dlg.m_value)) {
        AfxMessageBox("Enter valid station value");
    } else if (list->GetCount() >= kMostMohStations) {
        AfxMessageBox("Maximum limit exceeded");
    } else if (FindNumberRow(*list, dlg.m_value) >= 0) {
        AfxMessageBox("There is the same number!!!");
    } else {
        list->AddString(FormatInt(dlg.m_value));
    }
}
