/*
 * Reads, shows, checks and writes one entry of four destinations, each a kind with a value, and a
 * name. A read's reply is parsed into Destination values that ShowDestination puts on the
 * controls; ApplyData gathers them again through CollectDestination and sends them. HasNewLayout
 * decides both how a request is built and how a reply is parsed: nine words and a name in the
 * older layout, two separate halves in the newer. m_unlisted links showing and writing, holding a
 * destination whose kind the list can't offer so that it goes back unchanged.
 */
#include "231Page.h"

#include <algorithm>

#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/LogonState.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"

namespace {
constexpr int kNotAssigned = 0;
constexpr int kNetCodes = 16;
constexpr int kNameBytes = 12;         // the name's place in the second half, 0 after it
constexpr int kDestinationsFirst = 3;  // day, night and weekend travel in the first half
constexpr BYTE kWholeTable = 0xFF;     // the high byte of the index of a table-wide write
// Low byte of a table-wide index, which makes the whole index 0xFFEE to initialise and 0xFFFF to
// delete.
constexpr BYTE kInitialise = 0xEE, kDelete = 0xFF;

// How a kind's value is checked, and so how it is read: a kind outside the table has none.
DestinationCheck CheckOf(int kind) {
    // The kind is used directly as an index and may come straight from a reply, so the bounds are
    // tested before the table is touched.
    return kind >= 0 && kind < int(kDestinationKinds.size()) ? kDestinationKinds[size_t(kind)].check
                                                              : DestinationCheck::None;
}

// Null for a kind missing from the table. Callers that use the result untested pass kinds from
// OfferedKinds, which are taken from this same table.
const FlexDidKind* KindEntry(int kind) {
    for (const FlexDidKind& entry : kFlexDidKinds)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

// The digit 0 travels as 10, because code 0 marks the padding that ends a number.
std::optional<BYTE> NetCode(char c) {
    if (c >= '1' && c <= '9') return BYTE(c - '0');
    switch (c) {
        case '0': return 10;
        case '*': return 11;
        case '#': return 12;
        default: return std::nullopt;
    }
}

// A station's packed decimal, read as the shell reads a packed station element.
int PackedStation(WORD packed) {
    CDWordArray element;
    element.Add(packed);
    ReplyBuffer buffer;
    buffer.Assign(element);
    return buffer.ReadReplyBcd();
}

// The first two bytes, high byte first: 0x01, 0x2C gives 300. Kinds other than a Net Number keep
// their value in these two alone.
WORD WordOf(const std::array<BYTE, 8>& value) { return WORD(value[0] << 8 | value[1]); }

void AppendZeros(CByteArray& bytes, int n) {
    for (int i = 0; i < n; ++i) bytes.Add(0);
}

// Whether every character is a digit, "*" or "#".
bool IsNetNumber(const CString& digits) {
    // An empty text passes, and EncodeNetNumber turns it into eight zero bytes.
    for (int i = 0; i < digits.GetLength(); ++i)
        if (!NetCode(digits[i])) return false;
    return true;
}

// A Net Number's dial characters as 16 DigitCodes, two a byte, the first in the high
// nibble, padded with 0 codes; characters past the 16th are not sent.
std::array<BYTE, 8> EncodeNetNumber(const CString& digits) {
    std::array<BYTE, 8> packed{};
    for (int i = 0; i < std::min(digits.GetLength(), kNetCodes); ++i) {
        const BYTE code = NetCode(digits[i]).value_or(0);
        // Even positions fill the high nibble, odd ones the low: "120" has codes 1, 2 and 10 and
        // becomes 0x12, 0xA0, then zeros.
        packed[size_t(i / 2)] |= i % 2 == 0 ? BYTE(code << 4) : code;
    }
    return packed;
}
}  // namespace

// Reverses EncodeNetNumber, stopping at the first 0 code: 0x12, 0xA0 gives "120". A full 16 codes
// have no terminator and end with the bytes. Codes 13 to 15 add no character.
CString C231Page::DecodeNetNumber(const std::array<BYTE, 8>& bytes) {
    CString digits;
    for (BYTE byte : bytes) {
        for (const BYTE code : {BYTE(byte >> 4), BYTE(byte & 0x0F)}) {
            if (code == 0) return digits;
            if (code <= 9) digits += char('0' + code);
            else if (code == 10) digits += '0';
            else if (code == 11) digits += '*';
            else if (code == 12) digits += '#';
        }
    }
    return digits;
}

C231Page::C231Page() : CPropertyBasePage(IDD_PGM231) {
    MapClicked(IDC_FLEX_DID_GET_DATA, [this] { OnGetData(); });
    MapClicked(IDC_FLEX_DID_INIT_DATA, [this] { OnTableWide(true); });
    MapClicked(IDC_FLEX_DID_DELETE_DATA, [this] { OnTableWide(false); });
    // Each handler captures its own copy of d; a reference would outlive the loop variable by the
    // time a notification arrives.
    for (size_t d = 0; d < kFlexDidDestinations.size(); ++d)
        MapNotification(kFlexDidDestinations[d].kindList, CBN_SELCHANGE, [this, d] { OnDestinationChange(d); });
}

bool C231Page::HasNewLayout() const { return Logon().IsMpbVersionAtLeast(kFlexDidLayoutVersion) != 0; }

// A selected position means something only as an index into this vector. OnInitDialog fills each
// list in this order, and later methods rebuild the vector to turn positions into kinds and back,
// so the filter and order must give the same result every time.
std::vector<int> C231Page::OfferedKinds(const FlexDidDestination& destination) const {
    std::vector<int> kinds;
    for (const FlexDidKind& entry : kFlexDidKinds) {
        if (destination.reroute && !entry.reroute) continue;
        // An entry without a since version is offered on every system.
        if (entry.since && !Logon().IsMpbVersionAtLeast(entry.since)) continue;
        kinds.push_back(entry.kind);
    }
    return kinds;
}

BOOL C231Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_FLEX_DID_INDEX, 0, kFlexDidEntries - 1);
    if (auto* name = GetControl<CEdit>(IDC_FLEX_DID_NAME)) name->LimitText(kFlexDidNameLength);
    for (const FlexDidDestination& destination : kFlexDidDestinations) {
        if (auto* list = GetControl<CComboBox>(destination.kindList))
            for (int kind : OfferedKinds(destination)) list->AddString(KindEntry(kind)->text);
        if (auto* value = GetControl<CEdit>(destination.value)) {
            value->LimitText(kFlexDidValueLength);
            // Nothing to edit until a kind is read or chosen.
            value->EnableWindow(FALSE);
        }
    }
    return TRUE;
}

