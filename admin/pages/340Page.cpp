/*
 * Fills the page's lists when it opens, sends a read for the board chosen, spreads the reply over
 * the controls, and on Apply packs the controls into one write. Two version tests shape each step:
 * BySlot sets how a list position maps to the board number sent, and HasSettings whether the
 * codec, gain and TOS bytes travel and which gateway method carries them. OnReceiveData keeps in
 * m_unshown the values no list entry can show, and ApplyData sends them back where nothing has
 * been chosen since.
 */
#include "340Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/BoardSlotTable.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewayNetwork.h"
#include "shell/LogonState.h"
#include "shell/PageHelpers.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/IPAddressCtrl.h"

namespace {
constexpr const char* kNotVoib = "This board is not VOIB.\n Select VOIB...";
constexpr int kLastGain = 62;
// The codec and the gain travel as their position + 1, the TOS choices as positions.
constexpr int kCodec = 0, kGain = 1;
// The labels of kVoipAddresses, in its order.
constexpr const char* kAddressFields[] = {"IP Address", "Gateway Address", "Subnet Mask", "DNS Address"};

// Sizes the board list when BySlot is false; a category not named here gets three boards.
int OlderBoardCount(int category) {
    switch (category) {
        case SystemCategory::VaroSOffice:
        case SystemCategory::VaroSHotel: return 2;
        case SystemCategory::VaroLOffice:
        case SystemCategory::VaroLHotel: return 5;
        default: return 3;
    }
}
}  // namespace

C340Page::C340Page() : CPropertyBasePage(IDD_PGM340) {
    MapClicked(kVoipGetBoard, [this] { OnGetBoard(); });
    MapNotification(kVoipBoardList, CBN_SELCHANGE, [this] { OnBoardChosen(); });
}

bool C340Page::BySlot() const { return Logon().IsMpbVersionAtLeast("2.2Aa") != 0; }
bool C340Page::HasSettings() const { return Logon().IsMpbVersionAtLeast("2.0Ba") != 0; }

BOOL C340Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* boards = GetControl<CComboBox>(kVoipBoardList)) {
        if (BySlot())
            for (int slot = 1; slot <= GetRackSlotCount(); ++slot) boards->AddString(FormatInt(slot));
        else
            for (int board = 1; board <= OlderBoardCount(Logon().GetSystemCategory()); ++board)
                boards->AddString(CString::Formatted("Board %d", board));
    }
    auto fill = [this](int id, std::initializer_list<const char*> words) {
        if (auto* list = GetControl<CComboBox>(id))
            for (const char* word : words) list->AddString(word);
    };
    fill(kVoipSettings[0], {"G.723.1", "G.729", "G.711_A Law", "G.711_U Law"});
    // The entry for gain n sits at position n - 1, which is why the read subtracts 1 and the write
    // adds it back.
    if (auto* gains = GetControl<CComboBox>(kVoipSettings[kGain]))
        for (int gain = 1; gain <= kLastGain; ++gain) gains->AddString(FormatInt(gain));
    fill(kVoipSettings[2], {"OFF", "ON"});
    fill(kVoipSettings[3], {"NORMAL", "HIGH"});
    fill(kVoipSettings[4], {"NORMAL", "HIGH"});
    // The settings exist from 2.0Ba only.
    for (int id : kVoipSettings)
        if (CWnd* list = GetDlgItem(id)) list->EnableWindow(HasSettings());
    if (auto* password = GetControl<CEdit>(kVoipPassword)) password->LimitText(kVoipPasswordLength);
    return TRUE;
}

int C340Page::SelectedPosition() const {
    const auto* boards = GetControl<CComboBox>(kVoipBoardList);
    return boards ? boards->GetCurSel() : -1;
}

// The slot table counts from 1, so position 0 is looked up as slot 1 whichever way the list is
// numbered.
bool C340Page::IsVoib(int position) const {
    if (Logon().BoardSlots().GetBoardType(position + 1) == BoardSlotTable::kBoardVOIB) return true;
    AfxMessageBox(kNotVoib);
    return false;
}

// The result is dropped: another board brings up the message but stays selected, so OnGetBoard and
// ApplyData repeat the check.
void C340Page::OnBoardChosen() {
    const int position = SelectedPosition();
    if (position >= 0) IsVoib(position);
}

