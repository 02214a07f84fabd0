/*
 * Shows and writes a name and four IP addresses as five numbered items. One read request is
 * answered item by item: the item number in a reply selects the name member or one address
 * control, and item 5 ends the filling. Apply collects the name and the four controls again and
 * sends them in a single write.
 */
#include "108Page.h"

#include "PreProgrammedIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewaySetup.h"
#include "shell/PageHelpers.h"
#include "ui/DataExchange.h"
#include "ui/IPAddressCtrl.h"

namespace {
constexpr int kNameItem = 1;
constexpr int kLastItem = 5;
// Items 2 to 5: server, CLI, gateway, subnet mask.
int AddressControl(int item) { return IDC_SERVER_IP + item - 2; }
// Indexed by item - 2, like the address arrays: item 4 uses entry 2, "Gateway Address".
const char* const kAddressFields[] = {"Server IP Address", "CLI IP Address", "Gateway Address", "Subnet Mask"};
}  // namespace

C108Page::C108Page() : CPropertyBasePage(IDD_PGM108) {}

void C108Page::DoDataExchange(CDataExchange* pDX) {
    CPropertyBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_IP_NAME, m_ipName);
}

int C108Page::RequestData() {
    BeginRequest();
    CByteArray name, a2, a3, a4, a5;
    return Services().SetupGateway().RequestPPINetworkSet(kOperationRead, name, a2, a3, a4, a5);
}

int C108Page::OnReceiveData() {
    const int item = int(Reply().ReadReplyByte());
    Reply().ReadReplyByte();
    if (item == kNameItem) {
        m_ipName = Reply().ReadReplyText();
    } else if (item > kNameItem && item <= kLastItem && Reply().GetReplyLength() >= 4) {
        BYTE f[4];
        for (BYTE& field : f) field = BYTE(Reply().ReadReplyByte());
        if (auto* address = GetControl<CIPAddressCtrl>(AddressControl(item))) address->SetAddress(f[0], f[1], f[2], f[3]);
    }
    // The last item completes the page.
    if (item == kLastItem) {
        // The name sits in its member until now, whereas the addresses went straight into their
        // controls; MarkFilled belongs after the last item, because ApplyData asks CheckFilled
        // first.
        UpdateData(FALSE);
        MarkFilled();
    }
    return TRUE;
}

int C108Page::ApplyData() {
    if (!CheckFilled() || !UpdateData(TRUE)) return FALSE;
    if (!CheckMaxLength(m_ipName, kLongestIpName)) return FALSE;
    CByteArray name;
    for (int i = 0; i < m_ipName.GetLength(); ++i) name.Add(BYTE(m_ipName[i]));
    CByteArray addresses[4];
    for (int item = 2; item <= kLastItem; ++item) {
        if (!AppendAddress(addresses[item - 2], GetControl<CIPAddressCtrl>(AddressControl(item)), kAddressFields[item - 2]))
            return FALSE;
    }
    // A result of -1 means the request failed and is turned into FALSE for the caller.
    return Services().SetupGateway().RequestPPINetworkSet(kOperationWrite, name, addresses[0], addresses[1], addresses[2], addresses[3]) == -1
               ? FALSE
               : TRUE;
}
