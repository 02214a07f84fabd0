/*
 * Sends the hotel settings of a station range through the range form of CRangeFormPage. Each page
 * overrides SendRange to choose its gateway request, and C301Page and C303Page turn the form's
 * values into bytes there. C302Page has a name that is not a form row, so its ApplyData builds the
 * record itself and hands it to SendRange in m_write.
 */
#include "301Page.h"

#include "HotelPage.h"
#include "shell/GatewayHotel.h"
#include "ui/ComboBox.h"

namespace {
constexpr const char* kNoRange = "Enter the station range!!";
constexpr const char* kStarOrHash = "* and # are not allowed in this feature..";
constexpr int kRoomItem = 0;
constexpr BYTE kService = 1, kNormal = 0;
}  // namespace

// The per-room pages.

bool CHotelRoomPage::MayRead() { return CheckHotelSystem(Logon()); }

bool CHotelRoomPage::CheckRangeShown() const {
    // Station number 0 stands for none, so a range with either end at 0 is refused.
    if (m_from != 0 && m_to != 0) return true;
    AfxMessageBox(kNoRange);
    return false;
}

int CHotelRoomPage::ApplyData() { return CheckRangeShown() ? CRangeFormPage::ApplyData() : FALSE; }

// PGM 301.

int C301Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    // When FormBytes yields nothing, no request is made and -1 reports the failure, the same value
    // that C302Page::ApplyData takes for a failed send.
    return bytes ? Services().HotelGateway().RequestHtlRoomAttri(kRoomItem, operation, WORD(from), WORD(to), *bytes) : -1;
}

// PGM 302.

C302Page::C302Page() : CHotelRoomPage(IDD_PGM302, k302Rows, k301RangeHeader) {
    MapNotification(kServiceStationType, CBN_SELCHANGE, [this] { EnableName(); });
}

BOOL C302Page::OnInitDialog() {
    CHotelRoomPage::OnInitDialog();
    EnableName();
    return TRUE;
}

// A NORMAL station's write carries no name: one typed there would be lost unseen.
void C302Page::EnableName() {
    const auto* type = GetControl<CComboBox>(kServiceStationType);
    // Position 0 is SERVICE, the first entry of the type row; NORMAL and no selection both disable
    // the name.
    if (CWnd* name = GetDlgItem(kServiceStationName))
        name->EnableWindow(type && type->GetCurSel() == 0 ? TRUE : FALSE);
}

int C302Page::OnReceiveData() {
    // The base class has to run first: it takes the range and the type from the reply, which
    // leaves the name next to be read.
    CHotelRoomPage::OnReceiveData();
    // The name follows the type, up to its first 0 or the record's end; a reply ending
    // before the type leaves the name as it was.
    if (Reply().GetReplyLength() >= 3) SetDlgItemText(kServiceStationName, Reply().ReadReplyString());
    EnableName();
    return TRUE;
}

int C302Page::ApplyData() {
    if (!CheckRangeShown()) return FALSE;
    const std::vector<int> type = CollectValues();
    if (type.empty()) return FALSE;
    CByteArray data;
    if (type[0] == kService) {
        CString name;
        GetDlgItemText(kServiceStationName, name);
        if (!CheckMaxLength(name, kServiceStationNameLength)) return FALSE;
        if (name.Find('*') >= 0 || name.Find('#') >= 0) {
            AfxMessageBox(kStarOrHash);
            return FALSE;
        }
        data.Add(kService);
        // The name goes out at its own length, 0 to 12 bytes, without padding.
        for (int i = 0; i < name.GetLength(); ++i) data.Add(BYTE(name[i]));
    } else {
        data.Add(kNormal);
        for (int i = 0; i < kServiceStationNameLength; ++i) data.Add(0);
    }
    // SendRange ignores its values argument and sends m_write, hence the empty list passed below.
    // Clearing m_write straight afterwards keeps a later read, which uses the same SendRange, from
    // carrying this record.
    m_write = data;
    const int sent = SendRange(kOperationWrite, m_from, m_to, {});
    m_write.RemoveAll();
    return sent == -1 ? FALSE : TRUE;
}

int C302Page::SendRange(int operation, int from, int to, const std::vector<int>&) {
    return Services().HotelGateway().RequestHtlSvcStn(kRoomItem, operation, WORD(from), WORD(to), m_write);
}

// PGM 303.

int C303Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().HotelGateway().RequestHtlCor(kRoomItem, operation, WORD(from), WORD(to), *bytes) : -1;
}
