/*
 * Edits the system's CIDU settings, a few attributes in combo boxes and a map from port to CO
 * line, which are read by two requests and arrive as two replies. OnReceiveData decides which of
 * the two a reply is, and the page counts as filled only when both have been shown. The buttons
 * for CO numbers change only the list; ApplyData checks the page, then writes the attributes and
 * after them the map in three parts. Initialize is the exception: it writes at once and reads
 * everything again.
 */
#include "185Page.h"

#include <algorithm>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/CoLineRangeDlg.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewaySystem.h"
#include "shell/PageHelpers.h"
#include "shell/StationNumberDlg.h"
#include "ui/ComboBox.h"
#include "ui/ListCtrl.h"

namespace {
constexpr int kPortColumn = 0;
constexpr int kCoColumn = 1;
constexpr const char* kTypeIIVersion = "2.0As";
// The attributes' reply: at most four values and the closing zero.
constexpr int kMostAttributeElements = 5;
// The serial ports a VARO-S has not: "COM4" and "COM5".
constexpr int kFirstPortVaroSLacks = 3;
// Sent as the item number in place of the 0 that ordinary reads and writes of the attributes use.
constexpr BYTE kInitializeItem = 0xFF;

// Indexed by Attribute, like the entries in OnInitDialog and the values in m_read; the order is
// also that of the bytes in the record, so all of them must change together.
constexpr int kLists[] = {k185Usage, k185NameDisplay, k185SerialPort, k185UsageTypeII};

// 0 stands for a port without a CO line. CoOf reverses this, so the text shown can be turned back
// into the value to write.
CString CoText(int number) { return number == 0 ? CString(kCiduNotAssigned) : FormatInt(number); }
int CoOf(const CString& text) { return text == kCiduNotAssigned ? 0 : ToInt(text); }
// The elements of the reply not read yet.
int Unread(const ReplyBuffer& reply) { return reply.GetElements().GetSize() - reply.GetReplyPos(); }
}  // namespace

C185Page::C185Page() : CPropertyBasePage(IDD_PGM185) {
    MapNotification(k185SerialPort, CBN_SELCHANGE, [this] { OnSerialPortChosen(); });
    MapNotification(k185UsageTypeII, CBN_SELCHANGE, [this] { OnUsageTypeIIChosen(); });
    MapClicked(UINT(k185AddCo), [this] { AddCoNumber(); });
    MapClicked(UINT(k185RemoveCo), [this] { RemoveCoNumber(); });
    MapClicked(UINT(k185SetCoRange), [this] { SetCoRange(); });
    MapClicked(UINT(k185Initialize), [this] { Initialize(); });
}

BOOL C185Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // An entry's position is the value sent, so the order matters: "COM4" is 3. The first list is
    // the exception, with "ON" at position 0 standing for 1.
    const std::initializer_list<const char*> entries[] = {
        {"ON", "OFF"},
        {"Telephone Number", "NAME"},
        {"Not Assigned", "COM1", "COM2", "COM4", "COM5"},
        {"OFF", "ON"},
    };
    for (int a = 0; a < kAttributes; ++a)
        if (auto* list = GetControl<CComboBox>(kLists[a]))
            for (const char* entry : entries[a]) list->AddString(entry);
    if (CListCtrl* map = Map()) {
        map->SetExtendedStyle(map->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        map->InsertColumn(kPortColumn, "Port number", LVCFMT_CENTER, 80);
        map->InsertColumn(kCoColumn, "CO number", LVCFMT_CENTER, 100);
    }
    return TRUE;
}

CListCtrl* C185Page::Map() const { return GetControl<CListCtrl>(k185Map); }

// Serves both as the number of ports listed and as the highest CO number AddCoNumber accepts.
int C185Page::MapRows() const { return GetModelCapacity(Logon().GetSystemCategory()).highestCoLine; }

bool C185Page::IsVaroS() const {
    const int category = Logon().GetSystemCategory();
    return category == SystemCategory::VaroSOffice || category == SystemCategory::VaroSHotel;
}

