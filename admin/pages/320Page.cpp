#include "320Page.h"

#include <optional>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/ConnectedSystem.h"
#include "shell/GatewayNetwork.h"
#include "shell/LogonState.h"
#include "shell/PageHelpers.h"
#include "shell/Validators.h"
#include "ui/Edit.h"
#include "ui/IPAddressCtrl.h"

namespace {
constexpr int kLeastRecallTimer = 1, kMostRecallTimer = 300;
constexpr UINT kInitialDuration = 3;

// The k321Rows index of each field.
enum Row321 : size_t { kMode, kTcpPort, kUdpPort, kDuration };

bool IsOfficeSystem(int category) {
    return category == SystemCategory::VaroMOffice || category == SystemCategory::VaroSOffice ||
           category == SystemCategory::VaroLOffice;
}
}  // namespace

bool NetworkPageReads(const CLogonState& logon) {
    const int category = logon.GetSystemCategory();
    if (IsHotelSystem(category)) AfxMessageBox("This is not available for HOTEL system!!!");
    return IsOfficeSystem(category);
}

// PGM 320.

int C320Page::RequestData() { return NetworkPageReads(Logon()) ? CFormPage::RequestData() : TRUE; }

int C320Page::Send(int op, const std::vector<int>& values) {
    std::optional<CByteArray> bytes = FormBytes(values);
    return bytes ? Services().NetworkGateway().RequestNetworkBasicAttri(0, op, *bytes) : -1;
}

// PGM 321.

BOOL C321Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    if (auto* edit = GetControl<CEdit>(kRecallTimer)) edit->LimitText(kRecallTimerLength);
    // The page's data is taken whenever the operator leaves it: a duration of 0 would
    // keep an unread page from being left.
    SetDlgItemInt(k321Rows[kDuration].id, kInitialDuration);
    // Like the rows, nothing takes input before the system has reported it.
    for (int id : {kBlfManagerIp, kMulticastIp, kRecallTimer})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(FALSE);
    return TRUE;
}

int C321Page::RequestData() { return NetworkPageReads(Logon()) ? CFormPage::RequestData() : TRUE; }

int C321Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    reply.SkipReplyHeader();
    int left = reply.GetReplyLength();
    // A short reply leaves the fields past its end as they were.
    auto show = [&](size_t row) {
        if (left < 1) return false;
        ShowValue(row, int(reply.ReadReplyByte()));
        --left;
        return true;
    };
    auto address = [&](int id) {
        if (left < 4) return false;
        BYTE f[4];
        for (BYTE& field : f) field = BYTE(reply.ReadReplyByte());
        left -= 4;
        if (auto* control = GetControl<CIPAddressCtrl>(id)) {
            control->SetAddress(f[0], f[1], f[2], f[3]);
            control->EnableWindow(TRUE);
        }
        return true;
    };
    if (!show(kMode)) return TRUE;
    MarkFilled();
    if (!show(kTcpPort) || !show(kUdpPort) || !address(kBlfManagerIp) || !show(kDuration) || !address(kMulticastIp) ||
        left < 2)
        return TRUE;
    const int high = int(reply.ReadReplyByte());
    const int timer = high * 256 + int(reply.ReadReplyByte());
    // 0 is no timer: the edit stays empty, and Apply asks for one.
    SetDlgItemText(kRecallTimer, timer == 0 ? CString() : FormatInt(timer));
    if (CWnd* edit = GetDlgItem(kRecallTimer)) edit->EnableWindow(TRUE);
    return TRUE;
}

int C321Page::ApplyData() {
    const std::vector<int> values = CollectValues();
    if (values.empty()) return FALSE;
    CString text;
    GetDlgItemText(kRecallTimer, text);
    // A text that is no whole number ("5x") is no timer, never its leading digits; the
    // page does not count on the edit's digit filter to keep such text out.
    const std::optional<int> timer = WholeNumber(text);
    if (!timer || *timer < kLeastRecallTimer || *timer > kMostRecallTimer) {
        AfxMessageBox("Enter the value from 1 to 300!!");
        return FALSE;
    }
    m_recallTimer = *timer;
    return Send(kOperationWrite, values) == -1 ? FALSE : TRUE;
}

int C321Page::Send(int op, const std::vector<int>& values) {
    CByteArray bytes;
    if (op != kOperationWrite || values.size() <= kDuration)
        return Services().NetworkGateway().RequestNetworkSuppAttri(0, op, 0, 0, 0, bytes);
    // An address the system cannot take is refused before anything is sent.
    if (!AppendAddress(bytes, GetControl<CIPAddressCtrl>(kBlfManagerIp), "BLF Manager IP")) return -1;
    if (!AppendFitting(bytes, values[kDuration])) return -1;
    if (!AppendAddress(bytes, GetControl<CIPAddressCtrl>(kMulticastIp), "Multicast IP address")) return -1;
    bytes.Add(HIBYTE(WORD(m_recallTimer)));
    bytes.Add(LOBYTE(WORD(m_recallTimer)));
    return Services().NetworkGateway().RequestNetworkSuppAttri(0, op, values[kMode], values[kTcpPort],
                                                               values[kUdpPort], bytes);
}
