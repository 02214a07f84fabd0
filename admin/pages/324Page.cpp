/*
 * Edits the network numbering plan one bin at a time. The select button requests the bin chosen in
 * the list, OnReceiveData spreads the reply over the controls, and Apply or Delete writes a whole
 * record to the bin chosen at that moment. The record ends in either IP addresses or a calling
 * number; AddressesSelected decides which, for display, editing and writing alike. The system's
 * version decides which optional fields the record has, so reading and writing must follow the
 * same version tests. Codes the lists have no entry for are kept from the reply and written back.
 */
#include "324Page.h"

#include "320Page.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewayNetwork.h"
#include "shell/LogonState.h"
#include "shell/PageHelpers.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/IPAddressCtrl.h"

namespace {
// The code for "no group" in the record; the list shows it at position 25, behind groups 0 to 24,
// so both directions have to translate between 255 and 25.
constexpr int kNotAssignedGroup = 255;
constexpr int kNoGroupPosition = 25;  // "N/A"
constexpr int kLastGroup = 24;
constexpr WORD kNoDialBin = 0xFFFF;
constexpr int kNotAvailableRepeat = 2;
constexpr int kCleared = 33;  // the zero bytes of a deleted bin

// The alternate dial bins a system category accepts, both ends included.
struct DialBinRange {
    int category;
    int low, high;
};
constexpr DialBinRange kDialBinRanges[] = {
    {SystemCategory::VaroMOffice, 2000, 4999}, {SystemCategory::VaroSOffice, 2000, 3499},
    {SystemCategory::VaroLOffice, 2000, 6999}, {SystemCategory::VaroMHotel, 200, 799},
    {SystemCategory::VaroSHotel, 200, 299},    {SystemCategory::VaroLHotel, 200, 799},
};
DialBinRange DialBinRangeOf(int category) {
    for (const DialBinRange& range : kDialBinRanges)
        if (range.category == category) return range;
    // A category without an entry gets the limits of VaroMOffice.
    return {category, 2000, 4999};
}

void AppendZeros(CByteArray& bytes, int n) {
    for (int i = 0; i < n; ++i) bytes.Add(0);
}

// IP address 1 to 4 from 2.2Ba; below it the record is written with IP address 1 alone,
// though from 2.2Ah the reply shows four.
int WrittenAddresses(bool hasNetCoType) { return hasNetCoType ? 4 : 1; }
}  // namespace

// Choosing an entry in the bin list has no handler here: the fields change only once the select
// button has been pressed and the reply has come.
C324Page::C324Page() : CPropertyBasePage(IDD_PGM324) {
    MapClicked(kPlanSelectBin, [this] { OnSelectBin(); });
    MapClicked(kPlanDelete, [this] { OnDelete(); });
    MapNotification(kPlanSystemUsage, CBN_SELCHANGE, [this] { OnSystemUsageChosen(); });
}

BOOL C324Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    auto fill = [this](int id, std::initializer_list<const char*> words) {
        if (auto* list = GetControl<CComboBox>(id))
            for (const char* word : words) list->AddString(word);
    };
    if (auto* bins = GetControl<CComboBox>(kPlanBinList))
        for (int bin = 0; bin < kPlanBins; ++bin) bins->AddString(FormatInt(bin));
    if (auto* groups = GetControl<CComboBox>(kPlanNetCoGroup)) {
        for (int group = 0; group <= kLastGroup; ++group) groups->AddString(FormatInt(group));
        groups->AddString("N/A");
    }
    // The position of a word is the code that is read and written, as in NET 0 and PSTN 1, or NO 0
    // and YES 1. Changing the order of the words would change the meaning of stored records.
    fill(kPlanSystemUsage, {"NET", "PSTN"});
    fill(kPlanNetCoType, {"PRI", "VOIB"});
    fill(kPlanDigitRepeat, {"NO", "YES", "Not Available"});
    // The type is shown, never chosen here.
    if (CWnd* type = GetDlgItem(kPlanNetCoType)) type->EnableWindow(FALSE);
    if (auto* edit = GetControl<CEdit>(kPlanCode)) edit->LimitText(kPlanCodeLength);
    if (auto* edit = GetControl<CEdit>(kPlanCallingNumber)) edit->LimitText(kPlanNumberLength);
    if (auto* edit = GetControl<CEdit>(kPlanAlternateDialBin)) edit->LimitText(kPlanDialBinLength);
    return TRUE;
}