int C185Page::RequestData() {
    // The attributes are requested first, so their reply is expected first; a flag left over from
    // an earlier read would send it to the map.
    m_mapNext = false;
    BeginRequest();
    CByteArray none;
    if (Services().SystemGateway().RequestSysDCiduBasic(0, kOperationRead, none) == -1) return FALSE;
    CWordArray noWords;
    return Services().SystemGateway().RequestSysDCiduAttri(0, kOperationRead, noWords) == -1 ? FALSE : TRUE;
}

int C185Page::OnReceiveData() {
    Reply().SkipReplyHeader();
    // A refused or lost attributes' reply must not make the map's be taken for it.
    const bool map = m_mapNext || Unread(Reply()) > kMostAttributeElements;
    // After the attributes the map is due, after a map the attributes again. If the attributes'
    // reply never came, a map of more than five elements is still recognized by its length.
    m_mapNext = !map;
    if (map) ShowMap();
    else ShowAttributes();
    if (m_attributesRead && m_mapRead) MarkFilled();
    return TRUE;
}

void C185Page::ShowAttributes() {
    // Systems before this version have no type II usage, so that last attribute is neither read
    // nor, in ApplyData, written.
    const int count = Logon().IsMpbVersionAtLeast(kTypeIIVersion) ? kAttributes : UsageTypeII;
    for (int a = 0; a < count && Unread(Reply()) > 0; ++a) {
        const int value = int(Reply().ReadReplyByte());
        m_read[a] = value;
        // Any value but 0 shows as "ON", the first entry; 0 shows as "OFF", the second.
        const int position = a == Usage ? (value != 0 ? 0 : 1) : value;
        // A value beyond the list leaves nothing selected. m_read still holds it, so
        // AttributeValue can write it back unchanged.
        if (auto* list = GetControl<CComboBox>(kLists[a]))
            list->SetCurSel(position < list->GetCount() ? position : -1);
    }
    m_attributesRead = true;
}

void C185Page::ShowMap() {
    CListCtrl* map = Map();
    if (!map) return;
    const int rows = MapRows();
    // A row per port, made once for the model: each reply writes the CO numbers again and,
    // as a list filled anew would, leaves no row chosen and shows the first.
    if (map->GetItemCount() != rows) {
        map->DeleteAllItems();
        for (int port = 0; port < rows; ++port) map->InsertItem(port, FormatInt(port));
    } else {
        // Index -1 addresses all rows at once.
        map->SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        map->EnsureVisible(0);
    }
    for (int port = 0; port < rows; ++port) {
        // Ports the reply does not reach have no CO line.
        const int number = Unread(Reply()) > 0 ? int(Reply().ReadReplyByte()) : 0;
        map->SetItemText(port, kCoColumn, CoText(number));
    }
    m_mapRead = true;
}

int C185Page::AttributeValue(Attribute a) const {
    const auto* list = GetControl<CComboBox>(kLists[a]);
    const int position = list ? list->GetCurSel() : -1;
    // With nothing selected the value read goes back, or 0 if none was read.
    if (position < 0) return m_read[a].value_or(0);
    return a == Usage ? (position == 0 ? 1 : 0) : position;
}

int C185Page::ApplyData() {
    if (!CheckFilled()) return FALSE;
    CByteArray attributes;
    const int count = Logon().IsMpbVersionAtLeast(kTypeIIVersion) ? kAttributes : UsageTypeII;
    for (int a = 0; a < count; ++a) attributes.Add(BYTE(AttributeValue(Attribute(a))));
    // Checked before the first request, so a refused port leaves both attributes and map
    // unwritten.
    if (IsVaroS() && AttributeValue(SerialPort) >= kFirstPortVaroSLacks) {
        AfxMessageBox(kCiduVaroSPort);
        return FALSE;
    }
    CGatewaySystem& gateway = Services().SystemGateway();
    if (gateway.RequestSysDCiduBasic(0, kOperationWrite, attributes) == -1) return FALSE;
    const CListCtrl* map = Map();
    // Parts count from 1: part 1 starts at port 0, part 2 at kCiduPortsPerPart. The last one is
    // cut off at kCiduWrittenPorts, and its operation code marks the end of the series.
    for (int part = 1; part <= 3; ++part) {
        CWordArray ports;
        const int first = (part - 1) * kCiduPortsPerPart;
        const int end = std::min(first + kCiduPortsPerPart, kCiduWrittenPorts);
        for (int port = first; port < end; ++port)
            ports.Add(WORD(map && port < map->GetItemCount() ? CoOf(map->GetItemText(port, kCoColumn)) : 0));
        const int op = part < 3 ? kOperationSplitPart : kOperationSplitLast;
        if (gateway.RequestSysDCiduAttri(part, op, ports) == -1) return FALSE;
    }
    return TRUE;
}

