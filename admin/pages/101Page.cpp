/*
 * Keeps a copy of the rack's board types and ports and edits it one slot at a time. A single read
 * request brings replies that OnReceiveData files by slot number, and selecting a row makes
 * ShowSlot copy that slot's entry into the controls. A newly chosen board type stays in the combo
 * until ApplyData has sent it; then the arrays and the logon state's slot table are brought up to
 * date together. List rows and array indexes count from 0, slot numbers on the wire from 1.
 */
#include "101Page.h"

#include <algorithm>

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewaySetup.h"
#include "shell/DataTable.h"
#include "shell/BoardSlotTable.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"

namespace {
constexpr int kMaxPort = 30;

// Boards that carry a logical port number.
constexpr int kBoardsWithPort[] = {112, 115, 118, 119};
bool HasLogicalPort(int boardType) { return std::ranges::find(kBoardsWithPort, boardType) != std::end(kBoardsWithPort); }

// Boards the main processor supports from this version on.
constexpr int kBoardsOfNewerMpb[] = {75, 76};
constexpr const char* kNewerMpbVersion = "2.0Bb";
// Such a board is refused by ApplyData before anything is sent, unless the connected system
// reports kNewerMpbVersion or later.
bool NeedsNewerMpb(int boardType) {
    return std::ranges::find(kBoardsOfNewerMpb, boardType) != std::end(kBoardsOfNewerMpb);
}
}  // namespace

C101Page::C101Page() : CPropertyBasePage(IDD_PGM101) {
    m_boardType.fill(-1);
    m_port.fill(-1);
    MapNotification(IDC_SLOT_LIST, LBN_SELCHANGE, [this] { OnSlotSelected(); });
    MapNotification(IDC_BOARD_TYPE, CBN_SELCHANGE, [this] { OnBoardTypeChosen(); });
}

C101Page::~C101Page() = default;

BOOL C101Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    m_boardTypes = std::make_unique<CDataTable>(CDataTable::PathFor(Logon().GetSystemCategory(), "101"));
    if (auto* combo = GetControl<CComboBox>(IDC_BOARD_TYPE)) {
        m_boardTypes->FillComboBox(*combo);
        combo->EnableWindow(FALSE);  // until the system has said what is in the rack
    }
    // Rows go in by slot number because the page takes list index i for slot i + 1.
    if (auto* slotList = GetControl<CListBox>(IDC_SLOT_LIST))
        for (int slot = 1; slot <= GetRackSlotCount(); ++slot) slotList->AddString(FormatInt(slot));
    if (CWnd* port = GetDlgItem(IDC_LOGICAL_PORT)) port->EnableWindow(FALSE);
    return TRUE;
}

void C101Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_LBIndex(pDX, IDC_SLOT_LIST, m_selectedSlot);
    DDX_Text(pDX, IDC_LOGICAL_PORT, m_portField);
    DDV_MinMaxInt(pDX, m_portField, 0, kMaxPort);
}

int C101Page::RequestData() {
    BeginRequest();
    return Services().SetupGateway().RequestPPISlotAssignment(kOperationRead, 1, 0, 0);
}

int C101Page::OnReceiveData() {
    // Slot, status, board type, port.
    if (Reply().GetReplyLength() < 2) return TRUE;
    // Each read moves the reply on by one byte, so the status byte has to be read even though its
    // value is not used.
    const int slot = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    const int boardType = int(Reply().ReadReplyByte());
    const int port = int(Reply().ReadReplyByte());
    // A slot this model does not have has no place in the arrays.
    if (slot < 1 || slot > GetRackSlotCount()) return TRUE;
    // The slot was checked against the model's slot count, not the array size, so
    // GetRackSlotCount() must not exceed kMaxSlots.
    m_boardType[size_t(slot - 1)] = boardType;
    m_port[size_t(slot - 1)] = port;
    // The first reply for a slot of this rack unlocks the board type choice.
    if (CWnd* combo = GetDlgItem(IDC_BOARD_TYPE)) combo->EnableWindow(TRUE);
    // A reload refreshes the slot the operator is looking at.
    if (auto* slotList = GetControl<CListBox>(IDC_SLOT_LIST); slotList && slotList->GetCurSel() == slot - 1)
        ShowSlot(slot - 1);
    return TRUE;
}

void C101Page::OnSlotSelected() {
    auto* slotList = GetControl<CListBox>(IDC_SLOT_LIST);
    const int index = slotList ? slotList->GetCurSel() : -1;
    if (index >= 0 && index < GetRackSlotCount()) ShowSlot(index);
}

// The index must already be within the rack, as both callers make sure. A board type still at -1
// has no logical port, so the port field is disabled for it.
void C101Page::ShowSlot(int index) {
    const int boardType = m_boardType[size_t(index)];
    if (CWnd* port = GetDlgItem(IDC_LOGICAL_PORT)) port->EnableWindow(HasLogicalPort(boardType));
    if (auto* combo = GetControl<CComboBox>(IDC_BOARD_TYPE))
        combo->SetCurSel(m_boardTypes ? m_boardTypes->IndexOfValue(boardType) : -1);
    // An unknown port leaves whatever the field holds.
    if (m_port[size_t(index)] != -1) {
        m_portField = m_port[size_t(index)];
        SetDlgItemInt(IDC_LOGICAL_PORT, UINT(m_portField));
    }
}

void C101Page::OnBoardTypeChosen() {
    // Follows the type in the combo, which may differ from the stored one until Apply.
    if (CWnd* port = GetDlgItem(IDC_LOGICAL_PORT)) port->EnableWindow(HasLogicalPort(ChosenBoardType()));
}

// Gives -1 when the combo or its table is missing, which ApplyData treats as no choice.
int C101Page::ChosenBoardType() const {
    auto* combo = GetControl<CComboBox>(IDC_BOARD_TYPE);
    return combo && m_boardTypes ? m_boardTypes->ValueAt(combo->GetCurSel()) : -1;
}

int C101Page::ApplyData() {
    // Brings m_selectedSlot and m_portField up to date from the controls and applies the 0 to 30
    // limit on the port.
    if (!UpdateData(TRUE)) return FALSE;
    if (m_selectedSlot < 0 || m_selectedSlot >= GetRackSlotCount()) return FALSE;
    const int boardType = ChosenBoardType();
    // Without a chosen type there is nothing to assign; -1 would reach the slot as 255.
    if (boardType < 0) return FALSE;
    if (NeedsNewerMpb(boardType) && !Logon().IsMpbVersionAtLeast(kNewerMpbVersion)) {
        AfxMessageBox("This board is supported from MPB version 2.0Bb!!");
        return FALSE;
    }
    const size_t index = size_t(m_selectedSlot);
    if (HasLogicalPort(m_boardType[index]) && (m_portField < 0 || m_portField > kMaxPort)) return FALSE;
    // List index 4, for example, is written as slot 5.
    const int slot = m_selectedSlot + 1;
    if (Services().SetupGateway().RequestPPISlotAssignment(kOperationWrite, slot, boardType, m_portField) == -1) return FALSE;
    // Reached when the send did not fail, so a refused request leaves the last known assignment in
    // place.
    m_boardType[index] = boardType;
    m_port[index] = m_portField;
    // The logical slot page looks up board types in this table to recognise an STIB, so it has to
    // learn of the new board too.
    Logon().BoardSlots().SetSlot(slot, boardType, m_portField);
    return TRUE;
}
