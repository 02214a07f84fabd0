/*
 * Reads, edits, clears and writes the records of four hotel pages, each record kept under a bin
 * number. CHotelBinPage holds the common path: OnReadBin sends a read, OnReceiveData selects the
 * reply's bin and calls ShowBin, and OnDelete writes the record ClearBin returns. The derived
 * pages supply SendBin, ShowBin, ClearBin and their own ApplyData, which must agree on the order
 * of the fields. Some values read have no entry or text of their own on the page; members such as
 * m_noneRead, m_taxBinRead and m_startRead remember them for the next Apply.
 */
#include "304Page.h"

#include <optional>

#include "HotelPage.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayHotel.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"
#include "ui/DataExchange.h"
#include "ui/Edit.h"

namespace {
constexpr const char* kStarOrHashInFeature = "* and # are not allowed in this feature..";
constexpr const char* kStarOrHashInField = "* and # are not allowed in this field!!";
constexpr const char* kNoBin = "Select the Bin number!!";

bool HasStarOrHash(const CString& text) { return text.Find('*') >= 0 || text.Find('#') >= 0; }

// PGM 304: a part-time bin the system has none in, and one written as 0 or empty.
constexpr BYTE kNoPartTimeBin = 0xFF, kPartTimeBinZero = 0xAA;
constexpr int kLastPartTimeBin = 31;
// ShowBin ignores a shorter record and ClearBin sends this many zeros, so it must match what
// ApplyData builds: four cost bytes, kRoomNameLength name bytes and one byte per part-time bin.
constexpr int kRoomRateBytes = 16;
// The fifth part-time bin field takes any length.
constexpr size_t kUnlimitedPartTimeField = 4;

// PGM 305: the percent the system holds for a cleared bin, shown as 0.
constexpr unsigned kNoPercent = 0xFFFF;

// PGM 308: an hour not assigned, and its entry after "0" to "24".
constexpr int kHourNotAssigned = 255;
constexpr int kNotAssignedPosition = kLastHour + 1;
constexpr BYTE kNoTaxBin = 255;
constexpr const char* kBothHoursQuestion = "Start time and End time are not assigned. Do you want to continue?";
constexpr const char* kWarningCaption = "Warning!! VARO Caldra";
constexpr const char* kHalfAssigned = "Set both the start and the end time, or neither.";
}  // namespace

// ---- the bin pages ----

CHotelBinPage::CHotelBinPage(UINT templateId, const HotelBins& bins) : CPropertyBasePage(templateId), m_bins(bins) {
    // A choice in the list and the select button both read the bin the list shows.
    MapNotification(UINT(bins.list), CBN_SELCHANGE, [this] { OnReadBin(); });
    MapClicked(UINT(bins.select), [this] { OnReadBin(); });
    MapClicked(UINT(bins.remove), [this] { OnDelete(); });
}

BOOL CHotelBinPage::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    // Bins are added in order from 0, so a list position is the bin number; SelectedBin and
    // OnReceiveData rely on that.
    if (auto* list = GetControl<CComboBox>(m_bins.list))
        for (int bin = 0; bin < m_bins.count; ++bin) list->AddString(FormatInt(bin));
    return TRUE;
}

int CHotelBinPage::SelectedBin() const {
    const auto* list = GetControl<CComboBox>(m_bins.list);
    return list ? list->GetCurSel() : -1;
}

void CHotelBinPage::OnReadBin() {
    if (!CheckHotelSystem(Logon())) return;
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox(m_bins.noBinToRead);
        return;
    }
    BeginRequest();
    SendBin(bin, kOperationRead, CByteArray());
}

void CHotelBinPage::OnDelete() {
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox(m_bins.noBinToDelete);
        return;
    }
    // Clearing writes to the system at once, without an Apply. ClearBin resets the page's members
    // and returns the matching record, so UpdateData(FALSE) has to come after it to show the reset
    // members.
    const CByteArray cleared = ClearBin();
    UpdateData(FALSE);
    SendBin(bin, kOperationWrite, cleared);
}