int C324Page::SelectedBin() const {
    const auto* bins = GetControl<CComboBox>(kPlanBinList);
    return bins ? bins->GetCurSel() : -1;
}

// From 2.2Ba the record has a type byte, which also takes over from the system usage as the
// selector of the address part.
bool C324Page::HasNetCoType() const { return Logon().IsMpbVersionAtLeast("2.2Ba") != 0; }

// Gives the code to write for a list: the chosen position, else the code last read that has no
// entry, else 0xFF. If the reply held 7 for the digit repeat, the list shows nothing and 7 is
// written back until the operator picks an entry.
int C324Page::ListValue(int id, const std::optional<int>& read) const {
    const auto* list = GetControl<CComboBox>(id);
    const int position = list ? list->GetCurSel() : -1;
    if (position >= 0) return position;
    return read ? *read : 0xFF;
}

// From 2.2Ba each type but 0 means addresses, including the 0xFF that ListValue gives when nothing
// is chosen or kept. Below it, only usage position 1 does.
bool C324Page::AddressesSelected() const {
    if (HasNetCoType()) return ListValue(kPlanNetCoType, m_typeRead) != 0;
    return ListValue(kPlanSystemUsage, std::nullopt) == 1;
}

// Addresses and calling number exclude each other, because the record has room for one of them in
// the same place. Call this after each change of the selecting list, or the enabled controls will
// not be the ones Apply writes.
void C324Page::EnableAddressPart(bool addresses) {
    // Only what a write sends is offered for editing; the other addresses are shown.
    const int editable = WrittenAddresses(HasNetCoType());
    for (int i = 0; i < 4; ++i)
        if (CWnd* address = GetDlgItem(kPlanAddresses[i])) address->EnableWindow(addresses && i < editable);
    if (CWnd* number = GetDlgItem(kPlanCallingNumber)) number->EnableWindow(!addresses);
}

void C324Page::ClearAddresses() {
    for (int id : kPlanAddresses)
        if (auto* address = GetControl<CIPAddressCtrl>(id)) address->SetAddress(0, 0, 0, 0);
}

void C324Page::OnSystemUsageChosen() {
    // The usage chooses the address part only where it is the selector; from 2.2Ba the
    // net CO type is, and a usage change leaves the part as it is.
    EnableAddressPart(AddressesSelected());
}

// Without a chosen bin this ends silently. The reply is handled later, in OnReceiveData.
void C324Page::OnSelectBin() {
    if (!NetworkPageReads(Logon())) return;
    const int bin = SelectedBin();
    if (bin < 0) return;
    BeginRequest();
    CByteArray none;
    Services().NetworkGateway().RequestNetworkNumberPlan(bin, kOperationRead, 0, 0, none);
}

