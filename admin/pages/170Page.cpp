/*
 * Reads and writes one modem association, held as a kind and two numbers of which the unselected
 * one is 0. Radio clicks and replies both go through ShowKind, which keeps the radios, the enabled
 * edit and the members in agreement. Apply takes the edits' current text, checks the number for
 * the kind in force and sends it.
 */
#include "170Page.h"

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "ui/DataExchange.h"

namespace {
// The kind a write names a station by; a CO line is 2 both ways.
constexpr int kStationWritten = 4;
}  // namespace

C170Page::C170Page() : CPropertyBasePage(IDD_PGM170) {
    MapClicked(UINT(k170StationRadio), [this] { ShowKind(kStation); });
    MapClicked(UINT(k170CoLineRadio), [this] { ShowKind(kCoLine); });
}

void C170Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, k170Station, m_station);
    DDX_Text(pDX, k170CoLine, m_coLine);
}

void C170Page::ShowKind(int kind) {
    m_kind = kind;
    const bool station = kind == kStation;
    CheckDlgButton(k170StationRadio, station ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(k170CoLineRadio, station ? BST_UNCHECKED : BST_CHECKED);
    if (CWnd* edit = GetDlgItem(k170Station)) edit->EnableWindow(station);
    if (CWnd* edit = GetDlgItem(k170CoLine)) edit->EnableWindow(!station);
    (station ? m_coLine : m_station) = 0;
    // The unselected number is cleared in its edit as well as in the member, since the next
    // UpdateData(TRUE) would otherwise bring the old text back.
    SetDlgItemText(station ? k170CoLine : k170Station, "0");
}

int C170Page::RequestData() {
    BeginRequest();
    return Services().SystemGateway().RequestSYSModem(kOperationRead, 0, 0) == -1 ? FALSE : TRUE;
}

int C170Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    reply.SkipReplyHeader();
    // Needs the kind and at least one element of the number; a shorter reply changes nothing and
    // does not mark the page filled.
    if (left() < 2) return TRUE;
    if (reply.ReadReplyByte() == unsigned(kCoLine)) {
        m_coLine = int(reply.ReadReplyByte());
        ShowKind(kCoLine);
    } else {
        m_station = reply.ReadReplyBcd();
        ShowKind(kStation);
    }
    UpdateData(FALSE);
    MarkFilled();
    return TRUE;
}

int C170Page::ApplyData() {
    if (!UpdateData(TRUE)) return FALSE;
    CGatewaySystem& gateway = Services().SystemGateway();
    if (m_kind == kStation) {
        if (!Logon().Stations().ContainsStation(m_station)) {
            AfxMessageBox("Enter valid station value");
            return FALSE;
        }
        return gateway.RequestSYSModem(kOperationWrite, kStationWritten, m_station) == -1 ? FALSE : TRUE;
    }
    // Before a reply or a click the page writes a CO line association.
    m_kind = kCoLine;
    if (!CheckRange(m_coLine, 1, GetModelCapacity(Logon().GetSystemCategory()).highestCoLine)) return FALSE;
    return gateway.RequestSYSModem(kOperationWrite, kCoLine, m_coLine) == -1 ? FALSE : TRUE;
}