int CHotelBinPage::OnReceiveData() {
    const int bin = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();  // the status
    // A reply for a bin the page does not have is none of its own.
    if (bin >= m_bins.count) return TRUE;
    // Apply and delete act on the bin selected here, so the list must name the bin whose record is
    // about to be shown.
    if (auto* list = GetControl<CComboBox>(m_bins.list)) list->SetCurSel(bin);
    // The bin and the status have been taken by now, so ShowBin starts at the first field of the
    // record.
    ShowBin();
    return TRUE;
}

// ---- PGM 304 ----

C304Page::C304Page() : CHotelBinPage(IDD_PGM304, k304Bins) {}

BOOL C304Page::OnInitDialog() {
    CHotelBinPage::OnInitDialog();
    for (size_t i = 0; i < kPartTimeBins.size(); ++i)
        if (auto* edit = GetControl<CEdit>(kPartTimeBins[i]); edit && i != kUnlimitedPartTimeField) edit->LimitText(2);
    if (auto* name = GetControl<CEdit>(kRoomName)) name->LimitText(kRoomNameLength);
    return TRUE;
}

void C304Page::DoDataExchange(CDataExchange* pDX) {
    CHotelBinPage::DoDataExchange(pDX);
    DDX_Text(pDX, kRoomCost, m_cost);
    DDX_Text(pDX, kRoomName, m_name);
    for (size_t i = 0; i < kPartTimeBins.size(); ++i) DDX_Text(pDX, kPartTimeBins[i], m_partTime[i]);
}

int C304Page::SendBin(int bin, int operation, const CByteArray& data) {
    return Services().HotelGateway().RequestHtlRoomRateAttri(bin, operation, data);
}

void C304Page::ShowBin() {
    ReplyBuffer& reply = Reply();
    // A record short of its fields leaves the page as it was.
    if (reply.GetReplyLength() < kRoomRateBytes) return;
    unsigned cost = 0;
    // The cost comes high byte first: 0, 1, 0x86, 0xA0 gives 0x186A0, which is 100000. The mask
    // keeps an element wider than a byte from spilling into the bytes already joined.
    for (int i = 0; i < 4; ++i) cost = cost << 8 | (reply.ReadReplyByte() & 0xFF);
    m_cost = long(cost);
    m_name = reply.ReadReplyChars(kRoomNameLength);
    for (size_t i = 0; i < kPartTimeBins.size(); ++i) {
        // 0xFF shows as an empty field and is remembered in m_noneRead, 0xAA shows as "0", and
        // other values show as their number.
        const unsigned bin = reply.ReadReplyByte();
        m_noneRead[i] = bin == kNoPartTimeBin;
        m_partTime[i] = m_noneRead[i] ? CString() : bin == kPartTimeBinZero ? CString("0") : FormatInt(int(bin));
    }
    UpdateData(FALSE);
}

CByteArray C304Page::ClearBin() {
    m_cost = 0;
    m_name.Empty();
    for (CString& bin : m_partTime) bin.Empty();
    // The record read before no longer counts, so a field left empty after clearing does not make
    // ApplyData send 0xFF.
    m_noneRead.fill(false);
    CByteArray cleared;
    for (int i = 0; i < kRoomRateBytes; ++i) cleared.Add(0);
    return cleared;
}