// The fields are taken strictly in the order of the reply, so each read depends on those before
// it. Leaving one out, or reading an optional one on the wrong version, shifts all that follow.
int C324Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    reply.SkipReplyHeader();
    // A reply too short for its fixed fields leaves the page as it was.
    if (reply.GetReplyLength() < 3 + 4 + kPlanCodeLength) return TRUE;
    // Returns false when the list has no such position and then leaves it without a choice, which
    // tells the caller to keep the raw code.
    auto select = [this](int id, int position) {
        auto* list = GetControl<CComboBox>(id);
        if (!list) return false;
        const bool listed = position >= 0 && position < list->GetCount();
        list->SetCurSel(listed ? position : -1);
        return listed;
    };
    auto readAddress = [&reply, this](int id) {
        BYTE f[4];
        for (BYTE& field : f) field = BYTE(reply.ReadReplyByte());
        if (auto* address = GetControl<CIPAddressCtrl>(id)) address->SetAddress(f[0], f[1], f[2], f[3]);
    };
    const int group = int(reply.ReadReplyByte());
    select(kPlanNetCoGroup, group == kNotAssignedGroup ? kNoGroupPosition : group);
    const unsigned dialBin = reply.ReadReplyByte();
    SetDlgItemText(kPlanAlternateDialBin, dialBin == kNoDialBin ? CString() : FormatInt(int(dialBin)));
    select(kPlanSystemUsage, reply.ReadReplyByte() != 0 ? 1 : 0);
    readAddress(kPlanDestination);
    SetDlgItemText(kPlanCode, reply.ReadReplyDigitsN(kPlanCodeLength));

    // Forgets the code kept from the bin shown before; otherwise ListValue could write it into
    // this one.
    m_repeatRead.reset();
    if (Logon().IsMpbVersionAtLeast("2.1Aa")) {
        const int repeat = int(reply.ReadReplyByte());
        if (!select(kPlanDigitRepeat, repeat)) m_repeatRead = repeat;
    } else {
        // Below 2.1Aa the reply has no repeat byte, so nothing is read here and the list says so.
        select(kPlanDigitRepeat, kNotAvailableRepeat);
    }
    m_typeRead.reset();
    if (HasNetCoType()) {
        const int type = int(reply.ReadReplyByte());
        if (!select(kPlanNetCoType, type)) m_typeRead = type;
    } else if (auto* type = GetControl<CComboBox>(kPlanNetCoType)) {
        // Emptied first, so that repeated replies don't pile up "N/A" entries.
        type->ResetContent();
        type->SetCurSel(type->AddString("N/A"));
    }

    // Asked only now, since the answer comes from the usage and type lists filled just above. Both
    // alternatives are then emptied, so that nothing of the previous bin remains in the one this
    // reply does not fill.
    const bool addresses = AddressesSelected();
    ClearAddresses();
    SetDlgItemText(kPlanCallingNumber, CString());
    if (addresses) {
        const int count = Logon().IsMpbVersionAtLeast("2.2Ah") ? 4 : 1;
        // Stops as soon as fewer than four elements are left, so a short reply leaves the
        // remaining addresses at 0.0.0.0.
        for (int i = 0; i < count && reply.GetReplyPos() + 4 <= reply.GetElements().GetSize(); ++i)
            readAddress(kPlanAddresses[i]);
    } else {
        SetDlgItemText(kPlanCallingNumber, reply.ReadReplyDigits());
    }
    EnableAddressPart(addresses);
    return TRUE;
}

