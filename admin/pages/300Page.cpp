/*
 * Reads and writes the hotel attributes of one payment bin. Choosing a bin sends a read; the reply
 * sets and enables the five lists and fills the payment method, and ApplyData gathers them into a
 * write for the bin then selected. PositionOf and ValueAt translate between the record's values
 * and list positions. m_unshown keeps a value that has no position, so that Apply can send it back
 * unchanged.
 */
#include "300Page.h"

#include "HotelPage.h"
#include "shell/GatewayHotel.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"

namespace {
constexpr const char* kNoPaymentBin = "Select the Payment Bin number!!";
constexpr const char* kNoBinToSelect = "Select the valid Bin Number!!";
constexpr const char* kTypedValue = "Select value using combo box!! \n Do not enter value directly!!";
constexpr int kOnPosition = 0, kOffPosition = 1;

// The list position a value read stands for; -1 for none.
int PositionOf(const HotelAttribute& a, int value) {
    // "ON" stands first in the list but travels as 1, so value 1 gives position 0 and value 0
    // gives position 1.
    if (a.onOff) return value == 1 ? kOnPosition : value == 0 ? kOffPosition : -1;
    // The first entry is low, not 0: in the 1 to 20 list, value 5 is position 4, while 0 and 21
    // give -1.
    return value >= a.low && value <= a.high ? value - a.low : -1;
}
// Reverses PositionOf: in the 1 to 20 list, position 4 gives 5. The position must not be negative,
// which ListValue checks before calling.
int ValueAt(const HotelAttribute& a, int position) {
    return a.onOff ? (position == kOnPosition ? 1 : 0) : a.low + position;
}
}  // namespace

C300Page::C300Page() : CPropertyBasePage(IDD_PGM300) {
    // The payment method takes the dial digits but "*" and "#".
    m_refusedDigits.RemoveAll();
    m_refusedDigits.Add("*");
    m_refusedDigits.Add("#");
    MapNotification(UINT(kBinList), CBN_SELCHANGE, [this] { OnBinChange(); });
    MapClicked(UINT(kSelectBin), [this] { OnSelectBin(); });
}

BOOL C300Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    for (const HotelAttribute& a : k300Attributes) {
        auto* list = GetControl<CComboBox>(a.id);
        if (!list) continue;
        if (a.onOff) {
            list->AddString("ON");
            list->AddString("OFF");
        } else {
            for (int n = a.low; n <= a.high; ++n) list->AddString(FormatInt(n));
        }
        // Nothing to show until a bin has been read.
        list->EnableWindow(FALSE);
    }
    if (auto* bins = GetControl<CComboBox>(kBinList))
        for (int bin = 0; bin < kPaymentBins; ++bin) bins->AddString(FormatInt(bin));
    if (auto* payment = GetControl<CEdit>(kPaymentMethod)) payment->LimitText(kPaymentMethodLength);
    return TRUE;
}

void C300Page::ReadBin(int bin) {
    BeginRequest();
    Services().HotelGateway().RequestHtlAttri(bin, kOperationRead, CByteArray());
}

// Sends a read as soon as the selection changes; with nothing selected it does nothing, where
// OnSelectBin shows a message.
void C300Page::OnBinChange() {
    if (!CheckHotelSystem(Logon())) return;
    const auto* bins = GetControl<CComboBox>(kBinList);
    if (bins && bins->GetCurSel() >= 0) ReadBin(bins->GetCurSel());
}

void C300Page::OnSelectBin() {
    UpdateData(TRUE);
    if (!CheckHotelSystem(Logon())) return;
    const auto* bins = GetControl<CComboBox>(kBinList);
    const int bin = bins ? bins->GetCurSel() : -1;
    if (bin < 0) {
        AfxMessageBox(kNoBinToSelect);
        return;
    }
    ReadBin(bin);
}

int C300Page::OnReceiveData() {
    const int item = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();  // the status
    // Counts the lists the reply had a value for; it decides below whether the payment method is
    // read and whether the page is marked as filled.
    size_t shown = 0;
    for (; shown < k300Attributes.size(); ++shown) {
        // A short reply leaves the fields past its end as they were.
        if (Reply().GetReplyPos() >= Reply().GetElements().GetSize()) break;
        const size_t i = shown;
        const HotelAttribute& a = k300Attributes[i];
        const int value = int(Reply().ReadReplyByte());
        const int position = PositionOf(a, value);
        // A value without an entry leaves its list blank and is kept here, as 25 would be for the
        // 1 to 20 list. A listed value empties the slot, so that one kept from an earlier bin is
        // not written to this one.
        m_unshown[i] = position < 0 ? std::optional<int>(value) : std::nullopt;
        if (auto* list = GetControl<CComboBox>(a.id)) {
            list->SetCurSel(position);
            list->EnableWindow(TRUE);
        }
    }
    // ApplyData writes to the bin selected in this list, so the list must follow the bin the reply
    // names. An item past 9 clears the selection, and Apply then asks for a bin.
    if (auto* bins = GetControl<CComboBox>(kBinList)) bins->SetCurSel(item < kPaymentBins ? item : -1);
    // The payment method may be empty: it ends the record after the five lists.
    if (shown == k300Attributes.size()) SetDlgItemText(kPaymentMethod, Reply().ReadReplyDigits());
    if (shown > 0) MarkFilled();
    return TRUE;
}

std::optional<int> C300Page::ListValue(size_t attribute) const {
    const auto* list = GetControl<CComboBox>(k300Attributes[attribute].id);
    if (!list) return std::nullopt;
    const int position = list->GetCurSel();
    const CString shown = list->GetWindowText();
    // Text typed over the list's entry is no entry of it.
    if (position >= 0 && shown == list->GetLBText(position)) return ValueAt(k300Attributes[attribute], position);
    // This is the state OnReceiveData leaves for a value without an entry. If no such value was
    // read, m_unshown is empty as well and ApplyData refuses to write.
    if (position < 0 && shown.IsEmpty()) return m_unshown[attribute];
    return std::nullopt;
}

int C300Page::ApplyData() {
    UpdateData(TRUE);
    const auto* bins = GetControl<CComboBox>(kBinList);
    const int bin = bins ? bins->GetCurSel() : -1;
    if (bin < 0) {
        AfxMessageBox(kNoPaymentBin);
        return FALSE;
    }
    // The bytes go in the order OnReceiveData takes them, one per list and then the payment
    // digits. A single list without a value stops the whole write.
    CByteArray data;
    for (size_t i = 0; i < k300Attributes.size(); ++i) {
        const std::optional<int> value = ListValue(i);
        if (!value) {
            AfxMessageBox(kTypedValue);
            return FALSE;
        }
        data.Add(BYTE(*value));
    }
    CString payment;
    GetDlgItemText(kPaymentMethod, payment);
    if (!CheckMaxLength(payment, kPaymentMethodLength) || !CheckDigits(payment, m_refusedDigits)) return FALSE;
    // Dial codes, as the reply carries them, so that the method reads back as written.
    EncodeDigits(payment, data);
    return Services().HotelGateway().RequestHtlAttri(bin, kOperationWrite, data) == -1 ? FALSE : TRUE;
}
