/*
 * Lets the operator read, edit and rewrite one weekday's three service start times. Select checks
 * both lists and sends the read; the reply is unpacked into the page's members and opens a modal
 * dialog on them. The times travel packed into one number each and are edited as hour and minute
 * texts, so they are converted on the way into the dialog and back after its OK. The write takes
 * its table from the reply, so moving the page's list after Select does not redirect it.
 */
#include "233Page.h"

#include "220Page.h"  // the weekday names, as PGM 220 lists them
#include "LcrLists.h"
#include "core/MessageBox.h"
#include "engine/ProtocolMessages.h"
#include "shell/GatewayTables.h"
#include "shell/Validators.h"

namespace {
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;
// The page's one dialog, opened from the record's reply.
constexpr int kWeekTimeDialog = 1;

void FillWeekdays(const CUiWnd& wnd) {
    if (CComboBox* days = lcr::Combo(wnd, IDC_WEEK_DAY))
        for (const char* day : kWeekdays) days->AddString(day);
}
}  // namespace

// Division splits the packed form: 1745 gives 17 and 45. The none value has to be caught first,
// since 65535 would split into 655 and 35.
StartTimeTexts StartTimeToTexts(WORD time) {
    if (time == kNoStartTime) return {};
    return {FormatInt(time / 100), FormatInt(time % 100)};
}

// Reverses StartTimeToTexts: "17" and "45" give 17 * 100 + 45 = 1745. Ranges are not checked here
// but in CWeekTimeDlg::OnOK, before the page calls this; the largest time it lets through is 2359,
// well clear of kNoStartTime.
WORD StartTimeFromTexts(const StartTimeTexts& texts) {
    if (texts.hour.IsEmpty() || texts.minute.IsEmpty()) return kNoStartTime;
    return WORD(ToInt(texts.hour) * 100 + ToInt(texts.minute));
}

// ---- C233Page ----

C233Page::C233Page() : CPropertyBasePage(IDD_PGM233) {
    MapClicked(IDC_WEEK_SELECT, [this] { OnSelect(); });
}

BOOL C233Page::OnInitDialog() {
    CPropertyBasePage::OnInitDialog();
    lcr::FillNumbers(*this, IDC_WEEK_TABLE, 0, kWeekTimeTables - 1);
    FillWeekdays(*this);
    return TRUE;
}

void C233Page::OnSelect() {
    UpdateData(TRUE);
    const int table = lcr::Selected(*this, IDC_WEEK_TABLE);
    if (table < 0) {
        AfxMessageBox(kChooseTableIndex);
        return;
    }
    const int day = lcr::Selected(*this, IDC_WEEK_DAY);
    if (day < 0) {
        AfxMessageBox(kChooseDayIndex);
        return;
    }
    BeginRequest();
    // Tables count from 0, so the list position is the table number, while weekday codes count
    // from 1: the first weekday goes out as 1. The zeros stand in for start times, which a read
    // has none of.
    Services().TablesGateway().RequestTBLWeekTimeTbl(kOperationRead, table, day + 1, 0, 0, 0);
}

int C233Page::OnReceiveData() {
    // Item, status and the weekday at least: a record without its weekday has none to write back.
    if (IsReplyDialogPending() || Reply().GetElements().GetSize() < 3) return TRUE;
    m_table = int(Reply().ReadReplyByte());
    // Discards the status; without this read the weekday would be taken from the wrong element.
    Reply().ReadReplyByte();
    m_weekday = int(Reply().ReadReplyByte());
    // A start time the record does not carry is shown as none rather than as 0:00.
    const int carried = Reply().GetElements().GetSize() - Reply().GetReplyPos();
    // With two elements left, the first two times are read and the third becomes kNoStartTime.
    for (size_t i = 0; i < m_starts.size(); ++i)
        m_starts[i] = int(i) < carried ? WORD(Reply().ReadReplyByte()) : kNoStartTime;
    OpenDialogFromReply(kWeekTimeDialog);
    return TRUE;
}

void C233Page::OnReplyDialog(int) {
    CWeekTimeDlg dlg(this);
    dlg.m_weekday = m_weekday;
    for (size_t i = 0; i < m_starts.size(); ++i) dlg.m_times[i] = StartTimeToTexts(m_starts[i]);
    if (dlg.DoModal() != IDOK) return;
    std::array<WORD, 3> starts{};
    for (size_t i = 0; i < starts.size(); ++i) starts[i] = StartTimeFromTexts(dlg.m_times[i]);
    Services().TablesGateway().RequestTBLWeekTimeTbl(kOperationWrite, m_table, dlg.m_weekday, starts[0], starts[1],
                                                     starts[2]);
}

// ---- CWeekTimeDlg ----

CWeekTimeDlg::CWeekTimeDlg(CWnd* parent) : CDialog(IDD_WEEK_TIME, parent) {}

BOOL CWeekTimeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    FillWeekdays(*this);
    // Weekday code 3 selects position 2; OnOK adds the one back.
    lcr::Select(*this, IDC_WEEK_DAY, m_weekday - 1);
    for (size_t i = 0; i < kStartTimeLists.size(); ++i) {
        const StartTimeLists& lists = kStartTimeLists[i];
        lcr::FillNumbers(*this, lists.hour, 0, kLastHour);
        lcr::FillNumbers(*this, lists.minute, 0, kLastMinute);
        for (int id : {lists.hour, lists.minute})
            if (CComboBox* combo = lcr::Combo(*this, id)) combo->LimitText(kStartTimeChars);
        SetDlgItemText(lists.hour, m_times[i].hour.c_str());
        SetDlgItemText(lists.minute, m_times[i].minute.c_str());
    }
    return TRUE;
}

void CWeekTimeDlg::OnOK() {
    UpdateData(TRUE);
    const int day = lcr::Selected(*this, IDC_WEEK_DAY);
    if (day >= 0) m_weekday = day + 1;
    // The lists take any two characters typed: 25:00 would travel as it stands, 8:ab as 8:00.
    const auto inRange = [](const CString& text, int last, const CString& field) {
        // An empty text passes because it stands for no time, which StartTimeFromTexts turns into
        // kNoStartTime.
        return text.IsEmpty() || CheckTypedRange(text, 0, last, field.c_str());
    };
    // Collected apart from m_times, so a refusal part way through leaves m_times as it was and the
    // dialog open.
    std::array<StartTimeTexts, 3> times;
    for (size_t i = 0; i < kStartTimeLists.size(); ++i) {
        const StartTimeLists& lists = kStartTimeLists[i];
        times[i] = {GetDlgItemText(lists.hour), GetDlgItemText(lists.minute)};
        const CString group(lists.group);
        if (!inRange(times[i].hour, kLastHour, group + " Hour") ||
            !inRange(times[i].minute, kLastMinute, group + " Minute"))
            return;
    }
    m_times = times;
    EndDialog(IDOK);
}
