/*
 * Edits the system attendant and the list of main attendants as one assignment. A reply fills the
 * number and the list box, the buttons change only those, and ApplyData rebuilds the whole
 * assignment from them. The version decides the format both ways: with markers each entry tells
 * its kind, without them the entries are bare station numbers. The list box keeps only text, so
 * the kind of an entry is worked out again at each write.
 */
#include "164Page.h"

#include <vector>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "shell/PageHelpers.h"
#include "shell/StationNumberDlg.h"
#include "ui/DataExchange.h"
#include "ui/ListBox.h"

namespace {
constexpr const char* kMarkersFrom = "2.2Ba";
constexpr WORD kStationEntry = 0xEE;
constexpr WORD kNumberEntry = 0xEF;
constexpr WORD kEntriesEnd = 0xED;
constexpr WORD kEntriesEndAfterNumber = 0xED00;

// A station after its marker: the packed decimal's hex digits, a nibble 0xA standing for 0.
CString StationText(unsigned packed) {
    // For example 0x1a5 prints as "1a5" and is shown as "105".
    CString text = CString::Formatted("%x", packed);
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) shown += text[i] == 'a' ? '0' : text[i];
    return shown;
}
}  // namespace

C164Page::C164Page() : CPropertyBasePage(IDD_PGM164) {
    MapClicked(UINT(k164Change), [this] { ChangeSystemAttendant(); });
    MapClicked(UINT(k164Add), [this] { AddAttendant(); });
    MapClicked(UINT(k164Remove), [this] {
        // Only the row goes; the system keeps the attendant until Apply writes the shortened list.
        if (CListBox* list = Attendants()) RemoveSelectedEntry(*list);
    });
}

BOOL C164Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // The number changes only through "Change", which checks it.
    if (CWnd* edit = GetDlgItem(k164SystemAttendant)) edit->EnableWindow(FALSE);
    return TRUE;
}

void C164Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, k164SystemAttendant, m_systemAttendant);
}

CListBox* C164Page::Attendants() const { return GetControl<CListBox>(k164Attendants); }

int C164Page::RequestData() {
    BeginRequest();
    CWordArray none;
    return Services().SystemGateway().RequestSYSAttendantAssign(kOperationRead, none) == -1 ? FALSE : TRUE;
}

int C164Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    // Counts the elements not yet read, so the loops below stop at the end of a short reply.
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    reply.SkipReplyHeader();
    m_systemAttendant = reply.ReadReplyBcd();
    std::vector<CString> entries;
    if (Logon().IsMpbVersionAtLeast(kMarkersFrom)) {
        // At most four entries, each behind its marker; the passes end at the reply's end.
        for (int pass = 0; pass < kMostAttendants && left() > 0; ++pass) {
            // Four entries use up all the passes, and the end marker after them is then left
            // unread. An unknown marker adds no entry but still uses a pass.
            const unsigned marker = reply.ReadReplyByte();
            if (marker == kEntriesEnd) break;
            if (marker == kStationEntry && left() > 0) entries.push_back(StationText(reply.ReadReplyByte()));
            else if (marker == kNumberEntry) entries.push_back(reply.ReadReplyString());
        }
    } else {
        // Every element a station; 0 an empty place.
        while (left() > 0)
            if (const int station = reply.ReadReplyBcd()) entries.push_back(FormatInt(station));
    }
    if (CListBox* list = Attendants()) {
        // The list is emptied first so that a second read replaces the entries instead of adding
        // to them.
        list->ResetContent();
        for (const CString& entry : entries) list->AddString(entry);
    }
    UpdateData(FALSE);
    MarkFilled();
    return TRUE;
}

int C164Page::ApplyData() {
    // The write replaces the whole assignment. From a page not yet filled it could send system
    // attendant 0 and an empty list.
    if (!CheckFilled()) return FALSE;
    UpdateData(TRUE);
    CWordArray words;
    words.Add(WORD(m_systemAttendant));
    const bool markers = Logon().IsMpbVersionAtLeast(kMarkersFrom);
    bool lastWasNumber = false;
    const CListBox* list = Attendants();
    for (int row = 0; list && row < list->GetCount(); ++row) {
        const CString entry = list->GetText(row);
        const int number = ToInt(entry);
        if (!markers) {
            words.Add(WORD(number));
        } else if (Logon().Stations().ContainsStation(number)) {
            // The station goes as a plain binary number, though it was read as packed decimal: 105
            // is written as 0xEE, 105.
            words.Add(kStationEntry);
            words.Add(WORD(number));
            lastWasNumber = false;
        } else {
            // A number no station has goes character by character with a closing 0: "905" becomes
            // 0xEF, '9', '0', '5', 0.
            words.Add(kNumberEntry);
            for (int i = 0; i < entry.GetLength(); ++i) words.Add(BYTE(entry[i]));
            words.Add(0);
            lastWasNumber = true;
        }
    }
    // The end marker depends on the last entry alone. Station 105 followed by number 905 ends with
    // 0xED00, the reverse order with 0xED, and an empty list also with 0xED. Without markers
    // nothing closes the list.
    if (markers) words.Add(lastWasNumber ? kEntriesEndAfterNumber : kEntriesEnd);
    return Services().SystemGateway().RequestSYSAttendantAssign(kOperationWrite, words) == -1 ? FALSE : TRUE;
}

void C164Page::ChangeSystemAttendant() {
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_label = "System Attendant Station Number";
    dlg.m_caption = "Enter System Attendant Station Number";
    dlg.m_value = m_systemAttendant;
    dlg.RequireKnownStation();
    // Cancelling, or a value of 0 or less, keeps the present attendant.
    if (dlg.DoModal() != IDOK || dlg.m_value <= 0) return;
    m_systemAttendant = dlg.m_value;
    // The edit must show the new number, because ApplyData loads the member from the edit again
    // and would otherwise bring back the old one.
    UpdateData(FALSE);
}

void C164Page::AddAttendant() {
    CListBox* list = Attendants();
    if (!list) return;
    // Tested before the dialog opens, so no number is asked for that could not be added.
    if (list->GetCount() >= kMostAttendants) {
        AfxMessageBox(kAttendantsFull);
        return;
    }
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_label = "Attendant Station Number";
    dlg.m_caption = "Enter Attendant Station Number";
    if (dlg.DoModal() != IDOK) return;
    // Below the markers an entry is written as a 16-bit number; from them a number no
    // station has goes as its characters.
    if (!Logon().IsMpbVersionAtLeast(kMarkersFrom) && !CheckFits(dlg.m_value, WireField::Word)) return;
    for (int row = 0; row < list->GetCount(); ++row) {
        // Entries are compared as numbers, not as text, and a match leaves the list unchanged.
        if (ToInt(list->GetText(row)) == dlg.m_value) {
            AfxMessageBox(kAttendantExists);
            return;
        }
    }
    list->AddString(FormatInt(dlg.m_value));
}