void C185Page::OnSerialPortChosen() {
    const auto* list = GetControl<CComboBox>(k185SerialPort);
    // The same ports as Apply refuses.
    if (IsVaroS() && list && list->GetCurSel() >= kFirstPortVaroSLacks) AfxMessageBox(kCiduVaroSPortChosen);
}

void C185Page::OnUsageTypeIIChosen() {
    // Only a notice: the choice stays in the list, but ApplyData leaves this attribute out for
    // such a system.
    if (!Logon().IsMpbVersionAtLeast(kTypeIIVersion)) AfxMessageBox(kCiduTypeIIVersion);
}

void C185Page::AddCoNumber() {
    CListCtrl* map = Map();
    const int row = map ? GetSelectedListItem(*map) : -1;
    if (row < 0) return;
    // Apply writes no port from here on, so a number entered there would never reach the system.
    if (row >= kCiduWrittenPorts) {
        AfxMessageBox(kCiduPortNotWritten);
        return;
    }
    CStationNumberDlg dlg(Logon(), this);
    dlg.m_caption = "CO Number";
    dlg.m_label = "Enter CO Number";
    if (dlg.DoModal() != IDOK) return;
    const int number = dlg.m_value;
    if (number <= 0 || number > MapRows()) {
        AfxMessageBox(kCiduInvalidCo);
        return;
    }
    // A CO line may serve one port only. The selected row is compared too, so entering its present
    // number again is refused as used.
    for (int r = 0; r < map->GetItemCount(); ++r) {
        if (CoOf(map->GetItemText(r, kCoColumn)) == number) {
            AfxMessageBox(kCiduCoUsed);
            return;
        }
    }
    map->SetItemText(row, kCoColumn, FormatInt(number));
}

void C185Page::RemoveCoNumber() {
    CListCtrl* map = Map();
    const int row = map ? GetSelectedListItem(*map) : -1;
    if (row < 0) return;
    if (row >= kCiduWrittenPorts) {
        AfxMessageBox(kCiduPortNotWritten);
        return;
    }
    map->SetItemText(row, kCoColumn, kCiduNotAssigned);
}

void C185Page::SetCoRange() {
    CListCtrl* map = Map();
    const int row = map ? GetSelectedListItem(*map) : -1;
    if (row < 0) {
        AfxMessageBox(kCiduSelectFirstPort);
        return;
    }
    if (row != 0) {
        AfxMessageBox(kCiduRangeFromFirstPort);
        return;
    }
    CCoLineRangeDlg dlg(Logon(), this);
    if (dlg.DoModal() != IDOK) return;
    const int rows = std::min(map->GetItemCount(), kCiduWrittenPorts);
    // Consecutive lines go to consecutive ports: 5 to 8 puts 5, 6, 7 and 8 on ports 0 to 3. A
    // range longer than the ports that are both listed and written is cut off there.
    for (int port = 0; port <= dlg.m_to - dlg.m_from && port < rows; ++port)
        map->SetItemText(port, kCoColumn, FormatInt(dlg.m_from + port));
}

void C185Page::Initialize() {
    if (MessageBox(this, kCiduInitializeQuestion, "VARO Caldra", MB_YESNO) != IDYES) return;
    BeginRequest();
    CByteArray none;
    if (Services().SystemGateway().RequestSysDCiduBasic(kInitializeItem, kOperationWrite, none) == -1) return;
    // The values on the page are out of date after the initialization, so both replies are
    // requested anew.
    RequestData();
}
