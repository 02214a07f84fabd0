#include "140Page.h"

#include <array>
#include <iterator>
#include <span>

#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "CoLineIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayCoLine.h"
#include "shell/Validators.h"
#include "ui/ComboBox.h"

namespace {
// The service types in radio order: the code the system keeps, the radio, the button
// beside it, its sub-request and sub-attribute item (none for the types without).
struct ServiceType {
    int code;
    int radio;
    int button;
    int subRequest;
    int item;
    const char* noSubAttribute;
};
constexpr ServiceType kServiceTypes[] = {
    {0, IDC_SVC_NORMAL_CO, IDC_SVC_NORMAL_CO_SUB, 1, 0, nullptr},
    {1, IDC_SVC_ANALOG_DID, IDC_SVC_ANALOG_DID_SUB, 2, 1, nullptr},
    {2, IDC_SVC_ISDN_DID, IDC_SVC_ISDN_DID_SUB, 0, 0, "ISDN DID/MSN has no sub attribute"},
    {5, IDC_SVC_TIE, IDC_SVC_TIE_SUB, 4, 5, nullptr},
    {6, IDC_SVC_DCO_DID, IDC_SVC_DCO_DID_SUB, 0, 0, "DCO DID has no sub attribute"},
};
constexpr int kNormalCoItem = 0, kAnalogDidItem = 1, kTieItem = 5;

constexpr const char* kDisaWords[] = {"ON", "OFF"};
constexpr int kHighestAnnouncement = 70;
constexpr int kHighestVmib = 70;
// Per period: its DISA list and its announcement list; the bytes go DISA, announcement, 0.
constexpr std::array<std::pair<int, int>, 3> kPeriods{{{IDC_DAY_DISA, IDC_DAY_ANNC},
                                                       {IDC_NIGHT_DISA, IDC_NIGHT_ANNC},
                                                       {IDC_WEEKEND_DISA, IDC_WEEKEND_ANNC}}};
constexpr const char* kSignals[] = {"Immediate Start", "Wink Start", "Delayed Dial Start"};
constexpr const char* kTieTypes[] = {"RD", "LD", "EM-C", "EM-D", "EM-I"};
constexpr int kFirstTieCode = 2;
constexpr BYTE kNotSelected = 255;

CComboBox* Combo(CDialog& dlg, int id) { return dynamic_cast<CComboBox*>(dlg.GetDlgItem(id)); }

void Fill(CDialog& dlg, int id, std::span<const char* const> entries) {
    if (CComboBox* combo = Combo(dlg, id))
        for (const char* entry : entries) combo->AddString(entry);
}

// Selects entry index, or none when it lies outside the list.
void Select(CDialog& dlg, int id, int index) {
    if (CComboBox* combo = Combo(dlg, id)) combo->SetCurSel(index >= 0 && index < combo->GetCount() ? index : -1);
}
int Selected(CDialog& dlg, int id) {
    const CComboBox* combo = Combo(dlg, id);
    return combo ? combo->GetCurSel() : -1;
}
BYTE ByteAt(const std::vector<BYTE>& bytes, size_t i) { return i < bytes.size() ? bytes[i] : 0; }

void ShowRange(CDialog& dlg, int from, int to) {
    dlg.SetDlgItemInt(IDC_SUB_FROM, UINT(from));
    dlg.SetDlgItemInt(IDC_SUB_TO, UINT(to));
}
}  // namespace

C140Page::C140Page() : CPropertyBasePage(IDD_PGM140) {
    MapClicked(IDC_SVC_SETTING, [this] { ChooseRange(); });
    for (int i = 0; i < int(std::size(kServiceTypes)); ++i) {
        MapClicked(kServiceTypes[i].radio, [this, i] { ChooseType(i); });
        MapClicked(kServiceTypes[i].button, [this, i] { ReadSubAttributes(i); });
    }
}

BOOL C140Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    SetDlgItemInt(IDC_SVC_FROM, 0);
    SetDlgItemInt(IDC_SVC_TO, 0);
    return TRUE;
}

int C140Page::RequestData() {
    if (m_from != 0 && m_to != 0) ReadServiceType(m_from, m_to);
    return TRUE;
}

