/*
 * Reads, edits and writes one ICM tenancy group at a time. Get Data sends a read for the group
 * chosen in the list; its reply fills the attendant field and m_flags and only then enables the
 * controls that edit them. The access group dialog works on m_flags in place and sends nothing, so
 * a change reaches the system with Apply, which writes the attendant and the flags together.
 */
#include "120Page.h"

#include <optional>

#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/ButtonViewDlg.h"
#include "shell/GatewayStation.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "ui/ComboBox.h"

namespace {
constexpr int kSmallModelGroups = 5;
constexpr int kGroups = 15;
}  // namespace

C120Page::C120Page() : CPropertyBasePage(IDD_PGM120), m_flags(kGroups, 0) {
    MapClicked(kTenancyGetData, [this] { OnGetData(); });
    MapClicked(kTenancySetAccessGroup, [this] { OnSetAccessGroup(); });
}

int C120Page::GroupCountOf(int systemCategory) {
    return systemCategory == 32 || systemCategory == 64 ? kSmallModelGroups : kGroups;
}

int C120Page::FlagCount() const { return GroupCountOf(Logon().GetSystemCategoryCode()); }

BOOL C120Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* list = GetControl<CComboBox>(kTenancyGroupList)) {
        const int groups = GroupCountOf(Logon().GetSystemCategory());
        for (int n = 1; n <= groups; ++n) list->AddString(FormatInt(n));
    }
    for (int id : {kTenancyAttendant, kTenancySetAccessGroup})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    return TRUE;
}

// The list position serves as the group number from 0, so entry "3" gives 2. With nothing chosen
// GetCurSel gives -1, on which both callers stop before a request is sent.
int C120Page::ChosenGroup() const {
    const auto* list = GetControl<CComboBox>(kTenancyGroupList);
    const int chosen = list ? list->GetCurSel() : -1;
    if (chosen < 0) AfxMessageBox("You must select ICM Tenancy Group Index");
    return chosen;
}

void C120Page::OnGetData() {
    const int group = ChosenGroup();
    if (group < 0) return;
    BeginRequest();
    CWordArray none;
    Services().StationGateway().RequestSTNICMTenancyGroup(kOperationRead, group, 0, none);
}

// Each read moves the reply position on, so the calls must keep the order of the reply: header,
// attendant in packed decimal, then one byte per flag.
int C120Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    const int attendant = Reply().ReadReplyBcd();
    // Station 0 stands for no attendant and shows as an empty field; ApplyData turns an empty
    // field back into 0.
    SetDlgItemText(kTenancyAttendant, attendant == 0 ? CString() : FormatInt(attendant));
    m_flags.assign(size_t(FlagCount()), 0);
    for (int& flag : m_flags) flag = int(Reply().ReadReplyByte());
    for (int id : {kTenancyAttendant, kTenancySetAccessGroup})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
    MarkFilled();
    return TRUE;
}

void C120Page::OnSetAccessGroup() {
    CButtonViewDlg dlg(Logon(), this);
    dlg.SetItems(m_flags.data(), int(m_flags.size()), CButtonViewDlg::kAccessGroup);
    dlg.DoModal();
}

// Returns FALSE with nothing sent as soon as one of the checks on group, filled state, digits or
// station refuses.
int C120Page::ApplyData() {
    // Without a group the write would go to index -1.
    const int group = ChosenGroup();
    if (group < 0) return FALSE;
    if (!CheckFilled()) return FALSE;
    const CString text = GetDlgItemText(kTenancyAttendant);
    int attendant = 0;
    if (!text.IsEmpty()) {
        if (!CheckDigits(text, m_refusedDigits)) return FALSE;
        // Digits past an int are no station, not the station their low bits make.
        const std::optional<int> typed = WholeNumber(text);
        if (!typed || !Logon().Stations().Contains(*typed)) {
            AfxMessageBox("Enter valid station value");
            return FALSE;
        }
        attendant = *typed;
    }
    // The system reports the attendant in packed decimal and takes it in binary.
    CWordArray flags;
    for (int flag : m_flags) flags.Add(WORD(flag));
    Services().StationGateway().RequestSTNICMTenancyGroup(kOperationWrite, group, WORD(attendant), flags);
    return TRUE;
}