int C304Page::ApplyData() {
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox("Select the Class number!!");
        return FALSE;
    }
    if (!CheckHotelSystem(Logon())) return FALSE;
    if (!UpdateData(TRUE)) return FALSE;

    if (m_cost < 0 || m_cost > kLastRoomCost) {
        AfxMessageBox("Enter valid range in Cost Of Room Type Field!!");
        return FALSE;
    }
    // m_cost is not negative here, so the cast keeps its value. It is split the way ShowBin joins
    // it: 100000 goes out as 0, 1, 0x86, 0xA0.
    const auto cost = unsigned(m_cost);
    CByteArray data{BYTE(cost >> 24), BYTE(cost >> 16), BYTE(cost >> 8), BYTE(cost)};

    if (HasStarOrHash(m_name)) {
        AfxMessageBox(kStarOrHashInFeature);
        return FALSE;
    }
    if (!CheckMaxLength(m_name, kRoomNameLength)) return FALSE;
    // Zeros pad a short name to its full length, because the part-time bins that follow are found
    // by their place in the record.
    for (int i = 0; i < kRoomNameLength; ++i) data.Add(i < m_name.GetLength() ? BYTE(m_name[i]) : 0);

    // Each field becomes one byte: 0xFF if it is empty and was read as having no bin, 0xAA for the
    // value 0, otherwise the number itself, so 12 goes out as 12.
    for (size_t i = 0; i < kPartTimeBins.size(); ++i) {
        // A text that is no whole number (digits past an int among them) is no bin.
        const std::optional<int> typed = WholeNumber(m_partTime[i]);
        // -1 stands for text that is no whole number, so that the range check below refuses it
        // together with bins past 31.
        const int value = typed.value_or(-1);
        if (value < 0 || value > kLastPartTimeBin) {
            AfxMessageBox("Invalid value is used in Part Time Bin field!!");
            return FALSE;
        }
        // A bin the system had none in stays so while its field is left empty.
        if (m_partTime[i].IsEmpty() && m_noneRead[i]) data.Add(kNoPartTimeBin);
        else data.Add(value == 0 ? kPartTimeBinZero : BYTE(value));
    }
    return SendBin(bin, kOperationWrite, data) == -1 ? FALSE : TRUE;
}

// ---- PGM 305 ----

C305Page::C305Page() : CHotelBinPage(IDD_PGM305, k305Bins) {}

BOOL C305Page::OnInitDialog() {
    CHotelBinPage::OnInitDialog();
    if (auto* text = GetControl<CEdit>(kCallChargePartTime)) text->LimitText(kCallChargePartTimeLength);
    return TRUE;
}

void C305Page::DoDataExchange(CDataExchange* pDX) {
    CHotelBinPage::DoDataExchange(pDX);
    DDX_Text(pDX, kCallChargePercent, m_percent);
    // A percent outside 0 to 999 makes UpdateData(TRUE) fail, and ApplyData then returns before
    // anything is sent.
    DDV_MinMaxInt(pDX, m_percent, 0, 999);
    DDX_Text(pDX, kCallChargePartTime, m_partTime);
}

// The request takes the percent as a word apart from the digit codes, so the byte record is split
// here: 3 and 0xE7 at the front become 999, and the rest are codes. The empty array of a read
// gives percent 0 and no codes.
int C305Page::SendBin(int bin, int operation, const CByteArray& data) {
    const WORD percent = data.GetSize() >= 2 ? WORD(data[0] << 8 | data[1]) : WORD(0);
    CByteArray codes;
    for (int i = 2; i < data.GetSize(); ++i) codes.Add(data[i]);
    return Services().HotelGateway().RequestHtlCcrAttri(bin, operation, percent, codes);
}

void C305Page::ShowBin() {
    if (Reply().GetReplyLength() < 1) return;
    // In the reply the percent is a single element, which can hold 0xFFFF, although ApplyData and
    // ClearBin build it from two bytes.
    const unsigned percent = Reply().ReadReplyByte();
    m_percent = percent == kNoPercent ? 0 : int(percent);
    m_partTime = Reply().ReadReplyDigits();
    UpdateData(FALSE);
}

CByteArray C305Page::ClearBin() {
    m_percent = 0;
    m_partTime.Empty();
    // The record carries 0xFFFF for the percent while the page shows 0; the zeros behind it clear
    // every digit of the part-time text.
    CByteArray cleared{BYTE(kNoPercent >> 8), BYTE(kNoPercent)};
    for (int i = 0; i < kCallChargePartTimeLength; ++i) cleared.Add(0);
    return cleared;
}

int C305Page::ApplyData() {
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox(kNoBin);
        return FALSE;
    }
    if (!UpdateData(TRUE)) return FALSE;
    if (HasStarOrHash(m_partTime)) {
        AfxMessageBox(kStarOrHashInField);
        return FALSE;
    }
    if (!CheckMaxLength(m_partTime, kCallChargePartTimeLength) || !CheckDigits(m_partTime, m_refusedDigits))
        return FALSE;
    // Dial codes, as the reply carries them, so that the text reads back as written.
    CByteArray data{BYTE(m_percent >> 8), BYTE(m_percent)};
    // The codes must follow the two percent bytes, high byte first, since SendBin takes data[0]
    // and data[1] as the percent: 25 is sent as 0, 25.
    EncodeDigits(m_partTime, data);
    return SendBin(bin, kOperationWrite, data) == -1 ? FALSE : TRUE;
}