void C140Page::ChooseRange() {
    int from = 0, to = 0;
    if (::ChooseRange(this, Logon(), RangeKind::CoLine, from, to)) ReadServiceType(from, to);
}

void C140Page::ReadServiceType(int from, int to) {
    ClearSubRequest();
    BeginRequest();
    Services().CoLineGateway().RequestCOLSVCType(kOperationRead, WORD(from), WORD(to), 0);
}

void C140Page::EnableTypeButtons(int enabledIndex) {
    for (int i = 0; i < int(std::size(kServiceTypes)); ++i)
        if (CWnd* button = GetDlgItem(kServiceTypes[i].button)) button->EnableWindow(i == enabledIndex);
}

void C140Page::ChooseType(int index) {
    m_type = index + 1;
    EnableTypeButtons(index);
}

void C140Page::ReadSubAttributes(int index) {
    const ServiceType& type = kServiceTypes[index];
    if (type.noSubAttribute) {
        AfxMessageBox(type.noSubAttribute);
        return;
    }
    SetSubRequest(type.subRequest);
    BeginRequest();
    CByteArray none;
    Services().CoLineGateway().RequestCOLSVCSubAtt(kOperationRead, WORD(m_from), WORD(m_to), type.item, none);
}

int C140Page::OnReceiveData() {
    // The dialog of an earlier sub-attribute reply is open or about to open.
    if (IsReplyDialogPending()) return TRUE;
    if (Reply().GetElements().GetSize() < 4) return TRUE;
    if (GetSubRequest() != 0) {
        // Item, status, the range, then the type's bytes.
        const int item = int(Reply().ReadReplyByte());
        Reply().ReadReplyByte();
        m_subFrom = int(Reply().ReadReplyByte());
        m_subTo = int(Reply().ReadReplyByte());
        m_subBytes.clear();
        const int elements = Reply().GetElements().GetSize();
        for (int i = 4; i < elements; ++i) m_subBytes.push_back(BYTE(Reply().ReadReplyByte()));
        OpenDialogFromReply(item);
        return TRUE;
    }
    if (Reply().GetElements().GetSize() < 5) return TRUE;
    Reply().SkipReplyHeader();
    m_from = int(Reply().ReadReplyByte());
    m_to = int(Reply().ReadReplyByte());
    const int code = int(Reply().ReadReplyByte());
    SetDlgItemInt(IDC_SVC_FROM, UINT(m_from));
    SetDlgItemInt(IDC_SVC_TO, UINT(m_to));
    m_type = 0;
    int checked = -1;
    for (int i = 0; i < int(std::size(kServiceTypes)); ++i) {
        if (CWnd* radio = GetDlgItem(kServiceTypes[i].radio)) radio->EnableWindow(TRUE);
        CheckDlgButton(kServiceTypes[i].radio, BST_UNCHECKED);
        if (kServiceTypes[i].code == code) checked = i;
    }
    if (checked >= 0) {
        CheckDlgButton(kServiceTypes[checked].radio, BST_CHECKED);
        m_type = checked + 1;
    }
    EnableTypeButtons(checked);
    MarkFilled();
    return TRUE;
}

int C140Page::ApplyData() {
    if (!CheckFilled()) return FALSE;
    if (m_type < 1 || m_type > int(std::size(kServiceTypes))) {
        AfxMessageBox(kSelectServiceType);
        return FALSE;
    }
    const int code = kServiceTypes[m_type - 1].code;
    return Services().CoLineGateway().RequestCOLSVCType(kOperationWrite, WORD(m_from), WORD(m_to), WORD(code)) == -1 ? FALSE : TRUE;
}