int C231Page::SendRead(int index) {
    CGatewayTables& gateway = Services().TablesGateway();
    if (HasNewLayout()) {
        // The index goes as two bytes, high byte first, the same prefix that both halves of a
        // write carry.
        CByteArray data{HIBYTE(index), LOBYTE(index)};
        return gateway.RequestTBLFlxDIDTbl2(0, kOperationRead, data);
    }
    // Only the index word is set; the eight words for kinds and values stay 0 in a read.
    const WORD nine[9] = {WORD(index)};
    return gateway.RequestTBLFlxDIDTbl(kOperationRead, nine, CString());
}

void C231Page::OnGetData() {
    UpdateData(TRUE);
    const int index = lcr::Selected(*this, IDC_FLEX_DID_INDEX);
    if (index < 0) {
        AfxMessageBox(kSelectDidIndexFirst);
        return;
    }
    BeginRequest();
    SendRead(index);
}

void C231Page::ShowNotAssigned(size_t destination) {
    const FlexDidDestination& d = kFlexDidDestinations[destination];
    const std::vector<int> kinds = OfferedKinds(d);
    const auto at = std::find(kinds.begin(), kinds.end(), kNotAssigned);
    lcr::Select(*this, d.kindList, int(at - kinds.begin()));
    SetDlgItemText(d.value, CString());
    if (CWnd* value = GetDlgItem(d.value)) value->EnableWindow(FALSE);
    // Drops any destination remembered from an earlier read, so that it can't be written back in
    // place of this one.
    m_unlisted[destination].reset();
}

