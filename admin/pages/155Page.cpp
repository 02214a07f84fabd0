/*
 * Shows and writes one attribute, the R2 CRC setting, of the board in a chosen rack slot. Choosing
 * a slot sends a read; the reply fills the members and records which slot it was for. ApplyData
 * writes only if that recorded slot is still the chosen one and holds a DCOB board, so a value
 * read from one board cannot be written to another.
 */
#include "155Page.h"

#include "core/MessageBox.h"
#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/BoardSlotTable.h"
#include "shell/GatewaySetup.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"

namespace {
constexpr const char* kR2CrcEntries[] = {"DISABLE", "ENABLE"};
constexpr const char* kSelectSlot = "Select Board Slot number!";
}  // namespace

C155Page::C155Page() : CPropertyBasePage(IDD_PGM155) {
    MapNotification(IDC_BOARD_SLOT, CBN_SELCHANGE, [this] { OnSlotChosen(); });
}

bool C155Page::Available() const {
    if (Logon().IsMpbVersionAtLeast("2.2Ah")) return true;
    AfxMessageBox(kBoardAttributesVersionMessage);
    return false;
}

BOOL C155Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    if (auto* crc = GetControl<CComboBox>(IDC_R2_CRC))
        for (const char* entry : kR2CrcEntries) crc->AddString(entry);
    // Below the needed version the slot list stays empty, so there is no slot to choose.
    if (!Available()) return TRUE;
    if (auto* slotList = GetControl<CComboBox>(IDC_BOARD_SLOT))
        for (int slot = 1; slot <= GetRackSlotCount(); ++slot) slotList->AddString(CString("Slot ") + FormatInt(slot));
    return TRUE;
}

void C155Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_BOARD_SLOT, m_slot);
    DDX_CBIndex(pDX, IDC_R2_CRC, m_r2Crc);
}

void C155Page::OnSlotChosen() {
    if (!Available() || !UpdateData(TRUE)) return;
    if (m_slot < 0) {
        AfxMessageBox(kSelectSlot);
        return;
    }
    BeginRequest();
    CByteArray none;
    // List positions start at 0 and slots at 1: the first entry asks for slot 1.
    Services().SetupGateway().RequestBoardAttribute(kOperationRead, m_slot + 1, none);
}

int C155Page::OnReceiveData() {
    if (Reply().GetReplyLength() < 2) return TRUE;
    Reply().ReadReplyByte();
    Reply().ReadReplyByte();
    const int slot = int(Reply().ReadReplyByte());
    const int crc = int(Reply().ReadReplyByte());
    auto* slotList = GetControl<CComboBox>(IDC_BOARD_SLOT);
    // A slot the list does not hold is ignored before any member changes, so m_slot stays a valid
    // position.
    if (!slotList || slot < 1 || slot > slotList->GetCount()) return TRUE;
    m_slot = slot - 1;
    // A byte the list has no entry for shows nothing and goes back as it was read.
    const bool listed = crc >= 0 && crc < int(std::size(kR2CrcEntries));
    // Exactly one of the two members holds the byte. A 1 gives m_r2Crc 1 and m_r2CrcRead -1; a 7
    // gives -1 and 7, and Apply sends 7 back unless an entry is chosen.
    m_r2Crc = listed ? crc : -1;
    m_r2CrcRead = listed ? -1 : crc;
    m_readSlot = slot;
    UpdateData(FALSE);
    MarkFilled();
    return TRUE;
}

int C155Page::ApplyData() {
    if (!Available() || !UpdateData(TRUE)) return FALSE;
    if (m_slot < 0) {
        AfxMessageBox(kSelectSlot);
        return FALSE;
    }
    const int slot = m_slot + 1;
    if (Logon().BoardSlots().GetBoardType(slot) != BoardSlotTable::kBoardDCOB) {
        AfxMessageBox("This board is not DCOB.\n This feature is valid only for DCOB!");
        return FALSE;
    }
    // The attributes shown must be this slot's, read from the system.
    if (m_readSlot != slot) {
        // Choosing a slot changes m_slot at once but m_readSlot only when the reply arrives, so
        // Apply is refused in between.
        AfxMessageBox(kReadFirstMessage);
        return FALSE;
    }
    CByteArray attributes;
    attributes.Add(BYTE(m_r2Crc >= 0 ? m_r2Crc : m_r2CrcRead));
    return Services().SetupGateway().RequestBoardAttribute(kOperationWrite, slot, attributes) == -1 ? FALSE : TRUE;
}