// ---- PGM 306 ----

C306Page::C306Page() : CHotelBinPage(IDD_PGM306, k306Bins) {}

BOOL C306Page::OnInitDialog() {
    CHotelBinPage::OnInitDialog();
    if (auto* taxBins = GetControl<CComboBox>(kProductTaxBin))
        for (int bin = 0; bin < kProductTaxBins; ++bin) taxBins->AddString(FormatInt(bin));
    if (auto* name = GetControl<CEdit>(kProductName)) name->LimitText(kProductNameLength);
    return TRUE;
}

int C306Page::SendBin(int bin, int operation, const CByteArray& data) {
    return Services().HotelGateway().RequestHtlBarProductName(bin, operation, data);
}

void C306Page::ShowBin() {
    if (Reply().GetReplyLength() < 1) return;
    const int taxBin = int(Reply().ReadReplyByte());
    const bool listed = taxBin < kProductTaxBins;
    // A tax bin past the list is kept here while the list shows no selection. A listed one empties
    // the member, so a value from an earlier record cannot be written in its place.
    m_taxBinRead = listed ? std::nullopt : std::optional<int>(taxBin);
    if (auto* taxBins = GetControl<CComboBox>(kProductTaxBin)) taxBins->SetCurSel(listed ? taxBin : -1);
    SetDlgItemText(kProductName, Reply().ReadReplyString());
}

CByteArray C306Page::ClearBin() {
    if (auto* taxBins = GetControl<CComboBox>(kProductTaxBin)) taxBins->SetCurSel(0);
    // A tax bin kept from the old record must not outlive it, or an Apply with nothing selected
    // would write it back.
    m_taxBinRead.reset();
    SetDlgItemText(kProductName, CString());
    CByteArray cleared;
    // One byte for the tax bin, which matches position 0 selected above, and then the name's full
    // length in zeros.
    for (int i = 0; i < 1 + kProductNameLength; ++i) cleared.Add(0);
    return cleared;
}

int C306Page::ApplyData() {
    UpdateData(TRUE);
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox(kNoBin);
        return FALSE;
    }
    const auto* taxBins = GetControl<CComboBox>(kProductTaxBin);
    const int chosen = taxBins ? taxBins->GetCurSel() : -1;
    // A list without a selection is accepted only if the last reply held a tax bin that the list
    // lacks; that value is then sent. A choice made since takes precedence over it.
    if (chosen < 0 && !m_taxBinRead) {
        AfxMessageBox("Select the valid Bin number!!");
        return FALSE;
    }
    CString name;
    GetDlgItemText(kProductName, name);
    if (HasStarOrHash(name)) {
        AfxMessageBox(kStarOrHashInField);
        return FALSE;
    }
    if (!CheckMaxLength(name, kProductNameLength)) return FALSE;
    CByteArray data;
    data.Add(BYTE(chosen >= 0 ? chosen : *m_taxBinRead));
    // The name goes out unpadded; as the last field it shifts nothing behind it.
    for (int i = 0; i < name.GetLength(); ++i) data.Add(BYTE(name[i]));
    return SendBin(bin, kOperationWrite, data) == -1 ? FALSE : TRUE;
}

// ---- PGM 308 ----

C308Page::C308Page() : CHotelBinPage(IDD_PGM308, k308Bins) {}

BOOL C308Page::OnInitDialog() {
    CHotelBinPage::OnInitDialog();
    for (int id : {kPartTimeStart, kPartTimeEnd}) {
        auto* hours = GetControl<CComboBox>(id);
        if (!hours) continue;
        // Hours 0 to 24 take the positions of the same number, so HourOf can return a position as
        // the hour. "Not Assigned" has to be added last to land on kNotAssignedPosition, 25.
        for (int hour = 0; hour <= kLastHour; ++hour) hours->AddString(FormatInt(hour));
        hours->AddString("Not Assigned");
    }
    return TRUE;
}

