/*
 * Edits the destinations and prompt flags of one DID/DISA item, from read request to write. A
 * reply is parsed front to back into the per-index arrays and the controls, and Apply builds the
 * write from those arrays in the same order: type and group per destination, then the prompt
 * flags. Both walks skip a destination the MPB version lacks, so the words stay in step with the
 * item. The item goes out whole, so Apply needs a complete reply to have marked the page filled
 * first.
 */
#include "167Page.h"

#include "core/MessageBox.h"
#include "SystemBaseIds.h"
#include "shell/GatewaySystem.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

C167Page::C167Page() : CPropertyBasePage(IDD_PGM167) {
    for (size_t i = 0; i < kDestinations; ++i)
        MapNotification(UINT(k167Destinations[i].typeList), CBN_SELCHANGE, [this, i] { OnTypeChosen(i); });
    for (size_t i = 0; i < kPrompts; ++i) {
        MapClicked(UINT(k167Prompts[i].on), [this, i] { SetPrompt(i, 1); });
        MapClicked(UINT(k167Prompts[i].off), [this, i] { SetPrompt(i, 0); });
    }
}

bool C167Page::IsPresent(const DidDisaDestination& destination) const {
    return !destination.since || Logon().IsMpbVersionAtLeast(destination.since);
}

BOOL C167Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    for (const DidDisaDestination& destination : k167Destinations) {
        if (auto* list = GetControl<CComboBox>(destination.typeList)) {
            list->ResetContent();
            for (const char* type : k167Types) list->AddString(type);
        }
        // A group is typed only for a station group; the last destination waits for its read.
        if (CWnd* edit = GetDlgItem(destination.groupEdit)) edit->EnableWindow(FALSE);
        // The type list stays disabled on a version without this destination, because ShowType,
        // which enables it, runs just for destinations that are present.
        if (destination.since)
            if (CWnd* list = GetDlgItem(destination.typeList)) list->EnableWindow(FALSE);
    }
    return TRUE;
}

void C167Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    for (size_t i = 0; i < kDestinations; ++i) {
        const DidDisaDestination& destination = k167Destinations[i];
        if (!IsPresent(destination)) continue;
        DDX_CBIndex(pDX, destination.typeList, m_types[i]);
        DDX_Text(pDX, destination.groupEdit, m_groups[i]);
    }
}

int C167Page::RequestData() {
    BeginRequest();
    CWordArray none;
    return Services().SystemGateway().RequestSYSDIDDISADest(kOperationRead, none) == -1 ? FALSE : TRUE;
}

void C167Page::ShowType(size_t index, int type) {
    const DidDisaDestination& destination = k167Destinations[index];
    // Types count from 1 and list positions from 0: type 2 selects position 1, while a type 7
    // gives position -1 and is kept in m_unshownTypes for the write.
    const bool known = type >= 1 && type <= int(std::size(k167Types));
    m_types[index] = known ? type - 1 : -1;
    m_unshownTypes[index] = known ? std::nullopt : std::optional<int>(type);
    if (CWnd* list = GetDlgItem(destination.typeList)) list->EnableWindow(TRUE);
    if (CWnd* edit = GetDlgItem(destination.groupEdit)) edit->EnableWindow(type == kStationGroupType);
}

int C167Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    // A short reply leaves what lies past its end as it was.
    int left = Reply().GetReplyLength();
    auto next = [&](int& value) {
        if (left <= 0) return false;
        value = int(Reply().ReadReplyByte());
        --left;
        return true;
    };
    bool whole = true;
    for (size_t i = 0; i < kDestinations && whole; ++i) {
        if (!IsPresent(k167Destinations[i])) continue;
        int type = 0;
        // The type is stored before its group is read, and the first missing byte ends both loops,
        // so a cut reply updates the page up to there without marking it filled.
        whole = next(type);
        if (whole) ShowType(i, type);
        whole = whole && next(m_groups[i]);
    }
    for (size_t i = 0; i < kPrompts && whole; ++i) {
        int flag = 0;
        whole = next(flag);
        if (whole) SetPrompt(i, flag != 0 ? 1 : 0);
    }
    UpdateData(FALSE);
    if (whole) MarkFilled();
    return TRUE;
}

void C167Page::OnTypeChosen(size_t index) {
    auto* list = GetControl<CComboBox>(k167Destinations[index].typeList);
    const int position = list ? list->GetCurSel() : -1;
    if (position < 0) return;
    m_types[index] = position;
    // A choice by hand replaces the unlisted type, so Apply no longer sends the value that was
    // read.
    m_unshownTypes[index].reset();
    if (CWnd* edit = GetDlgItem(k167Destinations[index].groupEdit))
        edit->EnableWindow(position + 1 == kStationGroupType);
}

void C167Page::SetPrompt(size_t index, int on) {
    m_prompts[index] = on;
    CheckDlgButton(k167Prompts[index].on, UINT(on));
    CheckDlgButton(k167Prompts[index].off, UINT(!on));
}

int C167Page::ApplyData() {
    if (!CheckFilled() || !UpdateData(TRUE)) return FALSE;
    CWordArray words;
    for (size_t i = 0; i < kDestinations; ++i) {
        if (!IsPresent(k167Destinations[i])) continue;
        // A type no entry stands for goes back as it was read, with its group.
        if (m_types[i] < 0) {
            words.Add(WORD(m_unshownTypes[i].value_or(0)));
            words.Add(WORD(m_groups[i]));
            continue;
        }
        const int type = m_types[i] + 1;
        words.Add(WORD(type));
        // Attendant goes out as 2, 0 even if its disabled edit still holds a number; a station
        // group is validated first, and a refusal returns before anything is sent.
        if (type != kStationGroupType) {
            words.Add(0);
        } else if (!Logon().IsValidStationGroup(m_groups[i])) {
            AfxMessageBox(kInvalidStationGroup);
            return FALSE;
        } else {
            words.Add(WORD(m_groups[i]));
        }
    }
    // With all four destinations the item is 4 x 2 + 5 = 13 words, without the last one 11.
    for (int flag : m_prompts) words.Add(WORD(flag));
    return Services().SystemGateway().RequestSYSDIDDISADest(kOperationWrite, words) == -1 ? FALSE : TRUE;
}