void C231Page::ShowDestination(size_t destination, const Destination& read, bool zeroStationEmpty) {
    const FlexDidDestination& d = kFlexDidDestinations[destination];
    if (read.kind == kNotAssigned) {
        ShowNotAssigned(destination);
        return;
    }
    const WORD value = WordOf(read.value);
    CString text;
    // The Net Number comes first because it needs all eight bytes, not just the word. A station is
    // unpacked from decimal digits, while a group is a position counted from 1: if the first group
    // were 620, a value of 3 would show as 622.
    if (read.kind == kNetNumberKind)
        text = DecodeNetNumber(read.value);
    else if (CheckOf(read.kind) == DestinationCheck::Station)
        text = value == 0 && zeroStationEmpty ? CString() : FormatInt(PackedStation(value));
    else if (CheckOf(read.kind) == DestinationCheck::StationGroup)
        text = FormatInt(value + Logon().GetFirstStationGroup() - 1);
    else
        text = FormatInt(value);
    SetDlgItemText(d.value, text);
    const std::vector<int> kinds = OfferedKinds(d);
    const auto at = std::find(kinds.begin(), kinds.end(), read.kind);
    const bool listed = at != kinds.end();
    // A kind the list lacks stays unselected and goes back as read unless one is chosen.
    lcr::Select(*this, d.kindList, listed ? int(at - kinds.begin()) : -1);
    // For an unlisted kind the edit stays disabled, since CollectDestination sends back the
    // remembered bytes and would ignore a changed text.
    if (CWnd* edit = GetDlgItem(d.value)) edit->EnableWindow(listed);
    if (listed)
        m_unlisted[destination].reset();
    else
        m_unlisted[destination] = read;
}

int C231Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    const int elements = reply.GetElements().GetSize();
    const auto left = [&] { return elements - reply.GetReplyPos(); };
    // Item, status and the index at least.
    if (elements < 3) return TRUE;
    const int item = int(reply.ReadReplyByte());
    reply.ReadReplyByte();  // status
    reply.ReadReplyByte();  // index

    if (HasNewLayout()) {
        // Item 1 brings the first three destinations, item 2 the fourth and the name. Each reply
        // updates only its own part of the page, and another item changes nothing.
        size_t first = 0, last = 0;
        if (item == 1) {
            last = kDestinationsFirst;
        } else if (item == 2) {
            first = kDestinationsFirst;
            last = kFlexDidDestinations.size();
        } else {
            return TRUE;
        }
        for (size_t d = first; d < last; ++d) {
            // A destination is its kind and 8 bytes; a reply cut inside one shows no more.
            if (left() < 9) return TRUE;
            Destination read;
            read.kind = int(reply.ReadReplyByte());
            // All eight bytes are read even for kinds that use two, so that the next destination
            // or the name starts at the right place.
            for (BYTE& byte : read.value) byte = BYTE(reply.ReadReplyByte());
            ShowDestination(d, read, false);
        }
        if (item == 2) SetDlgItemText(IDC_FLEX_DID_NAME, reply.ReadReplyString());
        UpdateData(FALSE);
        return TRUE;
    }

    for (size_t d = 0; d < kFlexDidDestinations.size(); ++d) {
        if (left() < 2) return TRUE;
        Destination read;
        read.kind = int(reply.ReadReplyByte());
        // In this layout one element holds the whole value. It is split high byte first, 0x0123
        // into 0x01 and 0x23, so that ShowDestination serves both layouts.
        const unsigned value = reply.ReadReplyByte();
        read.value[0] = HIBYTE(value);
        read.value[1] = LOBYTE(value);
        // An empty day station reads as no station.
        ShowDestination(d, read, d == 0);
    }
    SetDlgItemText(IDC_FLEX_DID_NAME, reply.ReadReplyString());
    UpdateData(FALSE);
    return TRUE;
}

// Choosing another assigned kind keeps the text already in the edit; it is checked against the new
// kind's rules only when CollectDestination runs. Any choice also discards the remembered unlisted
// destination, which must no longer be sent.
void C231Page::OnDestinationChange(size_t destination) {
    const FlexDidDestination& d = kFlexDidDestinations[destination];
    const std::vector<int> kinds = OfferedKinds(d);
    const int position = lcr::Selected(*this, d.kindList);
    if (position < 0 || position >= int(kinds.size())) return;
    m_unlisted[destination].reset();
    if (kinds[size_t(position)] == kNotAssigned) {
        ShowNotAssigned(destination);
    } else if (CWnd* value = GetDlgItem(d.value)) {
        value->EnableWindow(TRUE);
    }
    UpdateData(TRUE);
}