void C340Page::OnGetBoard() {
    const int position = SelectedPosition();
    if (position < 0) {
        AfxMessageBox("Select Board Index!");
        return;
    }
    if (!IsVoib(position)) return;
    // Comes after both checks, so a refused choice begins no request.
    BeginRequest();
    const int board = BySlot() ? position + 1 : position;
    // A read carries no data, so one empty array stands in for each data argument.
    CByteArray none;
    auto& gateway = Services().NetworkGateway();
    if (HasSettings())
        gateway.RequestVoipNetSetting2(kOperationRead, board, none, none, none, none, none, none);
    else
        gateway.RequestVoipNetSetting(kOperationRead, board, none, none, none, none, none);
}

int C340Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    // A reply too short for its four addresses leaves the page as it was.
    if (reply.GetReplyLength() < 16) return TRUE;
    const int board = int(reply.ReadReplyByte());
    reply.ReadReplyByte();
    if (auto* boards = GetControl<CComboBox>(kVoipBoardList)) {
        // Undoes the mapping of OnGetBoard: a reply for board 3 selects position 2 by slot,
        // position 3 below 2.2Aa. A number outside the list clears the selection, and Apply then
        // asks for a board.
        const int position = BySlot() ? board - 1 : board;
        boards->SetCurSel(position >= 0 && position < boards->GetCount() ? position : -1);
    }
    for (int id : kVoipAddresses) {
        BYTE f[4];
        // The four bytes are taken even if the control is missing, so that the fields after them
        // are still read from their right place.
        for (BYTE& field : f) field = BYTE(reply.ReadReplyByte());
        if (auto* address = GetControl<CIPAddressCtrl>(id)) address->SetAddress(f[0], f[1], f[2], f[3]);
    }
    if (HasSettings()) {
        for (size_t i = 0; i < m_unshown.size(); ++i) {
            const int value = int(reply.ReadReplyByte());
            // The codec's 0 stands for the first entry, as its 1 does.
            const int position = i == kCodec ? (value == 0 ? 0 : value - 1) : i == kGain ? value - 1 : value;
            // With the 62 gains listed, a value of 32 selects position 31, while 0 or 70 has no
            // entry: the list goes blank and the value is kept.
            auto* list = GetControl<CComboBox>(kVoipSettings[i]);
            const bool listed = list && position >= 0 && position < list->GetCount();
            if (list) list->SetCurSel(listed ? position : -1);
            // A listed value also clears what an earlier board left here, or that board's value
            // could be written to this one.
            m_unshown[i] = listed ? std::nullopt : std::optional<int>(value);
        }
    }
    SetDlgItemText(kVoipPassword, reply.ReadReplyText());
    MarkFilled();
    return TRUE;
}

int C340Page::ApplyData() {
    const int position = SelectedPosition();
    if (position < 0) {
        AfxMessageBox("Select Board Index!");
        return FALSE;
    }
    // The tests run left to right and stop at the first failure, so the controls are not examined
    // for a slot without a VOIB.
    if (!IsVoib(position) || !CheckFilled() || !UpdateData(TRUE)) return FALSE;
    // All four addresses are converted before any gateway call, so one that is refused leaves the
    // whole record unwritten.
    CByteArray parts[4];
    for (int i = 0; i < 4; ++i)
        if (!AppendAddress(parts[i], GetControl<CIPAddressCtrl>(kVoipAddresses[i]), kAddressFields[i])) return FALSE;
    CString text;
    GetDlgItemText(kVoipPassword, text);
    // A password the system holds past the edit's limit is refused, never written cut.
    if (!CheckMaxLength(text, kVoipPasswordLength)) return FALSE;
    // One byte per character with no terminator or padding; an empty edit gives an empty array.
    CByteArray password;
    for (int i = 0; i < text.GetLength(); ++i) password.Add(BYTE(text[i]));
    const int board = BySlot() ? position + 1 : position;
    auto& gateway = Services().NetworkGateway();
    if (!HasSettings()) {
        gateway.RequestVoipNetSetting(kOperationWrite, board, parts[0], parts[1], parts[2], parts[3], password);
        return TRUE;
    }
    CByteArray settings;
    for (size_t i = 0; i < m_unshown.size(); ++i) {
        const auto* list = GetControl<CComboBox>(kVoipSettings[i]);
        // A choice in the list wins over the kept value. A gain read as 70 and left blank goes
        // back as 70, a blank with nothing kept goes as 0, and a codec read as 0 goes back as 1
        // because it was shown as the first entry.
        const int chosen = list ? list->GetCurSel() : -1;
        if (chosen < 0) settings.Add(BYTE(m_unshown[i].value_or(0)));
        else settings.Add(BYTE(i == kCodec || i == kGain ? chosen + 1 : chosen));
    }
    gateway.RequestVoipNetSetting2(kOperationWrite, board, parts[0], parts[1], parts[2], parts[3], settings, password);
    return TRUE;
}