// Checks the fields and builds the record in one pass: usage, destination, code, digit repeat,
// type, then addresses or number. Group and dial bin travel as arguments of their own. The request
// comes last, so a refused field leaves the system's bin untouched.
int C324Page::ApplyData() {
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox("Select the Bin Number!!");
        return FALSE;
    }
    if (!UpdateData(TRUE)) return FALSE;

    CString text;
    GetDlgItemText(kPlanAlternateDialBin, text);
    // Empty or 0 is no dial bin; a text that is no whole number ("abc") is refused, never
    // read as its leading digits nor as no bin, which would clear the one the bin holds.
    const std::optional<int> typed = WholeNumber(text);
    const DialBinRange range = DialBinRangeOf(Logon().GetSystemCategory());
    // On a VaroSOffice system 2000 and 3499 pass while 1999 and 3500 are refused; 0 passes on each
    // category and becomes 0xFFFF below.
    if (!typed || (*typed != 0 && (*typed < range.low || *typed > range.high))) {
        AfxMessageBox("Invalid Bin number!!!");
        return FALSE;
    }
    const int dialBin = *typed == 0 ? kNoDialBin : *typed;

    const auto* usage = GetControl<CComboBox>(kPlanSystemUsage);
    if (!usage || usage->GetCurSel() < 0) {
        AfxMessageBox("Select the System Usage field!!");
        return FALSE;
    }
    CByteArray data;
    data.Add(BYTE(usage->GetCurSel()));
    if (!AppendAddress(data, GetControl<CIPAddressCtrl>(kPlanDestination), "Destination MPB IP")) return FALSE;

    CString code;
    GetDlgItemText(kPlanCode, code);
    CStringArray codeRefuses;
    for (const char* c : {"P", "p", "D", "d", "E", "e"}) codeRefuses.Add(c);
    if (!CheckDigits(code, codeRefuses)) return FALSE;
    // The code is filled up with zeros to its full length, because the fields behind it have no
    // marker and are found by position alone.
    CByteArray codeBytes;
    EncodeDigits(code, codeBytes);
    while (codeBytes.GetSize() < kPlanCodeLength) codeBytes.Add(0);
    data.Append(codeBytes);

    if (Logon().IsMpbVersionAtLeast("2.1Aa")) data.Add(BYTE(ListValue(kPlanDigitRepeat, m_repeatRead)));
    if (HasNetCoType()) data.Add(BYTE(ListValue(kPlanNetCoType, m_typeRead)));

    if (AddressesSelected()) {
        // Takes the same count as EnableAddressPart, so the addresses written are those open for
        // editing: four from 2.2Ba, one below.
        for (int i = 0; i < WrittenAddresses(HasNetCoType()); ++i) {
            const CString field = CString::Formatted("IP address %d", i + 1);
            if (!AppendAddress(data, GetControl<CIPAddressCtrl>(kPlanAddresses[i]), field)) return FALSE;
        }
    } else {
        CString number;
        GetDlgItemText(kPlanCallingNumber, number);
        if (HasNetCoType()) {
            for (int i = 0; i < number.GetLength(); ++i)
                if (number[i] < '0' || number[i] > '9') {
                    AfxMessageBox("You entered invalid digits.\n");
                    return FALSE;
                }
            // An empty number still takes up its full length in zero bytes here.
            if (number.IsEmpty()) AppendZeros(data, kPlanNumberLength);
        } else {
            // The calling number takes the digits alone, as from 2.2Ba.
            CStringArray numberRefuses;
            for (const char* c : {"*", "#", "P", "p", "D", "d", "E", "e"}) numberRefuses.Add(c);
            if (!CheckDigits(number, numberRefuses)) return FALSE;
        }
        EncodeDigits(number, data);
    }

    const auto* groups = GetControl<CComboBox>(kPlanNetCoGroup);
    const int group = groups ? groups->GetCurSel() : -1;
    if (group < 0) {
        AfxMessageBox("Select the Net CO Group Number!!");
        return FALSE;
    }
    Services().NetworkGateway().RequestNetworkNumberPlan(bin, kOperationWrite,
                                                         group == kNoGroupPosition ? kNotAssignedGroup : group, dialBin,
                                                         data);
    return TRUE;
}

void C324Page::OnDelete() {
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox("Select Board Index!");
        return;
    }
    // There is no delete operation: the bin is cleared by writing zeros over it, 33 bytes, or 34
    // from 2.2Ba with the type. The type is taken before the list is set back to 0 below, so the
    // record carries the one shown until now.
    CByteArray data;
    AppendZeros(data, kCleared);
    if (HasNetCoType()) data.Add(BYTE(ListValue(kPlanNetCoType, m_typeRead)));

    auto select = [this](int id, int position) {
        if (auto* list = GetControl<CComboBox>(id)) list->SetCurSel(position);
    };
    SetDlgItemText(kPlanCode, CString());
    select(kPlanNetCoGroup, kNoGroupPosition);
    select(kPlanSystemUsage, 1);
    if (HasNetCoType()) {
        select(kPlanNetCoType, 0);
        m_typeRead.reset();
    }
    SetDlgItemText(kPlanCallingNumber, CString());
    ClearAddresses();
    if (auto* destination = GetControl<CIPAddressCtrl>(kPlanDestination)) destination->SetAddress(0, 0, 0, 0);
    SetDlgItemText(kPlanAlternateDialBin, CString());
    // Must follow the resets above, which move the selecting lists. From 2.2Ba type 0 opens the
    // calling number; below it usage 1 opens the first address.
    EnableAddressPart(AddressesSelected());
    Services().NetworkGateway().RequestNetworkNumberPlan(bin, kOperationWrite, kNotAssignedGroup, 0, data);
}
