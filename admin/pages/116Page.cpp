#include "116Page.h"

#include "StationIds.h"
#include "resources/ResourceIds.h"
#include "shell/GatewayStation.h"
#include "shell/RangeDlg.h"
#include "engine/ProtocolMessages.h"

namespace {
// A station range dialog that shows the range dialog's own caption, "Enter Range",
// where station mode would give "Enter Station Range".
class CPlainCaptionRangeDlg : public CRangeDlg {
public:
    using CRangeDlg::CRangeDlg;

protected:
    BOOL OnInitDialog() override {
        const CString caption = m_caption;
        const BOOL result = CRangeDlg::OnInitDialog();
        SetWindowText(caption);
        return result;
    }
};

CByteArray FlagBytes(const int* flags, int count) {
    CByteArray bytes;
    for (int i = 0; i < count; ++i) bytes.Add(BYTE(flags[i]));
    return bytes;
}
}  // namespace

// PGM 116.

C116Page::C116Page() : CRangeFormPage(IDD_PGM116, k116Rows, kStationRangeHeader) {}

int C116Page::SendRange(int operation, int from, int to, const std::vector<int>& values) {
    const int day = values.size() > 0 ? values[0] : 0;
    const int night = values.size() > 1 ? values[1] : 0;
    return Services().StationGateway().RequestSTNStationCOS(operation, WORD(from), WORD(to), day, night);
}

// The flag pages, PGM 117 to 119.

CStationFlagsPage::CStationFlagsPage(UINT templateId, int setButton, CButtonViewDlg::ListKind kind)
    : CRangeFormPage(templateId, {}, kStationRangeHeader), m_setButton(setButton), m_kind(kind) {
    MapClicked(UINT(setButton), [this] { OnSet(); });
}

BOOL CStationFlagsPage::OnInitDialog() {
    CRangeFormPage::OnInitDialog();
    if (CWnd* button = GetDlgItem(m_setButton)) button->EnableWindow(FALSE);
    return TRUE;
}

int CStationFlagsPage::SendRange(int operation, int from, int to, const std::vector<int>&) {
    CByteArray none;
    return SendFlags(operation, from, to, none);
}

int CStationFlagsPage::OnReceiveData() {
    const bool withRange = Reply().GetReplyLength() >= 2;
    CRangeFormPage::OnReceiveData();
    if (!withRange) return TRUE;
    // Every reply sizes the flags anew: a later one may carry more than the first.
    const int left = Reply().GetElements().GetSize() - Reply().GetReplyPos();
    if (left < 0) return TRUE;
    m_flags.assign(size_t(left), 0);
    for (int& flag : m_flags) flag = int(Reply().ReadReplyByte());
    MarkFilled();
    if (CWnd* button = GetDlgItem(m_setButton)) button->EnableWindow(TRUE);
    return TRUE;
}

void CStationFlagsPage::OnSet() {
    CButtonViewDlg dlg(Logon(), this);
    dlg.SetItems(m_flags.data(), int(m_flags.size()), m_kind);
    if (dlg.DoModal() != IDOK) return;
    WriteFlags();
}

void CStationFlagsPage::WriteFlags() {
    CByteArray bytes = FlagBytes(m_flags.data(), int(m_flags.size()));
    SendFlags(kOperationWrite, m_from, m_to, bytes);
}

// PGM 117.

C117Page::C117Page() : CStationFlagsPage(IDD_PGM117, kSetCoLineGroupAccess, CButtonViewDlg::kAccessGroup) {}

int C117Page::SendFlags(int operation, int from, int to, CByteArray& flags) {
    return Services().StationGateway().RequestSTNCoLineGroupAccess(operation, WORD(from), WORD(to), flags, 1);
}

void C117Page::WriteFlags() {
    const int count = int(m_flags.size());
    if (count <= kFlagsInOneWrite) {
        CStationFlagsPage::WriteFlags();
        return;
    }
    // More flags than a frame holds: the first part goes on without waiting and counts
    // the answers of both; the last waits for them. A first part that could not be
    // sent leaves the last unsent.
    CByteArray first = FlagBytes(m_flags.data(), kFlagsInOneWrite);
    constexpr int kAnswersOfBothParts = 2;
    if (Services().StationGateway().RequestSTNCoLineGroupAccess(kOperationSplitPart, WORD(m_from), WORD(m_to), first,
                                        kAnswersOfBothParts) == -1)
        return;
    CByteArray rest = FlagBytes(m_flags.data() + kFlagsInOneWrite, count - kFlagsInOneWrite);
    Services().StationGateway().RequestSTNCoLineGroupAccess(kOperationSplitLast, WORD(m_from), WORD(m_to), rest, 0);
}

// PGM 118.

C118Page::C118Page() : CStationFlagsPage(IDD_PGM118, kSetInternalPageZone, CButtonViewDlg::kInternalPageZone) {
    // This page's range dialog keeps its own caption.
    MapClicked(UINT(kStationRangeSetting), [this] {
        CPlainCaptionRangeDlg dlg(Logon(), this);
        dlg.SetStationMode();
        if (dlg.DoModal() != IDOK) return;
        BeginRequest();
        SendRange(kOperationRead, dlg.m_from, dlg.m_to, {});
    });
}

int C118Page::SendFlags(int operation, int from, int to, CByteArray& flags) {
    return Services().StationGateway().RequestSTNInternalPageZone(operation, WORD(from), WORD(to), flags);
}

// PGM 119.

C119Page::C119Page() : CStationFlagsPage(IDD_PGM119, kSetConferencePageZone, CButtonViewDlg::kConferencePageZone) {}

int C119Page::SendFlags(int operation, int from, int to, CByteArray& flags) {
    return Services().StationGateway().RequestSTNConferencePageZone(operation, WORD(from), WORD(to), flags);
}
