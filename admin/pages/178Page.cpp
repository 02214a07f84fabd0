#include "178Page.h"

#include "engine/ProtocolMessages.h"
#include "shell/GatewaySystem.h"
#include "ui/DateTimeCtrl.h"

namespace {
// The year of the century: up to 50 this century, from 51 the last.
constexpr int kLastYearOfThisCentury = 50;
}  // namespace

BOOL C178Page::OnInitDialog() {
    CFormPage::OnInitDialog();
    if (auto* picker = GetControl<CDateTimeCtrl>(k178Date)) {
        const SYSTEMTIME first{.wYear = kFirstYear, .wMonth = 1, .wDay = 1};
        const SYSTEMTIME last{.wYear = kLastYear, .wMonth = 12, .wDay = 31};
        picker->SetRange(&first, &last);
        // Like the rows, nothing to choose until the system's date is shown.
        picker->EnableWindow(FALSE);
    }
    return TRUE;
}

int C178Page::Send(int op, const std::vector<int>& values) {
    // A read carries the five values as 0.
    const auto at = [&values](size_t i) { return i < values.size() ? values[i] : 0; };
    return Services().SystemGateway().RequestSYSTimeDateSet(op, at(0), at(1), at(2), at(3), at(4));
}

int C178Page::OnReceiveData() {
    ReplyBuffer& reply = Reply();
    const auto left = [&reply] { return reply.GetElements().GetSize() - reply.GetReplyPos(); };
    reply.SkipReplyHeader();
    ShowRows();
    if (left() < 3) return TRUE;
    const int month = int(reply.ReadReplyByte()), day = int(reply.ReadReplyByte()), year = int(reply.ReadReplyByte());
    SYSTEMTIME date{.wYear = WORD(year <= kLastYearOfThisCentury ? 2000 + year : 1900 + year),
                    .wMonth = WORD(month),
                    .wDay = WORD(day)};
    auto* picker = GetControl<CDateTimeCtrl>(k178Date);
    if (!picker) return TRUE;
    picker->EnableWindow(TRUE);
    // SetTime takes a month or day of 0 for the first; the system's 0 is no date.
    m_unshownDate.reset();
    if (month == 0 || day == 0 || !picker->SetTime(&date)) {
        m_unshownDate = std::array{month, day, year};
        SYSTEMTIME shown;
        picker->GetTime(&shown);
        m_pickerAtRead = {shown.wYear, shown.wMonth, shown.wDay};
    }
    return TRUE;
}

int C178Page::ApplyData() {
    const std::vector<int> time = CollectValues();
    auto* picker = GetControl<CDateTimeCtrl>(k178Date);
    if (time.size() < 2 || !picker) return FALSE;
    SYSTEMTIME date;
    if (picker->GetTime(&date) != 0) return FALSE;
    // A date read that the picker could not show goes back as read while the picker
    // still shows what it showed then.
    if (m_unshownDate && m_pickerAtRead == std::array<int, 3>{date.wYear, date.wMonth, date.wDay}) {
        const auto [month, day, year] = *m_unshownDate;
        return Send(kOperationWrite, {year, month, day, time[0], time[1]}) == -1 ? FALSE : TRUE;
    }
    const int century = date.wYear >= 2000 ? 2000 : 1900;
    return Send(kOperationWrite, {date.wYear - century, date.wMonth, date.wDay, time[0], time[1]}) == -1 ? FALSE
                                                                                                       : TRUE;
}