// An empty result means the input was refused and the write must stop. A destination that is not
// assigned is a valid result, with kind 0 and a zero value.
std::optional<C231Page::Destination> C231Page::CollectDestination(size_t destination) {
    const FlexDidDestination& d = kFlexDidDestinations[destination];
    const std::vector<int> kinds = OfferedKinds(d);
    const int position = lcr::Selected(*this, d.kindList);
    if (position < 0 || position >= int(kinds.size())) {
        // No kind chosen: one read that the list lacks goes back as read; one never read
        // is not assigned.
        return m_unlisted[destination].value_or(Destination{});
    }
    Destination out;
    out.kind = kinds[size_t(position)];
    CString text;
    GetDlgItemText(d.value, text);
    if (out.kind == kNotAssigned) {
        SetDlgItemText(d.value, CString());
        return out;
    }
    // Handled before the numeric checks, because a Net Number may hold "*" or "#" and is no whole
    // number then.
    if (out.kind == kNetNumberKind) {
        if (!IsNetNumber(text)) {
            AfxMessageBox(kInvalidNetDigits);
            return std::nullopt;
        }
        out.value = EncodeNetNumber(text);
        return out;
    }

    const CLogonState& logon = Logon();
    const int raw = logon.GetSystemCategoryCode();
    // A text that is no number ("1a") is refused with the kind's own message.
    const std::optional<int> typed = WholeNumber(text);
    // A text that is no number becomes 0 here, so the station and group cases must test typed as
    // well as value. The range cases pass the text itself to their check.
    const int value = typed.value_or(0);
    // A station leaves in binary although replies bring it as packed decimal: 100 is sent as
    // 0x0064 but arrives as 0x0100.
    int wire = value;
    switch (CheckOf(out.kind)) {
        case DestinationCheck::Station:
            if (!typed || !logon.Stations().ContainsStation(value)) {
                AfxMessageBox(CString::Formatted("Enter valid station value in %s Destination", d.name));
                return std::nullopt;
            }
            break;
        case DestinationCheck::StationGroup:
            if (!typed || !logon.IsValidStationGroup(value)) {
                AfxMessageBox(CString::Formatted("Enter valid Station Group value in %s Destination", d.name));
                return std::nullopt;
            }
            // The reverse of the sum in ShowDestination: with a first group of 620, 622 is sent as
            // 3.
            wire = value - logon.GetFirstStationGroup() + 1;
            break;
        case DestinationCheck::Range: {
            const FlexDidKind& entry = *KindEntry(out.kind);
            if (!CheckTypedRange(text, entry.low, entry.high)) return std::nullopt;
            break;
        }
        case DestinationCheck::SpeedBin: {
            // The permitted bins depend on the system category, so the limits are worked out for
            // the connected system instead of being taken from the kind's entry.
            const DestinationRange bins = SystemSpeedBins(raw);
            if (!CheckTypedRange(text, bins.low, bins.high)) return std::nullopt;
            break;
        }
        case DestinationCheck::PageZone:
            if (!CheckTypedRange(text, 1, InternalPageZones(raw))) return std::nullopt;
            break;
        case DestinationCheck::None: break;
    }
    // The remaining six bytes stay 0, as the constructor of the value left them.
    out.value[0] = HIBYTE(wire);
    out.value[1] = LOBYTE(wire);
    return out;
}