void C308Page::DoDataExchange(CDataExchange* pDX) {
    CHotelBinPage::DoDataExchange(pDX);
    DDX_Text(pDX, kPartTimeTaxBin, m_taxBin);
}

int C308Page::SendBin(int bin, int operation, const CByteArray& data) {
    return Services().HotelGateway().RequestHtlFeeForPartTime(bin, operation, data);
}

void C308Page::ShowBin() {
    // A short record shows the fields inside it.
    const int fields = Reply().GetReplyLength();
    // Takes the next reply element as an hour. 8 selects position 8 and 255 selects "Not
    // Assigned"; 30 has no entry, so the selection is cleared and 30 is left in read for HourOf.
    auto showHour = [this](int id, std::optional<int>& read) {
        const int hour = int(Reply().ReadReplyByte());
        const bool listed = hour <= kLastHour || hour == kHourNotAssigned;
        read = listed ? std::nullopt : std::optional<int>(hour);
        if (auto* hours = GetControl<CComboBox>(id))
            hours->SetCurSel(hour == kHourNotAssigned ? kNotAssignedPosition : listed ? hour : -1);
    };
    // Each call takes the next element, so the fields must be read in this order: start, end, tax
    // bin.
    if (fields >= 1) showHour(kPartTimeStart, m_startRead);
    if (fields >= 2) showHour(kPartTimeEnd, m_endRead);
    if (fields >= 3) {
        const unsigned taxBin = Reply().ReadReplyByte();
        m_taxBin = taxBin == kNoTaxBin ? 0 : int(taxBin);
        // Only the tax bin passes through the data exchange; the hour lists were set directly, so
        // a record that ends before it needs no UpdateData.
        UpdateData(FALSE);
    }
}

CByteArray C308Page::ClearBin() {
    for (int id : {kPartTimeStart, kPartTimeEnd})
        if (auto* hours = GetControl<CComboBox>(id)) hours->SetCurSel(kNotAssignedPosition);
    m_startRead.reset();
    m_endRead.reset();
    m_taxBin = 0;
    // kHourNotAssigned is 255 too, so the same constant fills both hour places and the tax bin.
    return CByteArray{kNoTaxBin, kNoTaxBin, kNoTaxBin};
}

int C308Page::HourOf(int list, const std::optional<int>& read) const {
    const auto* hours = GetControl<CComboBox>(list);
    const int position = hours ? hours->GetCurSel() : -1;
    // Tested before the plain positions, because "Not Assigned" would otherwise go out as hour 25.
    if (position == kNotAssignedPosition) return kHourNotAssigned;
    if (position >= 0) return position;
    // With nothing selected, an hour read without an entry is returned as it was, such as 30; if
    // none was kept, the hour counts as not assigned.
    return read ? *read : kHourNotAssigned;
}

int C308Page::ApplyData() {
    if (!UpdateData(TRUE)) return FALSE;
    const int bin = SelectedBin();
    if (bin < 0) {
        AfxMessageBox(kNoBin);
        return FALSE;
    }
    if (m_taxBin < 0 || m_taxBin > kLastFeeTaxBin) {
        AfxMessageBox("Invalid Tax Range!!!");
        return FALSE;
    }
    const int start = HourOf(kPartTimeStart, m_startRead), end = HourOf(kPartTimeEnd, m_endRead);
    // Leaving both hours unassigned is allowed once the operator answers Yes. The next branch is
    // therefore reached only when at most one of them is unassigned.
    if (start == kHourNotAssigned && end == kHourNotAssigned) {
        if (MessageBox(this, kBothHoursQuestion, kWarningCaption, MB_YESNO) != IDYES) return FALSE;
    } else if (start == kHourNotAssigned || end == kHourNotAssigned) {
        // One hour alone would go out as its list position, an hour the system does not have.
        AfxMessageBox(kHalfAssigned);
        return FALSE;
    }
    // One byte per field in the order ShowBin reads them: start 9, end 18 and tax bin 0 go out as
    // 9, 18, 0.
    const CByteArray data{BYTE(start), BYTE(end), BYTE(m_taxBin)};
    return SendBin(bin, kOperationWrite, data) == -1 ? FALSE : TRUE;
}