void C140Page::OnReplyDialog(int item) {
    std::vector<BYTE> written;
    auto run = [&](auto& dlg) {
        dlg.m_from = m_subFrom;
        dlg.m_to = m_subTo;
        dlg.m_bytes = m_subBytes;
        if (dlg.DoModal() != IDOK) return false;
        written = dlg.m_bytes;
        return true;
    };
    bool ok = false;
    if (item == kNormalCoItem) {
        CNormalCoDlg dlg(this);
        ok = run(dlg);
    } else if (item == kAnalogDidItem) {
        CAnalogDidDlg dlg(m_refusedDigits, this);
        ok = run(dlg);
    } else if (item == kTieItem) {
        CTieLineDlg dlg(this);
        ok = run(dlg);
    }
    if (!ok) return;
    CByteArray bytes(written);
    Services().CoLineGateway().RequestCOLSVCSubAtt(kOperationWrite, WORD(m_subFrom), WORD(m_subTo), item, bytes);
}

// ---- CNormalCoDlg ----

CNormalCoDlg::CNormalCoDlg(CWnd* parent) : CDialog(IDD_NORMAL_CO, parent) {}

BOOL CNormalCoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowRange(*this, m_from, m_to);
    std::vector<const char*> announcements;
    static const std::vector<CString> numbers = [] {
        std::vector<CString> n;
        for (int i = 0; i <= kHighestAnnouncement; ++i) n.push_back(FormatInt(i));
        return n;
    }();
    for (const CString& n : numbers) announcements.push_back(n.c_str());
    for (size_t p = 0; p < kPeriods.size(); ++p) {
        const auto [disa, annc] = kPeriods[p];
        Fill(*this, disa, kDisaWords);
        Fill(*this, annc, announcements);
        Select(*this, disa, ByteAt(m_bytes, 3 * p) == 0 ? 1 : 0);
        Select(*this, annc, ByteAt(m_bytes, 3 * p + 1));
    }
    return TRUE;
}

void CNormalCoDlg::OnOK() {
    std::vector<BYTE> bytes;
    for (const auto& [disa, annc] : kPeriods) {
        const int position = Selected(*this, annc);
        // An announcement above 70 left unselected goes back as 255.
        bytes.insert(bytes.end(), {BYTE(Selected(*this, disa) == 0 ? 1 : 0),
                                   position < 0 ? kNotSelected : BYTE(position), 0});
    }
    m_bytes = bytes;
    CDialog::OnOK();
}

// ---- CAnalogDidDlg ----

CAnalogDidDlg::CAnalogDidDlg(const CStringArray& refusedDigits, CWnd* parent)
    : CDialog(IDD_ANALOG_DID, parent), m_refusedDigits(refusedDigits) {}

BOOL CAnalogDidDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowRange(*this, m_from, m_to);
    Fill(*this, IDC_DID_SIGNAL, kSignals);
    Select(*this, IDC_DID_SIGNAL, int(ByteAt(m_bytes, 0)) - 1);
    const BYTE vmib = ByteAt(m_bytes, 1);
    SetDlgItemText(IDC_DID_VMIB, vmib == 0 ? "" : FormatInt(vmib).c_str());
    return TRUE;
}

void CAnalogDidDlg::OnOK() {
    const CString text = GetDlgItemText(IDC_DID_VMIB);
    int vmib = 0;
    if (!text.IsEmpty()) {
        if (!CheckDigits(text, m_refusedDigits)) return;
        vmib = ToInt(text);
        if (vmib < 0 || vmib > kHighestVmib) {
            AfxMessageBox(kInvalidVmib);
            return;
        }
    }
    // A signal read outside the list and not chosen since goes back as read.
    const int position = Selected(*this, IDC_DID_SIGNAL);
    m_bytes = {position < 0 ? ByteAt(m_bytes, 0) : BYTE(position + 1), BYTE(vmib)};
    CDialog::OnOK();
}

// ---- CTieLineDlg ----

CTieLineDlg::CTieLineDlg(CWnd* parent) : CDialog(IDD_TIE_LINE, parent) {}

BOOL CTieLineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowRange(*this, m_from, m_to);
    Fill(*this, IDC_TIE_TYPE, kTieTypes);
    Select(*this, IDC_TIE_TYPE, int(ByteAt(m_bytes, 0)) - kFirstTieCode);
    return TRUE;
}

void CTieLineDlg::OnOK() {
    const int position = Selected(*this, IDC_TIE_TYPE);
    m_bytes = {position < 0 ? ByteAt(m_bytes, 0) : BYTE(position + kFirstTieCode)};
    CDialog::OnOK();
}