int C231Page::ApplyData() {
    UpdateData(TRUE);
    const int index = lcr::Selected(*this, IDC_FLEX_DID_INDEX);
    if (index < 0) {
        AfxMessageBox(kSelectDidIndex);
        return FALSE;
    }
    std::array<Destination, 4> destinations;
    // All four destinations are collected before anything is sent, so a refusal in the last one
    // leaves the system's entry untouched.
    for (size_t d = 0; d < destinations.size(); ++d) {
        const std::optional<Destination> collected = CollectDestination(d);
        if (!collected) return FALSE;
        destinations[d] = *collected;
    }
    CString name;
    GetDlgItemText(IDC_FLEX_DID_NAME, name);
    // A name the system holds past the edit's limit is shown whole; it is refused, never
    // written cut to the limit nor past the older layout's slot.
    if (!CheckMaxLength(name, kFlexDidNameLength)) return FALSE;
    CGatewayTables& gateway = Services().TablesGateway();

    if (!HasNewLayout()) {
        // Word 0 is the index, followed by a kind and value for each destination: the first takes
        // words 1 and 2, the fourth words 7 and 8.
        WORD nine[9] = {WORD(index)};
        for (size_t d = 0; d < destinations.size(); ++d) {
            nine[1 + 2 * d] = WORD(destinations[d].kind);
            nine[2 + 2 * d] = WordOf(destinations[d].value);
        }
        gateway.RequestTBLFlxDIDTbl(kOperationWrite, nine, name);
        UpdateData(FALSE);
        return TRUE;
    }

    const auto append = [](CByteArray& bytes, const Destination& destination) {
        bytes.Add(BYTE(destination.kind));
        for (BYTE byte : destination.value) bytes.Add(byte);
    };
    // Two index bytes and three destinations of 9 bytes make 29 bytes. The second half has the
    // index, one destination and 12 name bytes, 23 in all. OnTableWide builds its halves to match
    // these sizes.
    CByteArray first{HIBYTE(index), LOBYTE(index)};
    for (size_t d = 0; d < kDestinationsFirst; ++d) append(first, destinations[d]);
    CByteArray second{HIBYTE(index), LOBYTE(index)};
    append(second, destinations[kDestinationsFirst]);
    for (int i = 0; i < kNameBytes; ++i) second.Add(i < name.GetLength() ? BYTE(name[i]) : BYTE(0));

    // The first half's success says nothing yet: only the second's is shown.
    g_quietUpdate = 1;
    const int firstWritten = gateway.RequestTBLFlxDIDTbl2(1, kOperationWrite, first);
    // Must be cleared before the second write, or that write's result would be kept quiet too.
    g_quietUpdate = 0;
    // A failed first half is not followed by the second, which would report a half-written
    // entry as a success; the entry is read back either way, to show what the system holds.
    if (firstWritten == 0) gateway.RequestTBLFlxDIDTbl2(2, kOperationWrite, second);
    BeginRequest();
    if (SendRead(index) != 0) return FALSE;
    UpdateData(FALSE);
    return TRUE;
}

void C231Page::OnTableWide(bool initialise) {
    if (MessageBox(this, initialise ? kInitFlexDidQuestion : kDeleteFlexDidQuestion, kFlexDidWarningCaption,
                   MB_YESNO) != IDYES)
        return;
    UpdateData(TRUE);
    // The controls are emptied before the writes go out. Unlike ApplyData, this method requests no
    // read-back afterwards.
    for (size_t d = 0; d < kFlexDidDestinations.size(); ++d) ShowNotAssigned(d);
    SetDlgItemText(IDC_FLEX_DID_NAME, CString());

    const BYTE marker = initialise ? kInitialise : kDelete;
    CGatewayTables& gateway = Services().TablesGateway();
    if (HasNewLayout()) {
        CByteArray first{kWholeTable, marker};
        // With the two index bytes this makes 29, the length of the first half in ApplyData.
        AppendZeros(first, 27);
        // The initialisation's second half carries no name.
        CByteArray second{kWholeTable, marker};
        // Nine zeros stand for one unassigned destination; 21 also cover the 12 name bytes. The
        // half is therefore 11 bytes for an initialisation and 23 for a deletion.
        AppendZeros(second, initialise ? 9 : 21);
        gateway.RequestTBLFlxDIDTbl2(1, kOperationWrite, first);
        gateway.RequestTBLFlxDIDTbl2(2, kOperationWrite, second);
    } else {
        // The older layout needs a single request: the marker word takes the place of the index,
        // and the other eight words are 0.
        const WORD nine[9] = {WORD(kWholeTable << 8 | marker)};
        gateway.RequestTBLFlxDIDTbl(kOperationWrite, nine, CString());
    }
    UpdateData(FALSE);
}
