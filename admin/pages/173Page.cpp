/*
 * Shows the priorities of all four call types and writes one at a time. A radio click sets
 * m_callType and opens that type's list; Apply sends the type with its priority and then reads the
 * item again, so the reply refreshes the lists. Each reply unchecks the radios and disables the
 * lists, and another click opens one.
 */
#include "173Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "ui/ComboBox.h"

C173Page::C173Page() : CPropertyBasePage(IDD_PGM173) {
    for (int type = 1; type <= int(std::size(k173CallTypes)); ++type)
        MapClicked(UINT(k173CallTypes[type - 1].radio), [this, type] { ChooseCallType(type); });
}

BOOL C173Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    for (const PlaCallType& t : k173CallTypes) {
        if (auto* list = GetControl<CComboBox>(t.list)) {
            for (const char* priority : {"1", "2", "3", "4"}) list->AddString(priority);
            list->EnableWindow(FALSE);
        }
    }
    return TRUE;
}

void C173Page::ChooseCallType(int type) {
    m_callType = type;
    for (int t = 1; t <= int(std::size(k173CallTypes)); ++t) {
        CheckDlgButton(k173CallTypes[t - 1].radio, t == type ? 1 : 0);
        if (CWnd* list = GetDlgItem(k173CallTypes[t - 1].list)) list->EnableWindow(t == type);
    }
}

int C173Page::Read() {
    BeginRequest();
    return Services().SystemGateway().RequestSYSPLAPrioritySet(kOperationRead, 0, 0) == -1 ? FALSE : TRUE;
}

int C173Page::RequestData() { return Read(); }

int C173Page::OnReceiveData() {
    // The call type chosen before stays chosen, though no radio shows it.
    for (const PlaCallType& t : k173CallTypes) {
        CheckDlgButton(t.radio, 0);
        if (CWnd* list = GetDlgItem(t.list)) list->EnableWindow(FALSE);
    }
    Reply().SkipReplyHeader();
    for (size_t i = 0; i < std::size(k173CallTypes); ++i) {
        // Priority 3 selects position 2; a value outside the list, such as 0 or 9, clears the
        // selection and survives in m_read.
        m_read[i] = int(Reply().ReadReplyByte());
        if (auto* list = GetControl<CComboBox>(k173CallTypes[i].list))
            list->SetCurSel(m_read[i] >= 1 && m_read[i] <= list->GetCount() ? m_read[i] - 1 : -1);
    }
    MarkFilled();
    return TRUE;
}

int C173Page::ApplyData() {
    if (!CheckFilled()) return FALSE;
    if (m_callType == 0) {
        AfxMessageBox(kSelectCallType);
        return FALSE;
    }
    const auto* list = GetControl<CComboBox>(k173CallTypes[m_callType - 1].list);
    const int chosen = list ? list->GetCurSel() : -1;
    // A list without a selection sends back the value last read, so an unlisted priority of 9 is
    // written as 9 and not as 0.
    const int priority = chosen >= 0 ? chosen + 1 : m_read[size_t(m_callType - 1)];
    if (Services().SystemGateway().RequestSYSPLAPrioritySet(kOperationWrite, m_callType, priority) == -1) return FALSE;
    // Reached once the write request did not fail; the result returned is that of the new read
    // request.
    return Read();
}
